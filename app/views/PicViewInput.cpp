/*
 * Turns mouse, wheel, key and posted-message events of the pattern view into view moves, tool
 * choices and status updates. Mouse moves feed the status panes, the navigator and the cell tip;
 * the wheel zooms or scrolls depending on a setting and on where the pointer is. Keys go first to
 * the user's shortcuts, then to colour digits, then to the fixed keys. Messages from dialogs ask
 * for a colour search or for a cell to be centred. The document, frame and machine are fetched
 * anew in the handlers that need them, as they may be absent.
 */
#include "app/dialogs/ColorFindDlg.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "drawing/tools/Sketchkit.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/KeyNumber.h"
#include "settings/groups/MainSettings.h"
#include "utility/bitmap/BitmapBounds.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace tarvex {
namespace {

constexpr int kFirstViewTool = 40301;
constexpr int kViewToolsPerRow = 4;
// The middle of the three by three field: row 1, column 1, so 1 * 4 + 1 = 5.
constexpr int kCentreNinth = 1 * kViewToolsPerRow + 1;
constexpr int kScrollRecentred = 3;

// The column (or row) of `at` in three parts of `length` from `start`; a
// point on a border belongs to the middle part.
int ThirdOf(int at, int start, int length) {
    // Integer division leaves the remainder to the middle part. For length 100 from 0 the third is
    // 33: 0 to 32 give 0, 33 to 67 give 1, and 68 upwards gives 2.
    const int third = length / 3;
    if (at < start + third) {
        return 0;
    }
    return at > start + length - third ? 2 : 1;
}

// Reads a message parameter as a pointer. T has to match what the sender of that message number
// put there; zero comes out as null, which the callers test.
template <typename T>
T* pointee(std::uintptr_t address) {
    return reinterpret_cast<T*>(address);
}

}  // namespace

// Maps a point to one of eight tools around the centre, or to 0 for the centre and for points
// outside. Rows are 4 ids apart though only 3 columns are used, so the ids run 40301 to 40303,
// 40305 and 40307, then 40309 to 40311. In a 300 by 300 area, (150, 20) is row 0, column 1, giving
// 40302.
int CPicView::ViewToolAt(const QRect& client, QPoint point) {
    if (!client.contains(point)) {
        return 0;
    }
    const int ninth = ThirdOf(point.y(), client.top(), client.height()) * kViewToolsPerRow +
                      ThirdOf(point.x(), client.left(), client.width());
    return ninth == kCentreNinth ? 0 : kFirstViewTool + ninth;
}

void CPicView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The blinking row is stopped and the reference cell set before the base class handles the
        // press.
        StopBlink();
        SetReferenceCell(ClientToDoc(event->position().toPoint()));
    } else if (event->button() == Qt::MiddleButton) {
        toggleZoom();
    }
    CNetworkView::mousePressEvent(event);
}

void CPicView::toggleZoom() {
    // The ratio is cut to a whole number, so 1.5 still counts as original size and zooms to the
    // maximum, while 0.5 becomes 0 and returns to the original size.
    if (static_cast<int>(GetZoomRatio()) != 1) {
        OnZoomOriginal(true);
    } else {
        OnZoominMax(true);
    }
    NotifyScroll(kScrollRecentred);
}

void CPicView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class gets the release first, because the menu opened below blocks until it is
    // closed.
    CNetworkView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        requestContextMenu(event->position().toPoint());
    }
}

void CPicView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for by the mouse waits for the right button's release, so
    // that a drag with the button can do without it.
    if (event->reason() == QContextMenuEvent::Mouse) {
        // Accepted so that the request does not travel on to a parent widget.
        event->accept();
        return;
    }
    requestContextMenu(event->pos());
}

void CPicView::requestContextMenu(QPoint client) {
    // Both ways to a menu, mouse release and keyboard, pass this test; a false result from the
    // drag tracker suppresses the menu.
    if (m_rightDrag.EndForMenu()) {
        OnContextMenu(client);
    }
}

