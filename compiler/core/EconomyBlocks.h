#pragma once

// Owns the open economy(1) and economy(2) blocks and the PRM list of the blocks closed so far.
// The pass checks each row's levels; late passes read the repeats, the part writers the records.

#include "compiler/core/CoreState.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/YarnTables.h"
#include "compiler/records/PrmData.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <vector>

namespace compile {

class VEK_EXPORT EconomyBlocks {
public:
    // `core` holds the row, the yarn sides and the pages.
    EconomyBlocks(CoreState& state, PageList& pages, YarnTables& yarns, PageEmitter& emitter)
        : m_state(state), m_pages(pages), m_yarns(yarns), m_emitter(emitter) {}
    EconomyBlocks(const EconomyBlocks&) = delete;
    EconomyBlocks& operator=(const EconomyBlocks&) = delete;

    // The economy(1) and economy(2) checks of the current row, read raw from
    // function line 1 items 1 and 2: a new value starts a block on a fresh
    // odd page, another value ends the open one on an even page with every
    // carrier on its starting side, recording it in PrmList() and setting
    // the end pending. Throws 8 to 14 for a block breaking those rules; an
    // economy(2) block must neither start nor end inside an economy(1) block.
    void CheckEconomy1Row();
    void CheckEconomy2Row();
    // Appends a copy of `block` to PrmList().
    void AddEconomyBlock(const tagPrmData& block);
    // The driver clears the end pending before the two checks and emits the
    // page when one of them leaves it set.
    bool GetEconomyEndPending() const { return EconomyEndPending != 0; }
    void ClearEconomyEndPending() { EconomyEndPending = 0; }
    // Records the economy blocks still open after the last row; throws 10
    // or 14 when their carriers are not back where the block began.
    void CloseEconomyBlocks();

    std::vector<tagPrmData>& PrmList() { return m_EconomyBlocks; }
    const std::vector<tagPrmData>& PrmList() const { return m_EconomyBlocks; }

private:
    struct EconomyLevel;
    void CheckEconomyRow(EconomyLevel& level);
    // `fresh`: no block of the level ended on this row.
    void StartEconomyBlock(EconomyLevel& level, std::uint16_t value, bool fresh);
    void EndEconomyBlock(EconomyLevel& level);
    // Rows `row` and `row` + 1 share one economy(1) value.
    bool IsEconomy1BlockAcross(std::uint32_t row) const;
    void CloseEconomyBlock(std::uint16_t& value, std::uint16_t& startPage,
                           std::array<std::uint8_t, 128>& sides, std::uint32_t cycleError,
                           std::uint16_t level);

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    PageEmitter& m_emitter;
    std::vector<tagPrmData> m_EconomyBlocks;
    // The value of the open block of each level (0: none) and the yarn
    // sides when it started; its start page is kept with the page emission.
    std::uint16_t Econ1Value = 0;
    std::array<std::uint8_t, 128> Econ1YarnSides{};
    std::uint16_t Econ2Value = 0;
    std::array<std::uint8_t, 128> Econ2YarnSides{};
    std::uint32_t EconomyEndPending = 0;
};

}  // namespace compile
