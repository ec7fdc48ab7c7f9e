#include "flatmachine/import/DatTopRows.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmar {
namespace {

constexpr std::uint8_t kFallBoth = 249;
constexpr int kPullBoardTopRows = 6;
constexpr int kFall2Rows = 4;
constexpr int kWideningFrom = 3;

// The ribbed waste: kind 3 (two front, two back) without an edge side.
constexpr int kWasteKind = 3;
constexpr int kWasteSide = 6;
constexpr int kWasteSideColumns = 2;

}  // namespace

DatTopRows::DatTopRows(const DatImportOptions& options, const tagCraftCxSettings& craft,
                       const DatTopPlace& place, const LockedCanvas& knit,
                       const stitchbed::CanvasInfoTag& funcRecord, const LockedCanvas& funcLine,
                       std::function<bool(int rows)> fits)
    : m_options(options),
      m_craft(craft),
      m_place(place),
      m_knit(knit),
      m_funcHeight(funcLine.height),
      m_funcLine(funcRecord, funcLine, craft[CraftCxSectionBuildFuncLine] != 0),
      m_fits(std::move(fits)) {}

bool DatTopRows::Fill(int& z) {
    if (m_options.pullBoard) {
        return PullBoardTop(z);
    }
    const int rows = 2 * std::max(m_options.rubbishs, 0);
    if (!m_fits(z + rows + 2)) {
        return false;
    }
    switch (Craft(CraftCxRubbishMode)) {
        case 1:
            ShapedWaste(z);
            break;
        case 2:
            RibbedWaste(z);
            break;
        default:
            Waste(z);
            break;
    }
    if (m_place.systems == 1 || Craft(CraftCxRubbishMode) != 0) {
        Sections(z, rows, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn1));
    }
    if (Craft(CraftCxRubbishMode) == 2 && rows > 1) {
        // The side pattern's first row keeps no carrier of its own.
        m_funcLine.ReplaceFuncLineValue(m_funcHeight - z - 2, 1, funcline::kCarrier, 0,
                                        CellValue(Craft(CraftCxYarn1)));
    }
    z += rows;
    return true;
}

bool DatTopRows::PullBoardTop(int& z) {
    const int first = z + (m_place.topNamesCarrier ? 1 : 0);
    if (!m_fits(first + kPullBoardTopRows)) {
        return false;
    }
    const NeedleRange top = m_place.top;
    FillRectColor(m_knit, Cells(first, kPullBoardTopRows, top.first, top.first + top.count),
                  kFallBoth);
    Sections(first, kPullBoardTopRows, Craft(CraftCxSectionFall), 0);
    Sections(first + kPullBoardTopRows - kFall2Rows, kFall2Rows, Craft(CraftCxSectionFall2), 0);
    z = first + kPullBoardTopRows;
    return true;
}

// Blocks of two rows over the bottom row's needles; on a machine of several
// systems the carriers take turns between the blocks.
void DatTopRows::Waste(int z) {
    const NeedleRange bottom = m_place.bottom;
    for (int k = 0; k < m_options.rubbishs; ++k) {
        const int row = z + 2 * k;
        Alternate(row, 2, bottom.first, bottom.first + bottom.count, true, true);
        if (m_place.systems > 1) {
            const std::array yarns{Craft(CraftCxYarn1), Craft(CraftCxYarn8)};
            Carrier(row, yarns[static_cast<std::size_t>(k % 2)]);
            Carrier(row + 1, yarns[static_cast<std::size_t>(1 - k % 2)]);
        }
    }
}

// Three blocks over the top row's needles, then single rows that widen a
// column a row towards the bottom row's needles.
void DatTopRows::ShapedWaste(int z) {
    const NeedleRange top = m_place.top;
    const NeedleRange bottom = m_place.bottom;
    int left = top.first;
    int right = top.first + top.count;
    bool flag = true;
    for (int step = 0; step < m_options.rubbishs; ++step) {
        const int row = z + 2 * step;
        if (step < kWideningFrom) {
            Alternate(row, 2, left, right, true, true);
            continue;
        }
        if (left > bottom.first) {
            --left;
            flag = (step + 1) % 2 != 0;
        }
        Alternate(row, 1, left, right, true, flag);
        if (right < bottom.first + bottom.count) {
            ++right;
        }
        Alternate(row + 1, 1, left, right, false, flag);
    }
}

// The ribbed waste is laid out our way, over the bottom row's needles f to
// f + n - 1: its first row is front ribbing (8) on every needle; every row
// above repeats 8 8 9 9 from needle f, except that the two outermost needles
// on either side (all of them when n is 4 or less) knit on both beds (10) to
// hold the edges. No needle between f and f + n - 1 is left empty.
void DatTopRows::RibbedWaste(int z) {
    const NeedleRange bottom = m_place.bottom;
    const int left = bottom.first;
    const int right = bottom.first + bottom.count;
    const int rows = 2 * std::max(m_options.rubbishs, 0);
    FillRectColor(m_knit, Cells(z, 1, left, right), GetKnitColor(0, false));
    if (rows < 2) {
        return;
    }
    const platform::Rect ribbed = Cells(z + 1, rows - 1, left, right);
    FillRectEdgePattern(m_knit, ribbed, RibbingEdgePattern(kWasteKind, kWasteSide, false));
    constexpr std::array<std::uint8_t, 1> kBothBeds{10};
    for (const bool fromRight : {false, true}) {
        FillRectSidePattern(m_knit, ribbed, kWasteSideColumns, bottom.count, kBothBeds, fromRight);
    }
}

void DatTopRows::Alternate(int row, int count, int left, int right, bool phase, bool flag) const {
    FillRectAlternate(m_knit, Cells(row, count, left, right), phase, flag, true);
}

platform::Rect DatTopRows::Cells(int row, int count, int left, int right) const {
    const int bottom = m_knit.height - row;
    return {left, bottom - count, right, bottom};
}

void DatTopRows::Sections(int row, int count, int section, int yarn) const {
    m_funcLine.SetFuncLineSections(m_funcHeight - row - count, count,
                                   {.a = CellValue(section),
                                    .b = CellValue(Craft(CraftCxSectionTurnNeedle)),
                                    .c = CellValue(yarn)});
}

void DatTopRows::Carrier(int row, int yarn) const {
    if (CellValue(yarn) != 0) {
        m_funcLine.SetFuncLineValue(m_funcHeight - row - 1, 1, funcline::kCarrier, CellValue(yarn));
    }
}

}  // namespace velmar
