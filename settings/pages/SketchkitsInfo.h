#pragma once

#include <QString>

#include <cstdint>

namespace prefsmith {

// The main program's record of one drawing tool, as far as the settings pages
// read it: the tool's untranslated display name and its command identifier.
struct SketchkitsInfoTag {
    QString name;
    std::uint32_t command = 0;
};

}  // namespace prefsmith
