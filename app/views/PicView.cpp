/*
 * Ties a pattern view to the window around it: tool, palette and page changes go to the frame,
 * zoom, scroll and cross to the document for the other views, and positions to the rulers. The way
 * to all of these leads through GetTarvexDoc, so a view without a document skips them. The last
 * part makes rows blink: SetBlinkRows stores them, StartBlink starts a timer whose ticks are
 * counted in OnBlinkTimer, and paintEvent draws the inverted rows over the finished picture while
 * IsBlinkShown holds.
 */
#include "app/views/PicView.h"

#include "app/dialogs/ColorFindDlg.h"
#include "app/dialogs/ModuleReplaceDlg.h"
#include "app/document/DocumentWindow.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/CellToolTip.h"
#include "app/views/MirrorView.h"
#include "drawing/view/RangeCommands.h"
#include "settings/groups/MainSettings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>

namespace tarvex {
namespace {

constexpr QSize kScrollMargin{3, 3};
// The zoom from which direction cursors show, and the machine kind that has
// them.
constexpr int kDirectionZoom = 8;
constexpr int kDirectionMachine = 2;

}  // namespace

CPicView::CPicView(QWidget* parent)
    : CNetworkView(parent),
      m_strViewType(stitchbed::kViewTypeInvalid.toString()),
      m_nIconScale(GetHintParameters(HintScale)),
      m_toolTip(new CCellToolTip(viewport())) {
    SetZoomMargin(kScrollMargin);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const RulerNotice::Kind kind = bar == horizontalScrollBar() ? RulerNotice::kHorizontalScroll
                                                                    : RulerNotice::kVerticalScroll;
        // valueChanged fires for changes by hand and by code alike. The rulers learn which axis
        // moved, while the document gets the whole scroll position.
        connect(bar, &QAbstractSlider::valueChanged, this, [this, kind] {
            NotifyRulers(kind, {});
            NotifyScroll(0);
        });
        // The wheel over a bar scrolls by the view's rule, not the bar's.
        bar->installEventFilter(this);
    }
}

// Empties what OnPageActivate handed to the frame, the navigator page and the function-line list,
// naming this view as the sender again.
CPicView::~CPicView() {
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->SetNaviPage({}, 0, nullptr, this);
        frame->UpdateFuncLineList({}, this);
    }
}

// Null both without a document and with one of another class, which is why the callers test the
// result.
CTarvexDoc* CPicView::GetTarvexDoc() const {
    return dynamic_cast<CTarvexDoc*>(GetDocument());
}

bool CPicView::OriginIsTop() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    // Without a machine the origin counts as the top one.
    return machine == nullptr || machine->OriginIsTop();
}

int CPicView::GetCursorDirection(QPoint cell) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    // The cast drops any fraction, so a zoom of 7.9 counts as 7 and shows no direction.
    if (machine == nullptr || static_cast<int>(GetZoomRatio()) < kDirectionZoom ||
        machine->GetMachineType() != kDirectionMachine) {
        return 0;
    }
    const int direction = machine->GetYarnDirection(cell, GetPageIndex());
    // An answer other than 1 or 2 becomes 0, the value for no direction.
    return direction == 1 || direction == 2 ? direction : 0;
}

void CPicView::OnNotifyDrawShapeChange(int oldShape, int newShape) {
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->SwitchToolButton(oldShape, newShape);
    }
}

void CPicView::ChangePenBrush() {
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->ChangePenBrush();
    }
}

void CPicView::OnNotifyColorChange(QRgb colour) {
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->SelectColorItem(colour);
    }
}

void CPicView::OnNotifyColorEdit(QRgb colour) {
    OnNotifyColorChange(colour);
}

void CPicView::OnModifyCanvasSize() {
    constexpr std::uint32_t kModifyCanvasSizeTool = 40130;
    SetSketchkitId(kModifyCanvasSizeTool);
}

std::uint32_t CPicView::GetSketchkitId() const {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    return frame != nullptr ? frame->GetSelectedToolId() : 0;
}

void CPicView::SetSketchkitId(std::uint32_t id) {
    constexpr std::uint32_t kFirstToolCommand = 40100;
    constexpr std::uint32_t kLastToolNumber = 99;
    constexpr std::uint32_t kColorPickerTool = 40118;
    constexpr std::uint32_t kTextTool = 40119;
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    // Numbers up to 99 are tool numbers and are turned into commands, so 18 becomes 40118, the
    // colour picker; larger ids such as 40130 are taken as commands already.
    const std::uint32_t command = id <= kLastToolNumber ? kFirstToolCommand + id : id;
    const std::uint32_t previous = frame->SelectToolById(command);
    // These two tools get their left press at once, at the last cross position, without waiting
    // for a click.
    if (command == kColorPickerTool || command == kTextTool) {
        OnToolLButtonDown(kLeftButton, GetOldScreenCrossPoint());
    }
    // The colour picker serves for one pick, then the tool selected before it comes back. This has
    // to follow the press, which must run while the picker is still the selected tool.
    if (command == kColorPickerTool) {
        frame->SelectToolById(previous);
    }
}

