/*
 * Floats pasted pictures over one or more views and moves them by the pointer's cell steps until
 * the paste is put down or cancelled. Each Initilize builds the pictures, notes plain pointers to
 * them, sets the grab point, finishes the edit pending before and makes the paste the view's
 * pending edit. Moves then shift the pictures, and a button release finishes that edit. What
 * counts as a running paste is decided by isPasting, which compares the main picture with the
 * pending edit's object. The pointers are dropped by forget when a paste ends or a new one takes
 * over.
 */
#include "drawing/tools/PasteTool.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/undo/ActionTypes.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "utility/bitmap/BitmapConvert.h"

#include <new>

namespace sketchkit {
namespace {

// Do "paste".

const QString kMainViewType = QStringLiteral("VIEW_TYPE_INVALID");
const QString kFuncLineViewType = QStringLiteral("VIEW_TYPE_FUNC_LINE");

// The view of the document that shows a page of `type`; null for none.
EditView* viewOfType(const CDrawDoc& document, const QString& type) {
    // The type is looked up by page and attach index together, and the first view that matches
    // wins.
    for (DocumentView* shown : document.GetViews()) {
        auto* view = dynamic_cast<EditView*>(shown);
        if (view != nullptr && document.GetPageType(view->GetPageIndex(), view->GetAttachIndex())
                                       .compare(type, Qt::CaseInsensitive) == 0) {
            return view;
        }
    }
    return nullptr;
}

QList<QRgb> paletteOf(const EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    return canvas != nullptr ? canvas->colorTable() : QList<QRgb>{};
}

// The indexes of an 8-bit bitmap are colour codes, whatever colours it
// carries: they show as the view shows them.
QImage withPalette(const QImage& bitmap, const QList<QRgb>& palette) {
    if (bitmap.format() != QImage::Format_Indexed8 || palette.isEmpty()) {
        return bitmap;
    }
    // Works on a copy, so the caller's bitmap keeps its own colour table; only the colours change,
    // not the cell codes.
    QImage codes = bitmap;
    handykit::SetPalette(codes, palette);
    return codes;
}

// Moves both pairs of edges by the same amount, so the size stays: {0, 0, 4, 3} by (2, 5) becomes
// {2, 5, 6, 8}.
platform::Rect shifted(const platform::Rect& rect, QPoint by) {
    return {rect.left + by.x(), rect.top + by.y(), rect.right + by.x(), rect.bottom + by.y()};
}

}  // namespace

CPasteTool::CPasteTool() : CSketchkit(kShapePaste) {}

std::unique_ptr<CDrawMatrixImage> CPasteTool::makePicture(EditView& view, EditView& shownIn,
                                                          const QImage& bitmap, QSize size,
                                                          bool ignoreCopyMode) {
    // The palette comes from the view that will show the picture, while the drawing properties
    // below come from the pasting view.
    const QList<QRgb> palette = paletteOf(shownIn);
    auto picture = std::make_unique<CDrawMatrixImage>(
        platform::Rect{0, 0, size.width(), size.height()}, QSize(0, 0),
        withPalette(bitmap, palette), palette, std::nullopt);
    InitObject(picture.get(), view.GetDrawObjProp());
    picture->ApplyColorMask(shownIn, ignoreCopyMode);
    return picture;
}

void CPasteTool::Initilize(EditView& view, const std::list<stitchbed::BitmapInfoTag>& pictures,
                           std::uint32_t previousTool) {
    const CDrawDoc* document = view.GetDocument();
    if (pictures.empty() || document == nullptr) {
        return;
    }
    std::unique_ptr<CRowColAction> action;
    try {
        // Created before forget is called, so that a failed allocation returns with the tool's
        // present state untouched.
        action = std::make_unique<CRowColAction>(view, kPasteActionType);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CPasteTool::Initilize err4."_qs);
        return;
    }
    // Has to precede the loop, which appends to m_viewPictures and measures the limit by its size.
    forget();
    for (const stitchbed::BitmapInfoTag& entry : pictures) {
        if (!entry.pBitmap) {
            continue;
        }
        const QImage& bitmap = *entry.pBitmap;
        // Only this entry sets m_pMainPicture. Without it isPasting answers false, so the paste
        // could be neither put down nor cancelled through this tool.
        if (entry.strViewType.compare(kMainViewType, Qt::CaseInsensitive) == 0) {
            auto picture = makePicture(view, view, bitmap, bitmap.size(), false);
            m_pMainPicture = picture.get();
            action->Add(view, std::move(picture));
            continue;
        }
        EditView* shownIn = viewOfType(*document, entry.strViewType);
        const bool funcLine =
            entry.strViewType.compare(kFuncLineViewType, Qt::CaseInsensitive) == 0;
        // The function-line picture does not count against the limit: with 20 entries in
        // m_viewPictures a further ordinary view is skipped, but a function-line entry is still
        // taken.
        if (shownIn == nullptr || (!funcLine && m_viewPictures.size() >= kMaxViewPictures)) {
            continue;
        }
        // The plain pointer is stored before the picture moves into the edit. emplace_back runs
        // only for an ordinary view, so a function-line entry adds nothing to the list.
        auto picture = makePicture(view, *shownIn, bitmap, bitmap.size(), false);
        (funcLine ? m_funcLine : m_viewPictures.emplace_back()) = {picture.get(), shownIn};
        action->Add(*shownIn, std::move(picture));
    }
    m_previousTool = previousTool;
    setGrabPoint(view);
    // Ends the edit still pending, so that the paste can take its place as the view's pending
    // edit.
    view.ActionFinish(false, false);
    view.StartAction(std::move(action));
}

void CPasteTool::Initilize(EditView& view, const QImage& bitmap, EditView* funcLineView,
                           const QImage& funcLineBitmap, std::uint32_t previousTool) {
    if (bitmap.isNull() || funcLineView == nullptr || funcLineBitmap.isNull()) {
        return;
    }
    forget();
    auto main = makePicture(view, view, bitmap, bitmap.size(), false);
    // The function-line picture takes the pasting view's colours too.
    auto funcLine = std::make_unique<CDrawMatrixImage>(
        platform::Rect{0, 0, funcLineBitmap.width(), funcLineBitmap.height()}, QSize(0, 0),
        withPalette(funcLineBitmap, paletteOf(view)), paletteOf(view), std::nullopt);
    InitObject(funcLine.get(), view.GetDrawObjProp());
    funcLine->ApplyColorMask(*funcLineView, false);
    m_pMainPicture = main.get();
    m_funcLine = {funcLine.get(), funcLineView};
    m_previousTool = previousTool;
    setGrabPoint(view);
    std::unique_ptr<CRowColAction> action;
    try {
        action = std::make_unique<CRowColAction>(view, kPasteActionType);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CPasteTool::Initilize err4."_qs);
        // The pointers were noted before the edit existed. The pictures are destroyed on return,
        // so the pointers must go too.
        forget();
        return;
    }
    action->Add(view, std::move(main));
    action->Add(*funcLineView, std::move(funcLine));
    view.ActionFinish(false, false);
    view.StartAction(std::move(action));
}

void CPasteTool::Initilize(EditView& view, const QImage& bitmap, int width, int height,
                           std::uint32_t previousTool, bool ignoreCopyMode) {
    std::unique_ptr<CDrawMatrixImage> picture;
    try {
        // The picture's rectangle takes `width` and `height` rather than the bitmap's own size,
        // which the other forms use.
        picture = makePicture(view, view, bitmap, QSize(width, height), ignoreCopyMode);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CPasteTool::Initilize err2."_qs);
        return;
    }
    singlePicture(view, std::move(picture), previousTool);
}

void CPasteTool::Initilize(EditView& view, const CDrawRange& range, std::uint32_t previousTool) {
    const QImage cells = range.BuildRangeImage();
    std::unique_ptr<CDrawMatrixImage> picture;
    try {
        picture = makePicture(view, view, cells, cells.size(), false);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CPasteTool::Initilize err1."_qs);
        return;
    }
    singlePicture(view, std::move(picture), previousTool);
}

void CPasteTool::singlePicture(EditView& view, std::unique_ptr<CDrawMatrixImage> picture,
                               std::uint32_t previousTool) {
    forget();
    m_previousTool = previousTool;
    m_pMainPicture = picture.get();
    setGrabPoint(view);
    view.ActionFinish(false, false);
    try {
        // The edit type decides whether the picture is embedded when the paste is finished or
        // stays an object of its own; both forms carry the same action type.
        if (EmbedNewObjects()) {
            view.StartAction(
                std::make_unique<CAddEmbedAction>(view, kPasteActionType, std::move(picture)));
        } else {
            view.StartAction(
                std::make_unique<CAddAction>(view, kPasteActionType, std::move(picture)));
        }
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CPasteTool::Initilize err3."_qs);
        // No edit became pending and the picture goes with its unique_ptr, so the pointer noted
        // above must not stay.
        forget();
    }
}

void CPasteTool::setGrabPoint(EditView& view) {
    if (m_pMainPicture == nullptr) {
        return;
    }
    // The grab point acts as the pointer's previous cell for the first move. With the origin not
    // at the top, a picture 5 cells high is held at (0, 4): a first move to cell (10, 10) gives
    // the step (10, 6), so its rows run from 6 to 10 and the pointer is on the last.
    const platform::Rect& position = m_pMainPicture->GetPosition();
    m_lastPoint =
        view.OriginIsTop() ? QPoint(0, 0) : QPoint(0, static_cast<int>(position.height()) - 1);
}

bool CPasteTool::isPasting(const EditView& view) const {
    // The pointer alone proves nothing, since the view may have moved on to another edit. The
    // pending edit must still answer the main picture as its object before that picture is
    // touched.
    const CAction* pending = view.GetPendingAction();
    return m_pMainPicture != nullptr && view.ActionRuning() && pending != nullptr &&
           pending->GetObject() == m_pMainPicture;
}

void CPasteTool::DropAt(EditView& view, QPoint cell) {
    if (!isPasting(view)) {
        return;
    }
    // This is a shift by `cell`, not a placement. It puts the top-left cell on `cell` only while
    // the picture still stands at (0, 0), where it was made, so call it before any pointer move.
    m_pMainPicture->MoveTo(shifted(m_pMainPicture->GetPosition(), cell), &view);
    OnLButtonUp(view, 0, view.DocToClient(cell));
}

void CPasteTool::OnLButtonUp(EditView& view, unsigned /*flags*/, QPoint /*point*/) {
    FinishAction(view);
}

void CPasteTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    // Read before the base handler runs, so that the step is measured from the point held before
    // this move.
    const QPoint previous = m_lastPoint;
    CSketchkit::OnMouseMove(view, flags, point);
    QPoint step = view.ClientToDoc(point) - previous;
    // Shift wins when both keys are down. A move from (4, 4) to (9, 6) gives (5, 0) with Shift,
    // (0, 2) with Ctrl alone and (5, 2) with neither.
    if ((flags & EditView::kShift) != 0) {
        step.setY(0);
    } else if ((flags & EditView::kControl) != 0) {
        step.setX(0);
    }
    if (isPasting(view)) {
        m_pMainPicture->MoveTo(shifted(m_pMainPicture->GetPosition(), step), &view);
    }
    // The pictures in other views take the same step in cells, each redrawn in its own view.
    for (const ShownPicture& shown : m_viewPictures) {
        shown.picture->MoveTo(shifted(shown.picture->GetPosition(), step), shown.view);
    }
    if (m_funcLine.picture != nullptr) {
        // Only the vertical part is passed on: a step of (5, 2) moves this picture by (0, 2), and
        // with Shift held it stays put.
        m_funcLine.picture->MoveTo(shifted(m_funcLine.picture->GetPosition(), {0, step.y()}),
                                   m_funcLine.view);
    }
}

