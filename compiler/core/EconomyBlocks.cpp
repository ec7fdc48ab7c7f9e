// Economy repeat blocks: rows marked with one value in function line 1 item 1
// (economy(1)) or item 2 (economy(2)) become one record of the PRM part, so
// that the machine can cycle through their pages. A block starts on a fresh
// odd page and ends on an even one with every carrier where it started.

#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorEconomy2Include = 12;

}  // namespace

// The state of one level and the compile errors it raises.
struct CCompileCore::EconomyLevel {
    std::uint16_t level;  // 1 or 2
    std::uint16_t& value;
    std::uint16_t& startPage;
    std::array<std::uint8_t, 128>& yarnSides;
    std::uint32_t startPageError;
    std::uint32_t endPageError;
    std::uint32_t cycleError;
};

void CCompileCore::CheckEconomy1Row() {
    EconomyLevel level{1, Econ1Value, Econ1StartPage, Econ1YarnSides, 8, 9, 10};
    CheckEconomyRow(level);
}

void CCompileCore::CheckEconomy2Row() {
    EconomyLevel level{2, Econ2Value, Econ2StartPage, Econ2YarnSides, 11, 13, 14};
    CheckEconomyRow(level);
}

void CCompileCore::AddEconomyBlock(const tagPrmData& block) {
    m_EconomyBlocks.push_back(block);
}

void CCompileCore::CheckEconomyRow(EconomyLevel& level) {
    const std::uint16_t value = GetFuncLineRaw(1, level.level, m_nRow);
    if (level.value == value) {
        return;
    }
    if (level.value == 0) {
        StartEconomyBlock(level, value, true);
        return;
    }
    EndEconomyBlock(level);
    if (value != 0) {
        StartEconomyBlock(level, value, false);
        EconomyEndPending = 0;
    }
}

void CCompileCore::StartEconomyBlock(EconomyLevel& level, std::uint16_t value, bool fresh) {
    if (HasFrontPatLine()) {
        EmitPage(false);
    }
    if (!IsOddPage()) {
        throw CCompileException(level.startPageError, {CurrentUserRow()});
    }
    // An economy(2) block may not begin inside an economy(1) block that
    // began on an earlier row.
    if (level.level == 2 && fresh && m_nRow != 0 && IsEconomy1BlockAcross(m_nRow - 1)) {
        throw CCompileException(kErrorEconomy2Include, {CurrentUserRow()});
    }
    level.value = value;
    level.startPage = m_nPageNo;
    level.yarnSides = m_yarnTable;
}

void CCompileCore::EndEconomyBlock(EconomyLevel& level) {
    if (IsOddPage()) {
        throw CCompileException(level.endPageError, {CurrentUserRow()});
    }
    if (level.yarnSides != m_yarnTable) {
        throw CCompileException(level.cycleError, {CurrentUserRow()});
    }
    // Nor may it end while that economy(1) block runs on: its last row and
    // this row, the first after it, would share one economy(1) value.
    if (level.level == 2 && m_nRow != 0 && IsEconomy1BlockAcross(m_nRow - 1)) {
        throw CCompileException(kErrorEconomy2Include, {CurrentUserRow()});
    }
    EconomyEndPending = 1;
    AddEconomyBlock({.StartPage = level.startPage,
                     .EndPage = m_nPageNo,
                     .Value = level.value,
                     .Level = static_cast<std::uint16_t>(level.level - 1)});
    level.value = 0;
    level.startPage = 0;
    level.yarnSides.fill(0);
}

bool CCompileCore::IsEconomy1BlockAcross(std::uint32_t row) const {
    const std::uint8_t value = GetFuncLineRaw(1, 1, row);
    return value != 0 && value == GetFuncLineRaw(1, 1, row + 1);
}

bool CCompileCore::HasFrontPatLine() const {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if (m_CurPage.GetPatLine(system, true) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace compile
