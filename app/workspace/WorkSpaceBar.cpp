/*
 * Stacks pages in a tool box, each page a container of labelled windows. Pages and windows are
 * kept in two lists joined by the container pointer, so removing a page has to clear its entries
 * from both. Windows made here are destroyed with their container, while lent ones are detached
 * before it goes. SetNaviSource gives the two navigators their document and view, and
 * UpdateNaviViews then passes changes on to them. The width is stored on each resize while the
 * callback reports an active machine document, under keys chosen by the page shown.
 */
#include "app/workspace/WorkSpaceBar.h"

#include "app/looks/LookRoles.h"
#include "app/workspace/DocTreeCtrl.h"
#include "app/workspace/FuncLineTree.h"
#include "app/workspace/NaviPicView.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowSends.h"
#include "settings/groups/MainSettings.h"

#include <QLabel>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tarvex {

namespace {

struct PageWidthKey {
    const char16_t* page;
    int key;
};

// The pages that remember a width of their own; every other page shares
// the workspace's width.
constexpr std::array<PageWidthKey, 4> kPageWidthKeys{
    {{u"View Navigation", 24}, {u"View List", 25}, {u"View CNT", 26}, {u"Work Parameters", 27}}};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int widthKeyOf(const QString& caption) {
    for (const PageWidthKey& entry : kPageWidthKeys) {
        // The caption comes from the tool box and is already translated, so the table's name has
        // to be translated before the two are compared.
        if (sameName(caption, Translated(QString::fromUtf16(entry.page)))) {
            return entry.key;
        }
    }
    // Zero means that the page has no width of its own; callers test for it before they use the
    // key.
    return 0;
}

}  // namespace

CWorkSpaceBar::CWorkSpaceBar(MachineDocumentActive machineDocumentActive, QWidget* parent)
    : QWidget(parent),
      m_machineDocumentActive(std::move(machineDocumentActive)),
      m_pages(new QToolBox(this)),
      m_documentTree(new CDocTreeCtrl),
      m_funcLineTree(new CFuncLineTree),
      m_overview(new CNaviPicView(CNaviPicView::Mode::Overview)),
      m_zoom(new CNaviPicView(CNaviPicView::Mode::Zoom)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Translated(u"View"_qs), this));
    MarkOutlookPane(*m_pages);
    layout->addWidget(m_pages);
    AddOwnedPage(u"View Navigation"_qs, {{u"Navigation", m_overview}, {u"Zoom In", m_zoom}});
    AddOwnedPage(u"View List"_qs,
                 {{u"Document List", m_documentTree}, {u"Function Line List", m_funcLineTree}});
    // Index 1 is the "View List" page, the second one added. The signal is connected only
    // afterwards, so building the bar emits no activePageChanged.
    m_pages->setCurrentIndex(1);
    connect(m_pages, &QToolBox::currentChanged, this, &CWorkSpaceBar::activePageChanged);
}

// Lent windows are children of the containers by now and would be deleted with them, so they are
// detached before the base class destroys its children.
CWorkSpaceBar::~CWorkSpaceBar() {
    for (const Page& page : m_pageList) {
        ReturnLentWindows(page.container);
    }
}

void CWorkSpaceBar::AddOwnedPage(const QString& base,
                                 const std::vector<std::pair<const char16_t*, QWidget*>>& groups) {
    auto* container = new QWidget;
    for (const auto& [name, window] : groups) {
        AddGroup(Translated(QString::fromUtf16(name)), *window, container, false);
    }
    const QString caption = Translated(base);
    // An owned page goes by its translated caption, while AddWindowPage keeps the name it was
    // given and translates only the caption. FindPage has to be asked accordingly.
    AddPage(caption, caption, container);
}

void CWorkSpaceBar::AddWindowPage(const QString& name, QWidget& window) {
    const QString caption = Translated(name);
    auto* container = new QWidget;
    AddGroup(caption, window, container, true);
    AddPage(name, caption, container);
    m_pages->setCurrentWidget(container);
}

void CWorkSpaceBar::AddPage(const QString& name, const QString& caption, QWidget* container) {
    m_pages->addItem(container, caption);
    m_pageList.push_back({name, container});
}

