/*
 * Keeps all pages in one flat byte array and turns page, row and index into an offset there.
 * Single-cell reads and writes check their indices first, and the range fill goes through them;
 * copying and clearing a page check the page and then write one block. The used part is found from
 * the bytes on request, so no length has to be kept in step.
 */
#include "flatmachine/usermicro/UwdPages.h"

#include <algorithm>

namespace velmar {

void UwdPages::Clear() {
    m_bytes.fill(0);
}

void UwdPages::Assign(std::span<const std::uint8_t> data) {
    Clear();
    const std::size_t kept = std::min(data.size(), kBytes);
    std::copy_n(data.begin(), kept, m_bytes.begin());
}

// The search from the back stops at the last non-zero byte: one at index 3 gives 4 bytes, and none
// found gives length 0. The span views the array itself, so later writes show through it.
std::span<const std::uint8_t> UwdPages::UsedBytes() const {
    const auto last =
        std::find_if(m_bytes.rbegin(), m_bytes.rend(), [](std::uint8_t byte) { return byte != 0; });
    return std::span(m_bytes).first(static_cast<std::size_t>(m_bytes.rend() - last));
}

// Checks nothing; the callers do. With 7168 bytes a page and 112 a row, page 2, row 5 starts at
// 14336 + 560 = 14896.
std::size_t UwdPages::RowOffset(int page, int row) {
    return static_cast<std::size_t>(page) * compile::UwdItemBytes +
           static_cast<std::size_t>(row) * compile::UwdRowBytes;
}

std::uint8_t UwdPages::Colour(int page, int row, int column) const {
    if (!IsPage(page) || !IsRow(row) || column < 0 || column >= kColours) {
        return 0;
    }
    return m_bytes[RowOffset(page, row) + static_cast<std::size_t>(column)];
}

void UwdPages::SetColour(int page, int row, int column, std::uint8_t colour) {
    if (IsPage(page) && IsRow(row) && column >= 0 && column < kColours) {
        m_bytes[RowOffset(page, row) + static_cast<std::size_t>(column)] = colour;
    }
}

std::uint8_t UwdPages::Value(int page, int row, int value) const {
    if (!IsPage(page) || !IsRow(row) || value < 0 || value >= kValues) {
        return 0;
    }
    return m_bytes[RowOffset(page, row) + compile::UwdFlagBytes + static_cast<std::size_t>(value)];
}

void UwdPages::SetValue(int page, int row, int value, std::uint8_t number) {
    if (IsPage(page) && IsRow(row) && value >= 0 && value < kValues) {
        m_bytes[RowOffset(page, row) + compile::UwdFlagBytes + static_cast<std::size_t>(value)] =
            number;
    }
}

void UwdPages::FillValue(int page, int value, int firstRow, int lastRow, std::uint8_t number) {
    for (int row = std::min(firstRow, lastRow); row <= std::max(firstRow, lastRow); ++row) {
        SetValue(page, row, value, number);
    }
}

void UwdPages::CopyPage(int from, int to) {
    if (IsPage(from) && IsPage(to) && from != to) {
        const auto source = m_bytes.begin() + static_cast<std::ptrdiff_t>(RowOffset(from, 0));
        std::copy_n(source, compile::UwdItemBytes,
                    m_bytes.begin() + static_cast<std::ptrdiff_t>(RowOffset(to, 0)));
    }
}

void UwdPages::ClearPage(int page) {
    if (IsPage(page)) {
        std::fill_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(RowOffset(page, 0)),
                    compile::UwdItemBytes, 0);
    }
}

}  // namespace velmar
