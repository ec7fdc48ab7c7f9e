// Preparing a row pass before its actions are generated: the colour marks of
// function line 22, the row's weave mode and the values the row handlers
// read, and the all-systems row of function line 5.

#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>

namespace compile {
namespace {

// Turns the function lines of the current row into planner members that say what kind of row it
// is. SetRowWeaveMode drives most of it: it maps the line values to an optional mode, enters that
// mode, packs the yarn pairs and last places an all-systems row if asked for. A row that maps to
// no mode becomes a plain row. Entering a mode and placing an all-systems row both work on the
// shared current page, so their effect depends on what earlier rows left there.
constexpr std::uint8_t kPlainRow = 1;
constexpr std::uint8_t kIntarsia = 81;
constexpr std::uint8_t kIntarsiaTicks = 181;
constexpr std::uint8_t kIntarsiaTicks2 = 182;
constexpr std::uint8_t kVNeckTicks = 191;

// Colours a pass may hold without any yarn.
bool IsYarnFreeColor(std::uint8_t colour) {
    return colour == 0 || colour == 16 || IsSpecialStitchColor(colour) ||
           IsSpecialTransferColor(colour);
}

// A colour that knits on a bed with yarn; with `amountsKnitNone` the
// colours that rack knit nothing.
bool NeedsYarn(const tagColorAction& action, bool amountsKnitNone) {
    if (action.frontCode == 0 && action.backCode == 0) {
        return false;
    }
    return action.actionFlag == 1 && !(amountsKnitNone && action.moveAmount != 0);
}

}  // namespace

// The colours are replaced in place in `m_pRowColors`; values other than 1 and 2 leave the row as
// it is.
void KnitRowPlanner::ApplyFuncLine22ColorMarks() {
    switch (m_state.GetFuncLine(funcline::kTransferAndReturn)) {
        case 1:
            std::replace(m_pRowColors.begin(), m_pRowColors.end(), std::uint8_t{1},
                         std::uint8_t{60});
            break;
        case 2:
            std::replace(m_pRowColors.begin(), m_pRowColors.end(), std::uint8_t{2},
                         std::uint8_t{80});
            break;
        default:
            break;
    }
}

void KnitRowPlanner::SetRowWeaveMode() {
    NoStitchForAmounts = m_state.GetFuncLine(funcline::kNarrowingMark);
    // The last row has no row after it to read, so its look-ahead value is 0.
    NextNoStitchForAmounts =
        m_state.m_nRow + 1 == m_state.m_nRows
            ? 0
            : m_state.ReadFuncLine(funcline::kNarrowingMark, m_state.m_nRow + 1, m_state.m_nUwdItem,
                                   m_state.m_nUwdSubRow + 1);
    WeaveMode2 = m_state.GetFuncLine(funcline::kWeaveMode2);
    const std::optional<std::uint8_t> mode =
        WeaveModeOfLine14(m_state.GetFuncLine(funcline::kWeaveMode), WeaveMode2);
    // This must run while `WeaveMode` still holds the previous row's mode, because EnterWeaveMode
    // compares the two to detect a change.
    if (mode) {
        EnterWeaveMode(*mode);
    }
    // Cleared first, so that a mode that loads no pair doesn't keep one from an earlier row.
    m_yarns.RowYarnPairA = 0;
    m_yarns.RowYarnPairB = 0;
    if (!mode) {
        m_yarns.RowYarnPairA = RowYarnPairOfItem(1);
        m_yarns.RowYarnPairB = RowYarnPairOfItem(2);
        if (m_yarns.RowYarnPairA == 0 && m_yarns.RowYarnPairB == 0) {
            CheckPassNeedsNoYarn();
        }
        WeaveMode = kPlainRow;
    } else if (*mode == kStructureSteps) {
        m_yarns.RowYarnPairA = RowYarnPairOfItem(1);
    }
    // The flag is only raised here, by an end mark or by the pattern's last row; nothing in this
    // method lowers it.
    if (m_state.GetFuncLineRaw(funcline::kEndMark, m_state.m_nRow) == 1 ||
        m_state.m_nRow + 1 == m_state.m_nRows) {
        IsLastRow = true;
    }
    SplitMode = m_state.GetFuncLineRaw(funcline::kSeparateTransition, m_state.m_nRow);
    if (m_state.GetFuncLine(funcline::kKnitCode) == 1) {
        PlaceAllSystemsRow(static_cast<std::uint16_t>(m_pages.m_PatLines.size()));
    }
}

// Colour modes and 101 pass through unchanged, while 81 and 91 are refined by `mode2`: 81 with 2
// gives 181. A row on a fixed system turns 91 into 192 before `mode2` is looked at, so no value of
// it can fail there. Any other mode gives none.
std::optional<std::uint8_t> KnitRowPlanner::WeaveModeOfLine14(std::uint8_t mode,
                                                              std::uint8_t mode2) const {
    if (IsColorsWeaveMode(mode) || mode == kStructureSteps) {
        return mode;
    }
    if (IsIntarsiaWeaveMode(mode)) {
        switch (mode2) {
            case 1:
                return kIntarsia;
            case 2:
                return kIntarsiaTicks;
            case 3:
                return kIntarsiaTicks2;
            default:
                throw CCompileException(kErrorKnitMode2, {m_state.CurrentUserRow()});
        }
    }
    if (IsVNeckWeaveMode(mode)) {
        if (IsSystemInRange()) {
            return kVNeckFixedSystem;
        }
        switch (mode2) {
            case 1:
                return kVNeck;
            case 2:
                return kVNeckTicks;
            default:
                throw CCompileException(kErrorKnitMode2, {m_state.CurrentUserRow()});
        }
    }
    return std::nullopt;
}

// Only a change into 81 or 191 flushes the page; following rows of the same mode go on filling it.
// The tick state is reset only on entering 191, so it carries over from row to row within that
// mode.
void KnitRowPlanner::EnterWeaveMode(std::uint8_t mode) {
    if ((mode == kIntarsia || mode == kVNeckTicks) && WeaveMode != mode) {
        FlushPageIfUsed();
        if (mode == kVNeckTicks) {
            RowTickCount = 0;
            VNeckTickCount = 0;
            RowTicks.fill({});
        }
    }
    WeaveMode = mode;
}

// Packs two yarn numbers into one value, the first above the low byte: 5 and 3 give 0x0503. Two
// zero numbers give 0, which the caller takes as no yarn.
std::uint32_t KnitRowPlanner::RowYarnPairOfItem(std::uint32_t item) const {
    const std::uint32_t first =
        m_yarns.GetColorYarnNo(m_state.GetFuncLine(funcline::ItemOf(15, item)));
    return first << 8 | m_yarns.GetColorYarnNo(m_state.GetFuncLine(funcline::ItemOf(16, item)));
}

// Relies on `NoStitchForAmounts` already being set for this row: at 1, colours with a move amount
// count as knitting nothing. Colours outside the yarn-free set fail the row only if their action
// needs yarn.
void KnitRowPlanner::CheckPassNeedsNoYarn() const {
    if (std::all_of(m_pPassColors.begin(), m_pPassColors.end(), IsYarnFreeColor)) {
        return;
    }
    const bool amountsKnitNone = NoStitchForAmounts == 1;
    const bool needsYarn =
        std::any_of(m_pPassColors.begin(), m_pPassColors.end(), [&](std::uint8_t colour) {
            return NeedsYarn(m_state.m_ColorActions[colour], amountsKnitNone);
        });
    if (needsYarn) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
}

void KnitRowPlanner::FlushPageIfUsed() {
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        m_emitter.EmitPage(false);
    }
    // Tested after the first emit, so it sees the page as that emit left it.
    if (m_pages.HasFrontPatLine()) {
        m_emitter.EmitPage(false);
    }
}