void CPicView::mouseDoubleClickEvent(QMouseEvent* event) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine != nullptr && event->button() == Qt::LeftButton) {
        // The machine gets the double click in cell coordinates before the base class handles it.
        machine->OnLButtonDblClk(GetPageIndex(), PointerFlags(*event),
                                 ClientToDoc(event->position().toPoint()));
    }
    CNetworkView::mouseDoubleClickEvent(event);
}

void CPicView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint client = event->position().toPoint();
    // Fed on moves without the right button too, so the tracker sees the button's current state
    // before any release asks it about a menu.
    m_rightDrag.OnMouseMove((event->buttons() & Qt::RightButton) != 0, client);
    TakeFocus();
    CNetworkView::mouseMoveEvent(event);
    TrackMouse(client, event->buttons());
}

// Updates everything that follows the pointer. Without a frame, machine or non-null canvas it
// changes nothing.
void CPicView::TrackMouse(QPoint client, Qt::MouseButtons buttons) {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    const QImage* canvas = document != nullptr ? document->GetCanvas(GetPageIndex()) : nullptr;
    if (frame == nullptr || machine == nullptr || canvas == nullptr || canvas->isNull()) {
        return;
    }
    const QPoint cell = ClientToDoc(client);
    // The navigator stays put during a drag with the left button or a running action.
    if (!buttons.testFlag(Qt::LeftButton) && !ActionRuning()) {
        frame->CenterNaviOnLogPt(cell);
    }
    // Stays -1 outside the canvas; the colour pane then keeps its last colour, and the tip
    // receives -1.
    int code = -1;
    if (canvas->rect().contains(cell)) {
        code = handykit::GetPixelColor(*canvas, cell.x(), cell.y());
        frame->SetCurrentColorPane(static_cast<std::uint8_t>(code));
    }
    QSize drawn(0, 0);
    GetDrawSize(drawn);
    frame->SetSelectionSizePane(drawn.width(), drawn.height());
    QString text;
    machine->GetCurPtInfo(cell, GetPageIndex(), text);
    frame->SetCursorPosPane(text);
    // The tip needs both the hint setting and a text from the machine; otherwise one already
    // showing is taken down.
    if (GetHintParameters(HintDisplay) != 0 && !text.isEmpty()) {
        ShowCellTip(text, code, cell, drawn);
    } else {
        HideCellTip();
    }
}

void CPicView::wheelEvent(QWheelEvent* event) {
    // An event left unaccepted goes on to the parent widget, as Qt does with wheel events.
    event->setAccepted(OnMouseWheel(event->modifiers(), event->angleDelta().y(),
                                    event->globalPosition().toPoint()));
}

bool CPicView::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over a scroll bar is handled by the same rules as over the view; returning true
    // keeps the bar from also scrolling by itself.
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        wheel->setAccepted(OnMouseWheel(wheel->modifiers(), wheel->angleDelta().y(),
                                        wheel->globalPosition().toPoint()));
        return true;
    }
    return CNetworkView::eventFilter(watched, event);
}

