/*
 * Joins the grid view to its document, its tools and its colour panels. Document changes come in
 * through OnUpdate() and become repaints of the areas they touch, or of the whole viewport. Mouse
 * and key events are turned into client points and flag bits and passed on to the current tool,
 * with the cross and the colour panels served along the way. The view registers with its document
 * in SetDocument() and must leave it there before it goes. Page, layer, grid and middle line
 * settings are plain members that the setters change before asking for a repaint.
 */
#include "drawing/view/NetworkView.h"

#include <QScrollBar>

#include "drawing/dialogs/ColorListPanels.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/view/RangeCommands.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/WindowPlacement.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/MirrorSettings.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace sketchkit {
namespace {

constexpr int kAnimationInterval = 333;  // ms: the range frames march at this pace
// Printing keeps this much off each side of a page wide (high) enough.
constexpr int kPrintMargin = 20;
// The redrawn margin round an object beyond its outline, and the reach of
// a selected object's handles, in zoom steps.
constexpr int kObjectMargin = 5;
constexpr int kHandleReach = 5;
// The machine type whose mirrored copies swap their colour codes.
constexpr int kMirroredColourMachine = 2;

}  // namespace

// Translates Qt's state into the tools' flag bits. buttons() holds what is down after the event,
// so for a release the button just let go is not among the flags; its handler tests button()
// instead.
unsigned CNetworkView::PointerFlags(const QMouseEvent& event) {
    unsigned flags = 0;
    if ((event.buttons() & Qt::LeftButton) != 0) {
        flags |= EditView::kLeftButton;
    }
    if ((event.buttons() & Qt::RightButton) != 0) {
        flags |= EditView::kRightButton;
    }
    if ((event.modifiers() & Qt::ShiftModifier) != 0) {
        flags |= EditView::kShift;
    }
    if ((event.modifiers() & Qt::ControlModifier) != 0) {
        flags |= EditView::kControl;
    }
    return flags;
}

CNetworkView::CNetworkView(QWidget* parent)
    : CZoomView(parent),
      m_smallGridColor(
          prefsmith::toQColor(static_cast<std::uint32_t>(GetMainParameters(MainSmallGridColor)))
              .rgb()),
      m_bigGridColor(
          prefsmith::toQColor(static_cast<std::uint32_t>(GetMainParameters(MainBigGridColor)))
              .rgb()),
      m_nHintScale(GetHintParameters(HintScale)),
      m_szBigGrid(GetMainParameters(MainBigGrid), GetMainParameters(MainBigGrid)) {
    setAcceptDrops(true);
    // Every pixel is painted, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    // The timer is only set up here; OnInitialUpdate() starts it once there is a page to show.
    // Ticks without a document do nothing.
    m_animationTimer.setInterval(kAnimationInterval);
    connect(&m_animationTimer, &QTimer::timeout, this, [this] {
        if (CDrawDoc* document = GetDocument()) {
            document->OnTimer(*this, m_nPage);
        }
    });
}

CNetworkView::~CNetworkView() {
    // The edit is cancelled while the document is still attached, and then the view leaves the
    // document, which would otherwise keep a pointer to a destroyed view.
    CancelOwnEdit();
    SetDocument(nullptr);
}

// Leaves the old document before joining the new one, so the view is registered with one document
// at most. Null only detaches.
void CNetworkView::SetDocument(CDrawDoc* document) {
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
    }
    m_pDocument = document;
    if (document) {
        document->AddView(this);
    }
}

// Without a document the call is ignored and the old layer stays; RemoveLayer() below works in
// either case and marks "no layer" with -1.
void CNetworkView::SetLayer(int layer) {
    if (GetDocument()) {
        m_nLayer = layer;
        UpdateAttachView();
        viewport()->update();
    }
}

void CNetworkView::RemoveLayer() {
    m_nLayer = -1;
    UpdateAttachView();
    viewport()->update();
}