// With four systems and system 2 the highest in use, systems 3 and 4 take the line and the page
// goes out; systems 1 and 2 then take it on the next page, which alone carries the mark and stays
// open. An unused page takes the line on every system and is emitted at once.
void KnitRowPlanner::PlaceAllSystemsRow(std::uint16_t line) {
    const std::uint16_t patLine = line == 0 ? 1 : line;
    const int systems = m_state.KnitSystemCount();
    int highestUsed = 0;
    for (int system = 1; system <= systems; ++system) {
        if (m_pages.m_CurPage.GetPatLine(system, true) != 0) {
            highestUsed = system;
        }
    }
    if (highestUsed == 0) {
        FillSystemsWithLine(1, systems, patLine);
        m_pages.m_CurPage.SetWord(CntWord::AllSystemsRowMark, 1);
        m_emitter.EmitPage(false);
        return;
    }
    FillSystemsWithLine(highestUsed + 1, systems, patLine);
    m_emitter.EmitPage(false);
    FillSystemsWithLine(1, highestUsed, patLine);
    m_pages.m_CurPage.SetWord(CntWord::AllSystemsRowMark, 1);
}

void KnitRowPlanner::FillSystemsWithLine(int first, int last, std::uint16_t line) {
    for (int system = first; system <= last; ++system) {
        m_pages.m_CurPage.SetPatLine(system, true, line);
        m_pages.m_CurPage.SetPatLine(system, false, line);
        // The row number leaves out skipped rows and the source row counts them: row 12 with 2
        // skipped gives 10 and 12.
        m_pages.m_CurPage.SetRowNo(
            system, static_cast<std::uint16_t>(m_state.m_nRow - m_state.m_nSkippedRows), true);
        m_pages.m_CurPage.SetSourceRow(system, static_cast<std::uint16_t>(m_state.m_nRow), true);
    }
}

// No entry, or an entry with system 0, means system 1; a system beyond the machine's count throws
// instead of being clamped.
int KnitRowPlanner::GetYarnEntrySystem(const tagYarnArrayEntry* entry) const {
    const int systems = m_state.KnitSystemCount();
    if (entry == nullptr || entry->system == 0) {
        return 1;
    }
    if (entry->system > systems) {
        // As for an unknown system count: the text names no row.
        throw CCompileException(kErrorSystemCount);
    }
    return entry->system;
}

}  // namespace compile
