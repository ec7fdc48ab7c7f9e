#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <span>

namespace sketchkit {

// A colour of the colour pop-up: its value as 0x00BBGGRR and the base text
// of its name, which is the cell's tool tip.
struct NamedColour {
    std::uint32_t colour;
    const char16_t* name;
};

// "Automatic" among colours: the owner's own default colour.
inline constexpr std::uint32_t kAutomaticColour = 0xFF000000;

// The 40 colours of the pop-up, in the order of its grid (eight a row).
VEK_EXPORT std::span<const NamedColour> ColourTable();

}  // namespace sketchkit