void CNetworkView::SetBigGrid(QSize cells) {
    m_szBigGrid = cells;
    viewport()->update();
}

void CNetworkView::SetHintScale(int scale) {
    m_nHintScale = scale;
    viewport()->update();
}

void CNetworkView::SetGridFlag(bool shown) {
    m_bGrid = shown;
    viewport()->update();
}

// Only the pointer is kept: the image must outlive its use here, or be replaced through another
// call first.
void CNetworkView::SetAttachImage(const QImage* image, int flag) {
    m_pAttachImage = image;
    m_nAttachImageFlag = flag;
    viewport()->update();
}

void CNetworkView::OnInitialUpdate() {
    const CDrawDoc* document = GetDocument();
    // Set just once: a target chosen earlier is kept, also when this runs again.
    if (m_pActionTarget == nullptr) {
        m_pActionTarget = document;
    }
    if (!document) {
        SetZoomSizes({100, 100});
        return;
    }
    const QSize cells = document->GetPageSize(m_nPage);
    // An empty page leaves the zoom sizes as they were and the timer unstarted.
    if (cells.isEmpty()) {
        return;
    }
    SetZoomSizes(cells);
    m_animationTimer.start();
}

void CNetworkView::OnUpdate(DocumentView* /*sender*/, UpdateHint hint, CDrawObj* object) {
    switch (hint) {
        case UpdateHint::Redraw:
            viewport()->update();
            break;
        case UpdateHint::Object:
            if (object) {
                InvalObj(*object);
            }
            break;
        case UpdateHint::Objects:
        case UpdateHint::Removed: {
            // The single object is wrapped in a list so that both hints share OnUpdateObjects().
            // For a null object a null list is passed, not a list that holds null.
            const ObjectRefs objects{object};
            OnUpdateObjects(nullptr, hint, object != nullptr ? &objects : nullptr);
            break;
        }
        case UpdateHint::AttachView:
            // A colour mask may have been set: the composite is made anew.
            readPageSize();
            UpdateAttachView();
            break;
        case UpdateHint::PageSize:
            readPageSize();
            // Only a view with an attachment needs its composite made again when the page size
            // changes.
            if (m_nAttach >= 0) {
                UpdateAttachView();
            }
            break;
    }
}

void CNetworkView::OnUpdateObjects(DocumentView* /*sender*/, UpdateHint hint,
                                   const ObjectRefs* objects) {
    CDrawDoc* document = GetDocument();
    if (document == nullptr || (hint != UpdateHint::Objects && hint != UpdateHint::Removed)) {
        return;
    }
    // In cell mode the range stands for every object, so it alone is redrawn and the list is not
    // looked at. Removed objects still go through the loop below in both modes.
    if (hint == UpdateHint::Objects && GetDrawParameters(DrawSingleCopy) != 0) {
        if (const CDrawObj* range = document->GetRangeObject(m_nPage, m_nAttach)) {
            InvalObj(*range);
        }
        return;
    }
    if (objects == nullptr) {
        return;
    }
    // Objects that leave the document leave the selection too, unless it is
    // the selection itself that is said to go.
    const bool deselect = hint == UpdateHint::Removed && objects != &GetSelection();
    // Walks a copy, so a change to the caller's list during these calls cannot break the loop.
    for (const CDrawObj* object : ObjectRefs(*objects)) {
        if (object == nullptr) {
            continue;
        }
        // Must come before Remove(): a selected object gets a wider margin for its handles, and
        // once deselected they would be left on screen.
        InvalObj(*object);
        if (deselect) {
            Remove(object);
        }
    }
}

QSize CNetworkView::PageCells() const {
    // Without a document the size is the invalid QSize(), for which isEmpty() holds.
    const CDrawDoc* document = GetDocument();
    return document != nullptr ? document->GetPageSize(m_nPage) : QSize();
}

