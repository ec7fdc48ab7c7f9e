#include "flatmachine/craft/generator/CraftCxPieceMarks.h"

#include "flatmachine/ActionBits.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <array>

namespace velmar {
namespace {

constexpr funcline::ItemId kTransferRow{22, 1};
constexpr funcline::ItemId kCarrier{15, 1};
constexpr std::uint32_t kTransferBits =
    action::TransferA | action::TransferB | action::TransferByBed;
constexpr int kCenterRows = 4;

// Which colour codes transfer, looked up once.
const std::array<bool, 256>& TransferCodes() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> codes{};
        for (std::size_t code = 0; code < codes.size(); ++code) {
            codes[code] =
                (CVelmarType::GetActionType(static_cast<std::uint8_t>(code)) & kTransferBits) != 0;
        }
        return codes;
    }();
    return table;
}

bool HasAdjacentTransfers(const std::uint8_t* cells, int width) {
    const std::array<bool, 256>& transfers = TransferCodes();
    bool previous = false;
    for (int column = 0; column < width; ++column) {
        const bool transfer = transfers[cells[column]];
        if (transfer && previous) {
            return true;
        }
        previous = transfer;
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
            m_run.SetValue(row, kTransferRow, 1);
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
    const stitchbed::FuncLineItem* item = funcline::FindItem(m_run.FuncLineRecord(), kCarrier);
    const LockedCanvas& funcLine = m_run.FuncLine();
    return item == nullptr ? 0 : GetPixel(funcLine, funcLine.LineOfRow(row), item->rcColumn.left);
}

}  // namespace velmar
