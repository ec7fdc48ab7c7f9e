/*
 * Draws one side of the neck opening into the knit canvas, working up from the neck's first row.
 * Draw expands the neck's data rows into single steps and hands them to one of three forms: tuck
 * marks, shifted needles, or a real cut. They share m_row, the row reached, and m_half, the
 * needles opened from the centre; the shift and cut forms also keep a mask of the columns to
 * overwrite. Draw advances these values and does not reset them, so an object serves for one
 * drawing. Within a step the order matters: the mask is written for the old opening before the new
 * needles are shaped.
 */
#include "flatmachine/craft/generator/CraftCxNeckShape.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "platform/journal/Journal.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <new>

namespace velmar {
namespace {

// The section types whose body sections become neck sections.
constexpr int kFirstNeckSectionType = 10;
constexpr int kLastNeckSectionType = 12;
constexpr int kMaskSet = 1;

// An odd middle needle goes to the left side: five middle needles give 3 left and 2 right.
int Half(const tagCraftCxFields& fields, bool left) {
    const int leftHalf = (fields.MiddleNeedles + 1) / 2;
    return left ? leftHalf : fields.MiddleNeedles - leftHalf;
}

}  // namespace

CraftCxNeckShape::CraftCxNeckShape(CraftCxRun& run, const tagCraftCxSideState& state,
                                   CraftCxPart neck, bool left)
    : m_run(run), m_state(state), m_neck(neck), m_left(left) {
    const tagCraftCxFields& f = run.Fields();
    m_centre = run.Values().BaseColumn + run.Values().LeftHalf + f.NeckOffset;
    m_half = Half(f, left);
    // The neck is measured down from the part's end, so EndRow must be final when the object is
    // made.
    m_row = state.EndRow - run.Totals().GetGridRows(neck, 0);
}

// A side that the piece does not have, or a neck kind not drawn here, counts as success. False
// comes only from a mask that could not be allocated.
bool CraftCxNeckShape::Draw() {
    const tagCraftCxFields& f = m_run.Fields();
    if ((m_left && f.IsRightSide()) || (!m_left && f.IsLeftSide())) {
        return true;
    }
    if (f.NeckKind != tagCraftCxFields::DummyTuck && f.NeckKind != tagCraftCxFields::DummyShift &&
        !f.IsNeckCut()) {
        return true;
    }
    // Only ever raised here, so either side can set it for the whole run; the neck intarsia reads
    // it later to decide whether the clips move.
    if (m_row < m_state.ClipRow) {
        m_run.Values().NeckBelowClip = 1;
    }
    MarkNeckSections();
    const std::vector<Step> steps = Steps();
    if (f.IsDummyNeck()) {
        // The tuck and shift forms pass over steps without rows, so needles opened by such a first
        // row have to be counted before they start. The cut form does this itself, as it must also
        // cut them.
        const std::optional<tagCraftCx10DataRow> first = m_run.Parts().Rows(m_neck).GetRowData(0);
        if (first && first->RowsPerTime() == 0) {
            m_half += first->Needle;
        }
    }
    switch (f.NeckKind) {
        case tagCraftCxFields::DummyTuck:
            DrawTuck(steps);
            return true;
        case tagCraftCxFields::DummyShift:
            return DrawShift(steps);
        default:
            return DrawCut(steps);
    }
}

void CraftCxNeckShape::MarkNeckSections() const {
    const int neckRows = m_run.Totals().GetGridRows(m_neck, 0);
    // The count runs down the canvas from the part's last row, so it covers the neck rows from
    // EndRow - 1 down to m_row.
    const int first = m_run.LineOfRow(m_state.EndRow - 1);
    const auto body = CellValue(Setting(CraftCxSectionBody));
    const auto neck = CellValue(Setting(CraftCxSectionNeck));
    for (int type = kFirstNeckSectionType; type <= kLastNeckSectionType; ++type) {
        const funcline::ItemId item{static_cast<std::uint8_t>(type), 1};
        m_run.FuncLines().ReplaceFuncLineValue(first, neckRows, item, neck, body);
    }
}

// Repeats each data row as often as its Times says and drops rows with none. A row with Times 3
// followed by one with Times 1 gives four steps, the third of them marked as the last of its row.
std::vector<CraftCxNeckShape::Step> CraftCxNeckShape::Steps() const {
    CraftCxExpandOrder& order = m_run.Parts().Order(m_neck);
    const int count = order.GetExpandRowCount(m_run.Parts().Cycles());
    std::vector<tagCraftCx10DataRow> rows;
    for (int index = 0; index < count; ++index) {
        const std::optional<tagCraftCx10DataRow> row = order.GetExpandRow(index);
        if (row && row->Times > 0) {
            rows.push_back(*row);
        }
    }
    std::vector<Step> steps;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // After the last row a widening is assumed, so a neck that ends by getting narrower is
        // still finished with an edge.
        const int next = k + 1 < rows.size() ? rows[k + 1].Needle : 1;
        for (int time = 0; time < rows[k].Times; ++time) {
            steps.push_back({.row = rows[k],
                             .lastOfRow = time == rows[k].Times - 1,
                             .first = k == 0 && time == 0,
                             .nextNeedle = next});
        }
    }
    return steps;
}

