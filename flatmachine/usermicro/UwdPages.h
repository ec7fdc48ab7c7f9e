#pragma once

#include "compiler/assist/CompileAssist.h"

#include <array>
#include <cstdint>
#include <span>

// The 64 user micros of a pattern as the user-micro editor holds them: one
// page an item, each 64 rows of 64 colour bytes and 48 value bytes, in the
// layout of the document's user-micro data.
namespace velmar {

class UwdPages {
public:
    static constexpr int kPages = compile::UwdItems;
    static constexpr int kRows = compile::UwdItemRows;
    static constexpr int kColours = static_cast<int>(compile::UwdFlagBytes);
    static constexpr int kValues = static_cast<int>(compile::UwdValueBytes);
    static constexpr std::size_t kBytes = compile::UwdBlockBytes;

    // All pages empty.
    void Clear();
    // All pages empty, then the first bytes of `data`; beyond 64 pages it is
    // cut.
    void Assign(std::span<const std::uint8_t> data);
    // The bytes up to the last non-zero one; none when every byte is 0.
    std::span<const std::uint8_t> UsedBytes() const;

    // Page, row and column or value index count from 0; each out of range
    // reads 0 and writes nothing.
    std::uint8_t Colour(int page, int row, int column) const;
    void SetColour(int page, int row, int column, std::uint8_t colour);
    std::uint8_t Value(int page, int row, int value) const;
    void SetValue(int page, int row, int value, std::uint8_t number);
    // The value in every row from `firstRow` to `lastRow`, either order.
    void FillValue(int page, int value, int firstRow, int lastRow, std::uint8_t number);

    // Page `to` becomes a copy of page `from`; nothing when either is out of
    // range.
    void CopyPage(int from, int to);
    void ClearPage(int page);

private:
    static bool IsPage(int page) { return page >= 0 && page < kPages; }
    static bool IsRow(int row) { return row >= 0 && row < kRows; }
    static std::size_t RowOffset(int page, int row);

    std::array<std::uint8_t, kBytes> m_bytes{};
};

}  // namespace velmar
