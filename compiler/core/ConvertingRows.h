#pragma once

// What the Converting stage's row expansions share: which macro colours a
// row holds, a function-line row by line and item, and the item groups that
// clear one another.

#include "compiler/assist/CompileAssist.h"
#include "compiler/records/PartBuffers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace compile {

// Which macro colours a row holds. Every cell is looked at, without a
// branch, so that the rows of a long pattern are scanned at memory speed.
struct MacroColours {
    bool userMicro = false;
    bool fixedPackage = false;

    explicit MacroColours(std::span<const std::uint8_t> cells) {
        constexpr unsigned kMicroCount = LastUserMicroColor - FirstUserMicroColor + 1;
        constexpr unsigned kPackageCount = LastFixedPackageColor - FirstFixedPackageColor + 1;
        // Byte-wide flags let the compiler scan many cells at once.
        std::uint8_t micro = 0;
        std::uint8_t package = 0;
        for (const std::uint8_t cell : cells) {
            micro |= static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(cell - FirstUserMicroColor) < kMicroCount);
            package |= static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(cell - FirstFixedPackageColor) < kPackageCount);
        }
        userMicro = micro != 0;
        fixedPackage = package != 0;
    }

    bool Any() const { return userMicro || fixedPackage; }
};

// The value of an item in a function-line row; 0 past the row.
inline std::uint8_t FuncLineValue(std::span<const std::uint8_t> cells, funcline::ItemId item) {
    const std::uint32_t column = CCompileAssist::GetFuncOffset(item);
    return column < cells.size() ? cells[column] : 0;
}

// A function-line row being written: items by line and item number.
class FuncLineRow {
public:
    explicit FuncLineRow(std::span<std::uint8_t> cells) : m_cells(cells) {}

    std::uint8_t Get(funcline::ItemId item) const { return FuncLineValue(m_cells, item); }
    void Set(funcline::ItemId item, std::uint8_t value) {
        const std::uint32_t column = CCompileAssist::GetFuncOffset(item);
        if (column < m_cells.size()) {
            m_cells[column] = value;
        }
    }
    void Clear(std::span<const funcline::ItemId> items) {
        for (const funcline::ItemId item : items) {
            Set(item, 0);
        }
    }

private:
    std::span<std::uint8_t> m_cells;
};

inline constexpr std::array<funcline::ItemId, 4> kYarnItems{
    funcline::kCarrier, funcline::kCarrierB, funcline::kSplitCarrierA, funcline::kSplitCarrierB};
inline constexpr std::array<funcline::ItemId, 4> kWeaveItems{
    funcline::kWeaveMode, funcline::kWeaveMode2, funcline::kWeaveMode3, funcline::kWeaveValue};
inline constexpr std::array<funcline::ItemId, 2> kYarnSpeedItems{funcline::kCarrierOption,
                                                                 funcline::kCarrierPosition};

// The first `width` cells of a row; fewer when the grid holds fewer.
inline std::span<const std::uint8_t> RowCells(const tagDataBufferInfo& grid, std::uint32_t row,
                                              std::size_t width) {
    const std::span<const std::uint8_t> cells = grid.GetRowPtr(row);
    return cells.first(std::min(width, cells.size()));
}

// Every cell 0 or 255.
inline bool IsBlankCells(std::span<const std::uint8_t> cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](std::uint8_t cell) { return cell == 0 || cell == 255; });
}

// Every cell one of the plain colours 0, 15, 17, 100, 110, 188 to 190, 199
// and 249 to 251.
inline bool IsPlainCells(std::span<const std::uint8_t> cells) {
    static constexpr std::array<std::uint8_t, 12> kPlain{0,   15,  17,  100, 110, 188,
                                                         189, 190, 199, 249, 250, 251};
    return std::all_of(cells.begin(), cells.end(), [](std::uint8_t cell) {
        return std::find(kPlain.begin(), kPlain.end(), cell) != kPlain.end();
    });
}

}  // namespace compile
