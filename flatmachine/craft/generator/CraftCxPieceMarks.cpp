/*
 * Scans finished knit rows for neighbouring transfers, paints the centre mark and reads a carrier
 * back from the function line. The only state is the run, whose canvases are read and written in
 * place. The scan sees the cells as they stand at that moment, so rows must be drawn before it
 * runs.
 */
#include "flatmachine/craft/generator/CraftCxPieceMarks.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/ActionBits.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "platform/support/ByteRuns.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <array>
#include <span>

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

// A row of a piece is mostly long runs of one code, which are passed at
// once: two of a run's cells stand side by side.
bool HasAdjacentTransfers(std::span<const std::uint8_t> cells) {
    const std::array<std::uint8_t, 256>& transfers = TransferCodes();
    std::uint8_t previous = 0;
    // `next` is the end of a run of equal codes, so a transfer run of two or more cells is a hit
    // by itself. `previous` carries the flag over the boundary to catch two different transfer
    // codes that meet.
    for (std::size_t at = 0; at < cells.size();) {
        const std::uint8_t transfer = transfers[cells[at]];
        const std::size_t next = platform::stepOver(cells, at);
        if ((previous & transfer) != 0 || (transfer != 0 && next - at > 1)) {
            return true;
        }
        previous = transfer;
        at = next;
    }
    return false;
}

}  // namespace

void CraftCxPieceMarks::MarkTransferRows(int rows, int width) const {
    const LockedCanvas& knit = m_run.Knit();
    // A negative width gives no columns, so no row is marked. Rows without a pair keep their old
    // value; nothing is reset to 0.
    const auto columns = static_cast<std::size_t>(std::max(0, std::min(width, knit.width)));
    for (int row = 0; row < rows; ++row) {
        const int line = knit.LineOfRow(row);
        if (knit.HasLine(line) && HasAdjacentTransfers({knit.Line(line), columns})) {
            m_run.SetValue(row, funcline::kSeparateTransition, 1);
        }
    }
}

void CraftCxPieceMarks::DrawDisplayCenter(int row) const {
    // With 11 start needles the mark is one column at base + 5; with 10 it is two columns from
    // base + 4.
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