void CNetworkView::SyncToZoom(float zoom) {
    SetZoom(zoom);
}

// Takes over the scroll position of either axis or both; an axis without a value stays where it
// is.
void CNetworkView::SyncToScroll(std::optional<int> x, std::optional<int> y) {
    if (x) {
        horizontalScrollBar()->setValue(*x);
    }
    if (y) {
        verticalScrollBar()->setValue(*y);
    }
    viewport()->update();
}

void CNetworkView::Refresh() {
    viewport()->update();
}

void CNetworkView::readPageSize() {
    if (const CDrawDoc* document = GetDocument()) {
        SetPageSize(document->GetPageSize(m_nPage));
    }
}

// Sets this view's zoom sizes and has all views of the document repaint. The hint is Redraw, which
// OnUpdate() answers with a plain repaint, so a call that comes from there does not run in a
// circle.
void CNetworkView::SetPageSize(QSize cells) {
    SetZoomSizes(cells);
    if (CDrawDoc* document = GetDocument()) {
        document->UpdateAllViews(nullptr, UpdateHint::Redraw);
    }
}

// Its pen, its arrow caps (two units of their sizes) and a cell that a
// shape's right and bottom edges cover.
int CNetworkView::paintReach(const CDrawObj& object) {
    // In cells: a line of width 1 with arrow size 3 reaches 1 + 1 + 6 = 8.
    return 1 + object.GetLineWidth() + 2 * object.GetArrowSizes();
}

// Room for the handles of a selected object, then for its outline and arrow
// caps, which reach beyond its cells.
void CNetworkView::InvalObj(const CDrawObj& object) {
    // Fractions of the zoom are dropped, so a zoom below 1 counts as 0 and leaves the fixed margin
    // alone. At zoom 4 a selected object with a reach of 8 gets 20 + 32 + 5 = 57 pixels on each
    // side.
    const int zoom = static_cast<int>(GetZoomRatio());
    const bool selected = IsSelected(&object);
    const int margin =
        (selected ? zoom * kHandleReach : 0) + zoom * paintReach(object) + kObjectMargin;
    viewport()->update(DocToClient(object.GetRect()).adjusted(-margin, -margin, margin, margin));
}

// Repaints four strips, each two pixels thick, along the edges, so that the cells inside a large
// rectangle are not painted again.
void CNetworkView::InvalOutline(const platform::Rect& cells) {
    const QRect outline = DocToClient(cells).adjusted(-1, -1, 1, 1);
    viewport()->update(QRect(outline.topLeft(), QSize(outline.width(), 2)));
    // QRect's bottom() is the last row inside, so starting one above it covers the last two rows:
    // with top 10 and height 20 these are 28 and 29. The right strip below works the same way.
    viewport()->update(QRect(outline.left(), outline.bottom() - 1, outline.width(), 2));
    viewport()->update(QRect(outline.topLeft(), QSize(2, outline.height())));
    viewport()->update(QRect(outline.right() - 1, outline.top(), 2, outline.height()));
}

// Moves the lines named in `flags` to the client point and leaves the other line where it was.
// Returns false, with nothing changed, when the cross is switched off in the settings.
bool CNetworkView::DrawCross(QPoint client, int flags) {
    if (GetMainParameters(MainDisplayCross) == 0) {
        return false;
    }
    // Called before and after the move: the first call has the old line painted over, the second
    // has the new one drawn.
    invalidateCross(flags);
    if (flags & kCrossHorizontal) {
        m_ptCross.setY(client.y());
    }
    if (flags & kCrossVertical) {
        m_ptCross.setX(client.x());
    }
    m_crossLines |= flags;
    invalidateCross(flags);
    // Taken from the stored point, not from `client`, since one of its coordinates may not have
    // moved.
    m_ptCrossCell = ClientToDoc(m_ptCross);
    return true;
}

