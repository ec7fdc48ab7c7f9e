#pragma once

#include "flatmachine/dialogs/BackIntarsiaCells.h"

#include <cstdint>
#include <vector>

namespace velmar {

// What a pattern document stores for the flat machine beside its canvases,
// and the compile writes beside its canvas files: the pattern's size in
// cells, the user micros (.UWD) and the back-intarsia grid in use (.1X1),
// its rows and columns each 0 to 64.
struct PatternSideData {
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<std::uint8_t> uwdData;
    int backIntarsiaRows = 0;
    int backIntarsiaCols = 0;
    BackIntarsiaCells::Grid backIntarsia{};
};

}  // namespace velmar
