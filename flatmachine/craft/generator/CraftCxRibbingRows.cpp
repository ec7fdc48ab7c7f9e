/*
 * Draws the ribbing from the run's next free row on: the first row, the race rows, then the
 * ribbing rows. Each block checks for room, paints the knit canvas and marks the function line,
 * and advances the run's row counter, so the counter always names the next row to draw. The
 * pattern in m_triple is shared by the steps and some of them change it, so their order matters.
 * The ribbing's first row and end are left in the bottom state. DrawTransition then paints over
 * the last rows that Draw produced.
 */
#include "flatmachine/craft/generator/CraftCxRibbingRows.h"

#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <array>
#include <functional>
#include <vector>

namespace velmar {
namespace {

// Rows of the second ribbing yarn with long economy.
constexpr int kLongEconomyYarn2Rows = 8;

// The values do not rise with the number of rows: in DrawRaceRows 0 stands for three rows, 3 for
// one and 4 for five. Compare them by name, not by size.
enum RaceHeight { Race15 = 0, Race1 = 1, Race0 = 2, Race05 = 3, Race25 = 4 };

// Kind 1 is not included, unlike the range 1 to 6 that DrawTransition tests when the piece has a
// ribbing kind.
bool IsMeshKnit(int knit) {
    return knit >= 2 && knit <= 6;
}

}  // namespace

int CraftCxRibbingRows::Setting(int key) const {
    return m_run.Setting(key);
}

// Runs while the constructor is still initialising members, so it may use only m_run. That works
// because m_run is declared before m_triple; the two must keep this order.
RibbingTriple CraftCxRibbingRows::Triple() const {
    return RibbingTriple::Of(m_run.Fields().RibbingKind, m_run.Fields().RibbingSide);
}

// Without room nothing is drawn and the counter stays put. `fill` runs before the counter moves,
// so a caller that marks the same row afterwards has to save its number before calling.
bool CraftCxRibbingRows::FillRows(int rows,
                                  const std::function<void(const platform::Rect&)>& fill) {
    if (!m_run.HasRoom(rows)) {
        return false;
    }
    fill(m_run.FullRows(m_run.Rows(), rows));
    m_run.Advance(rows);
    return true;
}

// Uses m_triple as it stands at the call and neither checks for room nor advances; both are up to
// the caller.
void CraftCxRibbingRows::EdgeRows(int row, int rows) const {
    FillRectEdgePattern(m_run.Knit(), m_run.FullRows(row, rows),
                        m_triple.Edges(m_run.GetRibbingMode() != 0));
}

bool CraftCxRibbingRows::Draw() {
    if (!DrawFirstRow() || !DrawRaceRows()) {
        return false;
    }
    // Must be set before DrawRibbing, whose rows and marks are all counted from it.
    m_bottom.ribbingRow = m_run.Rows();
    if (!DrawRibbing()) {
        return false;
    }
    MarkRibbingEnd();
    m_bottom.ribbingEnd = m_run.Rows();
    const int rb = m_run.Fields().Ribbings;
    const int end = m_bottom.ribbingEnd;
    // A set PullBoard rules out economy, so the ribbing has exactly 2 * rb rows here and end - 2 *
    // rb is its first row. With rb 3 and end 20, mark 1 goes on row 13, just below the ribbing,
    // and mark 2 on row 14; marks 3 and 4 would follow on rows 15 and 16. Since rb is at least 2,
    // all of these stay within drawn rows.
    if (m_run.Fields().PullBoard != 0 && rb > 1 && m_run.Values().BrevaneMode == 0 &&
        Setting(CraftCxExpandHeight) == 0) {
        m_run.SetValue(end - 2 * rb - 1, funcline::kExpansion, 1);
        m_run.SetValue(end - 2 * rb, funcline::kExpansion, 2);
        if (m_run.HasFourExpansionMarks()) {
            m_run.SetValue(end - 2 * rb + 1, funcline::kExpansion, 3);
            m_run.SetValue(end - 2 * rb + 2, funcline::kExpansion, 4);
        }
    }
    return true;
}

bool CraftCxRibbingRows::DrawFirstRow() {
    const int kind = m_run.Fields().RibbingKind;
    const int row = m_run.Rows();
    // Only this one row uses the converted codes. The conversion has to come before EdgeRows reads
    // m_triple, and the fresh Triple() further down puts the pattern back before the race rows use
    // it.
    if (kind == kRibbing1x1Fore) {
        m_triple.Apply([](std::span<std::uint8_t> codes) {
            RibbingRowToBack(codes, RibbingBedMode::BothToOtherBed);
        });
    }
    if (!FillRows(1, [&](const platform::Rect&) { EdgeRows(row, 1); })) {
        return false;
    }
    if (kind == kRibbingSingle) {
        m_run.SetRowSections(row, Setting(CraftCxSectionSplitYarn), Setting(CraftCxYarn1));
    } else {
        m_run.SetRowSections(row, Setting(CraftCxSectionMainYarn), Setting(CraftCxYarn5));
        m_run.MarkLycra(row);
    }
    if (kind == kRibbing1x1Fore) {
        m_triple = Triple();
    }
    // Kinds not listed get no needle-set value on this row.
    switch (kind) {
        case 1:
        case kRibbing1x1Vert:
            m_run.SetType8(row, 0, 1, 0);
            break;
        case 2:
            m_run.SetType8(row, 1, 0, 0);
            break;
        case 3:
        case 4:
            m_run.SetType8(row, 2, 0, 0);
            break;
        case 5:
            m_run.SetType8(row, 3, 0, 0);
            break;
        default:
            break;
    }
    return true;
}

// The needle-set values of race row `index` (from 0, the lowest) of `count`.
void CraftCxRibbingRows::MarkRaceNeedles(int row, int index, int count) const {
    const int kind = m_run.Fields().RibbingKind;
    const bool oneRow = count == 1;
    const bool twoRows = count == 2;
    int group2 = 0;
    int group3 = 0;
    // Kinds 3 to 5 count group2 down to 1 from the lowest row. Kind 5 with five rows gives 3, 2, 1
    // and then group3 = 1 on the last two; with two rows it gives 2, 1. A single race row skips
    // the countdown: kinds 3 and 5 go straight to group3, while kinds 2 and 4 get zeros.
    switch (kind) {
        case 1:
        case kRibbing1x1Vert:
            group3 = 1;
            break;
        case 2:
            group2 = !oneRow && index == 0 ? 1 : 0;
            break;
        case 3:
            if (oneRow || index >= 2) {
                group3 = 1;
            } else {
                group2 = 2 - index;
            }
            break;
        case 4:
            group2 = !oneRow && index < 2 ? 2 - index : 0;
            break;
        case 5:
            if (oneRow || index >= 3) {
                group3 = 1;
            } else if (twoRows) {
                group2 = 2 - index;
            } else {
                group2 = 3 - index;
            }
            break;
        default:
            break;
    }
    m_run.SetType8(row, group2, group3, 0);
}

// Collects one code a row, lowest row first, and then draws them row by row. The list stays empty
// for Race0 without a ribbing kind or with a single ribbing, and the ribbing then follows the
// first row directly.
bool CraftCxRibbingRows::DrawRaceRows() {
    const tagCraftCxFields& f = m_run.Fields();
    const int race = Setting(CraftCxRaceHeight);
    const int kind = f.RibbingKind;
    std::vector<std::uint8_t> codes;
    const auto alternating = [&](std::uint8_t first, int count) {
        for (int i = 0; i < count; ++i) {
            codes.push_back(i % 2 == 0 ? first
                                       : (first == kFrontRibbing ? kBackRibbing : kFrontRibbing));
        }
    };
    // Race1 and Race0 share the count of two, so for the remaining ribbing kinds they draw the
    // same rows.
    const int count = race == Race15 ? 3 : race == Race05 ? 1 : race == Race25 ? 5 : 2;
    if (kind == kNoRibbing) {
        if (race == Race15 || race == Race05 || race == Race25) {
            alternating(kFrontRibbing, count);
        } else if (race == Race1) {
            alternating(kBackRibbing, count);
        }
    } else if (kind == kRibbingSingle) {
        if (race != Race0) {
            codes.assign(static_cast<std::size_t>(count), kFrontRibbing);
        }
    } else {
        // A foreground 1x1 keeps its front first on the listed heights.
        const bool listed = race == Race15 || race == Race05 || race == Race25;
        const bool back = f.BackRevolution != 0 && !(kind == kRibbing1x1Fore && listed);
        // With BackRevolution set, Race15 gives back, front, back; a foreground 1x1 gives front,
        // back, front there, but starts with the back on Race1.
        alternating(back ? kBackRibbing : kFrontRibbing, count);
    }
    const bool plain = kind == kNoRibbing || kind == kRibbingSingle;
    // Taken once for all race rows, since nothing in the loop changes m_triple.
    const EdgePattern edges = m_triple.Edges(m_run.GetRibbingMode() != 0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int row = m_run.Rows();
        const std::uint8_t code = codes[i];
        if (!FillRows(1, [&](const platform::Rect& rect) {
                if (plain) {
                    FillRectColor(m_run.Knit(), rect, code);
                } else {
                    FillRectColorExcept(m_run.Knit(), rect, code, edges,
                                        code == kFrontRibbing ? kBackRibbing : kFrontRibbing);
                }
            })) {
            return false;
        }
        // A single ribbing knits on with yarn 1 and gets neither a Lycra mark nor needle-set
        // values.
        if (kind == kRibbingSingle) {
            m_run.SetRowSections(row, Setting(CraftCxSectionSplitYarn), Setting(CraftCxYarn1));
            continue;
        }
        const int section = kind == kNoRibbing ? Setting(CraftCxSectionRibbingKnit)
                                               : Setting(CraftCxSectionMainRacing);
        m_run.SetRowSections(row, section, Setting(CraftCxYarn5));
        m_run.MarkLycra(row);
        if (kind != kNoRibbing) {
            MarkRaceNeedles(row, static_cast<int>(i), static_cast<int>(codes.size()));
        }
    }
    return true;
}

CraftCxRibbingRows::Economy CraftCxRibbingRows::EconomyOf() const {
    const tagCraftCxFields& f = m_run.Fields();
    // Two revolutions or fewer are never shortened. Three or four take the short form even with a
    // second ribbing yarn; from five on, that yarn selects the long form.
    if (f.PullBoard != 0 || Setting(CraftCxRibbingEconomy) == 0 || f.Ribbings <= 2) {
        return Economy::None;
    }
    return !m_run.HasRibbingYarn2() || f.Ribbings < 5 ? Economy::Short : Economy::Long;
}

int CraftCxRibbingRows::RibbingRows() const {
    const int rb = m_run.Fields().Ribbings;
    switch (EconomyOf()) {
        case Economy::Short:
            return 4;
        case Economy::Long:
            // At five and six revolutions this equals the full 2 * rb rows; the saving begins at
            // seven, with 10 rows instead of 14. The parity keeps the counter in
            // MarkRibbingCounter a whole number.
            return rb % 2 != 0 ? 10 : 12;
        case Economy::None:
            break;
    }
    return 2 * rb;
}

bool CraftCxRibbingRows::DrawRibbing() {
    const Economy economy = EconomyOf();
    const int rows = RibbingRows();
    // One check covers the whole block, as the drawing methods below make none. The counter
    // advances only at the end, because they address rows as offsets from ribbingRow.
    if (!m_run.HasRoom(rows)) {
        return false;
    }
    if (m_run.Fields().RibbingKind == kNoRibbing) {
        DrawNoKindRibbing(economy, rows);
    } else {
        DrawKindRibbing(economy, rows);
    }
    MarkRibbingCounter(economy);
    m_run.Advance(rows);
    return true;
}

void CraftCxRibbingRows::DrawNoKindRibbing(Economy economy, int rows) const {
    const int b = m_bottom.ribbingRow;
    const int yarn5 = Setting(CraftCxYarn5);
    for (int i = 0; i < rows; ++i) {
        FillRectColor(m_run.Knit(), m_run.FullRows(b + i),
                      i % 2 == 0 ? kBackRibbing : kFrontRibbing);
    }
    // Both branches leave two rows for the transition: 4 rows split into 2 and 2, 10 rows into 8
    // and 2.
    const int lower = economy == Economy::Short ? 2 : rows - 2;
    m_run.SetRowSections(b, Setting(CraftCxSectionRibbingKnit), yarn5, lower);
    m_run.SetTransition(b + lower, yarn5, rows - lower);
    MarkRibbingYarns(economy, rows, 4);
}

void CraftCxRibbingRows::DrawKindRibbing(Economy economy, int rows) {
    const tagCraftCxFields& f = m_run.Fields();
    const int kind = f.RibbingKind;
    const int b = m_bottom.ribbingRow;
    // The cycle is four needles wide and its halves change places after each row: front, back, 0,
    // 0, then 0, 0, front, back. That is why the rows are drawn one at a time. The row count is
    // even, so the cycle ends as it began, and it stays in m_triple for DrawTransition.
    if (kind == kRibbing1x1Vert) {
        m_triple.cycle = {kFrontRibbing, kBackRibbing, 0, 0};
        m_triple.cycleLength = 4;
        for (int i = 0; i < rows; ++i) {
            EdgeRows(b + i, 1);
            std::swap(m_triple.cycle[0], m_triple.cycle[2]);
            std::swap(m_triple.cycle[1], m_triple.cycle[3]);
        }
    } else {
        EdgeRows(b, rows);
    }
    // A single ribbing stops here, with no transition row and no second yarn or Lycra marks.
    if (kind == kRibbingSingle) {
        m_run.SetRowSections(b, Setting(CraftCxSectionSplitYarn), Setting(CraftCxYarn1), rows);
        return;
    }
    const int yarn5 = Setting(CraftCxYarn5);
    m_run.SetRowSections(b, Setting(CraftCxSectionRibbingKnit), yarn5, rows - 1);
    m_run.SetTransition(b + rows - 1, yarn5);
    if (IsBalancedRibbingKind(kind)) {
        m_run.SetType8(b, 0, 1, 0, rows - 1);
    }
    // Has to follow SetRowSections, because the second yarn is written over yarn 5 on some of the
    // same rows.
    MarkRibbingYarns(economy, rows, 2);
}

// Long economy always has a second ribbing yarn.
void CraftCxRibbingRows::MarkRibbingYarns(Economy economy, int rows, int step) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int b = m_bottom.ribbingRow;
    const int rb = f.Ribbings;
    switch (economy) {
        case Economy::None:
            if (m_run.HasRibbingYarn2()) {
                // The limit is a whole number of four-row groups that ends before the last ribbing
                // row. Five revolutions give 9 / 4 * 4 = 8; two give 0, so no row gets the second
                // yarn.
                MarkRibbingYarn2(step, (2 * rb - 1) / 4 * 4, rb > 2);
            }
            m_run.MarkLycra(b, 2 * f.LycarCount);
            break;
        case Economy::Short:
            // The short form marks Lycra only when it runs through every revolution; a smaller
            // count is not marked at all.
            if (f.LycarCount == rb) {
                m_run.MarkLycra(b, rows);
            }
            break;
        case Economy::Long:
            MarkRibbingYarn2(step, kLongEconomyYarn2Rows, true);
            break;
    }
}