void CPasteTool::OnCancel(EditView& /*view*/, QPoint /*point*/) {}

void CPasteTool::OnEditProperties(EditView& /*view*/) {}

// The state is let go before the previous tool comes back, since choosing it
// may cancel the current tool again.
bool CPasteTool::CancelAction(EditView& view, bool /*all*/) {
    if (!Abandon(view)) {
        return false;
    }
    view.SetSketchkitId(m_previousTool);
    return true;
}

// Leaves the view's tool choice alone; CancelAction adds the return to the previous tool on top of
// this.
bool CPasteTool::Abandon(EditView& view) {
    if (!isPasting(view)) {
        return false;
    }
    view.ActionCancel();
    forget();
    SetActiveView(nullptr);
    return true;
}

void CPasteTool::FinishAction(EditView& view) {
    if (!isPasting(view)) {
        return;
    }
    // The answer is kept because the state is let go either way, while the previous tool comes
    // back only if the edit really finished.
    const bool finished = view.ActionFinish(false, false);
    forget();
    SetActiveView(nullptr);
    if (finished) {
        view.SetSketchkitId(m_previousTool);
    }
}

bool CPasteTool::CanCancel(EditView& view) {
    return isPasting(view);
}

// Clears pointers only, as the pictures belong to the edit. m_previousTool is left as it is,
// because CancelAction and FinishAction still read it afterwards.
void CPasteTool::forget() {
    m_pMainPicture = nullptr;
    m_funcLine = {};
    m_viewPictures.clear();
}

}  // namespace sketchkit