void CWorkSpaceBar::AddGroup(const QString& name, QWidget& window, QWidget* container, bool lent) {
    // The first group creates the container's layout, and later ones are added below it.
    auto* layout = qobject_cast<QVBoxLayout*>(container->layout());
    if (layout == nullptr) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(2, 2, 2, 2);
    }
    layout->addWidget(new QLabel(name, container));
    // The layout makes the window a child of the container; the stretch of 1 gives it the height
    // that its label does not need.
    layout->addWidget(&window, 1);
    window.show();
    m_groups.push_back({name, &window, container, lent});
}

// The pointer leads into m_pageList and is valid only until a page is added or removed.
const CWorkSpaceBar::Page* CWorkSpaceBar::FindPage(const QString& name) const {
    const auto found = std::ranges::find_if(
        m_pageList, [&](const Page& page) { return sameName(page.name, name); });
    return found != m_pageList.end() ? &*found : nullptr;
}

void CWorkSpaceBar::ReturnLentWindows(const QWidget* container) {
    for (const Group& group : m_groups) {
        if (group.container == container && group.lent && group.window) {
            group.window->hide();
            // Without a parent the window outlives the container and is its lender's again.
            group.window->setParent(nullptr);
        }
    }
}

void CWorkSpaceBar::RemoveWorkPage(const QString& name) {
    const Page* page = FindPage(name);
    if (page == nullptr) {
        return;
    }
    // Copied out because erasing from m_pageList below leaves the page pointer dangling. The lent
    // windows have to be returned before m_groups is cleared, since that list is what finds them.
    QWidget* container = page->container;
    ReturnLentWindows(container);
    std::erase_if(m_groups, [&](const Group& group) { return group.container == container; });
    std::erase_if(m_pageList, [&](const Page& each) { return each.container == container; });
    m_pages->removeItem(m_pages->indexOf(container));
    // removeItem takes the page out of the tool box but does not delete the widget.
    delete container;
}

void CWorkSpaceBar::ActivateWorkPage(const QString& name) {
    if (const Page* page = FindPage(name); page != nullptr) {
        m_pages->setCurrentWidget(page->container);
    }
}

// Looks through the names of the groups, not of the pages; an owned window is found by its
// translated label. The result is null for an unknown name or a window that is gone.
QWidget* CWorkSpaceBar::GetWorkPageWindow(const QString& name) const {
    const auto found = std::ranges::find_if(
        m_groups, [&](const Group& group) { return sameName(group.name, name); });
    return found != m_groups.end() ? found->window.data() : nullptr;
}

QString CWorkSpaceBar::ActivePageName() const {
    const int current = m_pages->currentIndex();
    return current >= 0 ? m_pages->itemText(current) : QString();
}

int CWorkSpaceBar::NotifyPages(const QString& path, int flag) {
    for (const Group& group : m_groups) {
        if (group.window) {
            stitchbed::SendPatternCompiled(group.window, path, flag);
        }
    }
    // Counts the groups, including those whose window is gone and got no message.
    return static_cast<int>(m_groups.size());
}

void CWorkSpaceBar::SetNaviSource(int page, sketchkit::CDrawDoc* document, CPicView* view) {
    if (document == nullptr || view == nullptr) {
        // The navigators are cleared only while they still show this view, so a call for a view
        // that has since been replaced leaves the newer source alone.
        if (m_overview->Source() == view) {
            m_overview->ClearSource();
            m_zoom->ClearSource();
        }
        return;
    }
    m_overview->ShowSource(*document, page, *view);
    m_zoom->ShowSource(*document, page, *view);
}

void CWorkSpaceBar::UpdateNaviViews(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                                    sketchkit::CDrawObj* object) {
    for (CNaviPicView* navigator : {m_overview, m_zoom}) {
        if (navigator->GetDocument() != nullptr) {
            navigator->OnUpdate(sender, hint, object);
        }
    }
}

int CWorkSpaceBar::GetPageWidth() const {
    const int key = widthKeyOf(ActivePageName());
    return GetMainParameters(key != 0 ? key : MainWorkSpaceWidth);
}

void CWorkSpaceBar::SavePageWidth(int width) {
    if (!m_machineDocumentActive || !m_machineDocumentActive()) {
        return;
    }
    // The shared width is stored for any page, and a page with a key gets its own as well: "View
    // List" at 240 writes 240 to MainWorkSpaceWidth and to key 25.
    SetMainParameters(MainWorkSpaceWidth, width);
    if (const int key = widthKeyOf(ActivePageName()); key != 0) {
        SetMainParameters(key, width);
    }
}

void CWorkSpaceBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SavePageWidth(width());
}

}  // namespace tarvex
