/*
 * Holds the state of one generation and gives the drawing stages their row arithmetic. The
 * constructor copies the bill, reads the machine values and lets WorkOutValues change that copy
 * once, so later stages see the reduced start needles. Stages ask for room first, then write
 * through helpers that turn rows counted from the bottom into canvas lines counted from the top.
 * The remaining methods answer questions about yarns from the settings and the bill's copy.
 */
#include "flatmachine/craft/generator/CraftCxRun.h"

#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxBottom.h"
#include "settings/boxes/Message.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

namespace velmar {
namespace {

CraftCxWorkingValues MachineValues(const tagCraftCxSettings& settings) {
    CraftCxWorkingValues values;
    values.System = GetVelmarParameters(VelmarSystem);
    values.BrevaneMode = GetVelmarParameters(VelmarBrevane);
    values.Yarn2Position = settings[CraftCxYarn2Position];
    return values;
}

}  // namespace

// Members are initialised in the order the header declares them, and m_totals reads m_fields and
// m_values, so both must stay declared ahead of it. The settings and part rows are kept by
// reference and must outlive the run.
CraftCxRun::CraftCxRun(const tagCraftCxFields& fields, const tagCraftCxSettings& settings,
                       CraftCxPartRows& parts, const CraftCxCanvases& canvases,
                       const CraftCxMachine& machine, bool final)
    : m_fields(fields),
      m_settings(settings),
      m_parts(parts),
      m_canvases(canvases),
      m_machine(machine),
      m_final(final),
      m_values(MachineValues(settings)),
      m_totals(m_parts, m_fields, m_settings, {m_values.System, m_values.Yarn2Position}),
      m_colors(m_fields, m_settings, machine.tuckOff),
      m_funcLines(canvases.funcLineRecord, canvases.funcLine,
                  settings[CraftCxSectionBuildFuncLine] != 0) {
    WorkOutValues();
}

void CraftCxRun::WorkOutValues() {
    if (m_settings[CraftCxOneV] != 0 && m_fields.HasNeckParts()) {
        m_fields.VNeckSplit = 0;
        m_fields.CNeckSplit = 0;
        m_fields.VNeckIntarsia = 0;
    }
    CraftCxWorkingValues& v = m_values;
    v.LeftWidening = m_totals.GetPartNeedles(PartLeftBody, true, false);
    v.RightWidening = m_totals.GetPartNeedles(PartRightBody, true, false);
    // Columns 1 to LeftWidening are kept free for widening: with 12 needles of it the piece starts
    // at column 13. A right side piece has no left half and starts at column 1.
    v.BaseColumn = m_fields.IsRightSide() ? 1 : v.LeftWidening + 1;
    v.RightMargin = m_fields.IsLeftSide() ? 0 : v.RightWidening;
    // An odd count gives the extra needle to the left: 101 needles without an offset split into 51
    // and 50, with an offset of 3 into 54 and 47. Both halves must be known before StartNeedles is
    // overwritten below, and a second pass would halve a side piece again.
    v.LeftHalf = (m_fields.StartNeedles + 1) / 2 + m_fields.NeedlesOffset;
    v.RightHalf = m_fields.StartNeedles - v.LeftHalf;
    if (m_fields.IsLeftSide()) {
        m_fields.StartNeedles = v.LeftHalf;
        v.RightHalf = 0;
    } else if (m_fields.IsRightSide()) {
        m_fields.StartNeedles = v.RightHalf;
        v.LeftHalf = 0;
    }
}

bool CraftCxRun::CheckTotalRows(int rows) const {
    if (rows <= Height()) {
        return true;
    }
    // Only the message is limited to the first time; each later call that does not fit still
    // returns false.
    if (!m_outOfRoom) {
        m_outOfRoom = true;
        prefsmith::Message(RowsOutOfRangeMessage(rows, {m_canvases.knit.width, Height()}));
    }
    return false;
}

platform::Rect CraftCxRun::RowRect(int row, int count, int column, int width) const {
    const int top = LineOfRow(row + count - 1);
    return {column, top, column + width, top + count};
}

void CraftCxRun::SetValue(int row, funcline::ItemId item, int value, int count) const {
    m_funcLines.SetFuncLineValue(LineOfRow(row + count - 1), count, item, CellValue(value));
}

void CraftCxRun::SetSections(int row, const FuncLineSections& values, int count) const {
    m_funcLines.SetFuncLineSections(LineOfRow(row + count - 1), count, values);
}

void CraftCxRun::SetRowSections(int row, int section, int yarn, int count) const {
    SetSections(row,
                {.a = CellValue(section),
                 .b = CellValue(Setting(CraftCxSectionTurnNeedle)),
                 .c = CellValue(yarn)},
                count);
}

void CraftCxRun::SetTransition(int row, int yarn, int count) const {
    const std::uint8_t transition = CellValue(Setting(CraftCxSectionTransitionYarn));
    SetSections(row, {.a = transition, .b = transition, .c = CellValue(yarn)}, count);
}

void CraftCxRun::SetType8(int row, int a, int b, int c, int count) const {
    m_funcLines.SetFuncLineType8(LineOfRow(row + count - 1), count, CellValue(a), CellValue(b),
                                 CellValue(c));
}

void CraftCxRun::FillLeftOfPiece(int row) const {
    SetRowPixels(Knit(), LineOfRow(row), 1, kOutsideCode, m_values.BaseColumn - 1, false);
}

void CraftCxRun::MarkYarnOut(int row, int yarn) const {
    if (m_values.LeftWidening > 0) {
        FillLeftOfPiece(row);
    }
    if (m_fields.PullBoard != 0 && Setting(CraftCxYarn1Out) != 0) {
        SetValue(row, funcline::kCarrierMark, yarn);
    }
}

int CraftCxRun::GetRibbingMode() const {
    return m_fields.RibbingKind == kRibbingAll ? 1 : Setting(CraftCxRibbingMode);
}

bool CraftCxRun::HasRibbingYarn2() const {
    return Setting(CraftCxYarnRibbing2) != 0 && m_fields.JoinLycar == 0;
}

bool CraftCxRun::HasLycarYarn() const {
    return Setting(CraftCxLycarYarn) != 0 && m_fields.JoinLycar != 0 && m_fields.LycarCount != 0;
}

bool CraftCxRun::IsRibbingYarnSeparate() const {
    // The test against Yarn5 comes first, so it decides when Yarn3 and Yarn5 are the same carrier.
    // Sharing Yarn3 still counts as separate on a piece that one yarn knits.
    const int ribbing2 = Setting(CraftCxYarnRibbing2);
    if (ribbing2 == Setting(CraftCxYarn5)) {
        return false;
    }
    if (ribbing2 != Setting(CraftCxYarn3)) {
        return true;
    }
    if (m_fields.HasNeckParts()) {
        return false;
    }
    return IsOneSystem() || Setting(CraftCxOneYarn) != 0;
}

bool CraftCxRun::MarkLycra(int row, int count) const {
    if (!HasLycarYarn()) {
        return false;
    }
    SetValue(row, funcline::kSplitCarrierA, Setting(CraftCxLycarYarn), count);
    return true;
}

bool CraftCxRun::IsOneYarnPiece() const {
    return (IsOneSystem() || Setting(CraftCxOneYarn) != 0) && !m_fields.HasNeckParts();
}

bool CraftCxRun::HasFourExpansionMarks() const {
    // Bits 8 to 15 of OtherYarns are enough on their own: 0x0100 gives true, while 0x00FF leaves
    // the answer to the first test.
    return (!IsOneYarnPiece() && m_values.Yarn2Position == 0) ||
           ((Setting(CraftCxOtherYarns) >> 8) & 0xFF) != 0;
}

}  // namespace velmar
