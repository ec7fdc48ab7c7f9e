/*
 * Builds and runs the window of one pattern document: three splitter columns for the tabs, the
 * mirror view and the function lines. The constructor creates the views, wraps them in ruler panes
 * and registers the window with the document; the destructor takes that registration back.
 * Becoming active leads to OnChildActivate, which compares the document with a last-active pointer
 * shared by all these windows and refreshes the main window's machine parts when it differs.
 * Closing asks the document first and announces the close once it is accepted.
 */
#include "app/window/ChildFrame.h"

#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/FuncIndView.h"
#include "app/views/MirrorView.h"
#include "app/window/RulerSplitterWnd.h"
#include "app/window/VekSplitterWnd.h"
#include "machinebase/StitchbedType.h"
#include "settings/groups/MainSettings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>

#include <cstdint>

namespace tarvex {
namespace {

// The values are the splitter's column indexes and must match the order in which the constructor
// adds the panes.
enum Column { kTabColumn = 0, kMirrorColumn = 1, kFuncColumn = 2 };

// A document closed in any way is gone from here.
QPointer<CTarvexDoc>& lastActiveDocument() {
    static QPointer<CTarvexDoc> document;
    return document;
}

}  // namespace

CChildFrame::CChildFrame(CTarvexDoc& document, QWidget* parent)
    : QMdiSubWindow(parent),
      m_document(&document),
      m_splitter(new CVekSplitterWnd(this)),
      m_tabView(new CTarvexView(document, this)),
      m_mirrorView(new CMirrorView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/pattern-document.svg")));
    m_mirrorView->SetDocument(&document);
    m_mirrorView->OnInitialUpdate();
    m_patternPane = new CRulerSplitterWnd(CRulerSplitterWnd::kPatternPane, *m_tabView, m_splitter);
    m_mirrorPane = new CRulerSplitterWnd(CRulerSplitterWnd::kMirrorPane, *m_mirrorView, m_splitter);
    m_funcPane = new CRulerSplitterWnd(CRulerSplitterWnd::kFuncPane, *CreateFuncColumn(document),
                                       m_splitter);
    m_splitter->addWidget(m_patternPane);
    m_splitter->addWidget(m_mirrorPane);
    m_splitter->addWidget(m_funcPane);
    setWidget(m_splitter);
    // Needs the pattern and function panes, so it comes after both are created.
    ShowRulers(true);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The signal also comes for other state changes, such as maximising. Only the step
                // from inactive to active counts; an active window that is maximised has the flag
                // on both sides and is passed over.
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) {
                    OnChildActivate();
                }
            });
    connect(m_tabView, &CTarvexView::picViewActivated, this, &CChildFrame::SetMirrorSource);
    // Registered last, so that the document gets a window whose views and panes all exist.
    document.SetWindow(this);
}

CChildFrame::~CChildFrame() {
    CTarvexDoc* document = m_document;
    // The document may be gone already, which the QPointer shows as null, or may have been given
    // another window, whose registration must stay.
    if (document != nullptr && document->GetWindow() == this) {
        document->SetWindow(nullptr);
    }
}

QWidget* CChildFrame::CreateFuncColumn(CTarvexDoc& document) {
    auto* column = new QWidget(this);
    auto* layout = new QGridLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_funcView = new CFuncView(column);
    m_funcView->SetDocument(&document);
    m_funcView->OnInitialUpdate();
    // The indicator lies over the view's top margin, beside the tab strip,
    // so that the function lines stay level with the pattern rows.
    m_funcIndView = new CFuncIndView(document, column);
    layout->addWidget(m_funcView, 0, 0);
    // It shares the grid cell with the function view. The top alignment keeps it from being
    // stretched over the whole cell, and as the widget created later it is stacked above the view.
    layout->addWidget(m_funcIndView, 0, 0, Qt::AlignTop);
    return column;
}

