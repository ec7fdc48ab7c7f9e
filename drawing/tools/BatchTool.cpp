/*
 * Repeats a range over the canvas at a fixed step. pickUp starts a batch with a copy that follows
 * the mouse, putDown fixes the step from where that copy lands, and from then on placeNext adds
 * one more copy a step further each time. A step of zero means there is no batch, which HasBatch
 * tests before anything is repeated or cleared. Each copy is embedded as an edit of its own,
 * followed by a mirrored twin when symmetric drawing is on. The properties dialog either places
 * several copies at once or clears the cells beside them.
 */
#include "drawing/tools/BatchTool.h"

#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/dialogs/ToolSettingKeys.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/tools/RangeEdits.h"
#include "drawing/tools/ToolCursors.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/bitmap/BitmapConvert.h"

#include <algorithm>
#include <new>

namespace sketchkit {
namespace {

constexpr int kBatchCopyType = 61513;

platform::Rect shifted(const platform::Rect& rect, QPoint by) {
    return {rect.left + by.x(), rect.top + by.y(), rect.right + by.x(), rect.bottom + by.y()};
}

QPoint topLeft(const platform::Rect& rect) {
    return {rect.left, rect.top};
}

// Null without a document as well as without a range, so callers need only one check.
const CDrawObj* pageRange(const EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    return document != nullptr
               ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
               : nullptr;
}

}  // namespace

CBatchTool::CBatchTool() : RangeCopyTool(kShapeBatchCopy) {}

// A copy put down exactly where it was picked up gives a zero step and so leaves no batch.
bool CBatchTool::HasBatch() const {
    return !m_step.isNull();
}

// The history is left alone: it is read only while there is a batch, and pickUp restarts it. The
// copy count and the mirrored picture are reset separately by the callers.
void CBatchTool::resetBatch() {
    m_source = {};
    m_current = {};
    m_step = {};
    m_dragOffset = {};
}

void CBatchTool::setTimes(int times) {
    SetBatchCopyParameters(kBatchTimes, times);
}

// buildSymmetry reuses the picture while it is set, so it has to be dropped whenever the range may
// have changed.
void CBatchTool::dropSymmetry() {
    m_symmetry = QImage();
}

// One of two opposite corner cells on the canvas is enough. On a canvas 40 wide and 30 high, {38,
// 5, 44, 9} counts because (38, 5) is on it.
bool CBatchTool::touchesCanvas(const EditView& view, const platform::Rect& cells) {
    const platform::Rect canvas = view.GetDocument()->GetCanvasRect(view.GetPageIndex());
    const auto inCanvas = [&canvas](int x, int y) {
        return x >= canvas.left && x < canvas.right && y >= canvas.top && y < canvas.bottom;
    };
    return inCanvas(cells.left, cells.top) || inCanvas(cells.right - 1, cells.bottom - 1);
}

void CBatchTool::pickUp(EditView& view, const CDrawObj& range) {
    resetBatch();
    m_source = RangeCells(view, range);
    m_history.Start(m_source);
    setTimes(0);
    dropSymmetry();
    m_movingCopy = StartRangeCopy(
        view, range, kBatchCopyType, false,
        {u"CBatchTool::OnLButtonDown err1."_qs, u"CBatchTool::OnLButtonDown err2."_qs});
}

// Needs a moving copy, which is dereferenced unchecked. Its position is read first, because the
// handle is given up before the edit is finished.
void CBatchTool::putDown(EditView& view) {
    m_current = m_movingCopy.get()->GetMatrixImage().GetPosition().normalized();
    // pickUp cleared the step, so this landing sets it: from (2, 3) to (12, 3) the step is (10,
    // 0).
    if (m_step.isNull()) {
        m_step = topLeft(m_current) - topLeft(m_source);
    }
    m_dragOffset = {};
    m_movingCopy = nullptr;
    view.ActionFinish(false, true);
    DrawSymmetryBitmap(view);
    SetActiveView(nullptr);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
    ReleaseShape(view);
    // The source is not counted, so the first copy makes it 1.
    setTimes(1);
}

void CBatchTool::keepRange(EditView& view) {
    m_source = m_newRange.get()->GetRect().normalized();
    m_newRange = nullptr;
    view.ActionFinish(false, false);
    SetActiveView(nullptr);
}

// Takes over the copy, then starts and finishes its edit in one go. False means the edit could not
// be started.
bool CBatchTool::embed(EditView& view, std::unique_ptr<CDrawMatrixCopy> copy,
                       const QString& failure) {
    if (!StartAdding(view, std::move(copy), kBatchCopyType, EmbedNewObjects(), failure)) {
        return false;
    }
    view.ActionFinish(false, true);
    return true;
}

void CBatchTool::placeNext(EditView& view) {
    // The old position is recorded before it is advanced, so the history holds the placements
    // before the current one, as CompletedBy expects.
    m_history.Record(m_current);
    m_current = shifted(m_current, m_step);
    const CDrawObj* range = pageRange(view);
    // A place off the canvas gets no copy and is not counted, but the position has already moved
    // on, so the next call continues from there.
    if (range == nullptr || !touchesCanvas(view, m_current)) {
        return;
    }
    std::unique_ptr<CDrawMatrixCopy> copy;
    try {
        copy = NewRangeCopy(view, *range, false);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CBatchTool::OnLButtonDown err5."_qs);
        return;
    }
    if (copy == nullptr) {
        return;
    }
    copy->MoveTo(m_current, &view);
    if (!embed(view, std::move(copy), u"CBatchTool::OnLButtonDown err6."_qs)) {
        return;
    }
    DrawSymmetryBitmap(view);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
    setTimes(GetBatchCopyParameters(kBatchTimes) + 1);
}

// With a range and a batch the pressed cell does not matter: the next copy goes one step on.
// Otherwise a new range of a single cell starts at the press, and OnMouseMove stretches it.
void CBatchTool::pressOutside(EditView& view, QPoint cell) {
    if (pageRange(view) != nullptr && HasBatch()) {
        placeNext(view);
        return;
    }
    m_newRange =
        StartRange(view, {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1}, kBatchCopyType,
                   {u"CBatchTool::OnLButtonDown err3."_qs, u"CBatchTool::OnLButtonDown err4."_qs});
    setTimes(0);
    dropSymmetry();
}

void CBatchTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    PressRange(view, flags, point);
}

void CBatchTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    ReleaseRange(view, flags, point);
}

void CBatchTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    // Saved before the base class handles the move, which updates m_lastPoint. A move from (5, 5)
    // to (8, 5) then shifts the copy by (3, 0).
    const QPoint before = m_lastPoint;
    CSketchkit::OnMouseMove(view, flags, point);
    if ((flags & EditView::kRightButton) == 0) {
        SetDrawingCursor(view, point, kCursorRepeat);
    }
    if (CDrawRange* range = m_newRange.In(view)) {
        range->MoveHandleTo(0, m_lastPoint, false, &view);
    } else if (CDrawMatrixCopy* copy = m_movingCopy.In(view)) {
        copy->MoveBy(m_lastPoint - before, &view);
        // Measured from the source, not from the last move, so GetDrawSize can report the whole
        // distance dragged.
        m_dragOffset =
            topLeft(copy->GetMatrixImage().GetPosition().normalized()) - topLeft(m_source);
    }
}

void CBatchTool::OnCancel(EditView& view, QPoint point) {
    // A request during a drag is ignored, as is one away from the last press.
    if (m_movingCopy.get() == nullptr && point == m_downPoint) {
        CSketchkit::OnCancel(view, point);
    }
}

void CBatchTool::OnEditProperties(EditView& view) {
    CBatchCopyDlg dialog(HasBatch(), view.GetDialogParent());
    // Without a batch, accepting the dialog places and clears nothing here, since both need a
    // step.
    if (dialog.exec() != QDialog::Accepted || !HasBatch()) {
        return;
    }
    // Zero places copies; otherwise the sign picks the side, negative for left and positive for
    // right.
    if (dialog.m_nClearSide == 0) {
        PlaceCopies(view, GetBatchCopyParameters(kBatchNumber));
    } else {
        ClearBeside(view, dialog.m_nClearSide < 0 ? BatchSide::Left : BatchSide::Right);
    }
}

bool CBatchTool::CancelAction(EditView& view, bool /*all*/) {
    resetBatch();
    setTimes(0);
    dropSymmetry();
    // Must be worked out before the handles are cleared. The view's edit is cancelled only if it
    // was this tool's own in this view.
    const bool pending = m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
    m_newRange = nullptr;
    m_movingCopy = nullptr;
    if (pending) {
        view.ActionCancel();
    }
    SetActiveView(nullptr);
    return true;
}

void CBatchTool::FinishAction(EditView& view) {
    if (m_newRange.In(view) != nullptr) {
        m_newRange = nullptr;
        view.ActionFinish(false, false);
    } else if (CDrawMatrixCopy* copy = m_movingCopy.In(view)) {
        // The batch stays where it was, but the twin mirrors this copy.
        const platform::Rect placed = copy->GetMatrixImage().GetPosition().normalized();
        m_movingCopy = nullptr;
        view.ActionFinish(false, true);
        placeTwinOf(view, placed);
        if (!EmbedNewObjects()) {
            view.Select(nullptr, false);
        }
    }
    SetActiveView(nullptr);
}

bool CBatchTool::CanEditProperties(EditView& view) {
    return pageRange(view) != nullptr;
}

bool CBatchTool::GetDrawSize(EditView& /*view*/, QSize& size) {
    // No distance is reported before the copy has moved; the size is signed, so a drag to the left
    // gives a negative width.
    if (m_dragOffset.isNull()) {
        return false;
    }
    size = QSize(m_dragOffset.x(), m_dragOffset.y());
    return true;
}