void CraftCxNeckShape::DrawTuck(const std::vector<Step>& steps) {
    // With 2, 6 or 10 middle needles both halves are odd, and the sides would tuck the neighbours
    // centre - 1 and centre. The right side then leaves out its innermost mark.
    const bool skipMiddle = m_run.Fields().MiddleNeedles % 4 == 2;
    for (int i = 0; i < m_half; i += 2) {
        if (m_left) {
            TuckMark(TopLine(), m_centre - m_half + i);
        } else if (!(skipMiddle && i == m_half - 1)) {
            TuckMark(TopLine(), m_centre + m_half - i - 1);
        }
    }
    const int interval = Setting(CraftCxDummyTuck);
    for (const Step& step : steps) {
        const int lines = step.row.RowsPerTime();
        if (lines <= 0) {
            continue;
        }
        // The ribbing and the marks between use the opening from before this step, since m_half
        // grows only further down.
        if (Setting(CraftCxDummyTuckMode) == 1) {
            const int first = m_left ? m_centre - m_half : m_centre;
            const int last = m_left ? m_centre : m_centre + m_half - 1;
            for (int l = 0; l < lines; ++l) {
                RowKnitToRibbing(m_run.Knit(), TopLine() - l, first, last);
            }
        }
        if (interval > 0) {
            // Rounded up and counted from 1, so no mark falls on the step's end. Six lines at
            // interval 2 give marks 2 and 4 lines up; the sixth line is left to the mark of the
            // widening below.
            const int marks = (lines + interval - 1) / interval;
            for (int n = 1; n < marks; ++n) {
                TuckMark(TopLine() - n * interval, Edge());
            }
        }
        m_row += lines;
        if (step.row.Needle != 0) {
            m_half += step.row.Needle;
            TuckMark(TopLine(), Edge());
        }
    }
}

