/*
 * Holds the document's pattern views and the machine's own view as tabs, and carries out requests
 * that arrive as window messages. A tab change runs through OnActivateView, which lets the pattern
 * view being left finish, announces the new one and has the main window follow it through
 * ActivatePage. Messages enter at customEvent, which reads their parameters and hands the longer
 * tasks to ShowPatCanvas and ShowRows. The document and the last pattern view are held in
 * QPointers, which turn null when their objects are destroyed, so they are tested before use.
 */
#include "app/window/TarvexView.h"

#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/window/PaneTabWidget.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/action/BaseActionView.h"
#include "platform/messages/WindowMessage.h"

#include <QMetaObject>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tarvex {
namespace {

const QString kViewTypePat = QStringLiteral("VIEW_TYPE_PAT");
constexpr float kPatZoom = 8.0F;
// What NotifyScroll is told of a scroll along the vertical axis.
constexpr int kScrollVertical = 1;

// The object stays the sender's and has to live until the message is handled. An address of 0
// gives a null pointer, which the callers test for.
template <typename T>
const T* pointee(std::uintptr_t address) {
    return reinterpret_cast<const T*>(address);
}

}  // namespace

int RowScrollTarget(int row, int canvasHeight, int zoom, int clientHeight, bool originIsTop) {
    // With row 0 at the bottom, row 10 of 100 is the 89th position from the top counted from 0. At
    // zoom 8 in a client area 300 high that gives 712 - 150 = 562. With row 0 at the top the same
    // row gives 80 - 150, which is raised to 0.
    const int position = originIsTop ? row : canvasHeight - 1 - row;
    return std::max(position * zoom - clientHeight / 2, 0);
}

CTarvexView::CTarvexView(CTarvexDoc& document, QWidget* parent)
    : QWidget(parent), m_document(&document), m_tabs(new PaneTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // When the last tab goes, the index is -1 and the widget null, which OnActivateView ignores.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { OnActivateView(m_tabs->widget(index)); });
}

int CTarvexView::AddPicView(const QString& caption, int page, int attach, QSize bigGrid,
                            const QString& viewType) {
    // The view is set up completely before it becomes a tab: adding the first tab makes it current
    // at once, and OnActivateView then reads its page and attach index. The tab widget owns the
    // view from addTab on.
    auto view = std::make_unique<CPicView>();
    view->SetDocument(m_document);
    view->SetPageIndex(page);
    view->SetAttachIndex(attach);
    view->SetBigGrid(bigGrid);
    view->SetViewType(viewType);
    view->setWindowTitle(caption);
    view->OnInitialUpdate();
    return m_tabs->addTab(view.release(), caption);
}

int CTarvexView::AddActionView(const QMetaObject& viewClass, const QString& caption) {
    // Checked on the class, so that no object of an unsuitable class is ever constructed.
    if (!viewClass.inherits(&stitchbed::CBaseActionView::staticMetaObject)) {
        return -1;
    }
    // newInstance gives null when the class has no invokable constructor without arguments; the
    // cast then yields null as well. Until release below, an early return destroys the object.
    std::unique_ptr<QObject> made(viewClass.newInstance());
    auto* view = qobject_cast<stitchbed::CBaseActionView*>(made.get());
    if (view == nullptr) {
        return -1;
    }
    if (CTarvexDoc* document = m_document) {
        view->SetOwnerMachine(document->GetStitchbed());
    }
    made.release();
    return m_tabs->addTab(view, caption);
}

QWidget* CTarvexView::GetTabView(int index) const {
    return m_tabs->widget(index);
}

QWidget* CTarvexView::GetActiveTabView() const {
    return m_tabs->currentWidget();
}

CPicView* CTarvexView::GetActivePicView() const {
    return qobject_cast<CPicView*>(GetActiveTabView());
}

int CTarvexView::GetTabStripOffset() const {
    // The strip is measured with a tab in it, as high as it is once the
    // tabs are there: the document asks before it adds them.
    QTabBar strip;
    strip.setFont(m_tabs->tabBar()->font());
    strip.addTab(QStringLiteral(" "));
    return strip.sizeHint().height();
}

