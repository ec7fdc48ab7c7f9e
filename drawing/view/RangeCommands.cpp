/*
 * Turns selection commands into a rectangle of cells and moves the page's one range object there.
 * The rectangle comes from the arguments, from the data rectangle or from a scan of the canvas's
 * indexes. It then passes through placeRange, which moves an existing range or has the range tool
 * make one, and, except in SelectRange, through endWithSelectionTool. The range is looked up
 * afresh from the document at each step, because placing it may have created it. The rest answers
 * command states, edits the document's copy-colour mode and reads a cell's colour index.
 */
#include "drawing/view/RangeCommands.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/tools/RectRangeTool.h"
#include "drawing/tools/Sketchkit.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sketchkit {
namespace {

// The copy tools, whose copies take the copy-colour mode.
constexpr int kCopyShapes[] = {17, 18, 19, 20, 23};

// A nonzero DrawSingleCopy setting makes select-all and clear work on cells; zero makes them work
// on drawing objects.
bool cellRangeMode() {
    return GetDrawParameters(DrawSingleCopy) != 0;
}

// Null both without a document and when the page has no range, so callers test one pointer for
// either case.
CDrawObj* rangeOf(const EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    return document != nullptr
               ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
               : nullptr;
}

// The range takes `cells`; without one the range tool makes one, made the
// current tool first when `chooseTool`.
void placeRange(EditView& view, const platform::Rect& cells, bool chooseTool) {
    if (CDrawObj* range = rangeOf(view)) {
        range->SetShown(true);
        range->MoveTo(cells, &view);
        return;
    }
    if (chooseTool) {
        view.SetSketchkit(kShapeRange, false, true, false);
    }
    // The cast gives null when no range tool is found, and then no range is made.
    if (auto* tool = dynamic_cast<CRectRangeTool*>(FindTool(kShapeRange))) {
        tool->Selection(view, cells);
    }
}

// A command that set the range hands back to the selection tool.
void endWithSelectionTool(EditView& view) {
    // The notification takes the old shape and the new one, so it has to run before
    // SetCurrentShape overwrites the old.
    view.OnNotifyDrawShapeChange(CSketchkit::CurrentShape(), kShapeSelect);
    CSketchkit::SetCurrentShape(kShapeSelect);
    view.OnUpdate(nullptr, UpdateHint::Objects, rangeOf(view));
}

// The caller may give the lines in either direction: normalising puts the edges in order before
// the range takes them.
void selectWholeLines(EditView& view, const platform::Rect& cells) {
    view.EditCancel(false);
    if (view.GetDocument() == nullptr) {
        return;
    }
    view.SetSketchkitId(0);
    placeRange(view, cells.normalized(), true);
    endWithSelectionTool(view);
}

// The range's rectangle, else the data rectangle.
platform::Rect searchedArea(const EditView& view) {
    if (const CDrawObj* range = rangeOf(view)) {
        return range->GetRect().normalized();
    }
    // Relies on the caller having checked the document; both callers do so through pageCanvas.
    return view.GetDocument()->GetCanvasRect(view.GetPageIndex()).normalized();
}

// The range shrinks to `cells`: hidden while it moves.
void shrinkRange(EditView& view, const platform::Rect& cells) {
    if (CDrawObj* range = rangeOf(view)) {
        // The update goes out while the range is hidden but still has its old rectangle.
        // placeRange shows it again at the new one.
        range->SetShown(false);
        view.OnUpdate(nullptr, UpdateHint::Objects, range);
    }
    placeRange(view, cells, true);
    endWithSelectionTool(view);
}

bool listed(const std::vector<std::uint32_t>& indexes, std::uint8_t index) {
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

// The box of the cells of `area` that count: those listed, or with
// `exclude` those in use and not listed.
std::optional<platform::Rect> boxOfColours(const QImage& canvas, const platform::Rect& area,
                                           const std::vector<std::uint32_t>& indexes,
                                           bool exclude) {
    // Clipping to the canvas keeps the scan below from reading outside the rows; an area wholly
    // outside gives no box.
    const platform::Rect cells = area.intersected({0, 0, canvas.width(), canvas.height()});
    std::optional<platform::Rect> box;
    for (int y = cells.top; y < cells.bottom; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = cells.left; x < cells.right; ++x) {
            // With index 3 listed, a row of 0, 3, 5 counts the 3, or with `exclude` the 5: index 0
            // is an unused cell there. Without `exclude`, index 0 counts if it is listed.
            const bool counts =
                exclude ? row[x] != 0 && !listed(indexes, row[x]) : listed(indexes, row[x]);
            if (!counts) {
                continue;
            }
            if (!box) {
                box = platform::Rect{x, y, x + 1, y + 1};
            }
            // Right and bottom lie one past the last cell: counting cells (2, 1) and (5, 4) give
            // the box 2, 1, 6, 5.
            box = platform::Rect{std::min(box->left, x), std::min(box->top, y),
                                 std::max(box->right, x + 1), std::max(box->bottom, y + 1)};
        }
    }
    return box;
}

// Only 8-bit indexed canvases pass, since the colour scan reads each byte of a row as one cell's
// index.
const QImage* pageCanvas(const EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    return canvas != nullptr && canvas->format() == QImage::Format_Indexed8 ? canvas : nullptr;
}

}  // namespace

