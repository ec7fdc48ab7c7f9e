// The grid view's exchange of cells and objects with the clipboard, and its
// floating pastes.

#include "drawing/clipboard/ClipboardData.h"
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/undo/ActionTypes.h"
#include "drawing/undo/ObjectActions.h"
#include "drawing/view/DroppedPicture.h"
#include "drawing/view/NetworkView.h"
#include "drawing/view/ObjectCommands.h"
#include "platform/archive/Archive.h"
#include "settings/boxes/Message.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/bitmap/BitmapConvert.h"
#include "utility/bitmap/PixelFormat.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace sketchkit {
namespace {

// Do "paste".
// "Add an object".

bool copiesCells() {
    return GetDrawParameters(DrawSingleCopy) != 0;
}

// The data belongs to the clipboard and may go when its contents change, so it must not be held
// beyond the current call. It can be null, which the callers test for.
const QMimeData* clipboardData() {
    return QGuiApplication::clipboard()->mimeData();
}

bool offersNative(const QMimeData* data) {
    return data != nullptr && data->hasFormat(CSketchkitApp::instance().GetNativeFormat());
}

// The clipboard's data is the clipboard's: the paste edit keeps its own copy.
std::shared_ptr<const QMimeData> copyOf(const QMimeData& data) {
    auto copy = std::make_shared<QMimeData>();
    for (const QString& format : data.formats()) {
        copy->setData(format, data.data(format));
    }
    // A picture of this process's own is held as an image, not as bytes.
    if (data.hasImage()) {
        copy->setImageData(data.imageData());
    }
    return copy;
}

void reportDamaged(const platform::ArchiveError& error) {
    prefsmith::Message(error.cause() == platform::ArchiveError::Cause::EndOfFile
                           ? u"The clipboard data ends too soon."_qs
                           : u"The clipboard data has an unexpected format."_qs,
                       {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
}

// An 8-bit canvas of `picture` with `palette`; null when it cannot be made.
QImage toCanvas(const QImage& picture, const QList<QRgb>& palette) {
    // A picture already in 8 bits keeps its cell indexes and only takes the new palette, so its
    // colours may change; any other is reduced to the palette's colours. The canvas palette is set
    // in both cases, so an index means the same in the result as on the page.
    const std::optional<handykit::PixelFormat> format = handykit::pixelFormatOf(picture.format());
    if (picture.isNull() || !format || !handykit::ValidColor(*format)) {
        return {};
    }
    if (picture.format() == QImage::Format_Indexed8) {
        QImage canvas = picture.copy();
        handykit::SetPalette(canvas, palette);
        return canvas;
    }
    QImage reduced;
    if (!handykit::BitmapOtherTo8(picture, palette, reduced)) {
        return {};
    }
    handykit::SetPalette(reduced, palette);
    return reduced;
}

}  // namespace

// The cell of a clip of `size` cells that the paste point setting names: a corner, or the middle
// of the top or bottom row. An even width takes the left one of its two middle columns: width 5
// gives column 2, width 4 gives column 1. Unlisted settings fall back to the top left corner.
QPoint PasteGrabPoint(int pastePoint, QSize size) {
    const int lastColumn = size.width() - 1;
    const int lastRow = size.height() - 1;
    const int middleColumn = (size.width() + 1) / 2 - 1;
    switch (pastePoint) {
        case 1:
            return {0, lastRow};
        case 2:
            return {lastColumn, 0};
        case 3:
            return {lastColumn, lastRow};
        case 4:
            return {middleColumn, 0};
        case 5:
            return {middleColumn, lastRow};
        default:
            return {0, 0};
    }
}

// Null without a document, and also when the document has no range object for this page or the
// object is of another class; callers need just the one test.
CDrawRange* CNetworkView::rangeObject() const {
    const CDrawDoc* document = GetDocument();
    return document != nullptr
               ? dynamic_cast<CDrawRange*>(document->GetRangeObject(m_nPage, m_nAttach))
               : nullptr;
}

// In cell mode a shown range is enough, even while an action runs; in object mode there must be a
// selection and no running action.
bool CNetworkView::CanEditCopy() const {
    if (copiesCells()) {
        const CDrawRange* range = rangeObject();
        return range != nullptr && range->IsShown();
    }
    return !GetSelection().empty() && !ActionRuning();
}

bool CNetworkView::CanEditPaste() const {
    const QMimeData* offered = clipboardData();
    if (offered == nullptr) {
        return false;
    }
    // Data in the native format serves both modes, but not while an action runs. In that case the
    // tests below still decide on the picture that may lie beside it.
    if (offersNative(offered) && !ActionRuning()) {
        return true;
    }
    if (!copiesCells()) {
        return !ActionRuning() && CarriesPicture(*offered);
    }
    // While cells are copied, a plain picture is taken only with the setting at exactly 1; other
    // nonzero values take the native format alone.
    return GetDrawParameters(DrawSingleCopy) == 1 && offered->hasImage();
}

void CNetworkView::OnEditCopy() {
    if (!CanEditCopy()) {
        return;
    }
    auto copied = std::make_unique<QMimeData>();
    const QString& native = CSketchkitApp::instance().GetNativeFormat();
    if (copiesCells()) {
        // CanEditCopy() has just found this range, so it is not null here.
        const CDrawRange* range = rangeObject();
        copied->setData(native, WriteRangeClip(m_ptReference, *range));
        // The picture goes beside the native data so that programs which do not know that format
        // can paste the cells too. A range that yields no picture is still copied natively.
        if (const QImage cells = range->BuildRangeImage(); !cells.isNull()) {
            copied->setImageData(cells);
        }
    } else {
        copied->setData(native, WriteObjectClip(GetSelection()));
    }
    SetPasteCount(0);
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(copied.release());
}

void CNetworkView::OnEditCut() {
    const CDrawDoc* document = GetDocument();
    if (document == nullptr || !document->GetEnabledDraw() || !CanEditCopy()) {
        return;
    }
    // The copy comes first, since clearing removes what it reads.
    OnEditCopy();
    OnEditClear(*this);
}

// The canvas cells under the range, clipped to the canvas: a range that hangs over the edge gives
// only its inner part, and one wholly outside gives a null image. The rectangle is normalized
// first because a range may have been drawn from right to left or from the bottom up.
QImage CNetworkView::rangeCells() const {
    const CDrawDoc* document = GetDocument();
    const CDrawRange* range = rangeObject();
    const QImage* canvas = document != nullptr ? document->GetCanvas(m_nPage) : nullptr;
    if (range == nullptr || canvas == nullptr) {
        return {};
    }
    const platform::Rect cells =
        range->GetRect().normalized().intersected({0, 0, canvas->width(), canvas->height()});
    return cells.isEmpty() ? QImage() : canvas->copy(cells.toQRect());
}

// Puts just the picture on the clipboard, without the native form that OnEditCopy() adds. An empty
// result leaves the clipboard as it was.
void CNetworkView::OnCopyToClipboard() {
    const QImage cells = rangeCells();
    if (!cells.isNull()) {
        QGuiApplication::clipboard()->setImage(cells);
    }
}

// Turns the clipboard's cells into an 8-bit image in the page's palette. Null means there is
// nothing to paste, no canvas or data that cannot be read; damaged native data is also reported to
// the user.
QImage CNetworkView::GetClipBitmap() {
    if (!CanEditPaste()) {
        return {};
    }
    // Comes before the clip is read, which may then set the offset; after it, it would undo that.
    InitCopyFillOffset();
    CDrawDoc* document = GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(m_nPage) : nullptr;
    if (canvas == nullptr) {
        return {};
    }
    const QMimeData* offered = clipboardData();
    QImage picture;
    // CanEditPaste() has passed, so the offered data is not null. The native form is preferred to
    // a picture offered with it, as it alone carries the fill offset.
    if (offersNative(offered)) {
        try {
            RangeClip clip =
                ReadRangeClip(offered->data(CSketchkitApp::instance().GetNativeFormat()), document);
            // A clip without an offset of its own gets (-1, -1).
            m_ptCopyFillOffset = clip.copyFillOffset.value_or(QPoint(-1, -1));
            picture = std::move(clip.image);
        } catch (const platform::ArchiveError& error) {
            reportDamaged(error);
            return {};
        }
    } else {
        picture = qvariant_cast<QImage>(offered->imageData());
    }
    return toCanvas(picture, canvas->colorTable());
}

// Returns whether a fill image was taken from the clipboard, which happens in cell mode only.
bool CNetworkView::CreateFillImage() {
    if (!copiesCells()) {
        return false;
    }
    const QImage cells = GetClipBitmap();
    if (cells.isNull()) {
        return false;
    }
    // The running edit is cancelled only once there are cells to use, so a failed read leaves it
    // alone.
    EditCancel(false);
    SetFillImage(cells);
    return true;
}

// Takes the fill image from the range on the canvas instead of the clipboard, and cancels no edit.
void CNetworkView::CreateFillImageByRange() {
    const QImage cells = rangeCells();
    if (!cells.isNull()) {
        SetFillImage(cells);
    }
}

void CNetworkView::SetFillImage(const QImage& /*bitmap*/) {}

// Ends any edit that can be cancelled, then pastes by mode: copied cells become a floating paste
// that the paste tool holds, while objects go through a CPasteAction that starts and finishes
// within this call.
void CNetworkView::OnEditPaste() {
    const CDrawDoc* document = GetDocument();
    if (document == nullptr || !document->GetEnabledDraw()) {
        return;
    }
    if (CanCancel()) {
        EditCancel(false);
    }
    if (copiesCells()) {
        const QImage cells = GetClipBitmap();
        if (!cells.isNull()) {
            // The grab point, counted in the clip's own cells, is passed on as the document cell
            // where the tool is pressed. For a clip of 10 by 6 cells and setting 3 it is (9, 5).
            DoPaste(cells, PasteGrabPoint(GetDrawParameters(DrawPastePoint), cells.size()), false,
                    false);
        }
        return;
    }
    const QMimeData* offered = clipboardData();
    if (offered == nullptr) {
        return;
    }
    StartAction(std::make_unique<CPasteAction>(*this, kPasteActionType, copyOf(*offered)));
    ActionFinish(false, false);
}

// Damaged data is reported and gives an empty list, so no archive error reaches the caller.
std::vector<std::unique_ptr<CDrawObj>> CNetworkView::PasteNative(const QMimeData& offered) {
    try {
        return ReadObjectClip(offered.data(CSketchkitApp::instance().GetNativeFormat()),
                              GetDocument());
    } catch (const platform::ArchiveError& error) {
        reportDamaged(error);
        return {};
    }
}

// Makes a matrix image object from the offered picture, with its top left cell at the last cross
// point. Null when the page has no canvas or the picture cannot be brought into its palette.
std::unique_ptr<CDrawObj> CNetworkView::PasteEmbedded(const QMimeData& offered) {
    const CDrawDoc* document = GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(m_nPage) : nullptr;
    if (canvas == nullptr) {
        return nullptr;
    }
    const QImage cells = toCanvas(DroppedPicture(offered), canvas->colorTable());
    if (cells.isNull()) {
        return nullptr;
    }
    const QPoint cell = GetOldDocCrossPoint();
    return std::make_unique<CDrawMatrixImage>(
        platform::Rect{cell.x(), cell.y(), cell.x() + cells.width(), cell.y() + cells.height()},
        QSize(0, 0), cells, canvas->colorTable(), std::nullopt);
}

// Readies the view for a floating paste: drops the edit in progress, then makes the paste tool
// current. The DoPaste() overloads call this before they fill the tool with their content, and do
// nothing more when it returns null.
CPasteTool* CNetworkView::startPasteTool() {
    const CDrawDoc* document = GetDocument();
    if (document == nullptr || !document->GetEnabledDraw()) {
        return nullptr;
    }
    if (CanCancel()) {
        EditCancel(false);
    }
    // The cast yields null both when no tool is found and when it is of another class.
    auto* tool = dynamic_cast<CPasteTool*>(FindTool(kShapePaste));
    if (tool != nullptr) {
        SetSketchkit(kShapePaste, false, false, true);
    }
    return tool;
}

// Acts as a left press at the cell, without key flags. The tool takes client pixels, hence the
// conversion. Call it after Initilize(), so that the press meets the new content.
void CNetworkView::holdAt(CPasteTool& tool, QPoint cell) {
    tool.OnLButtonDown(*this, 0, DocToClient(cell));
}

// Unlike the other overloads this one presses no button; the tool gets the range and its own
// start.
void CNetworkView::DoPaste(const CDrawRange& range) {
    if (CPasteTool* tool = startPasteTool()) {
        tool->Initilize(*this, range, GetSketchkitId());
    }
}

void CNetworkView::DoPaste(const std::list<stitchbed::BitmapInfoTag>& pictures, QPoint cell) {
    if (CPasteTool* tool = startPasteTool()) {
        tool->Initilize(*this, pictures, GetSketchkitId());
        holdAt(*tool, cell);
    }
}

void CNetworkView::DoPaste(const QImage& bitmap, EditView* funcLineView,
                           const QImage& funcLineBitmap, QPoint cell) {
    if (CPasteTool* tool = startPasteTool()) {
        tool->Initilize(*this, bitmap, funcLineView, funcLineBitmap, GetSketchkitId());
        holdAt(*tool, cell);
    }
}

void CNetworkView::DoPaste(const QImage& bitmap, QPoint cell, bool embedNow, bool ignoreCopyMode) {
    if (bitmap.isNull()) {
        return;
    }
    CPasteTool* tool = startPasteTool();
    if (tool == nullptr) {
        return;
    }
    tool->Initilize(*this, bitmap, bitmap.width(), bitmap.height(), GetSketchkitId(),
                    ignoreCopyMode);
    // Either drops the picture at the cell and embeds it at once, or leaves it floating under a
    // simulated press.
    if (embedNow) {
        tool->DropAt(*this, cell);
        OnEmbedObjects();
    } else {
        holdAt(*tool, cell);
    }
}

void CNetworkView::StartFloatingPaste(const QImage& bitmap, QPoint hotSpot) {
    DoPaste(bitmap, hotSpot, false, false);
}

// Keeps the picture for the whole drag, so that later moves need not decode it again.
// dragMoveEvent() and dropEvent() turn down a drag for which it is null.
void CNetworkView::dragEnterEvent(QDragEnterEvent* event) {
    m_dragPicture = DroppedPicture(*event->mimeData());
    if (m_dragPicture.isNull()) {
        event->ignore();
        return;
    }
    const float zoom = GetZoomRatio();
    // The size in client pixels, fractions cut off: 10 by 5 cells at zoom 2.5 give 25 by 12.
    m_dragSize = QSize(static_cast<int>(static_cast<float>(m_dragPicture.width()) * zoom),
                       static_cast<int>(static_cast<float>(m_dragPicture.height()) * zoom));
    event->setDropAction(dragOver(event->position().toPoint(), event->modifiers()));
    // Accepted even when the pointer is not over the canvas yet: Qt sends no move events for a
    // drag whose entry was ignored.
    event->accept();
}

void CNetworkView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dragPicture.isNull()) {
        event->ignore();
        return;
    }
    const Qt::DropAction effect = dragOver(event->position().toPoint(), event->modifiers());
    event->setDropAction(effect);
    if (effect == Qt::IgnoreAction) {
        event->ignore();
    } else {
        // accept() keeps the action set above, where acceptProposedAction() would put the proposed
        // one in its place.
        event->accept();
    }
}