void CTarvexView::StepTab(int step) {
    const CTarvexDoc* document = m_document;
    if (document == nullptr) {
        return;
    }
    const int count = m_tabs->count();
    const int start = m_tabs->currentIndex();
    int index = start;
    // Without an active tab the start is never met again: the count bounds
    // the search to one visit a tab.
    for (int visits = 0; visits < count; ++visits) {
        // With four tabs, tab 3 active and a step of 1, the search tries 0, 1 and 2 and gives up
        // on meeting 3 again.
        index += step;
        if (index < 0) {
            index = count - 1;
        } else if (index >= count) {
            index = 0;
        }
        if (index == start) {
            return;
        }
        if (IsSteppedTo(*document, index)) {
            m_tabs->setCurrentIndex(index);
            return;
        }
    }
}

void CTarvexView::GetPicViewMap(std::map<int, CPicView*>& views) const {
    views.clear();
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (CPicView* view = PicViewOf(index)) {
            views[index] = view;
        }
    }
}

void CTarvexView::OnActivateView(QWidget* view) {
    auto* picView = qobject_cast<CPicView*>(view);
    // A tab that is no pattern view leaves m_lastPicView alone. Going from a pattern view to the
    // machine's view and back therefore counts as no switch, and nothing is committed.
    if (picView == nullptr) {
        return;
    }
    CPicView* left = m_lastPicView;
    const bool switched = left != nullptr && left != picView;
    // The view being left finishes before the signal and ActivatePage, so whatever follows the new
    // view finds the old one's edits already settled.
    if (switched) {
        if (left->CanCancel()) {
            left->EditCancel(true);
        }
        left->OnEmbedObjects();
    }
    m_lastPicView = picView;
    emit picViewActivated(picView);
    ActivatePage(*picView);
    if (switched) {
        // A tab that was hidden kept the viewport it had when it was last laid out, so the
        // rows it followed may have been cut to a shorter scroll range than it has now.
        left->NotifyScroll(kScrollVertical);
    }
}

void CTarvexView::ActivatePage(CPicView& view) {
    CTarvexDoc* document = m_document;
    if (document == nullptr) {
        return;
    }
    // Only the main window's part depends on the frame; the view is told of its activation below
    // even without one.
    if (FrameServices* services = document->GetFrame()) {
        const int page = view.GetPageIndex();
        const int attach = view.GetAttachIndex();
        const QString pageType = document->GetPageType(page, attach);
        services->UpdateCustomToolBar(pageType, document);
        services->UpdateColorBar(pageType, page, attach, document);
        services->ReselectTool();
    }
    view.OnPageActivate();
}

void CTarvexView::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message == nullptr) {
        QWidget::customEvent(event);
        return;
    }
    CTarvexDoc* document = m_document;
    // Handled ahead of the test for a missing document, because this message must not be answered
    // -1 when the document is gone.
    if (message->number() == kActivateWorkPage) {
        const QString* name = pointee<QString>(message->wParam());
        FrameServices* services = document != nullptr ? document->GetFrame() : nullptr;
        if (name != nullptr && services != nullptr) {
            services->ActivateWorkPage(*name);
        }
        return;
    }
    // This covers unknown numbers too: without a document they are answered here and do not reach
    // the base class.
    if (document == nullptr) {
        message->setResult(-1);
        return;
    }
    switch (message->number()) {
        case kShowPatCanvas:
            message->setResult(ShowPatCanvas(*document));
            break;
        case kShowRows:
            message->setResult(
                ShowRows(*document, pointee<std::vector<int>>(message->wParam()),
                         pointee<QString>(static_cast<std::uintptr_t>(message->lParam()))));
            break;
        case platform::WM_SET_MODIFIED:
            document->SetModifiedFlag(true);
            break;
        case kStopViewBlink:
            document->StopViewBlink();
            break;
        default:
            QWidget::customEvent(event);
    }
}

