/*
 * Draws the waste rows in one of three patterns chosen by the RubbishMode setting and gives each
 * row its section and carrier. Height counts the rows and GetRubbishBitmap draws them, and both
 * rest on the same tests, so a change to the rows of one pattern has to be made in both. The
 * caller's `start` is passed by reference down to the pattern methods, which move it past what
 * they drew. GetRubbishBitmap then counts back from it to set sections and carriers. Left and
 * right side states are only read, for the top's width and last knit code.
 */
#include "flatmachine/craft/generator/CraftCxWasteRows.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <array>

namespace velmar {
namespace {

// RubbishMode: "Direction Knit", "Add Needle Knit(1)".
constexpr int kDirectionKnit = 0;
constexpr int kAddNeedleKnit1 = 1;
constexpr int kAddNeedleKnit2 = 2;
// "ribbing 2x2" without a side.
constexpr int kRib2x2Width = 4;
constexpr std::array<std::uint8_t, kRib2x2Width> kRib2x2{8, 8, 9, 9};
// The revolutions of the add-needle waste knitted as double rows.
constexpr int kDoubleRevolutions = 3;

}  // namespace

// Height, DirectionKnit and TopColumns each ask this, so the row that is counted and the row that
// is drawn cannot disagree.
bool CraftCxWasteRows::HasBirdEyeRow() const {
    return !m_run.IsOneSystem() && m_run.Fields().HasNeckParts() &&
           m_run.Totals().GetVNeckNarrowing() == 0 && m_run.Values().Yarn2Position == 0 &&
           m_run.Setting(CraftCxYarn7) == m_run.Setting(CraftCxYarn8);
}

// Two rows a waste revolution.
int CraftCxWasteRows::WasteRows() const {
    return 2 * m_run.Totals().GetRubbishRows();
}

// With 5 revolutions, mode 2 and a bird-eye row the result is 10 + 1 + 1 = 12. Zero revolutions
// give 0 even where a bird-eye row would apply.
int CraftCxWasteRows::Height() const {
    const int mode = m_run.Setting(CraftCxRubbishMode);
    if (m_run.Fields().PullBoard != 0 || m_run.Setting(CraftCxSectionBuildRubbish) == 0 ||
        mode < kDirectionKnit || mode > kAddNeedleKnit2 || WasteRows() <= 0) {
        return 0;
    }
    // Knit 2 has its bed-mask row besides the revolutions.
    return WasteRows() + (mode == kAddNeedleKnit2 ? 1 : 0) + (HasBirdEyeRow() ? 1 : 0);
}

void CraftCxWasteRows::GetRubbishBitmap(int& start) const {
    if (Height() == 0) {
        return;
    }
    // Height has already refused modes outside 0 to 2, so the last branch can only be mode 2.
    const int mode = m_run.Setting(CraftCxRubbishMode);
    if (mode == kDirectionKnit) {
        DirectionKnit(start);
    } else if (mode == kAddNeedleKnit1) {
        AddNeedleKnit1(start);
    } else {
        AddNeedleKnit2(start);
    }
    // Direction knit on two systems has set its carriers row by row, so it is left out here. The
    // rows are counted back from the moved `start`, which leaves the bird-eye row below them with
    // its own yarn 8.
    if (m_run.IsOneSystem() || mode != kDirectionKnit) {
        const int rows = WasteRows() + (mode == kAddNeedleKnit2 ? 1 : 0);
        m_run.SetRowSections(start - rows, m_run.Setting(CraftCxSectionBirdEyes),
                             m_run.Setting(CraftCxYarn1), rows);
    }
    if (mode == kAddNeedleKnit2) {
        // The bed-mask row takes no carrier.
        m_run.SetValue(start - WasteRows() + 1, funcline::kCarrier, 0);
    }
}

// Over the start needles, the two carriers in turns.
void CraftCxWasteRows::DirectionKnit(int& start) const {
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    const int birdEyes = m_run.Setting(CraftCxSectionBirdEyes);
    const int yarn1 = m_run.Setting(CraftCxYarn1);
    const int yarn8 = m_run.Setting(CraftCxYarn8);
    if (HasBirdEyeRow()) {
        Alternate(start, 1, o, end, false, true);
        m_run.SetRowSections(start, birdEyes, yarn8);
        ++start;
    }
    const int first = start;
    const int revolutions = m_run.Totals().GetRubbishRows();
    for (int i = 0; i < revolutions; ++i) {
        Alternate(start, 2, o, end, true, true);
        if (!m_run.IsOneSystem()) {
            // The order of the two yarns turns round each revolution: three revolutions give yarns
            // 1, 8, 8, 1, 1, 8 from the first row on.
            const bool even = i % 2 == 0;
            m_run.SetRowSections(start, birdEyes, even ? yarn1 : yarn8);
            m_run.SetRowSections(start + 1, birdEyes, even ? yarn8 : yarn1);
        }
        start += 2;
    }
    const bool ownYarns = !m_run.Fields().HasNeckParts() || m_run.Setting(CraftCxYarn7) != yarn8;
    if (!m_run.IsOneSystem() && ownYarns) {
        // This is the second row of the first revolution, the first one set to yarn 8.
        FillRowBlankLeft(m_run.Knit(), m_run.LineOfRow(first + 1));
    }
}

// The waste's columns from the top's width, after the bird-eye row when the
// piece has one.
CraftCxWasteRows::Columns CraftCxWasteRows::TopColumns(int& start) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int o = m_run.Values().BaseColumn;
    const int centre = o + m_run.Values().LeftHalf;
    const int leftWidth = std::max(m_left.Width, m_left.CottonWidth);
    const int rightWidth = std::max(m_right.Width, m_right.CottonWidth);
    // Each side reaches as far as the wider of its top and its cotton. The bird-eye row below uses
    // this full width, so it is drawn before a one-sided piece changes a column.
    Columns columns{.left = centre - leftWidth, .right = centre + rightWidth};
    if (HasBirdEyeRow()) {
        FillRectColor(m_run.Knit(), m_run.RowRect(start, 1, columns.left, columns.Width()),
                      MirrorColorForBed(m_left.LastKnit, 8));
        if (columns.left > o) {
            FillRectColor(m_run.Knit(), m_run.RowRect(start, 1, o, columns.left - o), kOutsideCode);
        }
        m_run.SetRowSections(start, m_run.Setting(CraftCxSectionBirdEyes),
                             m_run.Setting(CraftCxYarn8));
        ++start;
    }
    if (f.IsLeftSide()) {
        // The cotton's extra width is added back because `left` was moved out by it. With Width
        // 10, CottonWidth 14 and LeftNeedles 30, left is centre - 14 and right is centre - 14 + 30
        // + 4 = centre + 20, just as without cotton. The right side mirrors this.
        columns.right =
            columns.left + f.LeftNeedles + std::max(m_left.CottonWidth - m_left.Width, 0);
    } else if (f.IsRightSide()) {
        columns.left =
            columns.right - f.RightNeedles - std::max(m_right.CottonWidth - m_right.Width, 0);
    }
    return columns;
}