// Decides by position: cells, strip to the right, strip below. The corner where both strips meet
// belongs to neither and gives false, as does any point outside the view.
bool CPicView::OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint global) {
    const QWidget& client = *viewport();
    const QPoint point = client.mapFromGlobal(global);
    // The whole view expressed in viewport coordinates, the system `point` is in. If the viewport
    // sits 20 pixels in from the view's corner, this rectangle starts at (-20, -20).
    const QRect window(client.mapFrom(this, QPoint(0, 0)), size());
    if (!window.contains(point)) {
        return false;
    }
    const QRect cells = client.rect();
    if (cells.contains(point)) {
        return wheelOverCells(modifiers, delta);
    }
    // QRect::right() is the last column inside: for a viewport 300 wide it is 299, so x = 300 is
    // already beside the cells.
    const bool rightOfCells = point.x() > cells.right();
    const bool belowCells = point.y() > cells.bottom();
    if (rightOfCells && !belowCells) {
        verticalScrollBar()->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                     : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    if (belowCells && !rightOfCells) {
        horizontalScrollBar()->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                       : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    return false;
}

bool CPicView::wheelOverCells(Qt::KeyboardModifiers modifiers, int delta) {
    // In zoom mode the modifiers have no effect. Otherwise Shift or Ctrl turns the vertical page
    // moves into horizontal ones.
    if (GetMainParameters(MainWheelMode) != 0) {
        if (delta > 0) {
            OnZoomIn(1.0f, true);
        } else {
            OnZoomOut(1.0f, true);
        }
        NotifyScroll(kScrollRecentred);
        return true;
    }
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        if (delta < 0) {
            OnMovePageRight(false);
        } else {
            OnMovePageLeft(false);
        }
    } else if (delta < 0) {
        OnMovePageDown(false);
    } else {
        OnMovePageUp(false);
    }
    return true;
}

// The order sets the priority: a user shortcut can take over any key handled below, including
// digits, arrows and Escape.
void CPicView::keyPressEvent(QKeyEvent* event) {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    if (frame != nullptr && frame->RunUserShortcut(event->keyCombination())) {
        return;
    }
    // A digit that no shortcut took is part of a colour number.
    if (const std::optional<int> digit = prefsmith::GetKeyNumber(*event);
        digit && frame != nullptr) {
        frame->TypeColorDigit(*digit);
        return;
    }
    switch (event->key()) {
        // Returns even without a frame, so Tab does not reach the base class. It arrives here as a
        // key press because focusNextPrevChild refuses to move the focus.
        case Qt::Key_Tab:
            if (frame != nullptr) {
                frame->RestoreColorSelection();
            }
            return;
        case Qt::Key_Space:
            selectViewToolAtPointer();
            return;
        // The page moves and the selection moves take the place of the
        // scroll area's own steps.
        case Qt::Key_PageUp:
            OnMovePageUp(false);
            return;
        case Qt::Key_PageDown:
            OnMovePageDown(false);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            onArrowKey(*event);
            return;
        case Qt::Key_Escape:
            OnEditCancel();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnEmbedObjects();
            return;
        default:
            CNetworkView::keyPressEvent(event);
    }
}

bool CPicView::event(QEvent* event) {
    // Qt sends ShortcutOverride before it tries shortcuts, so the tip disappears even when a
    // shortcut takes the key and no KeyPress follows.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        HideCellTip();
    }
    return CNetworkView::event(event);
}

// Tab belongs to the colour palette, not to the focus chain.
bool CPicView::focusNextPrevChild(bool /*next*/) {
    return false;
}

void CPicView::selectViewToolAtPointer() {
    TakeFocus();
    // Uses the pointer's position at the moment of the key press; 0, for the centre or a pointer
    // outside the viewport, selects nothing.
    const int tool = ViewToolAt(viewport()->rect(), viewport()->mapFromGlobal(QCursor::pos()));
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    if (tool != 0 && frame != nullptr) {
        frame->SelectViewTool(static_cast<std::uint32_t>(tool));
    }
}

// A selection has priority and is moved by the arrow; only without one do the arrows drive the
// view tools.
void CPicView::onArrowKey(const QKeyEvent& event) {
    if (!GetSelection().empty()) {
        MoveSelection(event.key());
        return;
    }
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    // The view tools of the four directions; with Ctrl, their second commands.
    constexpr std::array<std::pair<int, std::uint32_t>, 4> kMoveTools{{{Qt::Key_Up, 40302},
                                                                       {Qt::Key_Left, 40305},
                                                                       {Qt::Key_Right, 40307},
                                                                       {Qt::Key_Down, 40310}}};
    // Distance from a move tool to its Ctrl command: Ctrl+Up gives 40302 + 50 = 40352. The plain
    // ids are the ones ViewToolAt gives for the edge centres, so both tables must change together.
    constexpr std::uint32_t kToEdge = 50;
    const auto found =
        std::ranges::find(kMoveTools, event.key(), &std::pair<int, std::uint32_t>::first);
    if (found == kMoveTools.end()) {
        return;
    }
    const std::uint32_t tool = found->second;
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        frame->SelectViewToolCtrl(tool + kToEdge);
    } else {
        frame->SelectViewTool(tool);
    }
}