// Tabs without a pattern view, and pages without canvas information, are passed over.
bool CTarvexView::IsSteppedTo(const CTarvexDoc& document, int index) const {
    const CPicView* view = PicViewOf(index);
    const stitchbed::CanvasInfoTag* canvas =
        view != nullptr ? document.GetCanvasInfo(view->GetPageIndex()) : nullptr;
    return canvas != nullptr && canvas->bCycleView;
}

int CTarvexView::FindCanvasTab(const CTarvexDoc& document, const QString& viewType) const {
    const stitchbed::CanvasList* canvases = document.GetCanvases();
    // Only as many leading tabs as there are canvases are searched: with 3 canvases and 5 tabs,
    // tabs 0 to 2. Canvas tabs therefore have to be added before any others. Without a canvas list
    // the range is empty and the answer -1.
    const int canvasTabs =
        std::min(canvases != nullptr ? static_cast<int>(canvases->size()) : 0, m_tabs->count());
    for (int index = 0; index < canvasTabs; ++index) {
        const CPicView* view = PicViewOf(index);
        if (view != nullptr && view->GetViewType().compare(viewType, Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    return -1;
}

CPicView* CTarvexView::PicViewOf(int index) const {
    // An index out of range gives a null widget, and with it a null view.
    return qobject_cast<CPicView*>(m_tabs->widget(index));
}

int CTarvexView::ShowPatCanvas(CTarvexDoc& document) {
    // Done before the search, so the pattern views are updated even when the answer is -1.
    document.UpdateAllPatternViews();
    const int tab = FindCanvasTab(document, kViewTypePat);
    if (tab < 0) {
        return -1;
    }
    // FindCanvasTab returns only tabs that hold a pattern view, so the pointer is not null.
    // Zooming before the tab is activated means that whatever reacts to the activation meets the
    // new zoom.
    PicViewOf(tab)->OnZoom(kPatZoom);
    m_tabs->setCurrentIndex(tab);
    stitchbed::CanvasInfoTag* canvas = nullptr;
    FrameServices* services = document.GetFrame();
    // The size pane is an extra: without a frame or canvas information it is left alone and the
    // answer is still 0.
    if (services != nullptr && document.GetCanvasInfo(kViewTypePat, canvas)) {
        services->SetCanvasSizePane(canvas->szCanvas.width(), canvas->szCanvas.height());
    }
    return 0;
}

int CTarvexView::ShowRows(CTarvexDoc& document, const std::vector<int>* rows,
                          const QString* viewType) {
    const QString type = viewType != nullptr && !viewType->isEmpty() ? *viewType : kViewTypePat;
    stitchbed::CStitchbedType* machine = document.GetStitchbed();
    const int tab = FindCanvasTab(document, type);
    stitchbed::CanvasInfoTag* canvas = nullptr;
    // The order of these tests matters: canvas is filled by GetCanvasInfo and may be read only
    // after that call has succeeded, and the code below relies on rows, machine and tab having
    // passed.
    if (rows == nullptr || rows->empty() || machine == nullptr || tab < 0 ||
        !document.GetCanvasInfo(type, canvas) || canvas->pBitmap == nullptr) {
        return -1;
    }
    CPicView* view = PicViewOf(tab);
    view->StopBlink();
    // The first row in the list decides the position, whether or not it is the topmost. The active
    // tab is not changed, unlike in ShowPatCanvas.
    const int target = RowScrollTarget(rows->front(), canvas->pBitmap->height(),
                                       static_cast<int>(view->GetZoomRatio()),
                                       view->GetClientRect().height(), machine->OriginIsTop());
    view->ScrollToPosition({view->GetScrollPosition().x(), target});
    // Sent once the new position is set, so that followers are told of the place scrolled to.
    view->NotifyScroll(kScrollVertical);
    view->SetBlinkRows(*rows);
    view->StartBlink();
    return 0;
}

}  // namespace tarvex