void SelectRange(EditView& view, const platform::Rect& cells) {
    if (view.GetDocument() == nullptr) {
        return;
    }
    // The current tool is left alone here, so neither the tool change nor the return to the
    // selection tool takes place.
    placeRange(view, cells, false);
    view.OnUpdate(nullptr, UpdateHint::Redraw, nullptr);
}

void SelectCol(EditView& view, int first, int end) {
    // `end` is exclusive: 3 to 6 takes columns 3, 4 and 5, while 3 to 3 takes column 3 alone. A
    // backward 6 to 3 gives a width of -3, which normalising turns into columns 3 to 5 again.
    const int columns = first == end ? 1 : end - first;
    selectWholeLines(view, {first, 0, first + columns, view.PageCells().height()});
}

void SelectRow(EditView& view, int first, int end) {
    const int rows = first == end ? 1 : end - first;
    selectWholeLines(view, {0, first, view.PageCells().width(), first + rows});
}

void OnSelectData(EditView& view) {
    view.EditCancel(false);
    const QImage* canvas = pageCanvas(view);
    if (canvas == nullptr) {
        return;
    }
    // Goes in as the area to search and comes back as the box found; on failure the range stays as
    // it was.
    platform::Rect used = searchedArea(view);
    if (handykit::GetBitmapRect(*canvas, used)) {
        shrinkRange(view, used);
    }
}

void OnSelectColor(EditView& view) {
    view.EditCancel(false);
    const QImage* canvas = pageCanvas(view);
    if (canvas == nullptr) {
        return;
    }
    std::vector<std::uint32_t> indexes;
    view.GetSelectedColorIndex(indexes, true);
    const bool exclude =
        view.GetDrawObjProp().copyColour == DrawObjPropTag::CopyColour::AllButCurrent;
    // No matching cell gives no box, and the range and current tool stay unchanged.
    if (const auto box = boxOfColours(*canvas, searchedArea(view), indexes, exclude)) {
        shrinkRange(view, *box);
    }
}

void OnEditSelectAll(EditView& view) {
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return;
    }
    if (!cellRangeMode()) {
        for (const auto& object : document->GetObjects()) {
            view.Select(object.get(), true);
        }
        return;
    }
    view.EditCancel(false);
    view.SetSketchkitId(0);
    placeRange(view, document->GetCanvasRect(view.GetPageIndex()), true);
    endWithSelectionTool(view);
}

bool OnUpdateEditSelectAll(const EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    return cellRangeMode() || (document != nullptr && !document->GetObjects().empty());
}

// In cell mode an existing range is enough; in object mode something must be selected and no
// action may be running.
bool OnUpdateEditClear(const EditView& view) {
    if (cellRangeMode()) {
        return rangeOf(view) != nullptr;
    }
    return !view.GetSelection().empty() && !view.ActionRuning();
}

void SetCopyColour(EditView& view, DrawObjPropTag::CopyColour mode) {
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return;
    }
    // The properties are changed in a copy and set back whole, so the other properties keep their
    // values.
    DrawObjPropTag properties = document->GetDrawObjProp();
    properties.copyColour = mode;
    document->SetDrawObjProp(properties);
}

// The two states are independent: enabling follows the application's current tool, the check mark
// the document's mode. A mode can thus be checked while disabled.
CopyColourState GetCopyColourState(const EditView& view, DrawObjPropTag::CopyColour mode) {
    const CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return {};
    }
    const int shape = CSketchkit::CurrentShape();
    return {.enabled = std::find(std::begin(kCopyShapes), std::end(kCopyShapes), shape) !=
                       std::end(kCopyShapes),
            .checked = document->GetDrawObjProp().copyColour == mode};
}

std::uint8_t GetSelectedColor(const EditView& view, QPoint client) {
    const CDrawDoc* document = view.GetDocument();
    const stitchbed::CanvasInfoTag* page =
        document != nullptr ? document->GetCanvasInfo(view.GetPageIndex()) : nullptr;
    if (page == nullptr || !page->pBitmap) {
        return 0;
    }
    constexpr std::uint8_t kOffCanvas = 255;
    const QPoint cell = view.ClientToDoc(client);
    const QImage& bitmap = *page->pBitmap;
    // A client point can map to a cell before or past the bitmap, so all four sides are tested
    // before the pixel is read.
    if (cell.x() < 0 || cell.y() < 0 || cell.x() >= bitmap.width() || cell.y() >= bitmap.height()) {
        return kOffCanvas;
    }
    return handykit::GetPixelColor(bitmap, cell.x(), cell.y());
}

}  // namespace sketchkit
