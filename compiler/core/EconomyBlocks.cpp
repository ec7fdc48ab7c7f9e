// Economy repeat blocks: rows marked with one value in function line 1 item 1
// (economy(1)) or item 2 (economy(2)) become one record of the PRM part, so
// that the machine can cycle through their pages. A block starts on a fresh
// odd page and ends on an even one with every carrier where it started.

#include "compiler/core/EconomyBlocks.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorEconomy1Cycle = 10;
constexpr std::uint32_t kErrorEconomy2Include = 12;
constexpr std::uint32_t kErrorEconomy2Cycle = 14;

}  // namespace

// The state of one level and the compile errors it raises.
struct EconomyBlocks::EconomyLevel {
    std::uint16_t level;  // 1 or 2
    std::uint16_t& value;
    std::uint16_t& startPage;
    std::array<std::uint8_t, 128>& yarnSides;
    std::uint32_t startPageError;
    std::uint32_t endPageError;
    std::uint32_t cycleError;
};

void EconomyBlocks::CheckEconomy1Row() {
    EconomyLevel level{1, Econ1Value, m_pages.Econ1StartPage, Econ1YarnSides, 8, 9, 10};
    CheckEconomyRow(level);
}

void EconomyBlocks::CheckEconomy2Row() {
    EconomyLevel level{2, Econ2Value, m_pages.Econ2StartPage, Econ2YarnSides, 11, 13, 14};
    CheckEconomyRow(level);
}

void EconomyBlocks::AddEconomyBlock(const tagPrmData& block) {
    m_EconomyBlocks.push_back(block);
}

void EconomyBlocks::CheckEconomyRow(EconomyLevel& level) {
    const std::uint16_t value =
        m_state.GetFuncLineRaw(funcline::ItemOf(1, level.level), m_state.m_nRow);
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

void EconomyBlocks::StartEconomyBlock(EconomyLevel& level, std::uint16_t value, bool fresh) {
    if (m_pages.HasFrontPatLine()) {
        m_emitter.EmitPage(false);
    }
    if (!m_pages.IsOddPage()) {
        throw CCompileException(level.startPageError, {m_state.CurrentUserRow()});
    }
    // An economy(2) block may not begin inside an economy(1) block that
    // began on an earlier row.
    if (level.level == 2 && fresh && m_state.m_nRow != 0 &&
        IsEconomy1BlockAcross(m_state.m_nRow - 1)) {
        throw CCompileException(kErrorEconomy2Include, {m_state.CurrentUserRow()});
    }
    level.value = value;
    level.startPage = m_pages.m_nPageNo;
    level.yarnSides = m_yarns.m_yarnTable;
}

void EconomyBlocks::EndEconomyBlock(EconomyLevel& level) {
    if (m_pages.IsOddPage()) {
        throw CCompileException(level.endPageError, {m_state.CurrentUserRow()});
    }
    if (level.yarnSides != m_yarns.m_yarnTable) {
        throw CCompileException(level.cycleError, {m_state.CurrentUserRow()});
    }
    // Nor may it end while that economy(1) block runs on: its last row and
    // this row, the first after it, would share one economy(1) value.
    if (level.level == 2 && m_state.m_nRow != 0 && IsEconomy1BlockAcross(m_state.m_nRow - 1)) {
        throw CCompileException(kErrorEconomy2Include, {m_state.CurrentUserRow()});
    }
    EconomyEndPending = 1;
    AddEconomyBlock({.StartPage = level.startPage,
                     .EndPage = m_pages.m_nPageNo,
                     .Value = level.value,
                     .Level = static_cast<std::uint16_t>(level.level - 1)});
    level.value = 0;
    level.startPage = 0;
    level.yarnSides.fill(0);
}

bool EconomyBlocks::IsEconomy1BlockAcross(std::uint32_t row) const {
    const std::uint8_t value = m_state.GetFuncLineRaw(funcline::kEconomizer1, row);
    return value != 0 && value == m_state.GetFuncLineRaw(funcline::kEconomizer1, row + 1);
}

void EconomyBlocks::CloseEconomyBlocks() {
    CloseEconomyBlock(Econ1Value, m_pages.Econ1StartPage, Econ1YarnSides, kErrorEconomy1Cycle, 0);
    CloseEconomyBlock(Econ2Value, m_pages.Econ2StartPage, Econ2YarnSides, kErrorEconomy2Cycle, 1);
}

void EconomyBlocks::CloseEconomyBlock(std::uint16_t& value, std::uint16_t& startPage,
                                      std::array<std::uint8_t, 128>& sides,
                                      std::uint32_t cycleError, std::uint16_t level) {
    if (value == 0) {
        return;
    }
    if (sides != m_yarns.m_yarnTable) {
        // The row after the last row is where the block would end.
        throw CCompileException(cycleError,
                                {static_cast<int>(m_state.m_nRows - m_state.m_nSkippedRows + 1)});
    }
    AddEconomyBlock({.StartPage = startPage,
                     .EndPage = static_cast<std::uint16_t>(m_pages.m_Pages.size()),
                     .Value = value,
                     .Level = level});
    value = 0;
    startPage = 0;
    sides.fill(0);
}

}  // namespace compile