// Three double rows, then single rows whose ends grow one needle outwards a
// row until they reach the start needles.
void CraftCxWasteRows::AddNeedleKnit1(int& start) const {
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    Columns columns = TopColumns(start);
    const int revolutions = m_run.Totals().GetRubbishRows();
    int row = start;
    bool variant = true;
    for (int i = 0; i < revolutions; ++i) {
        if (i < kDoubleRevolutions) {
            Alternate(row, 2, columns.left, columns.right, true, true);
            row += 2;
            continue;
        }
        // Each end moves once a revolution: the left one before the first row, the right one
        // before the second. From columns 10 to 30 the fourth revolution knits 9 to 30, then 9 to
        // 31, the right column excluded. `variant` flips with each step of the left end and stays
        // as it is once that end reaches `o`.
        if (columns.left > o) {
            --columns.left;
            variant = (i + 1) % 2 != 0;
        }
        Alternate(row++, 1, columns.left, columns.right, true, variant);
        columns.right = std::min(columns.right + 1, end);
        Alternate(row++, 1, columns.left, columns.right, false, variant);
    }
    start += WasteRows();
}

// A ribbing double row, its bed-mask row, then 2x2 ribbing whose two edge
// strips grow one needle outwards a row, up to the start needles.
void CraftCxWasteRows::AddNeedleKnit2(int& start) const {
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    const Columns columns = TopColumns(start);
    const int width = columns.Width();
    if (width <= 0) {
        // Nothing is drawn without width, but `start` still moves by the rows Height promised.
        start += WasteRows() + 1;
        return;
    }
    const LockedCanvas& knit = m_run.Knit();
    const int revolutions = m_run.Totals().GetRubbishRows();
    FillRectColor(knit, m_run.RowRect(start, 2, columns.left, width),
                  GetKnitColor(m_left.LastKnit, false));
    std::array<std::uint8_t, kRib2x2.size()> masks{};
    RibbingRowToCode100(kRib2x2, masks, m_left.LastKnit == 0);
    const int maskRow = start + 2;
    FillRectPattern(knit, m_run.RowRect(maskRow, 1, columns.left, width), masks, false);
    // With one revolution no rows are left after the double row and the mask row, so the fill is
    // skipped.
    if (revolutions > 1) {
        FillRectPatternPhase(knit, m_run.RowRect(maskRow + 1, WasteRows() - 2, columns.left, width),
                             kRib2x2, false);
    }
    // The left strip starts empty. The right one starts with the columns beyond the last whole 2x2
    // cycle: a width of 22 leaves 22 % 4 = 2, so its first row is three needles wide.
    Columns leftStrip{.left = columns.left, .right = columns.left};
    Columns rightStrip{.left = columns.right - width % kRib2x2Width, .right = columns.right};
    // `row` is raised before use, so the first strip row is maskRow + 3 and the second revolution
    // keeps the top's width. The last one is row start + WasteRows(), the final row of this
    // pattern.
    int row = maskRow + 2;
    for (int i = 2; i < revolutions; ++i) {
        for (int twice = 0; twice < 2; ++twice) {
            ++row;
            leftStrip.left = std::max(leftStrip.left - 1, o);
            rightStrip.right = std::min(rightStrip.right + 1, end);
            FillRectSidePattern(knit, m_run.RowRect(row, 1, leftStrip.left, leftStrip.Width()),
                                leftStrip.right - o, 0, kRib2x2, true);
            FillRectSidePattern(knit, m_run.RowRect(row, 1, rightStrip.left, rightStrip.Width()),
                                end - rightStrip.left, width % kRib2x2Width, kRib2x2, false);
        }
    }
    start += WasteRows() + 1;
}

void CraftCxWasteRows::Alternate(int row, int count, int first, int end, bool phase,
                                 bool variant) const {
    // An empty or reversed column range draws nothing, while the callers still count its rows.
    if (end > first) {
        FillRectAlternate(m_run.Knit(), m_run.RowRect(row, count, first, end - first), phase,
                          variant, true);
    }
}

}  // namespace velmar