bool CBatchTool::CanCancel(EditView& view) {
    return m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
}

// Copies the range's cells, swaps their colours for the mirrored ones and then flips the picture
// left to right. On failure the cached picture stays null, so the next call tries again.
bool CBatchTool::buildSymmetry(EditView& view) {
    if (!m_symmetry.isNull()) {
        return true;
    }
    const CDrawObj* range = pageRange(view);
    const platform::Rect cells = range != nullptr ? RangeCells(view, *range) : platform::Rect{};
    if (cells.isEmpty()) {
        return false;
    }
    CDrawDoc& document = *view.GetDocument();
    QImage mirrored = document.GetCanvas(view.GetPageIndex())->copy(cells.toQRect());
    if (mirrored.isNull() || !SwapMirrorColors(document, mirrored)) {
        return false;
    }
    m_symmetry = mirrored.mirrored(true, false);
    return !m_symmetry.isNull();
}

bool CBatchTool::DrawSymmetryBitmap(EditView& view) {
    return placeTwinOf(view, m_current);
}

bool CBatchTool::placeTwinOf(EditView& view, const platform::Rect& placed) {
    // The base class's version is named explicitly: this class's own override calls placeTwinOf,
    // so an unqualified call would recurse without end.
    if (placed.isEmpty() || !CSketchkit::DrawSymmetryBitmap(view) || !buildSymmetry(view)) {
        return false;
    }
    platform::Rect twin = placed;
    if (!view.GetSymmetryRect(twin)) {
        return false;
    }
    // The mirror's corners bound the twin's cells one cell to the left.
    twin = shifted(twin.normalized(), {1, 0});
    if (!touchesCanvas(view, twin)) {
        return false;
    }
    const QImage& canvas = *view.GetDocument()->GetCanvas(view.GetPageIndex());
    std::unique_ptr<CDrawMatrixCopy> copy;
    try {
        copy = std::make_unique<CDrawMatrixCopy>(&view, twin, QSize(0, 0), m_symmetry,
                                                 canvas.colorTable(), std::nullopt, false);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CBatchTool::DrawSymmetryBitmap err1."_qs);
        return false;
    }
    const DrawObjPropTag properties = view.GetDrawObjProp();
    // The copy and the matrix image inside it are separate objects, so both are given the view's
    // properties.
    InitObject(copy.get(), properties);
    InitObject(&copy->GetMatrixImage(), properties);
    return embed(view, std::move(copy), u"CBatchTool::DrawSymmetryBitmap err2."_qs);
}

void CBatchTool::PlaceCopies(EditView& view, int count) {
    if (pageRange(view) == nullptr || !HasBatch()) {
        return;
    }
    // A count of zero or less places nothing. Places off the canvas use up a turn, so fewer copies
    // than asked for may appear.
    for (int placed = 0; placed < count; ++placed) {
        placeNext(view);
    }
}

void CBatchTool::ClearBeside(EditView& view, BatchSide side) {
    const CDrawDoc* document = view.GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    if (canvas == nullptr || !HasBatch()) {
        return;
    }
    // The first entry is the source and the last the current placement. As the step is constant,
    // the placements between them lie within the box around these two: {2, 3, 6, 7} and {32, 3,
    // 36, 7} give {2, 3, 36, 7}.
    const std::vector<platform::Rect> entries = m_history.CompletedBy(m_current);
    const platform::Rect first = entries.front().normalized();
    const platform::Rect last = entries.back().normalized();
    const platform::Rect area =
        platform::Rect{std::min(first.left, last.left), std::min(first.top, last.top),
                       std::max(first.right, last.right), std::max(first.bottom, last.bottom)}
            .intersected({0, 0, canvas->width(), canvas->height()});
    QImage picture;
    if (area.isEmpty() ||
        !handykit::Bitmap8ToOther(*canvas, area, picture, handykit::PixelFormat::Argb32)) {
        LogToolError(__LINE__, u"CBatchTool::OnLButtonDown err5."_qs);
        return;
    }
    // Cleared cells take the canvas's colour 0, with alpha forced to opaque.
    ClearBesideBatch(picture, area, entries, side, canvas->color(0) | 0xFF000000U);
    std::unique_ptr<CDrawMatrixImage> image;
    try {
        image = std::make_unique<CDrawMatrixImage>(area, QSize(0, 0), picture, canvas->colorTable(),
                                                   std::nullopt);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CBatchTool::OnLButtonDown err5."_qs);
        return;
    }
    InitObject(image.get(), view.GetDrawObjProp());
    // The whole cleared area goes in as one image object and one edit, however many placements it
    // spans.
    if (StartAdding(view, std::move(image), kBatchCopyType, EmbedNewObjects(),
                    u"CBatchTool::OnLButtonDown err6."_qs)) {
        view.ActionFinish(false, true);
    }
}

}  // namespace sketchkit
