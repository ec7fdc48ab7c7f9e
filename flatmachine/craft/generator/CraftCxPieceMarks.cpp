#include "flatmachine/craft/generator/CraftCxPieceMarks.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/ActionBits.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <array>

namespace velmar {
namespace {

constexpr std::uint32_t kTransferBits =
    action::TransferA | action::TransferB | action::TransferByBed;
constexpr int kCenterRows = 4;

// Which colour codes transfer (1) or not (0), looked up once.
const std::array<std::uint8_t, 256>& TransferCodes() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> codes{};
        for (std::size_t code = 0; code < codes.size(); ++code) {
            codes[code] =
                (CVelmarType::GetActionType(static_cast<std::uint8_t>(code)) & kTransferBits) != 0
                    ? 1
                    : 0;
        }
        return codes;
    }();
    return table;
}

bool HasAdjacentTransfers(const std::uint8_t* cells, int width) {
    const std::array<std::uint8_t, 256>& transfers = TransferCodes();
    // A block of cells at a time without a branch per cell: most rows hold
    // no transfer at all and are read to their end.
    constexpr int kBlock = 256;
    std::uint8_t previous = 0;
    for (int start = 0; start < width; start += kBlock) {
        const int end = std::min(width, start + kBlock);
        std::uint8_t found = 0;
        for (int column = start; column < end; ++column) {
            const std::uint8_t transfer = transfers[cells[column]];
            found |= static_cast<std::uint8_t>(previous & transfer);
            previous = transfer;
        }
        if (found != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CraftCxPieceMarks::MarkTransferRows(int rows, int width) const {
    const LockedCanvas& knit = m_run.Knit();
    const int columns = std::min(width, knit.width);
    for (int row = 0; row < rows; ++row) {
        const int line = knit.LineOfRow(row);
        if (knit.HasLine(line) && HasAdjacentTransfers(knit.Line(line), columns)) {
            m_run.SetValue(row, funcline::kSeparateTransition, 1);
        }
    }
}

void CraftCxPieceMarks::DrawDisplayCenter(int row) const {
    const int s = m_run.StartNeedles();
    const bool even = s % 2 == 0;
    const int column = m_run.Values().BaseColumn + s / 2 - (even ? 1 : 0);
    const auto code = CellValue(m_run.Setting(CraftCxCenterColor));
    FillRectColor(m_run.Knit(), m_run.RowRect(row, kCenterRows, column, even ? 2 : 1), code);
}

int CraftCxPieceMarks::GetYarnAtRow(int row) const {
    const stitchbed::FuncLineItem* item =
        funcline::FindItem(m_run.FuncLineRecord(), funcline::kCarrier);
    const LockedCanvas& funcLine = m_run.FuncLine();
    return item == nullptr ? 0 : GetPixel(funcLine, funcLine.LineOfRow(row), item->rcColumn.left);
}

}  // namespace velmar