void CPicView::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message == nullptr) {
        CNetworkView::customEvent(event);
        return;
    }
    // The number decides how wParam is read. A search without a request still gets a result,
    // kCannotSearch; numbers not handled here go to the base class.
    switch (message->number()) {
        case kFindColorMessage:
            if (auto* find = pointee<tagFindColor>(message->wParam())) {
                message->setResult(OnFindColor(*find));
            } else {
                message->setResult(kCannotSearch);
            }
            break;
        case kCenterCellMessage:
            if (const auto* cell = pointee<const CenterCellTag>(message->wParam())) {
                OnCenterCell(*cell);
            }
            break;
        default:
            CNetworkView::customEvent(event);
    }
}

// Searches the canvas for find.colour within find.area. On success the cell is written back into
// the request, marked in the colour find dialog if there is one, and its row blinks; on the other
// results the request and the blinking stay as they were.
CPicView::FindColorResult CPicView::OnFindColor(tagFindColor& find) {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(m_strViewType) : nullptr;
    if (find.colour < 0 || canvas == nullptr || !canvas->pBitmap || canvas->pBitmap->isNull()) {
        return kCannotSearch;
    }
    const QImage& bitmap = *canvas->pBitmap;
    const platform::Rect whole{0, 0, bitmap.width(), bitmap.height()};
    // An area reaching beyond the canvas would read cells that are not there.
    if (bitmap.format() != QImage::Format_Indexed8 || find.area.isEmpty() ||
        find.area.intersected(whole) != find.area) {
        return kCannotSearch;
    }
    const std::optional<QPoint> found = FindColorCell(bitmap, find);
    if (!found) {
        return kColorNotFound;
    }
    find.position = *found;
    if (m_pColorFindDlg != nullptr) {
        m_pColorFindDlg->MarkFound(find.colour, *found);
    }
    StopBlink();
    // The blink row counts from the view's origin. With the origin at the bottom and a height of
    // 100, cell row 10 becomes 100 - 1 - 10 = 89.
    SetBlinkRow(OriginIsTop() ? found->y() : bitmap.height() - 1 - found->y());
    StartBlink();
    return kColorFound;
}

void CPicView::OnCenterOnLogPt(QPoint cell) {
    CenterOnLogical(cell);
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->CenterNaviOnLogPt(cell);
    }
}

void CPicView::OnCenterCell(const CenterCellTag& cell) {
    // The second run finds the cell in the window after the first one's
    // scroll and puts the cross where the cell really is, also where the
    // scroll range stopped short of the centre.
    CenterOnCell(cell);
    CenterOnCell(cell);
}

// Puts the cross on the cell, scrolling only if the cell is outside the viewport, and updates the
// position pane.
void CPicView::CenterOnCell(const CenterCellTag& cell) {
    const QPoint target(cell.x, cell.y);
    const QPoint client = DocToClient(target);
    QPoint cross = client;
    if (!viewport()->rect().contains(client)) {
        cross = QPoint((viewport()->width() + 1) / 2, (viewport()->height() + 1) / 2);
        // The scroll that would bring the cell to the centre. For a 400 by 300 viewport at scroll
        // (0, 0) and a cell at client (1000, 50), the cross is (200, 150) and the position (800,
        // -100). The negative y moves the cross up to 50 and becomes 0, which is where the cell
        // then appears: (200, 50).
        QPoint position = client - cross + GetScrollPosition();
        // Where the scroll cannot go below 0 the cross moves off the centre
        // instead, to stay on the cell.
        if (position.x() < 0) {
            cross.rx() += position.x();
            position.setX(0);
        }
        if (position.y() < 0) {
            cross.ry() += position.y();
            position.setY(0);
        }
        ScrollToPosition(position);
    }
    DrawCross(cross, kCrossBoth);
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (frame != nullptr && machine != nullptr) {
        QString text;
        machine->GetCurPtInfo(target, GetPageIndex(), text);
        frame->SetCursorPosPane(text);
    }
    if (cell.movePointer) {
        // Uses the corrected cross, so the pointer lands on the same spot as the drawn cross.
        QCursor::setPos(viewport()->mapToGlobal(cross));
    }
}

}  // namespace tarvex