// With `step` 4 the rows 1 and 2 of every four, with `step` 2 the odd rows.
void CraftCxRibbingRows::MarkRibbingYarn2(int step, int limit, bool separate) const {
    const int b = m_bottom.ribbingRow;
    const int yarn2 = Setting(CraftCxYarnRibbing2);
    const int section = Setting(CraftCxSectionRibbingKnit);
    // With limit 8, step 4 marks rows 1, 2, 5 and 6 and step 2 marks 1, 3, 5 and 7, so `last` ends
    // at 6 or 7. It stays -1 when the limit is 0, and the edge below is then left alone.
    int last = -1;
    for (int i = step == 4 ? 0 : 1; i < limit; i += step == 4 ? 1 : 2) {
        if (step == 4 && i % 4 != 1 && i % 4 != 2) {
            continue;
        }
        m_run.SetRowSections(b + i, section, yarn2);
        last = i;
    }
    if (!separate || last < 0 || !m_run.IsRibbingYarnSeparate()) {
        return;
    }
    const int row = b + last;
    SetRowPixels(m_run.Knit(), m_run.LineOfRow(row), 1, kOutsideCode, m_run.Values().BaseColumn - 1,
                 false);
    if (m_run.Fields().PullBoard != 0) {
        m_run.SetValue(row, funcline::kCarrierMark, yarn2);
    }
}