// Only every second needle of the start and the edge needle of each widening enter the mask, so
// the needles between them go on knitting.
bool CraftCxNeckShape::DrawShift(const std::vector<Step>& steps) {
    if (!MakeMask(m_left ? "GetLeftShiftBitmap err." : "GetRightShiftBitmap err.")) {
        return false;
    }
    for (int j = 0; j < m_half; j += 2) {
        SetMaskColumn(m_left ? m_centre - m_half + j : m_centre + m_half - j - 1);
    }
    const int avail = Setting(CraftCxAvailNeedles);
    // Without opened needles there is no edge to read the bed from and nothing to shift.
    if (m_half > 0) {
        WriteMask(TopLine(), 1, Narrowing(TopLine(), m_maskFirst, avail, 1));
    }
    const auto hide = CellValue(Setting(CraftCxHideColor));
    for (const Step& step : steps) {
        const tagCraftCx10DataRow& row = step.row;
        const int lines = row.RowsPerTime();
        if (lines <= 0) {
            continue;
        }
        m_row += lines;
        const int needle = row.Needle;
        // Written before m_half grows: the needle opened by this step still knits through these
        // lines and is hidden from the next step on.
        if (needle >= 0) {
            WriteMask(TopLine(), lines, hide);
        }
        if (needle == 0) {
            continue;
        }
        m_half += needle;
        if (needle < 0) {
            // The entries outside have to go before the write, otherwise needles that the narrower
            // opening gives back would be emptied too.
            ClearOutsideOpening();
            WriteMask(TopLine(), lines, kEmptyCode);
            // The edge is prepared once, on the last repeat before the neck widens again. It is
            // written after the mask so that the mask does not cover it.
            if (step.lastOfRow && step.nextNeedle > 0 && m_half > 0) {
                SetEdgeEntry();
                Cells(TopLine(), Edge(), 1, Narrowing(TopLine(), Edge(), row.ValidNeedles, 1));
            }
            continue;
        }
        SetEdgeEntry();
        if (row.Margin <= 0) {
            Cells(TopLine(), Edge(), 1, Narrowing(TopLine(), Edge(), row.ValidNeedles, 1));
            continue;
        }
        // m_half already includes the new needles. On the right with centre 100, m_half 12, needle
        // 2 and margin 3 the cells are 110 to 114; on the left they are 85 to 89, with the margin
        // on the outer side in both.
        const int first = m_left ? m_centre - m_half - row.Margin : m_centre + m_half - needle;
        const int width = needle + row.Margin;
        Cells(TopLine(), first, width, Narrowing(TopLine(), first, row.ValidNeedles, needle));
        HideBeside(TopLine(), first, width, row.HideNeedles);
    }
    return true;
}

bool CraftCxNeckShape::DrawCut(const std::vector<Step>& steps) {
    if (!MakeMask(m_left ? "GetLeftNeckBitmap err." : "GetRightNeckBitmap err.")) {
        return false;
    }
    // No needles are opened at any point, so there is nothing to cut.
    if (m_mask.empty()) {
        return true;
    }
    // The middle needles are open from the start: the left side counts from centre - 1 outward,
    // the right side from centre.
    for (int i = 0; i < m_half; ++i) {
        SetMaskColumn(m_centre - (m_left ? i + 1 : -i));
    }
    const tagCraftCxFields& f = m_run.Fields();
    if (!m_left && f.HasNeckParts() && Setting(CraftCxOneYarn) != 0) {
        const CraftCxWorkingValues& v = m_run.Values();
        FillRowBlank(m_run.Knit(), TopLine() - 1,
                     v.BaseColumn + m_run.StartNeedles() + v.RightWidening, true);
    }
    int count = 0;
    for (const Step& step : steps) {
        const tagCraftCx10DataRow& row = step.row;
        const int lines = row.RowsPerTime();
        if (lines <= 0) {
            // Only the very first step may open needles without knitting rows. They are cut on the
            // line where the neck starts, and later steps of this kind are ignored.
            if (step.first) {
                m_half += row.Needle;
                if (row.Needle > 0) {
                    for (int i = 0; i < row.Needle; ++i) {
                        SetMaskColumn(Outer(row.Needle) + i);
                    }
                    CutRect(row, false);
                }
            }
            continue;
        }
        m_row += lines;
        count += lines;
        // Empties what was open before this step; the needles it adds are shaped by CutWider on
        // the topmost lines of the block and emptied from the next block on.
        WriteMask(TopLine(), lines, kEmptyCode);
        if (row.Needle == 0) {
            continue;
        }
        m_half += row.Needle;
        if (row.Needle < 0) {
            ClearOutsideOpening();
            if (step.lastOfRow && step.nextNeedle > 0) {
                SetEdgeEntry();
            }
            continue;
        }
        CutWider(step, count);
    }
    return true;
}

