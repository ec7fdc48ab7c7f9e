/*
 * Binds the shared compile state to its records and answers the questions about rows, systems and
 * weave modes that depend on them. Bind stores the record pointers and turns the colour actions
 * into 256-entry lookup tables, so it has to come before the queries that read function lines or
 * the machine record. Row numbers for the user come either from counting marked rows in the canvas
 * or from the running m_nSkippedRows.
 */
#include "compiler/core/CoreState.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>

namespace compile {

// Only pointers are kept, so the three records must outlive their use through this state.
// InitColorAction has to run before the tables are built, as they are computed from m_ColorActions
// and do not follow later changes to it.
void CoreState::Bind(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machineRecord,
                     const tagMachineCompileParameter& compileOptions, bool converted) {
    m_pHcdBuffers = &documentSet;
    m_pMachineInfo = &machineRecord;
    m_pParameter = &compileOptions;
    m_bSkipMarkedRows = converted;
    CCompileAssist::InitColorAction(m_ColorActions, compileOptions[OptionTuckAutoConnection] != 0);
    const auto tableOf = [this](std::uint8_t (*entryOf)(const tagColorAction&)) {
        std::array<std::uint8_t, 256> table{};
        std::ranges::transform(m_ColorActions, table.begin(), entryOf);
        return table;
    };
    m_LoopMovingColours = tableOf(
        [](const tagColorAction& action) -> std::uint8_t { return action.actionKind > 3 ? 1 : 0; });
    m_BothBedColours = tableOf([](const tagColorAction& action) -> std::uint8_t {
        return KnitsOrTucksBothBeds(action) ? 1 : 0;
    });
    m_BedMoveColours = tableOf(
        [](const tagColorAction& action) -> std::uint8_t { return action.moveClass != 0 ? 1 : 0; });
    m_BedMoveColours[0] = 0;  // colour 0 is no needle's
    m_MoveAmounts = tableOf([](const tagColorAction& action) {
        return static_cast<std::uint8_t>(action.moveAmount & 0xFF);
    });
}

void CoreState::SetUwdState(int item, int height, int subRow) {
    m_nUwdItem = item;
    m_nUwdHeight = height;
    m_nUwdSubRow = subRow;
}

int CoreState::CountInsertedRowsUpTo(std::uint32_t canvasRow) const {
    if (!m_bSkipMarkedRows) {
        return 0;
    }
    int inserted = 0;
    for (std::uint32_t below = 0; below <= canvasRow; ++below) {
        inserted += GetFuncLineRaw(funcline::kInsertedRow, below) != 0 ? 1 : 0;
    }
    return inserted;
}

// The count includes canvasRow itself: with two marked rows among rows 0 to 9, row 9 gives 9 + 1 -
// 2 = 8.
int CoreState::UserRow(std::uint32_t canvasRow) const {
    return static_cast<int>(canvasRow) + 1 - CountInsertedRowsUpTo(canvasRow);
}

int CoreState::CurrentUserRow() const {
    return static_cast<int>(m_nRow - m_nSkippedRows + 1);
}

int CoreState::SystemCount() const {
    return static_cast<int>(
        std::min<std::uint32_t>(m_pMachineInfo->knittingSystems, CntMaxSystems));
}

int CoreState::KnitSystemCount() const {
    const std::uint32_t systems = m_pMachineInfo->knittingSystems;
    if (systems < 1 || systems > CntMaxSystems) {
        throw CCompileException(kErrorSystemCount);
    }
    return static_cast<int>(systems);
}

bool CoreState::IsSpecialWeaveRow() const {
    const std::uint8_t mode2 = GetFuncLine(funcline::kWeaveMode2);
    return GetFuncLine(funcline::kWeaveMode) == 101 && (mode2 == 111 || mode2 == 113);
}

bool CoreState::MarksWithoutComb() const {
    return m_pMachineInfo->cntMarks != 0 && m_nCombState == 0;
}

// Zeroed width and rows make MeasurePattern and CheckEndPoint measure afresh; while these are
// nonzero, both return the stored value.
void CoreState::ResetMeasures() {
    m_nWidth = 0;
    m_nWidthCopy = 0;
    m_nRows = 0;
    m_nPlanBytes = 0;
    m_nFuncWidth = 0;
}

}  // namespace compile
