#include "compiler/core/ExpandedCanvases.h"

#include <algorithm>

namespace compile {
namespace {

constexpr std::uint32_t kHeightStep = 256;
constexpr std::uint32_t kGrowthRows = 128;
constexpr std::uint32_t kColumnStep = 4;

constexpr std::uint32_t RoundUp(std::uint32_t value, std::uint32_t step) {
    return (value + step - 1) / step * step;
}

constexpr std::array<std::size_t, ExpandedCanvases::CanvasCount> kSlots{
    KnitImageSlot, IntarsiaImageSlot, JacquardImageSlot, FuncLineImageSlot};

}  // namespace

ExpandedCanvases::ExpandedCanvases(std::uint32_t patternWidth, std::uint32_t funcLineWidth,
                                   std::uint32_t endRow)
    : m_widths{RoundUp(patternWidth, kColumnStep), RoundUp(patternWidth, kColumnStep),
               RoundUp(patternWidth, kColumnStep), funcLineWidth},
      m_height(RoundUp(endRow, kHeightStep)) {}

void ExpandedCanvases::EnsureOutputRows() {
    if (m_rows >= m_height) {
        m_height += kGrowthRows;
    }
}

void ExpandedCanvases::AppendRow(std::span<const std::uint8_t> knit,
                                 std::span<const std::uint8_t> intarsia,
                                 std::span<const std::uint8_t> jacquard,
                                 std::span<const std::uint8_t> funcLine) {
    EnsureOutputRows();
    const std::array<std::span<const std::uint8_t>, CanvasCount> rows{knit, intarsia, jacquard,
                                                                      funcLine};
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        std::vector<std::uint8_t>& cells = m_cells[canvas];
        const std::size_t width = m_widths[canvas];
        const std::span<const std::uint8_t> row =
            rows[canvas].first(std::min(width, rows[canvas].size()));
        cells.insert(cells.end(), row.begin(), row.end());
        cells.resize(cells.size() + width - row.size(), 0);
    }
    ++m_rows;
}

std::span<std::uint8_t> ExpandedCanvases::LastFuncLine() {
    if (m_rows == 0) {
        return {};
    }
    const std::size_t width = m_widths[FuncLine];
    return std::span(m_cells[FuncLine]).subspan((m_rows - 1) * width, width);
}

bool ExpandedCanvases::MoveTo(tagHcdBufferInfo& output) {
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        tagDataBufferInfo& grid = output.parts[kSlots[canvas]];
        if (!grid.Create(m_widths[canvas], m_height, 0)) {
            return false;
        }
        const std::size_t width = m_widths[canvas];
        std::vector<std::uint8_t>& cells = m_cells[canvas];
        for (std::uint32_t row = 0; row < m_rows && width != 0; ++row) {
            std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(row * width), width,
                        grid.GetRowPtr(row).begin());
        }
        cells = {};
    }
    return true;
}

}  // namespace compile
