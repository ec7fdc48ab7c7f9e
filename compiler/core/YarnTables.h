#pragma once

// Owns the yarn tables of one compile: the side each carrier stands on, the
// yarn records, the row's yarn pairs and its yarn replacements. The row
// stages choose and move the yarns; the pages and closing stages read them.

#include "compiler/core/CoreState.h"
#include "compiler/core/YarnArrayEntry.h"
#include "compiler/core/YarnRecord.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <utility>

namespace compile {

// The highest yarn number.
inline constexpr std::uint8_t kHighestYarn = 32;

// A yarn pair holds its first yarn in the high byte, its second in the low.
constexpr std::uint8_t FirstYarnOf(std::uint32_t pair) {
    return static_cast<std::uint8_t>(pair >> 8 & 0xFF);
}
constexpr std::uint8_t SecondYarnOf(std::uint32_t pair) {
    return static_cast<std::uint8_t>(pair & 0xFF);
}

// The side of a yarn or of a package row: 1 left, 2 right.
inline constexpr std::uint8_t kLeftSide = 1;
inline constexpr std::uint8_t kRightSide = 2;

class VEK_EXPORT YarnTables {
public:
    explicit YarnTables(const CoreState& state) : m_state(state) {}
    YarnTables(const YarnTables&) = delete;
    YarnTables& operator=(const YarnTables&) = delete;

    // The sides and records as the document's yarn table gives them.
    void InitYarnTables();
    // The carrier of a yarn colour; throws 17 for a colour that is none.
    std::uint8_t GetColorYarnNo(std::uint8_t colour) const;
    // Moves the named yarns (0 = none) to the other side when all of them
    // stand on the side the page parity `parity` starts from; false, and
    // nothing moves, otherwise or when both are 0. Throws 17 for a yarn
    // above 32.
    bool ToggleYarnSides(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity);
    // The same after making yarnA, yarnB the current pair.
    bool SetYarnPairAndToggle(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity);
    // Chooses the current pair: the entry's yarn when there is an entry,
    // else the row's first pair when it can start on this page, else its
    // second; moves the chosen yarns on success.
    bool SelectYarnPairAndToggle(std::int32_t parity, const tagYarnArrayEntry* entry);
    void SwapYarnPairs() { std::swap(YarnPairA, YarnPairB); }
    // The row's two yarn pairs: the first yarn in bits 8-15, the second in
    // bits 0-7.
    void SetYarnPairs(std::uint32_t first, std::uint32_t second) {
        YarnPairA = first;
        YarnPairB = second;
    }
    std::uint32_t GetYarnPairA() const { return YarnPairA; }
    std::uint32_t GetYarnPairB() const { return YarnPairB; }
    std::uint32_t GetCurYarnPair() const { return CurYarnPair; }
    // The carriers of the current pair, bit n - 1 for yarn n.
    std::uint32_t CurYarnMask() const;
    // The carriers of yarns `yarnA` and `yarnB` (0 = none), bit 0 for yarn
    // 1. Throws 17 for a yarn above 32.
    std::uint32_t YarnMask(std::uint8_t yarnA, std::uint8_t yarnB) const;
    // The side each yarn's carrier stands on now (1 left, 2 right, 0 not
    // placed), yarn n at n - 1.
    std::array<std::uint8_t, 128>& YarnSides() { return m_yarnTable; }
    const std::array<std::uint8_t, 128>& YarnSides() const { return m_yarnTable; }

    // The palette colour of yarn `yarn` (0 for 0); throws 17 above 32.
    std::uint8_t GetYarnCarrierIndex(std::uint8_t yarn) const;
    // Yarns 1 to 8.
    static bool IsFirstYarnGroup(std::uint8_t yarn) { return yarn >= 1 && yarn <= 8; }
    // Every named yarn (0 = none) stands on side 1 for an odd parity, 2 for
    // an even one. Throws 17 for a yarn above 32.
    bool AreYarnsOnSide(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) const;
    // False when yarns i + 1 and j + 1 stand on the same known side.
    bool AreYarnSidesDifferent(std::uint8_t i, std::uint8_t j) const;
    // The yarn replacements of the current row from the YSY record its
    // function line 14 item 3 names; empty for none or a record past the part.
    void LoadYarnSwapTable();
    // Yarn n + 1 is replaced by entry n in the current row; 0 for none.
    const std::array<std::uint8_t, 256>& GetYarnSwapTable() const { return YarnSwapTable; }
    // The row's yarn pairs: the yarn of function line 15 in bits 8-15, of
    // line 16 in bits 0-7; A from items 1, B from items 2.
    std::uint32_t GetRowYarnPairA() const { return RowYarnPairA; }
    std::uint32_t GetRowYarnPairB() const { return RowYarnPairB; }
    const std::array<tagYarnRecord, YarnRecordCount>& YarnRecords() const { return m_yarnRecords; }

    // The side each yarn's carrier parks on now (1 left, 2 right, 0 not
    // placed), and the sides as the document gave them.
    std::array<std::uint8_t, 128> m_yarnTable{};
    std::array<std::uint8_t, 128> m_yarnTableCopy{};
    std::array<tagYarnRecord, YarnRecordCount> m_yarnRecords{};
    std::array<tagYarnRecord, YarnRecordCount> m_startYarnRecords{};
    std::uint32_t YarnPairA = 0;
    std::uint32_t YarnPairB = 0;
    std::uint32_t CurYarnPair = 0;
    std::array<std::uint8_t, 256> YarnSwapTable{};
    // Set by the row preparation for each row.
    std::uint32_t RowYarnPairA = 0;
    std::uint32_t RowYarnPairB = 0;

private:
    // Throws 17 for a yarn above 32.
    void CheckYarnNumber(std::uint8_t yarn) const;
    bool IsPairOnSide(std::uint32_t pair, std::int32_t parity) const;
    void ToggleSidesOfPair(std::uint32_t pair);

    const CoreState& m_state;
};

}  // namespace compile