void CPicView::OnUpdate(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                        sketchkit::CDrawObj* object) {
    CNetworkView::OnUpdate(sender, hint, object);
    // An edit changes the cells that a mask or a layer composes.
    if (hint == sketchkit::UpdateHint::Redraw) {
        UpdateAttachView();
    }
    CTarvexDoc* document = GetTarvexDoc();
    // Without a machine or a frame, neither the navigator nor the rulers hear of the update.
    if (document != nullptr && document->GetStitchbed() != nullptr && document->GetFrame()) {
        document->GetFrame()->UpdateNaviViews(sender, hint, object);
        UpdateRulerScroll();
    }
}

void CPicView::OnPageActivate() {
    CTarvexDoc* document = GetTarvexDoc();
    if (document == nullptr) {
        return;
    }
    if (FrameServices* frame = document->GetFrame()) {
        frame->SetNaviPage(windowTitle(), GetPageIndex(), document, this);
        stitchbed::CanvasInfoTag* funcLines = nullptr;
        // The pointer is filled in only when the document has a function-line canvas; otherwise
        // the frame's list is left as it is.
        if (document->GetCanvasInfo(stitchbed::kViewTypeFuncLine.toString(), funcLines)) {
            frame->UpdateFuncLineList(funcLines->funcItemsInUse(), this);
        }
        frame->SetZoomPane(GetZoomRatio());
        const QSize cells = document->GetSize(GetPageIndex());
        frame->SetCanvasSizePane(cells.width(), cells.height());
    }
    // The sizes come first because setting them can move the scroll position, which
    // UpdateRulerScroll then reports.
    UpdateScrollSizes();
    UpdateAttachView();
    UpdateRulerScroll();
}

void CPicView::UpdateScrollSizes() {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        SetZoomSizes(document->GetSize(GetPageIndex()));
    }
}

// Runs the two tools that need no pointer input, with a press and a release at the origin in place
// of a click. These are shape numbers, a series apart from the tool numbers of SetSketchkitId:
// changing the canvas size is 31 here, but its command 40130 is 40100 plus 30.
void CPicView::OnToolNumberChanged(int shape) {
    constexpr int kModifyCanvasSize = 31;
    constexpr int kRotate = 44;
    if (shape != kModifyCanvasSize && shape != kRotate) {
        return;
    }
    OnToolLButtonDown(kLeftButton, {0, 0});
    OnToolLButtonUp(0, {0, 0});
}

void CPicView::NotifyZoom() {
    CTarvexDoc* document = GetTarvexDoc();
    if (document == nullptr) {
        return;
    }
    if (FrameServices* frame = document->GetFrame()) {
        frame->SetZoomPane(GetZoomRatio());
    }
    // The rulers follow last, once the document has been given the new ratio.
    document->SyncZoom(GetZoomRatio(), this);
    UpdateAllRulers();
}

void CPicView::NotifyScroll(int /*code*/) {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        document->SyncScroll(GetScrollPosition(), this);
    }
}

void CPicView::NotifyCross(QPoint client) {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        document->SyncCross(client, this);
    }
    // The function-line view reports no cursor to the rulers.
    if (!IsFuncView()) {
        NotifyRulers(RulerNotice::kCursor, client);
    }
}

void CPicView::NotifyCrossHidden() {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        for (CPicView* view : document->GetPicViews()) {
            // This view is left out, as the notice comes from its own cross.
            if (view != this) {
                view->HideCross();
            }
        }
    }
}

void CPicView::NotifyRulers(RulerNotice::Kind kind, QPoint cursor) {
    CTarvexDoc* document = GetTarvexDoc();
    DocumentWindow* window = document != nullptr ? document->GetWindow() : nullptr;
    // Views that the document does not name as a ruler source are dropped here, so callers may
    // send notices freely. A window is reached only through a document, so testing it first makes
    // the later uses of the document valid.
    if (window == nullptr || !document->IsRulerSource(this) ||
        document->GetStitchbed() == nullptr) {
        return;
    }
    const QPoint scroll = GetScrollPosition();
    const QSize cells = document->GetSize(GetPageIndex());
    const RulerNotice notice{.kind = kind,
                             .scrollX = scroll.x(),
                             .scrollY = scroll.y(),
                             .cursorX = cursor.x(),
                             .cursorY = cursor.y(),
                             .canvasWidth = cells.width(),
                             .canvasHeight = cells.height(),
                             .zoom = GetZoomRatio(),
                             .originAtTop = OriginIsTop()};
    using Source = DocumentWindow::RulerSource;
    // The function-line view has to be asked for first: it is also a CMirrorView, and the cast
    // would match it.
    const Source source = IsFuncView() ? Source::kFuncView
                          : qobject_cast<const CMirrorView*>(this) != nullptr
                              ? Source::kMirrorView
                              : Source::kPatternView;
    window->UpdateRulers(notice, source);
}