void CNetworkView::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    hideDropFocus();
    m_dragPicture = QImage();
}

// The canvas and the dragged picture are compared in client pixels, so that
// every zoom admits a drop over any part of the canvas.
Qt::DropAction CNetworkView::dragOver(QPoint client, Qt::KeyboardModifiers keys) {
    const QSize cells = PageCells();
    const QRect canvas(DocToClient(QPoint(0, 0)),
                       DocToClient(QPoint(cells.width(), cells.height())) - QPoint(1, 1));
    const Qt::DropAction effect = DropEffect(keys, QRect(client, m_dragSize).intersects(canvas));
    if (client == m_dragPoint && effect == m_prevDropEffect) {
        return effect;
    }
    // The old frame is cleared while m_dragPoint and m_prevDropEffect still describe it; that call
    // also resets the effect, so the new one is stored afterwards.
    hideDropFocus();
    m_prevDropEffect = effect;
    if (effect != Qt::IgnoreAction) {
        m_dragPoint = client;
        viewport()->update(QRect(m_dragPoint, m_dragSize).adjusted(-1, -1, 1, 1));
    }
    return effect;
}

void CNetworkView::hideDropFocus() {
    if (m_prevDropEffect != Qt::IgnoreAction) {
        viewport()->update(QRect(m_dragPoint, m_dragSize).adjusted(-1, -1, 1, 1));
    }
    m_prevDropEffect = Qt::IgnoreAction;
}

