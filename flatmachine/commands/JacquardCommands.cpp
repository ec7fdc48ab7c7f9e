// Flat Machine > "Correct Jacquard View" and "Fill Jacquard View": the
// jacquard view's selection, or its cells in use, repaired and pasted back.

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/FillJacquardViewDlg.h"
#include "flatmachine/commands/JacquardRepair.h"

#include "settings/boxes/Message.h"
#include "utility/bitmap/BitmapBounds.h"

namespace velmar {
namespace {

bool JacquardViewActive(CommandHost& host) {
    return host.GetViewType().compare(kViewTypeJacquard, Qt::CaseInsensitive) == 0;
}

// The repaired image holds just the cells of `area`, so it goes back with its top left cell at the
// area's corner.
void PasteRepaired(CommandHost& host, QImage repaired, platform::Rect area) {
    host.PasteBitmap({.bitmap = std::move(repaired),
                      .viewType = kViewTypeJacquard.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {area.left, area.top}});
    prefsmith::Message(u"Success"_qs);
}

}  // namespace

// Gives the canvas's own bitmap, not a copy, and sets `area` to the cells to repair. `area` may
// have changed even when the result is null, so it counts only with a non-null result.
const QImage* CVelmarType::JacquardRepairRange(CommandHost& host, platform::Rect& area) {
    std::array<const stitchbed::CanvasInfoTag*, 1> canvases{};
    if (FindReadableCanvases(*this, std::array{kViewTypeJacquard}, canvases) !=
        CanvasLookup::Readable) {
        return nullptr;
    }
    const QImage& jacquard = *canvases[0]->pBitmap;
    // The canvas's data rectangle is the starting value that the host's range lookup is handed.
    area = canvases[0]->rcData;
    host.GetRangeRect(kViewTypeJacquard.toString(), area);
    platform::Rect used;
    if (!handykit::GetBitmapDataRect(jacquard, used, false)) {
        return nullptr;
    }
    // A range dragged from column 30 back to 10 becomes 10 to 30; with cells in use from 20 to 60,
    // 20 to 30 remains.
    area = area.normalized().intersected(used);
    return area.isEmpty() ? nullptr : &jacquard;
}

bool CVelmarType::ExecuteCorrectJacquardView(CommandHost& host) {
    if (!JacquardViewActive(host)) {
        return false;
    }
    platform::Rect area;
    const QImage* jacquard = JacquardRepairRange(host, area);
    if (jacquard == nullptr) {
        return false;
    }
    // In a row 5 0 0 5 whose ends belong to one figure, the gap becomes 5 5.
    QImage corrected = CloseFigureGaps(*jacquard, area);
    if (corrected.isNull()) {
        return false;
    }
    PasteRepaired(host, std::move(corrected), area);
    return true;
}

bool CVelmarType::ExecuteFillJacquardView(CommandHost& host) {
    if (!JacquardViewActive(host)) {
        return false;
    }
    CFillJacquardViewDlg dialog;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Colour 0 makes FillRunEnds extend each run in its own colour.
    const std::uint8_t colour = host.GetCurrentColor();
    platform::Rect area;
    // Looked up after the dialog has closed, so no bitmap pointer is held while its event loop
    // runs.
    const QImage* jacquard = JacquardRepairRange(host, area);
    if (jacquard == nullptr) {
        return false;
    }
    QImage filled = FillRunEnds(*jacquard, area, dialog.Start(), colour);
    if (filled.isNull()) {
        return false;
    }
    PasteRepaired(host, std::move(filled), area);
    return true;
}

}  // namespace velmar
