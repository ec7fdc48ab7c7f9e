// The click tool's mirrors: in place, as a floating paste, and as a copy
// beside the range.
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/undo/CanvasActions.h"
#include "machinebase/MachineKinds.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MirrorSettings.h"

#include <algorithm>
#include <array>
#include <new>

namespace sketchkit {
namespace {

// The HoriMirror settings.
constexpr int kMirrorPairsOn = 0;
// Nonzero turns a press inside the range into a floating paste made on release; zero mirrors the
// cells in place on the press.
constexpr int kMirrorPaste = 1;
// Chooses the corner by which the paste is held.
constexpr int kMirrorPoint = 2;

// The cell of a mirrored paste of `size` held under the pointer.
QPoint mirrorPasteGrab(QSize size) {
    // Last column and last row, not sizes: a paste 10 wide and 5 high has its corners at columns 0
    // and 9 and rows 0 and 4.
    const int last = size.width() - 1;
    const int bottom = size.height() - 1;
    switch (GetHoriMirrorParameters(kMirrorPoint)) {
        case 1:
            return {last, bottom};
        case 2:
            return {0, 0};
        case 3:
            return {last, 0};
        default:
            return {0, bottom};
    }
}

}  // namespace

// True with the bitmap untouched when no swap is wanted; false when one is wanted but the bitmap
// is null or not 8-bit indexed. Callers give up on false, so that no copy appears with unswapped
// colours.
bool SwapMirrorColors(CDrawDoc& document, QImage& bitmap) {
    if (GetHoriMirrorParameters(kMirrorPairsOn) == 0 || document.GetMachineType() != kFlatMachine) {
        return true;
    }
    if (bitmap.isNull() || bitmap.format() != QImage::Format_Indexed8) {
        return false;
    }
    // Looked up once for each possible code, so the pixel loop needs no settings call.
    std::array<uchar, 256> partner{};
    for (int code = 0; code < 256; ++code) {
        partner[static_cast<std::size_t>(code)] = static_cast<uchar>(GetHoriMirrorColor(code));
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        // Stops at width() because a scan line may carry padding bytes after its last pixel.
        // scanLine detaches a shared image, so other holders of the same pixels keep theirs.
        uchar* row = bitmap.scanLine(y);
        std::transform(row, row + bitmap.width(), row,
                       [&partner](uchar code) { return partner[code]; });
    }
    return true;
}

// A press in the range mirrors the range; a press elsewhere, even when the page has a range,
// mirrors the whole data if the shape's drawing setting allows it.
CClickTool::ClickEnd CClickTool::MirrorInPlace(const Click& click) {
    const int vertical = GetShape() == kShapeMirrorVertically ? 1 : 0;
    const int type = GetShapeActionId(GetShape(), false);
    platform::Rect area;
    QString failure;
    if (const CDrawObj* range = click.document.RangeObjectAt(click.cell, click.view.GetPageIndex(),
                                                             click.view.GetAttachIndex())) {
        // OnLButtonUp does the work in this mode through MirrorPaste, so the press must not change
        // the cells as well.
        if (GetHoriMirrorParameters(kMirrorPaste) != 0) {
            return ClickEnd::Early;
        }
        area = range->GetRect();
        failure = u"CClickTool::OnLButtonDown err1."_qs;
    } else if (GetDrawParameters(GetShape()) != 0) {
        area = click.canvas.rcData;
        failure = u"CClickTool::OnLButtonDown err2."_qs;
    } else {
        return ClickEnd::Early;
    }
    click.view.ActionFinish(false, false);
    try {
        click.view.StartAction(std::make_unique<CMirrorAction>(click.view, type, area, vertical));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failure);
        return ClickEnd::Early;
    }
    click.view.ActionFinish(false, false);
    return ClickEnd::Common;
}

// Runs on release and tests the cell where the button came up, so a release outside the range
// pastes nothing.
void CClickTool::MirrorPaste(EditView& view, QPoint cell) {
    if (GetHoriMirrorParameters(kMirrorPaste) == 0) {
        return;
    }
    CDrawDoc* document = view.GetDocument();
    const CDrawObj* range = document != nullptr ? document->RangeObjectAt(cell, view.GetPageIndex(),
                                                                          view.GetAttachIndex())
                                                : nullptr;
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    if (range == nullptr || canvas == nullptr) {
        return;
    }
    // QImage::copy pads whatever lies outside the image with zero pixels, so the range is cut to
    // the canvas first.
    const platform::Rect cells =
        range->GetRect().normalized().intersected({0, 0, canvas->width(), canvas->height()});
    if (cells.isEmpty()) {
        return;
    }
    const bool horizontal = GetShape() == kShapeMirrorHorizontally;
    QImage mirrored = canvas->copy(cells.toQRect()).mirrored(horizontal, !horizontal);
    // Partner colours belong to a left-to-right flip; a top-to-bottom one keeps its codes.
    if (horizontal && !SwapMirrorColors(*document, mirrored)) {
        return;
    }
    view.ActionFinish(false, false);
    view.StartFloatingPaste(mirrored, mirrorPasteGrab(mirrored.size()));
}

