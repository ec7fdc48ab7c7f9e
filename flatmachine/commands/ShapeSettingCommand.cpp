// Flat Machine > "Shape Setting": the edges of the knit selection's piece
// marked as the Shape Setting dialog says.

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/ShapeMarks.h"
#include "flatmachine/commands/ShapeSettingDlg.h"

#include "utility/bitmap/BitmapBounds.h"

namespace velmar {

// The marks are made on a copy and reach the canvas only through PasteBitmap at the end, so an
// early return leaves the knit as it was. OK has already stored the dialog's answers by then, even
// if no mark results.
bool CVelmarType::ExecuteShapeSetting(CommandHost& host) {
    std::array<const stitchbed::CanvasInfoTag*, 1> canvases{};
    if (FindReadableCanvases(*this, std::array{kViewTypeKnit}, canvases) !=
        CanvasLookup::Readable) {
        return false;
    }
    const QImage& knit = *canvases[0]->pBitmap;
    platform::Rect selection;
    host.GetRangeRect(kViewTypeKnit.toString(), selection);
    // MarkShapeEdges needs an area inside the knit, so a selection reaching from column -3 is cut
    // to start at 0.
    selection = selection.normalized().intersected({0, 0, knit.width(), knit.height()});
    if (selection.isEmpty() || !handykit::GetBitmapRect(knit, selection) || selection.isEmpty()) {
        return false;
    }
    CShapeSettingDlg dialog;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QImage marked = MarkShapeEdges(knit, selection, dialog.Settings());
    if (marked.isNull()) {
        return false;
    }
    // Column 0 of the marked copy is selection.left, so pasting at the selection's top left corner
    // puts each cell back where it came from.
    host.PasteBitmap({.bitmap = std::move(marked),
                      .viewType = kViewTypeKnit.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {selection.left, selection.top}});
    return true;
}

}  // namespace velmar