// The N needles a row opens, shaped by the first rule that fits it.
void CraftCxNeckShape::CutWider(const Step& step, int count) {
    const tagCraftCx10DataRow& row = step.row;
    const int needle = row.Needle;
    const int lines = row.RowsPerTime();
    for (int i = 0; i < needle; ++i) {
        // Entered before the rules are tried, so the next block empties these needles even when
        // the narrowing rule returns without cutting.
        SetMaskColumn(Outer(needle) + i);
    }
    if (m_run.Totals().GetVNeckNarrowing() != 0) {
        if (count % 2 != 0) {
            return;  // cut from the next block on
        }
        const int outer = Edge();
        // The bed has to be read before the cells are emptied, as the tuck on the edge needle
        // depends on it.
        const int bed = IsBackKnitAt(m_run.Knit(), TopLine(), outer) ? kBackBed : 0;
        Cells(TopLine(), Outer(needle), needle, kEmptyCode);
        Cells(TopLine(), outer, 1, m_run.Colors().GetTuckColor(bed, true));
        Cells(TopLine() + 1, m_left ? m_centre - m_half : m_centre, m_half, kEmptyCode);
        return;
    }
    // The pairs need (needle + 1) / 2 lines, 3 lines for 5 needles, and must not reach below the
    // block just knitted. With fewer lines the needles are moved together by CutRect.
    if (row.Margin == 0 && needle >= 3 && lines >= (needle + 1) / 2 &&
        Setting(CraftCxNeckNeedleMode3) == 0) {
        CutInPairs(needle, row.HideNeedles, row.ValidNeedles);
        return;
    }
    if (row.Margin == 0 && needle == 2 && lines >= 2 && Setting(CraftCxNeckNeedleMode2) == 0) {
        HideBeside(TopLine(), Outer(needle), needle, row.HideNeedles);
        CutInTwoLines(row.ValidNeedles);
        return;
    }
    // The setting names the side that uses the two-line form: 1 for the left, 2 for the right.
    const int twoLineSide = m_left ? 1 : 2;
    CutRect(row, Setting(CraftCxNarrowingMode) == twoLineSide);
}

// Two needles narrowed at a time, the outermost first, one line lower each
// time; the last one or two together.
void CraftCxNeckShape::CutInPairs(int needles, int hide, int valid) {
    HideBeside(TopLine(), Outer(needles), needles, hide);
    int remaining = needles;
    int first = Outer(needles);
    // Going down the canvas, five needles from column 100 on the right are taken as 103 and 104,
    // then 101 and 102, then 100. On the left the order is 100 and 101, 102 and 103, then 104.
    for (int line = TopLine(); remaining > 0; ++line) {
        if (remaining < 3) {
            Cells(line, first, remaining, Narrowing(line, first, valid, remaining));
            return;
        }
        const int pair = m_left ? first : first + remaining - 2;
        // Taken before the next call empties the whole stretch, since the code depends on the
        // stitch standing there.
        const std::uint8_t code = Narrowing(line, pair, valid, 2);
        Cells(line, first, remaining, kEmptyCode);
        Cells(line, pair, 2, code);
        remaining -= 2;
        if (m_left) {
            first += 2;
        }
    }
}

// The inner needle is narrowed one line below the outer one, so on the top line it is already
// empty.
void CraftCxNeckShape::CutInTwoLines(int valid) {
    const int outer = Edge();
    const int inner = m_left ? outer + 1 : outer - 1;
    const int line = TopLine();
    const std::uint8_t outerCode = Narrowing(line, outer, valid, 1);
    Cells(line, inner, 1, kEmptyCode);
    Cells(line, outer, 1, outerCode);
    Cells(line + 1, inner, 1, Narrowing(line + 1, inner, valid, 1));
}

// The new needles and the row's margin beyond them as one narrowing, on the
// line above the block or, in the two-line form, on the line below it.
void CraftCxNeckShape::CutRect(const tagCraftCx10DataRow& row, bool twoLines) {
    const int needle = row.Needle;
    const int first = m_left ? m_centre - m_half - row.Margin : m_centre + m_half - needle;
    const int width = needle + row.Margin;
    int line = TopLine();
    if (twoLines) {
        Cells(line, Outer(needle), needle, kEmptyCode);
        ++line;
    }
    Cells(line, first, width, Narrowing(line, first, row.ValidNeedles, needle));
    HideBeside(line, first, width, row.HideNeedles);
}