void CPicView::UpdateRulerScroll() {
    NotifyRulers(RulerNotice::kHorizontalScroll, {});
    // A pattern view reports both axes and a plain mirror view only the horizontal one. The
    // function-line view ends up with only the vertical one, because its own NotifyRulers drops
    // the horizontal notice sent above.
    if (qobject_cast<const CMirrorView*>(this) == nullptr || IsFuncView()) {
        NotifyRulers(RulerNotice::kVerticalScroll, {});
    }
}

void CPicView::UpdateAllRulers() {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        document->UpdateAllRulers();
    }
}

void CPicView::SelectCol(int first, int end) {
    sketchkit::SelectCol(*this, first, end);
}

void CPicView::SelectRow(int first, int end) {
    sketchkit::SelectRow(*this, first, end);
}

void CPicView::SelectRange(const platform::Rect& cells) {
    sketchkit::SelectRange(*this, cells);
}

void CPicView::SetBlinkRow(int row) {
    SetBlinkRows({row});
}

// Repeated rows are dropped and the order is kept, so 5, 3, 5 becomes 5, 3. The rows are stored as
// given; blinkBitmapRows applies the canvas height and the origin at each paint, so a change of
// either needs no new call. Nothing is repainted here.
void CPicView::SetBlinkRows(const std::vector<int>& rows) {
    m_blinkRows.clear();
    for (const int row : rows) {
        if (std::find(m_blinkRows.begin(), m_blinkRows.end(), row) == m_blinkRows.end()) {
            m_blinkRows.push_back(row);
        }
    }
}

// Starting again during a blink sets the count back to 0 and restarts the timer's interval.
void CPicView::StartBlink() {
    m_nBlinkTicks = 0;
    m_blinkTimer.start(kBlinkIntervalMs, this);
    viewport()->update();
}

void CPicView::StopBlink() {
    if (m_nBlinkTicks > 0 && m_nBlinkTicks < kBlinkTicks) {
        m_blinkTimer.stop();
        if (IsBlinkShown()) {
            viewport()->update();
        }
    }
    m_nBlinkTicks = 0;
}

void CPicView::timerEvent(QTimerEvent* event) {
    // Other timers of this object belong to the base class and must be passed on.
    if (event->timerId() == m_blinkTimer.timerId()) {
        OnBlinkTimer();
        return;
    }
    CNetworkView::timerEvent(event);
}

void CPicView::OnBlinkTimer() {
    // The tick that reaches kBlinkTicks ends the blink. The count is reset before update() is
    // called, so the last repaint already sees it at 0.
    if (++m_nBlinkTicks == kBlinkTicks) {
        m_nBlinkTicks = 0;
        m_blinkTimer.stop();
    }
    viewport()->update();
}

void CPicView::paintEvent(QPaintEvent* event) {
    // The base view paints first, since it would otherwise cover the blinking rows.
    CNetworkView::paintEvent(event);
    if (IsBlinkShown()) {
        QPainter painter(viewport());
        paintBlinkRows(painter, event->rect());
    }
}

// Turns the stored rows into bitmap rows, which count from the top. With a bottom origin and a
// height of 100, row 0 becomes 99 and row 30 becomes 69. Rows outside the canvas are left out, so
// the results are valid row indexes.
std::vector<int> CPicView::blinkBitmapRows(int height) {
    const bool originIsTop = OriginIsTop();
    std::vector<int> rows;
    for (const int row : m_blinkRows) {
        if (row >= 0 && row < height) {
            rows.push_back(originIsTop ? row : height - 1 - row);
        }
    }
    return rows;
}

void CPicView::paintBlinkRows(QPainter& painter, const QRect& client) {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr && document->GetStitchbed() != nullptr
            ? document->GetCanvasInfo(m_strViewType)
            : nullptr;
    if (canvas == nullptr || !canvas->pBitmap || canvas->pBitmap->isNull()) {
        return;
    }
    const QImage& bitmap = *canvas->pBitmap;
    // Limits the work to the cells under the repainted area, clipped to the bitmap, so the copy
    // below stays inside it.
    const platform::Rect visible =
        ClientToDoc(client).intersected({0, 0, bitmap.width(), bitmap.height()});
    if (visible.isEmpty()) {
        return;
    }
    for (const int y : blinkBitmapRows(bitmap.height())) {
        if (y < visible.top || y >= visible.bottom) {
            continue;
        }
        // A deep copy of one row, so inverting it leaves the canvas itself unchanged. Being a
        // single row, its codes lie side by side and can be run through without regard to line
        // padding.
        QImage inverted = bitmap.copy(visible.left, y, static_cast<int>(visible.width()), 1);
        uchar* codes = inverted.bits();
        // The codes are inverted, not the colours: 3 becomes 252, and the cell shows whatever the
        // colour table copied with the row has there. This counts on one byte per cell.
        std::transform(codes, codes + inverted.width(), codes,
                       [](uchar code) { return static_cast<uchar>(code ^ 0xFF); });
        // The strip is one cell high in canvas coordinates; DocToClient gives the area it fills on
        // screen, and drawImage stretches it to that.
        painter.drawImage(DocToClient(platform::Rect{visible.left, y, visible.right, y + 1}),
                          inverted);
    }
}

}  // namespace tarvex