void CNetworkView::HideCross() {
    // Reads m_crossLines, so it has to run before they are cleared.
    invalidateCross(m_crossLines);
    m_crossLines = 0;
}

void CNetworkView::invalidateCross(int flags) {
    const QSize client = viewport()->size();
    if (flags & kCrossHorizontal) {
        viewport()->update(0, m_ptCross.y(), client.width(), 1);
    }
    if (flags & kCrossVertical) {
        viewport()->update(m_ptCross.x(), 0, 1, client.height());
    }
}

void CNetworkView::SetOldDocMiddleLinePoint(QPoint first, QPoint second) {
    m_ptMiddle1 = first;
    m_ptMiddle2 = second;
    viewport()->update();
}

// A point with both coordinates negative counts as no line, which is what GetSymmetryPoint() tests
// for.
void CNetworkView::ResetOldDocMiddleLinePoint() {
    SetOldDocMiddleLinePoint({-1, -1}, {-1, -1});
}

QPoint CNetworkView::GetOldDocMiddleLinePoint(int line) const {
    return line == 1 ? m_ptMiddle1 : m_ptMiddle2;
}

void CNetworkView::OnPrint(QPainter& painter, QRect drawingRect) {
    // Width and height are judged apart, and a side of 40 or less keeps its full length, since the
    // margins would leave nothing of it: 41 shrinks to 1, while 40 stays 40.
    if (drawingRect.width() > 2 * kPrintMargin) {
        drawingRect.adjust(kPrintMargin, 0, -kPrintMargin, 0);
    }
    if (drawingRect.height() > 2 * kPrintMargin) {
        drawingRect.adjust(0, kPrintMargin, 0, -kPrintMargin);
    }
    if (const CDrawDoc* document = GetDocument()) {
        document->DrawCanvas(painter, drawingRect, m_nPage);
    }
}

// False when the printer cannot be opened or the job cannot be ended properly. The area given to
// OnPrint() is the painter's viewport, in the printer's own units.
bool CNetworkView::Print(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    OnPrint(painter, painter.viewport());
    return painter.end();
}

bool CNetworkView::OriginIsTop() {
    return true;
}

void CNetworkView::UpdateAttachView() {}

bool CNetworkView::LoadTipIconList() {
    return false;
}

// Loads on every call, and a failed load empties the list so that no old icons are returned. The
// reference is to the member, so the next call may change what it shows.
const std::vector<QImage>& CNetworkView::GetTipIconList() {
    if (!LoadTipIconList()) {
        m_tipIcons.clear();
    }
    return m_tipIcons;
}

QColor CNetworkView::GetRGB_Color(std::uint8_t /*index*/) {
    return Qt::black;
}

void CNetworkView::mousePressEvent(QMouseEvent* event) {
    const QPoint client = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press first marks the colour under it in the open colour panels, then goes to the
        // tool, which may change the cells.
        SelectColor(client);
        OnToolLButtonDown(PointerFlags(*event), client);
    } else if (event->button() == Qt::RightButton) {
        OnToolRButtonDown(PointerFlags(*event), client);
    }
}

void CNetworkView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The flags no longer contain the left button here, as it is already up.
        OnToolLButtonUp(PointerFlags(*event), event->position().toPoint());
    }
}

void CNetworkView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnToolLButtonDblClk(PointerFlags(*event), event->position().toPoint());
    }
}

void CNetworkView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint client = event->position().toPoint();
    // The cross is moved before the tool runs, so a tool that reads the cross cell gets the
    // current one.
    DrawCross(client, kCrossBoth);
    NotifyCross(client);
    OnToolMouseMove(PointerFlags(*event), client);
}

// The scroll area hands its viewport's events to this method, the leaving of the pointer among
// them. The event is still passed on, as the base class has its own use for it.
bool CNetworkView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        HideCross();
        NotifyCrossHidden();
    }
    return CZoomView::viewportEvent(event);
}

void CNetworkView::NotifyCrossHidden() {}