CPicView* CChildFrame::AddPatternTab(const QString& caption, int page, int attach, QSize bigGrid,
                                     const QString& viewType) {
    const int index = m_tabView->AddPicView(caption, page, attach, bigGrid, viewType);
    // Gives null when the tab at that index does not hold a CPicView.
    return qobject_cast<CPicView*>(m_tabView->GetTabView(index));
}

int CChildFrame::AddActionTab(const QMetaObject& viewClass, const QString& caption) {
    return m_tabView->AddActionView(viewClass, caption);
}

CPicView* CChildFrame::ActivePicView() {
    return m_tabView->GetActivePicView();
}

void CChildFrame::GetPicViewMap(std::map<int, CPicView*>& views) {
    m_tabView->GetPicViewMap(views);
}

int CChildFrame::TabStripOffset() {
    return m_tabView->GetTabStripOffset();
}

void CChildFrame::ReactivateTab() {
    m_tabView->OnActivateView(m_tabView->GetActiveTabView());
}

void CChildFrame::StepTab(int step) {
    m_tabView->StepTab(step);
}

void CChildFrame::UpdateRulers(const RulerNotice& notice, RulerSource source) {
    if (source == RulerSource::kMirrorView) {
        m_mirrorPane->UpdateRulers(notice);
        return;
    }
    if (source == RulerSource::kPatternView) {
        m_patternPane->UpdateRulers(notice);
        return;
    }
    const CPicView* active = m_tabView->GetActivePicView();
    if (m_document == nullptr || active == nullptr) {
        return;
    }
    // Only the horizontal values are replaced, by those of the active tab. The vertical ones pass
    // through as they came, because the function lines stay level with the pattern rows.
    RulerNotice withTab = notice;
    withTab.scrollX = active->GetScrollPosition().x();
    withTab.canvasWidth = m_document->GetSize(active->GetPageIndex()).width();
    m_patternPane->UpdateRulers(withTab);
}

void CChildFrame::ShowRulers(bool show) {
    m_patternPane->ShowRulers(show);
    m_funcPane->ShowRulers(show);
}

void CChildFrame::UpdateFuncPane() {
    CTarvexDoc* document = m_document;
    if (document != nullptr && document->GetStitchbed() == nullptr) {
        return;
    }
    stitchbed::CanvasInfoTag* canvas = nullptr;
    // Without a document the column depends on the setting alone. The canvas pointer is only there
    // to receive the lookup's second result and is not used.
    const bool hasFuncLine =
        document == nullptr ||
        document->GetCanvasInfo(stitchbed::kViewTypeFuncLine.toString(), canvas);
    if (hasFuncLine && GetMainParameters(MainFunction) != 0) {
        m_splitter->ShowColumn(kFuncColumn);
    } else {
        m_splitter->HideColumn(kFuncColumn);
    }
}

void CChildFrame::UpdateMirrorPane() {
    if (GetMainParameters(MainMirror) != 0) {
        m_splitter->ShowColumn(kMirrorColumn);
    } else {
        m_splitter->HideColumn(kMirrorColumn);
    }
}

void CChildFrame::SetMirrorSource(CPicView* view) {
    // With no view the mirror keeps the page it showed last.
    if (view == nullptr) {
        return;
    }
    m_mirrorView->SetPageIndex(view->GetPageIndex());
    m_mirrorView->SetAttachIndex(view->GetAttachIndex());
    m_mirrorView->SetBigGrid(view->GetBigGrid());
    m_mirrorView->SetViewType(view->GetViewType());
    // The page, grid and view type are set before this, so that the scroll sizes, the ruler and
    // the repaint all work from the new source.
    m_mirrorView->UpdateScrollSizes();
    m_mirrorView->UpdateRulerScroll();
    m_mirrorView->Refresh();
}

