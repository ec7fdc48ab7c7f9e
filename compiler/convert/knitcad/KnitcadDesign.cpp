/*
 * Unpacks a design section into a bitmap with one byte a needle and measures the needles in use.
 * Decode takes the row length from the distance between the first two row marks, splits each file
 * byte into an even and an odd bitmap row, then scans the result for the widths. Rows lie a stride
 * apart that is a multiple of four, but At and Row give out only the row's real width. Before a
 * successful Decode the bitmap is empty.
 */
#include "compiler/convert/knitcad/KnitcadDesign.h"

#include "compiler/convert/knitcad/KnitcadCodes.h"
#include "compiler/convert/knitcad/KnitcadMarkers.h"
#include "compiler/convert/knitcad/KnitcadSections.h"

#include <array>

namespace compile {

namespace {

constexpr std::array<std::uint8_t, 2> RowMark{0x03, 0x03};
constexpr std::uint8_t MarkerFlag = 100;

// The three bits in reverse order.
constexpr std::uint8_t reversed3(unsigned bits) {
    return static_cast<std::uint8_t>((bits & 1) << 2 | (bits & 2) | (bits & 4) >> 2);
}

// The upper three bits hold the even row's code and bit 1 its flag; the odd row uses bits 4 to 2
// and bit 0. Byte 0x66 gives 106 for the even row (011 reversed is 6, flag set) and 4 for the odd
// one (001 reversed, no flag).
constexpr std::uint8_t evenRowValue(std::uint8_t b) {
    return static_cast<std::uint8_t>(reversed3(b >> 5) + ((b & 0x02) != 0 ? MarkerFlag : 0));
}

constexpr std::uint8_t oddRowValue(std::uint8_t b) {
    return static_cast<std::uint8_t>(reversed3((b >> 2) & 7) + ((b & 0x01) != 0 ? MarkerFlag : 0));
}

}  // namespace

KnitcadStatus KnitcadDesign::Decode(std::span<const std::uint8_t> section) {
    const std::optional<std::size_t> end = KnitcadEndOf(section);
    const std::optional<std::size_t> first = KnitcadFind(section, 0, RowMark);
    const std::optional<std::size_t> second =
        first ? KnitcadFind(section, *first + RowMark.size(), RowMark) : std::nullopt;
    if (!end || !second || *end < *first) {
        return KnitcadStatus::DesignError;
    }
    // This distance is taken for every row; later marks are not looked for. Marks at 20 and 222
    // give 202 bytes a row and a width of 200.
    const std::size_t rowBytes = *second - *first;
    const std::size_t width = rowBytes - RowMark.size();
    if (width == 0 || width > KnitcadMaxDesignNeedles) {
        return KnitcadStatus::DesignError;
    }
    // The division drops an incomplete last row.
    const std::size_t fileRows = (*end - *first) / rowBytes;
    m_rowWidth = static_cast<std::uint32_t>(width);
    m_stride = (m_rowWidth + 3) & ~3U;
    m_rows = static_cast<std::uint32_t>(2 * fileRows);
    m_cells.assign(std::size_t{m_rows} * m_stride, 0);
    for (std::size_t i = 0; i < fileRows; ++i) {
        const std::span<const std::uint8_t> bytes =
            section.subspan(*first + i * rowBytes + RowMark.size(), width);
        std::uint8_t* even = &m_cells[2 * i * m_stride];
        std::uint8_t* odd = even + m_stride;
        for (std::size_t n = 0; n < width; ++n) {
            even[n] = evenRowValue(bytes[n]);
            odd[n] = oddRowValue(bytes[n]);
        }
    }

    std::uint32_t widest = 0;
    for (std::uint32_t row = 0; row < m_rows; ++row) {
        const std::span<const std::uint8_t> cells = Row(row);
        // Scans from the right and stops at the widest needle so far, since a narrower row cannot
        // change the result. Flagged values count as in use here, unlike in the scan of row 0
        // below.
        for (std::uint32_t n = m_rowWidth; n > widest; --n) {
            if (cells[n - 1] != 0) {
                widest = n;
                break;
            }
        }
    }
    // With an odd row width this can be one more than RowWidth(); At gives 0 for that needle.
    m_patternWidth = roundUpEven(widest);

    m_firstUsed = 0;
    m_lastUsed = 0;
    const std::span<const std::uint8_t> bottom = Row(0);
    for (std::uint32_t n = 0; n < bottom.size(); ++n) {
        if (bottom[n] >= 1 && bottom[n] <= LastStitchCode) {
            m_firstUsed = m_firstUsed == 0 ? n + 1 : m_firstUsed;
            m_lastUsed = n + 1;
        }
    }
    return KnitcadStatus::Converted;
}

std::uint8_t KnitcadDesign::At(std::uint32_t row, std::uint32_t needle) const {
    return row < m_rows && needle < m_rowWidth ? m_cells[std::size_t{row} * m_stride + needle] : 0;
}

std::span<const std::uint8_t> KnitcadDesign::Row(std::uint32_t row) const {
    if (row >= m_rows) {
        return {};
    }
    return std::span(m_cells).subspan(std::size_t{row} * m_stride, m_rowWidth);
}

}  // namespace compile