void CraftCxRibbingRows::MarkRibbingCounter(Economy economy) const {
    const int rb = m_run.Fields().Ribbings;
    // Taking the value as the number of times the marked rows count, the total is again 2 * rb.
    // Short with rb 6: 2 rows five times plus the other 2 make 12. Long with rb 7: 4 rows twice
    // plus the other 6 make 14.
    if (economy == Economy::Short) {
        m_run.SetValue(m_bottom.ribbingRow, funcline::kEconomizer1, rb - 1, 2);
    } else if (economy == Economy::Long) {
        m_run.SetValue(m_bottom.ribbingRow, funcline::kEconomizer1, (rb - 3) / 2, 4);
    }
}

void CraftCxRibbingRows::MarkRibbingEnd() const {
    // Runs after DrawRibbing has advanced, so Rows() - 1 is the last ribbing row. The ribbing
    // start's MarkEnd leaves out just this kind, whose yarn 1 is still knitting until here.
    if (m_run.Fields().RibbingKind == kRibbingSingle && m_run.IsFinal()) {
        m_run.MarkYarnOut(m_run.Rows() - 1, Setting(CraftCxYarn1));
    }
}

// Repaints existing rows without advancing, so it must be called before anything is drawn above
// the ribbing; `last` would otherwise be a row of something else. The cases are tried in order and
// the first that fits ends the method.
void CraftCxRibbingRows::DrawTransition() {
    const tagCraftCxFields& f = m_run.Fields();
    const int last = m_run.Rows() - 1;
    const int knit = f.KnitKind;
    const int yarn5 = Setting(CraftCxYarn5);
    const int transition = Setting(CraftCxSectionTransitionYarn);
    const LockedCanvas& canvas = m_run.Knit();
    const bool alternate = f.RibbingKind == kNoRibbing
                               ? knit == tagCraftCxFields::kDoubleSideIntarsia
                               : knit >= 1 && knit <= 6;
    if (alternate) {
        // False only for a kRibbing1x1 whose side is -1 or kNoRibbingSide.
        const bool phase =
            f.RibbingKind != kRibbing1x1 ||
            (f.RibbingSide != -1 && f.RibbingSide != tagCraftCxFields::kNoRibbingSide);
        FillRectAlternate(canvas, m_run.FullRows(last - 1, 2), f.RibbingKind == kNoRibbing || phase,
                          true, false);
        m_run.SetRowSections(last - 1, transition, yarn5, 2);
        return;
    }
    // Lays the last row again from m_triple as it stands; without a ribbing kind the row is kept
    // as drawn.
    if (knit == kCommonKnit2Kind) {
        if (f.RibbingKind != kNoRibbing) {
            EdgeRows(last, 1);
        }
        return;
    }
    if (f.RibbingKind == kNoRibbing) {
        if (IsMeshKnit(knit)) {
            FillRectColor(canvas, m_run.FullRows(last), kFrontRibbing);
            m_run.SetRowSections(last, transition, yarn5);
            return;
        }
        // A body without a first row is treated like one that starts with foreground knit and gets
        // code 30.
        const auto first = m_run.Parts().Rows(PartLeftBody).GetRowData(0);
        FillRectColor(canvas, m_run.FullRows(last),
                      first && first->Knit != KnitForeground ? 20 : 30);
        return;
    }
    // Changes m_triple itself, so an EdgeRows call after this one would draw the swapped codes
    // too.
    m_triple.Apply([](std::span<std::uint8_t> codes) { SwapKnitRibbingCodes(codes); });
    EdgeRows(last, 1);
    if (f.RibbingKind != kRibbing1x1) {
        m_run.SetValue(last, funcline::kSeparateTransition, 1);
    }
}

}  // namespace velmar