void CNetworkView::contextMenuEvent(QContextMenuEvent* event) {
    // The tools compare the request with their last press, in client pixels.
    OnToolCancel(event->pos());
}

void CNetworkView::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination key = event->keyCombination();
    // Whole combinations are compared, so Ctrl+Shift+Z is not an undo. When there is nothing to
    // undo or redo, the key goes on to the base class.
    const bool undo = key == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) ||
                      key == QKeyCombination(Qt::AltModifier, Qt::Key_Backspace);
    if (undo && CanUndo()) {
        EditUndo(1);
        return;
    }
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) && CanRedo()) {
        EditRedo(1);
        return;
    }
    // CursorInView() also takes the keyboard focus, so the order matters: it runs only with the
    // select tool.
    const bool selecting = CSketchkit::CurrentShape() == kShapeSelect && CursorInView();
    // The cursor shows at once what the held key will do, and without a return the base class gets
    // the key too.
    if (selecting && event->key() == Qt::Key_Shift) {
        SetToolCursor(ToolCursor(kCursorAddObjects));
    } else if (selecting && event->key() == Qt::Key_Control) {
        SetToolCursor(ToolCursor(kCursorCopyObjects));
    }
    CZoomView::keyPressEvent(event);
}

void CNetworkView::TakeFocus() {
    setFocus(Qt::MouseFocusReason);
}

// Takes the focus as a side effect, then tells whether the pointer lies over the viewport.
bool CNetworkView::CursorInView() {
    TakeFocus();
    return viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()));
}

// Mirrors the cell's column about the middle lines and leaves its row alone. The column is written
// before the range test, so after a false return `cell` may hold a column off the page and must
// not be used.
bool CNetworkView::GetSymmetryPoint(QPoint& cell) const {
    const auto unset = [](QPoint line) { return line.x() < 0 && line.y() < 0; };
    const CDrawDoc* document = GetDocument();
    if ((unset(m_ptMiddle1) && unset(m_ptMiddle2)) || document == nullptr) {
        return false;
    }
    const platform::Rect dataCells = document->GetCanvasRect(m_nPage).normalized();
    if (dataCells.isEmpty()) {
        return false;
    }
    // One middle line runs between two cells; two lines mirror about the
    // middle between them.
    cell.setX(2 * m_ptMiddle1.x() - cell.x() - (unset(m_ptMiddle2) ? 1 : 0));
    return cell.x() >= 0 && cell.x() < dataCells.width();
}

void CNetworkView::GetSymmetryColor(std::uint8_t& index, QRgb& colour) const {
    CDrawDoc* document = GetDocument();
    if (document == nullptr || document->GetMachineType() != kMirroredColourMachine) {
        return;
    }
    const auto partner = static_cast<std::uint8_t>(GetHoriMirrorColor(index));
    // A colour that is its own partner leaves both arguments as they came, as does any other
    // machine type.
    if (partner != index) {
        index = partner;
        document->GetItemColor(partner, colour);
    }
}

void CNetworkView::ScrollToPosition(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
    NotifyScroll(3);
    // repaint() paints before it returns, where update() would wait for the event loop.
    viewport()->repaint();
}

QRect CNetworkView::GetClientRect() const {
    return viewport()->rect();
}

void CNetworkView::SetToolCursor(const QCursor& cursor) {
    viewport()->setCursor(cursor);
}

// Returns the panel, making it on first use as a child of this view. The QPointer turns null when
// the panel is destroyed, so the next call makes a new one. Null comes back when there is no panel
// and no document, or no colour map for the page's type; the latter is written to the journal with
// `failure`.
template <typename ColourPanel>
ColourPanel* CNetworkView::colourPanel(QPointer<ColourPanel>& panel, const char16_t* failure) {
    CDrawDoc* document = GetDocument();
    if (panel || document == nullptr) {
        return panel;
    }
    const stitchbed::ColorItemMap* items =
        document->GetColorItemDefMap(document->GetPageType(m_nPage, m_nAttach));
    if (items == nullptr) {
        platform::String_Print(u".\\NETWORKVIEW"_qs, __LINE__, platform::kJournalError,
                               QString::fromUtf16(failure));
        return nullptr;
    }
    panel = new ColourPanel(items, this);
    prefsmith::MoveDialog(this, panel, 2);
    return panel;
}

