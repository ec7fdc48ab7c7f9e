#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace sketchkit {

// The properties that new drawing objects take: copied whole by value
// between the document, the view and the tools.
struct DrawObjPropTag {
    enum class CopyColour : std::uint32_t {
        Normal = 0,
        OnlyCurrent = 1,    // only cells of the current colour
        AllButCurrent = 2,  // every cell but those of the current colour
    };

    std::uint8_t lineWidth = 1;
    std::uint8_t colourIndex = 0;         // the index chosen in the colour box
    QRgb colour = 0;                      // line and fill colour, ARGB
    bool filled = false;                  // filled, else outlined
    const QImage* firstImage = nullptr;   // the fill image; not owned
    const QImage* secondImage = nullptr;  // not owned
    CopyColour copyColour = CopyColour::Normal;
    bool shield = false;  // shielded colours stay protected while objects are drawn

    bool operator==(const DrawObjPropTag&) const = default;
};

}  // namespace sketchkit