void CChildFrame::OnChildActivate() {
    CTarvexDoc* document = m_document;
    if (document == nullptr) {
        return;
    }
    if (lastActiveDocument() != document) {
        // Taken first: focusing the view activates this window once more.
        lastActiveDocument() = document;
        // Coming back to the window whose document was active last skips this block, so the menu
        // is not loaded again and the focus is not moved.
        if (stitchbed::CStitchbedType* machine = document->GetStitchbed()) {
            if (CPicView* view = m_tabView->GetActivePicView()) {
                ActivatePicView(*document, *machine, *view);
            }
            ShowMachine(*document, *machine);
        }
    }
    UpdateFuncPane();
    UpdateMirrorPane();
}

void CChildFrame::ActivatePicView(CTarvexDoc& document, stitchbed::CStitchbedType& machine,
                                  CPicView& view) {
    m_tabView->ActivatePage(view);
    // Moves to the origin once per window; later activations keep the scroll position the user
    // left.
    if (m_bFirstActivation) {
        m_bFirstActivation = false;
        view.MoveToOrigin();
    }
    view.setFocus();
    FrameServices* services = document.GetFrame();
    if (services == nullptr) {
        return;
    }
    if (const stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(view.GetPageIndex())) {
        services->SetCanvasSizePane(static_cast<int>(canvas->rcData.width()),
                                    static_cast<int>(canvas->rcData.height()));
    }
    // GetMachineMenu fills these three through references, and they go on unchanged to the main
    // window.
    std::uint32_t menuId = 0;
    std::uint32_t toolBarId = 0;
    std::uint32_t toolBarBitmap = 0;
    machine.GetMachineMenu(menuId, toolBarId, toolBarBitmap);
    services->LoadMachineMenu(menuId, toolBarId, toolBarBitmap, &document);
}

// Called whether or not a pattern tab is active, so the machine name, work pages and indicator
// follow the document even when ActivatePicView was skipped.
void CChildFrame::ShowMachine(CTarvexDoc& document, stitchbed::CStitchbedType& machine) {
    if (FrameServices* services = document.GetFrame()) {
        services->SetMachineNamePane(machine.GetMachineName());
    }
    document.ShowWorkPages();
    // The machine's index is passed one lower: 3 selects indicator 2.
    document.SelectFuncIndicator(machine.GetFuncIndIndex() - 1, true);
}

CTarvexDoc* CChildFrame::LastActiveDocument() {
    return lastActiveDocument();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Cleared even if the close is then refused. The next activation therefore finds a different
    // last document and refreshes the machine parts again.
    lastActiveDocument() = nullptr;
    CTarvexDoc* document = m_document;
    // A false result keeps the window open, with floating objects untouched and no signal sent.
    if (document != nullptr && !document->SaveModified()) {
        event->ignore();
        return;
    }
    // A floating paste gives its tool back to the active window's view:
    // it ends while this window is still the active one.
    if (document != nullptr) {
        document->EmbedAllFloatingObjects();
    }
    QMdiSubWindow::closeEvent(event);
    // The base class has the last word on the event, so the document is announced as closing only
    // after it has accepted.
    if (event->isAccepted() && document != nullptr) {
        emit closing(document);
    }
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    const int width = m_splitter->width();
    // A width of 1200 gives 600 and 300 with the mirror on, and 900 for the tabs with it off.
    // Either way a quarter, 300, is left over for the function column.
    if (GetMainParameters(MainMirror) != 0) {
        m_splitter->SetColumnWidth(kTabColumn, width / 2);
        m_splitter->SetColumnWidth(kMirrorColumn, width / 4);
    } else {
        m_splitter->SetColumnWidth(kTabColumn, width * 3 / 4);
    }
    m_splitter->ApplyColumnWidths();
}

void CChildFrame::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // showMaximized can bring another show event; the test for the maximised state stops it from
    // repeating.
    if (mdiArea() != nullptr && !isMaximized()) {
        showMaximized();
    }
}

}  // namespace tarvex