// Turns the pressed cell into a side and a gap for MirrorCopy. Inside the range the gap is 0; left
// or right of it the column decides, even for a cell that is also above or below.
CClickTool::ClickEnd CClickTool::MirrorCopyAt(const Click& click) {
    const CDrawObj* range =
        click.document.GetRangeObject(click.view.GetPageIndex(), click.view.GetAttachIndex());
    if (range == nullptr) {
        return ClickEnd::Early;
    }
    const platform::Rect r = range->GetRect().normalized();
    const int x = click.cell.x();
    const int y = click.cell.y();
    int side = kMirrorLeft;
    int interval = 0;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        // The nearest edge; ties go left, right, top, bottom.
        const std::array<int, 4> distances = {x - r.left, r.right - x - 1, y - r.top,
                                              r.bottom - y - 1};
        // The index serves as the side, so the side constants must number left, right, top, bottom
        // from 0. For a range of columns and rows 10 to 20 and cell (12, 15) the distances are 2,
        // 7, 5 and 4, which gives left.
        side = static_cast<int>(std::min_element(distances.begin(), distances.end()) -
                                distances.begin());
    } else if (x < r.left) {
        interval = r.left - x;
    } else if (x < r.right) {
        side = y < r.top ? kMirrorTop : kMirrorBottom;
        interval = y < r.top ? r.top - y : y - r.bottom + 1;
    } else {
        side = kMirrorRight;
        // Counts the pressed cell into the gap: with the right edge at 20, column 22 gives 3, and
        // the copy starts at column 23.
        interval = x - r.right + 1;
    }
    MirrorCopy(click.view, *range, side, interval);
    return ClickEnd::Common;
}

// Moves the range by its own size plus the gap, then cuts it to the page. Columns 10 to 20 sent
// left with a gap of 3 move to -3 to 7 and are cut to 0 to 7.
platform::Rect CClickTool::GetMirrorCopyRect(const CDrawDoc& document, int page,
                                             const platform::Rect& range, int side, int interval) {
    const platform::Rect r = range.normalized();
    const auto w = static_cast<int>(r.width());
    const auto h = static_cast<int>(r.height());
    QPoint shift;
    switch (side) {
        case kMirrorLeft:
            shift = {-(w + interval), 0};
            break;
        case kMirrorRight:
            shift = {w + interval, 0};
            break;
        case kMirrorTop:
            shift = {0, -(h + interval)};
            break;
        default:
            shift = {0, h + interval};
            break;
    }
    const QSize size = document.GetSize(page);
    const platform::Rect moved{r.left + shift.x(), r.top + shift.y(), r.right + shift.x(),
                               r.bottom + shift.y()};
    return moved.intersected({0, 0, size.width(), size.height()});
}

// The copy's cells next to the range are the range's own edge cells: of the
// flipped cells, those farthest from the range are what a cut target loses.
void CClickTool::MirrorCopy(EditView& view, const CDrawObj& range, int side, int interval) {
    CDrawDoc* document = view.GetDocument();
    const QImage* canvas =
        document != nullptr ? document->GetCanvas(range.GetPageIndex()) : nullptr;
    if (canvas == nullptr) {
        return;
    }
    // Cut before the target is worked out, so source and target sizes agree unless the page edge
    // cuts the target.
    const platform::Rect source =
        range.GetRect().normalized().intersected({0, 0, canvas->width(), canvas->height()});
    const platform::Rect target =
        GetMirrorCopyRect(*document, range.GetPageIndex(), source, side, interval);
    if (source.isEmpty() || target.width() < 1 || target.height() < 1) {
        return;
    }
    const bool acrossColumns = side == kMirrorLeft || side == kMirrorRight;
    QImage cells = canvas->copy(source.toQRect());
    if (acrossColumns && !SwapMirrorColors(*document, cells)) {
        LogToolError(__LINE__, u"CClickTool::MirrorCopy err1."_qs);
        return;
    }
    const QImage flipped = cells.mirrored(acrossColumns, !acrossColumns);
    const auto w = static_cast<int>(target.width());
    const auto h = static_cast<int>(target.height());
    // Left and top copies lose their leading cells. With 10 flipped columns and a target 7 wide,
    // the left copy starts at column 3; right and bottom copies start at 0 and lose their far end.
    const QPoint keptFrom(side == kMirrorLeft ? flipped.width() - w : 0,
                          side == kMirrorTop ? flipped.height() - h : 0);
    const QImage copy = flipped.copy(QRect(keptFrom, QSize(w, h)));
    if (copy.isNull()) {
        LogToolError(__LINE__, u"CClickTool::MirrorCopy err1."_qs);
        return;
    }
    std::unique_ptr<CDrawMatrixImage> image;
    try {
        image = std::make_unique<CDrawMatrixImage>(target, QSize(0, 0), copy, canvas->colorTable(),
                                                   std::nullopt);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::MirrorCopy err2."_qs);
        return;
    }
    image->SetMode(CDrawMatrixImage::kSingle);
    image->InitObject(view.GetDrawObjProp());
    if (AddAndRun(view, std::move(image), GetShapeActionId(kShapeMirrorCopy, false),
                  EmbedNewObjects(), u"CClickTool::MirrorCopy err3."_qs)) {
        view.OnEmbedObjects();
    }
}

}  // namespace sketchkit