void CNetworkView::OnColorSelect() {
    if (CSelectColorDlg* panel = colourPanel(m_selectColorDlg, u"OnColorSelect err.")) {
        panel->show();
    }
}

void CNetworkView::OnColorShield() {
    if (CShieldColorDlg* panel = colourPanel(m_shieldColorDlg, u"OnColorShield err.")) {
        panel->show();
    }
}

// A panel that exists replaces the list's contents, even while it is hidden; without one the list
// goes to the base class as it came.
void CNetworkView::GetSelectedColor(std::vector<std::uint32_t>& colours, bool fill) {
    if (const CSelectColorDlg* panel = m_selectColorDlg.data()) {
        colours.clear();
        panel->GetSelectedColor(colours);
    }
    EditView::GetSelectedColor(colours, fill);
}

void CNetworkView::GetSelectedColorIndex(std::vector<std::uint32_t>& indexes, bool fill) {
    if (const CSelectColorDlg* panel = m_selectColorDlg.data()) {
        indexes.clear();
        panel->GetSelectedColorIndex(indexes);
    }
    EditView::GetSelectedColorIndex(indexes, fill);
}

// Without a panel the list stays as it was, so callers should pass one that already holds what
// they want in that case.
void CNetworkView::GetShieldColor(std::vector<std::uint32_t>& colours) const {
    if (const CShieldColorDlg* panel = m_shieldColorDlg.data()) {
        colours.clear();
        panel->GetShieldColor(colours);
    }
}

void CNetworkView::GetShieldColorIndex(std::vector<std::uint32_t>& indexes) const {
    if (const CShieldColorDlg* panel = m_shieldColorDlg.data()) {
        indexes.clear();
        panel->GetShieldColorIndex(indexes);
    }
}

// The same colours as a new list of QRgb, empty when there is no panel.
std::vector<QRgb> CNetworkView::GetShieldColor() const {
    std::vector<std::uint32_t> colours;
    GetShieldColor(colours);
    return {colours.begin(), colours.end()};
}

namespace {

// The panel while it shows, else null.
template <typename ColourPanel>
ColourPanel* shown(const QPointer<ColourPanel>& pointer) {
    ColourPanel* panel = pointer.data();
    return panel != nullptr && panel->isVisible() ? panel : nullptr;
}

}  // namespace

bool CNetworkView::colourPanelShown() const {
    return shown(m_selectColorDlg) != nullptr || shown(m_shieldColorDlg) != nullptr;
}

// Unlike the getters above, this works only on panels that are visible, and only with the select
// tool. With both open, both receive the colour.
void CNetworkView::SelectColor(std::uint8_t index) {
    if (CSketchkit::CurrentShape() != kShapeSelect) {
        return;
    }
    if (CSelectColorDlg* panel = shown(m_selectColorDlg)) {
        panel->SelectColor(index);
    }
    if (CShieldColorDlg* panel = shown(m_shieldColorDlg)) {
        panel->SelectColor(index);
    }
}

void CNetworkView::SelectColor(QPoint client) {
    // Tested here as well as in the overload, so that the colour at the point is looked up only
    // when a panel can take it.
    if (CSketchkit::CurrentShape() == kShapeSelect && colourPanelShown()) {
        // The namespace is spelled out because the class's own GetSelectedColor() would hide the
        // free function.
        SelectColor(sketchkit::GetSelectedColor(*this, client));
    }
}

}  // namespace sketchkit
