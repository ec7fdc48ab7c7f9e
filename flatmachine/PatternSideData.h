#pragma once

#include "flatmachine/dialogs/BackIntarsiaCells.h"

#include <cstdint>
#include <vector>

namespace velmar {

// What a pattern document stores for the flat machine beside its canvases,
// and the compile writes beside its canvas files: the pattern's size in
// cells, the user micros (.UWD) and the back-intarsia grid in use (.1X1),
// its rows and columns each 0 to 64.
// The fields keep the names they had as members of CVelmarType.
struct PatternSideData {
    int m_nCanvasWidth = 0;
    int m_nCanvasHeight = 0;
    std::vector<std::uint8_t> m_uwdData;
    int m_nBackIntarsiaRows = 0;
    int m_nBackIntarsiaCols = 0;
    BackIntarsiaCells::Grid m_backIntarsia{};
};

}  // namespace velmar