// Sizes the mask for the widest state of the neck plus the needles open now, so it has to be
// called before the steps change m_half.
bool CraftCxNeckShape::MakeMask(const char* name) {
    const int widest = m_run.Totals().GetPartNeedles(m_neck, true, false);
    const int length = std::max(widest + m_half, 0);
    try {
        m_mask.assign(static_cast<std::size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        platform::String_Print(u"CraftCxDlg"_qs, __LINE__, platform::kJournalError,
                               QString::fromLatin1(name));
        return false;
    }
    // Column centre - 1 is the last entry on the left, and the centre is entry 0 on the right. On
    // the left, centre 100 and length 20 cover columns 80 to 99.
    m_maskFirst = m_left ? m_centre - length : m_centre;
    return true;
}

// The canvas counts lines downward and the neck counts rows upward, so raising m_row moves this
// line up.
int CraftCxNeckShape::TopLine() const {
    return m_run.Height() - m_row;
}

void CraftCxNeckShape::SetMaskColumn(int column) {
    const int entry = column - m_maskFirst;
    // Columns beyond the mask are dropped silently, so callers need not check an opening that runs
    // past the widest state.
    if (entry >= 0 && entry < static_cast<int>(m_mask.size())) {
        m_mask[static_cast<std::size_t>(entry)] = kMaskSet;
    }
}

void CraftCxNeckShape::SetEdgeEntry() {
    // A closed opening has no edge needle.
    if (m_half > 0) {
        SetMaskColumn(Edge());
    }
}

// Entries of columns the opening no longer reaches.
void CraftCxNeckShape::ClearOutsideOpening() {
    const int length = static_cast<int>(m_mask.size());
    for (int entry = 0; entry < length; ++entry) {
        // The centre lies at the end of the left mask and at the start of the right one, so the
        // outer entries are the low ones on the left and the high ones on the right. With length
        // 20 and m_half 6 the left clears entries 0 to 13, the right 6 to 19.
        const bool outside = m_left ? entry < length - m_half : entry >= m_half;
        if (outside) {
            m_mask[static_cast<std::size_t>(entry)] = 0;
        }
    }
}

// Writes `lines` lines downward from `line`. Called after m_row has been raised, it covers exactly
// the rows of the current step.
void CraftCxNeckShape::WriteMask(int line, int lines, std::uint8_t code) const {
    for (int l = 0; l < lines; ++l) {
        if (m_run.Knit().HasLine(line + l)) {
            SetRowPixelsByMask(m_run.Knit(), line + l, m_maskFirst, m_mask, code);
        }
    }
}

void CraftCxNeckShape::TuckMark(int line, int column) const {
    if (!m_run.Knit().HasLine(line)) {
        return;
    }
    const std::uint8_t tuck = m_run.Colors().GetTuckColorAt(m_run.Knit(), line, column, !m_left);
    ReplaceRowPixels(m_run.Knit(), line, column, tuck, 1, true);
}

// Picks the code from the bed of the stitch now in the cell, so it must be asked before that cell
// is emptied or overwritten.
std::uint8_t CraftCxNeckShape::Narrowing(int line, int column, int valid, int step) const {
    const int bed = IsBackKnitAt(m_run.Knit(), line, column) ? kBackBed : 0;
    return m_run.Colors().GetNarrowingColor(bed, valid, false, m_left, step);
}

void CraftCxNeckShape::Cells(int line, int column, int count, std::uint8_t code) const {
    // A count of 0 or a line off the canvas writes nothing, which lets callers pass line + 1
    // unchecked.
    if (count > 0 && m_run.Knit().HasLine(line)) {
        SetRowPixels(m_run.Knit(), line, column, code, count, false);
    }
}

void CraftCxNeckShape::HideBeside(int line, int column, int count, int hide) const {
    if (hide <= 0) {
        return;
    }
    // The hidden needles lie on the side away from the centre. Two beside columns 110 to 114 are
    // 115 and 116 on the right; beside 85 to 89 on the left they are 83 and 84.
    const int first = m_left ? column - hide : column + count;
    Cells(line, first, hide, CellValue(Setting(CraftCxHideColor)));
}

int CraftCxNeckShape::Setting(int key) const {
    return m_run.Setting(key);
}

}  // namespace velmar