void CNetworkView::drawDropFocus(QPainter& painter) const {
    if (m_prevDropEffect == Qt::IgnoreAction) {
        return;
    }
    painter.save();
    // Inverts the pixels below, so the frame shows on light and dark cells alike; the pen's colour
    // does not matter.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are cut
    // by one: a picture 25 pixels wide gets a frame of 25, not 26.
    painter.drawRect(QRect(m_dragPoint, m_dragSize).adjusted(0, 0, -1, -1));
    painter.restore();
}

void CNetworkView::dropEvent(QDropEvent* event) {
    // Worked out afresh, as the drop may come at another place or with other keys than the last
    // move.
    const Qt::DropAction effect = dragOver(event->position().toPoint(), event->modifiers());
    hideDropFocus();
    // Takes the picture and leaves the member null in one step, so the drag is over on every path
    // from here.
    const QImage picture = std::exchange(m_dragPicture, QImage());
    if (effect == Qt::IgnoreAction || picture.isNull()) {
        event->ignore();
        return;
    }
    // With no objects given, this redraws the range in cell mode and does nothing in object mode.
    OnUpdateObjects(nullptr, UpdateHint::Objects, nullptr);
    ClearSelection();
    PastePicture(picture, ClientToDoc(event->position().toPoint()));
    if (CDrawDoc* document = GetDocument()) {
        document->SetModifiedFlag(true);
        document->UpdateAllViews(nullptr, UpdateHint::Redraw);
    }
    event->setDropAction(effect);
    event->accept();
}

// Adds the picture to the page as a matrix image object with its top left at `cell`. Nothing
// happens without a canvas, with drawing disabled or when the picture cannot be converted, and
// these tests come before any edit is cancelled.
void CNetworkView::PastePicture(const QImage& picture, QPoint cell) {
    CDrawDoc* document = GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(m_nPage) : nullptr;
    if (canvas == nullptr || !document->GetEnabledDraw()) {
        return;
    }
    const QImage cells = toCanvas(picture, canvas->colorTable());
    if (cells.isNull()) {
        return;
    }
    if (CanCancel()) {
        EditCancel(false);
    }
    // Right and bottom lie one past the last cell: 10 by 4 cells at (5, 2) give 5, 2, 15, 6.
    const platform::Rect place{cell.x(), cell.y(), cell.x() + cells.width(),
                               cell.y() + cells.height()};
    // An action still running is finished first, so that adding the picture becomes an action of
    // its own.
    ActionFinish(false, false);
    StartAction(std::make_unique<CAddAction>(
        *this, kAddObjectActionType,
        std::make_unique<CDrawMatrixImage>(place, QSize(0, 0), cells, canvas->colorTable(),
                                           std::nullopt)));
}

}  // namespace sketchkit
