#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/draw/FuncLineWriter.h"
#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/import/DatImportOptions.h"
#include "flatmachine/import/DatPatterns.h"
#include "platform/support/Rect.h"

#include <functional>

namespace stitchbed {
struct CanvasInfoTag;
}

// The rows a DAT import knits above its pattern: the fall rows that end a
// pull-board piece, or waste rows of one of three forms.
namespace velmar {

struct DatTopPlace {
    NeedleRange bottom;  // the pattern's bottom row
    NeedleRange top;     // its top row
    int systems = 1;
    // The topmost pattern row names its yarn carrier.
    bool topNamesCarrier = false;
};

class DatTopRows {
public:
    DatTopRows(const DatImportOptions& options, const tagCraftCxSettings& craft,
               const DatTopPlace& place, const LockedCanvas& knit,
               const stitchbed::CanvasInfoTag& funcRecord, const LockedCanvas& funcLine,
               std::function<bool(int rows)> fits);

    // Paints from row `z` upward; false when the rows do not fit.
    bool Fill(int& z);

private:
    bool PullBoardTop(int& z);
    void Waste(int z);
    void ShapedWaste(int z);
    void RibbedWaste(int z);
    // Alt(phase, flag) on one row or block of rows from `row`.
    void Alternate(int row, int count, int left, int right, bool phase, bool flag) const;
    platform::Rect Cells(int row, int count, int left, int right) const;
    void Sections(int row, int count, int section, int yarn) const;
    void Carrier(int row, int yarn) const;
    int Craft(int key) const { return m_craft[key]; }

    DatImportOptions m_options;
    tagCraftCxSettings m_craft;
    DatTopPlace m_place;
    LockedCanvas m_knit;
    int m_funcHeight;
    FuncLineWriter m_funcLine;
    std::function<bool(int)> m_fits;
};

}  // namespace velmar
