// The "Work Space" dock: its pages and their widths, the view list and the
// navigators, driven through the editor's own windows.
#include "app/document/DocumentWindow.h"
#include "app/tests/EditorWindowTest.h"
#include "app/workspace/DocTreeCtrl.h"
#include "app/workspace/FuncLineTree.h"
#include "app/workspace/NaviPicView.h"
#include "app/workspace/WorkSpaceBar.h"
#include "drawing/objects/DrawErase.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineRecords.h"
#include "machinebase/MainWindowMessages.h"
#include "machinebase/StitchbedType.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/pages/PropertyMachineType.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <string>

#include <map>
#include <vector>

namespace tarvex {
namespace {

// Within the pixel or so that integer centring loses.
void ExpectNear(QPoint actual, QPoint expected) {
    EXPECT_LE(std::abs(actual.x() - expected.x()), 1) << actual.x() << " for " << expected.x();
    EXPECT_LE(std::abs(actual.y() - expected.y()), 1) << actual.y() << " for " << expected.y();
}

// The type and its shown text differ on purpose, so a test can tell which one is compared and
// which one is displayed.
stitchbed::FuncLineItem Line(const QString& type) {
    stitchbed::FuncLineItem item;
    item.strTypeName = type;
    item.strTypeNameLang = type + u" (shown)"_qs;
    return item;
}

std::vector<QString> RootTexts(const QTreeWidget& tree) {
    std::vector<QString> texts;
    for (int index = 0; index < tree.topLevelItemCount(); ++index) {
        texts.push_back(tree.topLevelItem(index)->text(0));
    }
    return texts;
}

TEST(FuncLineTreeTest, OnlyNeighbouringLinesOfOneTypeMerge) {
    CFuncLineTree tree;
    CPicView owner;
    const std::vector<stitchbed::FuncLineItem> lines{Line(u"A"_qs), Line(u"a"_qs), Line(u"B"_qs),
                                                     Line(u"A"_qs)};
    tree.UpdateFuncLineList(lines, &owner);
    // "A" and "a" share one item under the first line's text, so case does not matter. The last
    // "A" gets its own item because "B" stands between.
    EXPECT_EQ(RootTexts(tree),
              std::vector<QString>({u"A (shown)"_qs, u"B (shown)"_qs, u"A (shown)"_qs}));
    EXPECT_EQ(CFuncLineTree::TypeNameOf(*tree.topLevelItem(1)), u"B"_qs);
}

TEST(FuncLineTreeTest, NoLinesEmptyTheTreeOnlyForTheViewThatFilledIt) {
    CFuncLineTree tree;
    CPicView owner;
    CPicView other;
    const std::vector<stitchbed::FuncLineItem> lines{Line(u"A"_qs)};
    tree.UpdateFuncLineList(lines, &owner);
    // The tree remembers which view filled it. An empty list from another view is ignored, so that
    // view cannot wipe the lines still on display.
    tree.UpdateFuncLineList({}, &other);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    tree.UpdateFuncLineList({}, &owner);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST(WorkSpaceCaption, ThePaneIsCaptionedInTheUsersLanguageAboveItsPages) {
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"Chinese"_qs));
    // Built only after the language is chosen, so that its caption is looked up in Chinese.
    const CWorkSpaceBar bar({});
    // Searching direct children only leaves out the labels inside the pages, so the single match
    // is the pane's own caption.
    const QList<QLabel*> labels = bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), u"视图"_qs);
    CLanguageHelper::StopLanguageManager();
}

class WorkSpaceTest : public EditorWindowTest {
protected:
    CWorkSpaceBar& Bar() { return m_frame.workSpaceBar(); }
    CDocTreeCtrl& Tree() { return Bar().DocumentTree(); }

    static bool HasCheckBox(const QTreeWidgetItem& item) {
        // Qt draws a check box only for an item that has check state data. An unchecked item has
        // it too, so validity is tested rather than the value.
        return item.data(0, Qt::CheckStateRole).isValid();
    }

    // The item of the first view whose canvas is attached to another.
    QTreeWidgetItem* LayerItem() {
        // Null when the tree is empty; the loop condition covers that, and the result is then null
        // as well.
        QTreeWidgetItem* document = Tree().topLevelItem(0);
        for (int index = 0; document != nullptr && index < document->childCount(); ++index) {
            QTreeWidgetItem* view = document->child(index);
            if (HasCheckBox(*view)) {
                return view;
            }
        }
        return nullptr;
    }

    // The active document's pattern views by tab.
    std::map<int, CPicView*> TabViews() {
        // A std::map iterates in ascending key order, so walking the result visits the views in
        // tab order. A document must be active.
        std::map<int, CPicView*> views;
        m_documents.activeDocument()->GetWindow()->GetPicViewMap(views);
        return views;
    }

    // The captions of the entry's items, a view's indented under its
    // document.
    static std::string Outline(const QTreeWidgetItem& document) {
        // Joins everything into one string, so a failed comparison prints the whole entry rather
        // than a single caption.
        QStringList lines{document.text(0)};
        for (int index = 0; index < document.childCount(); ++index) {
            const QTreeWidgetItem& view = *document.child(index);
            lines << u"  "_qs + view.text(0);
            EXPECT_EQ(view.childCount(), 0) << "a view holds no other view";
        }
        return lines.join(u'\n').toStdString();
    }

    // A new pattern's view at zoom 8, scrolled to its origin, with the
    // navigators on screen.
    CPicView& NavigatorsOverZoomedView() {
        m_frame.workSpace().show();
        NewPattern();
        Bar().ActivateWorkPage(Translated(u"View Navigation"));
        QApplication::processEvents();
        CPicView& view = ActiveView();
        view.OnZoom(8);
        // Scrolled after zooming, so the view starts at a known origin whatever the zoom did to
        // its position.
        view.ScrollToPosition({0, 0});
        return view;
    }
};

TEST_F(WorkSpaceTest, ADocumentEntryComesWithNewFollowsSaveAndGoesOnClose) {
    NewPattern();
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem& entry = *Tree().topLevelItem(0);
    EXPECT_EQ(entry.text(0), CLanguageHelper::GetLangString(u"Untitled"_qs));
    EXPECT_FALSE(HasCheckBox(entry)) << "a document is no layer";

    QStringList expected{entry.text(0)};
    std::vector<const sketchkit::CNetworkView*> listed;
    for (int index = 0; index < entry.childCount(); ++index) {
        // The views themselves are collected as well as their captions, since two views with the
        // same title would look alike in the outline.
        listed.push_back(CDocTreeCtrl::ViewOf(*entry.child(index)));
    }
    std::vector<const sketchkit::CNetworkView*> tabs;
    for (const auto& [tab, view] : TabViews()) {
        expected << u"  "_qs + view->windowTitle();
        tabs.push_back(view);
    }
    EXPECT_EQ(Outline(entry), expected.join(u'\n').toStdString())
        << "every view once, in tab order, under its document";
    EXPECT_EQ(listed, tabs);

    const QString path = QDir(vektest::scratchFolder()).filePath(u"LISTED.VEK"_qs);
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    // The item is fetched again instead of going through `entry`, which would dangle if saving had
    // rebuilt the tree.
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(Tree().topLevelItem(0)->childCount(), static_cast<int>(tabs.size()));

    CloseAll();
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
}

TEST_F(WorkSpaceTest, CheckingAViewLaysTheCanvasItIsAttachedToOverIt) {
    CTarvexDoc& document = NewPattern();
    QTreeWidgetItem* item = LayerItem();
    ASSERT_NE(item, nullptr);
    sketchkit::CNetworkView* view = CDocTreeCtrl::ViewOf(*item);
    ASSERT_NE(view, nullptr);
    // The canvas information names the attached canvas by view type, while GetLayer() returns a
    // page index. The index is turned into a view type below before the two are compared.
    const QString attached = document.GetCanvasInfo(view->GetPageIndex())->strAttachView;

    // Changing the state in code raises the same item-changed signal as a click on the box.
    item->setCheckState(0, Qt::Checked);
    // Guards the next line, which uses the layer as a page index; -1 means that no canvas is laid
    // over the view.
    ASSERT_GE(view->GetLayer(), 0);
    EXPECT_EQ(document.GetCanvasInfo(view->GetLayer())->strViewType, attached);
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(view->GetLayer(), -1);
}

TEST_F(WorkSpaceTest, PageWidthsAreRememberedOnlyWithAMachineDocumentActive) {
    // The starting widths differ from every width saved below, so a value that was not written can
    // be told from one that was.
    SetMainParameters(MainWorkSpaceWidth, 420);
    SetMainParameters(MainViewListWidth, 150);
    Bar().ActivateWorkPage(Translated(u"View List"));
    Bar().SavePageWidth(230);
    // With no document open the 230 is not stored, and the view list keeps its 150.
    EXPECT_EQ(GetMainParameters(MainViewListWidth), 150);

    NewPattern();
    Bar().ActivateWorkPage(Translated(u"View List"));
    Bar().SavePageWidth(240);
    // With a document active one save writes two settings, the general width and that of the
    // active page, so 240 replaces both 420 and 150.
    EXPECT_EQ(GetMainParameters(MainWorkSpaceWidth), 240);
    EXPECT_EQ(GetMainParameters(MainViewListWidth), 240);
    EXPECT_EQ(Bar().GetPageWidth(), 240);
}

TEST_F(WorkSpaceTest, TheDockTakesTheActivePagesWidthWhenThePageChangesOrItIsShownAgain) {
    SetMainParameters(MainNavigationWidth, 310);
    SetMainParameters(MainViewListWidth, 180);
    QDockWidget& dock = m_frame.workSpace();
    dock.show();
    // The two widths are far apart compared with the tolerance of 4 pixels, so a dock that kept
    // the previous page's width would fail.
    for (const auto& [page, width] : {std::pair{u"View Navigation", 310}, {u"View List", 180}}) {
        Bar().ActivateWorkPage(Translated(page));
        QApplication::processEvents();
        EXPECT_NEAR(dock.width(), width, 4) << QString::fromUtf16(page).toStdString();
    }

    dock.hide();
    // Changed while the dock is hidden and with no page switch, so only showing it again can bring
    // in the new width.
    SetMainParameters(MainViewListWidth, 260);
    dock.show();
    QApplication::processEvents();
    EXPECT_NEAR(dock.width(), 260, 4);
}

// The machine-file page is given 210 pixels a system by default (Main key
// 26); all of it shows in that width, in either language.
TEST_F(WorkSpaceTest, TheViewCntPageFitsTheWidthItIsGiven) {
    platform::substituteChineseFonts();
    // Wide enough for the largest dock tried, three systems at 210 or 630 pixels, with space left
    // for the documents.
    m_frame.resize(1500, 700);
    QDockWidget& dock = m_frame.workSpace();
    dock.show();
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        for (const int systems : {2, 3}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(systems));
            // Set before the document is created, so that the page examined belongs to this number
            // of systems.
            SetVelmarParameters(VelmarSystem, prefsmith::CPropertyMachineType::GetSystem(systems));
            // An unmodified document lets CloseAll() finish without asking to save.
            NewPattern().SetModifiedFlag(false);
            const QString name = Translated(u"View CNT"_qs);
            Bar().ActivateWorkPage(name);
            m_frame.resizeDocks({&dock}, {210 * systems}, Qt::Horizontal);
            QApplication::processEvents();
            QWidget* page = Bar().GetWorkPageWindow(name);
            ASSERT_NE(page, nullptr);
            // Confirms that the dock really took the width, 420 for two systems; without this the
            // fit below would be measured against some other size.
            ASSERT_NEAR(dock.width(), 210 * systems, 4);
            QWidget* area = page->parentWidget();
            // The direct parent of a page in a scroll area is the viewport, so the search climbs
            // until it meets the area itself.
            while (area != nullptr && qobject_cast<QScrollArea*>(area) == nullptr) {
                area = area->parentWidget();
            }
            ASSERT_NE(area, nullptr);
            const auto& scrolled = *static_cast<QScrollArea*>(area);
            // Room too for a vertical scroll bar, which a lower window needs.
            const int bar = scrolled.verticalScrollBar()->isVisible()
                                ? 0
                                : scrolled.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            // A visible scroll bar has already narrowed the viewport, so `bar` is 0 then.
            // Otherwise its width is taken off here, which makes the check equally strict in both
            // cases.
            EXPECT_LE(page->minimumSizeHint().width(), scrolled.viewport()->width() - bar);
            // A short window scrolls the page rather than squeezing the action names.
            for (const QWidget* shown : page->findChildren<QWidget*>()) {
                // Matched by class name, so the header of that class is not needed. Hidden labels
                // are skipped because layouts do not size them.
                if (shown->inherits("velmar::CColorStatic") && shown->isVisible()) {
                    EXPECT_GE(shown->height(), shown->sizeHint().height());
                }
            }
            CloseAll();
            // The next round changes the number of systems or the language, so no document of this
            // round may remain.
            ASSERT_TRUE(m_documents.documents().empty());
        }
        CLanguageHelper::StopLanguageManager();
    }
}

// Records message 3035.
class CompiledPage : public QWidget {
public:
    std::vector<QString> paths;
    std::vector<std::intptr_t> flags;

protected:
    void customEvent(QEvent* event) override {
        // Other custom events arrive here too; from() yields null for those that are no window
        // message, and the number picks out the one wanted.
        if (platform::WindowMessage* message = platform::WindowMessage::from(event);
            message != nullptr && message->number() == stitchbed::WM_PATTERN_COMPILED) {
            // wParam carries the address of the sender's string, so the text is copied while the
            // message is being handled.
            paths.push_back(*reinterpret_cast<const QString*>(message->wParam()));
            flags.push_back(message->lParam());
        }
    }
};

TEST_F(WorkSpaceTest, WorkPagesComeAndGoByNameAndHearOfCompiledPatterns) {
    auto page = std::make_unique<CompiledPage>();
    m_frame.ShowWorkPage(u"Compiled"_qs, *page);
    // Added as "Compiled" and found as "compiled": page names are matched without regard to case,
    // as the removal by "COMPILED" shows again.
    EXPECT_EQ(Bar().GetWorkPageWindow(u"compiled"_qs), page.get());

    const QString path = u"/patterns/A.CNT"_qs;
    platform::sendWindowMessage(&m_frame, stitchbed::WM_PATTERN_COMPILED,
                                reinterpret_cast<std::uintptr_t>(&path), 0, nullptr);
    EXPECT_EQ(page->paths, std::vector<QString>{path});
    // The message was sent to the main window with 0 but reaches the page with 1, so the window
    // passes it on with a flag of its own.
    EXPECT_EQ(page->flags, std::vector<std::intptr_t>{1});

    m_frame.RemoveWorkPage(u"COMPILED"_qs);
    EXPECT_EQ(Bar().GetWorkPageWindow(u"Compiled"_qs), nullptr);
    // The page must be without a parent again, because Qt deletes children with their parent and
    // the unique_ptr here would then delete it a second time.
    EXPECT_EQ(page->parent(), nullptr) << "the owner keeps its page";
}

// Collects the areas a widget repaints.
class PaintedAreas : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Paint events are added up, so the result covers everything repainted since the
            // filter was installed.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets the event go on to the widget, which still paints itself.
        return false;
    }
};

// A change the document names by its object reaches the navigator as that
// object's area, not as a repaint of the whole page.
TEST_F(WorkSpaceTest, AChangedObjectRepaintsOnlyItsAreaOfTheNavigator) {
    m_frame.workSpace().show();
    CTarvexDoc& document = NewPattern();
    CNaviPicView& navigator = Bar().ZoomNavigator();
    // The navigator must already follow the new document and its active page, or the update sent
    // below would concern a page it does not show.
    ASSERT_EQ(navigator.GetDocument(), &document);
    ASSERT_EQ(navigator.GetPageIndex(), ActiveView().GetPageIndex());
    EXPECT_FLOAT_EQ(navigator.GetZoomRatio(), CNaviPicView::kZoomRatio);
    Bar().ActivateWorkPage(Translated(u"View Navigation"));
    // The new window puts the pointer on its cross, which the navigator
    // follows; the test starts once it has.
    QApplication::processEvents();
    navigator.ScrollToPosition({0, 0});
    // Carries out the repaints caused by scrolling before the filter is installed; counted later,
    // they would cover the whole viewport.
    QApplication::processEvents();

    PaintedAreas areas;
    // Installed on the viewport, since that is the widget of a scroll area that receives the paint
    // events.
    navigator.viewport()->installEventFilter(&areas);
    sketchkit::CDrawErase changed(platform::Rect{2, 3, 4, 4}, qRgb(0, 0, 0));
    m_frame.UpdateNaviViews(&ActiveView(), sketchkit::UpdateHint::Object, &changed);
    QApplication::processEvents();

    const QRect whole = navigator.viewport()->rect();
    EXPECT_TRUE(areas.painted.intersects(navigator.DocToClient(platform::Rect{2, 3, 4, 4})))
        << "the change reaches the navigator";
    // The painted region is cut to the viewport first, so a full repaint gives exactly `whole` and
    // fails, however far beyond the edge it reached.
    EXPECT_NE(areas.painted.intersected(whole), QRegion(whole))
        << "only the changed cells are repainted";
    EXPECT_FLOAT_EQ(navigator.GetZoomRatio(), CNaviPicView::kZoomRatio);
}

TEST_F(WorkSpaceTest, AClickInTheOverviewCentresTheActiveViewThere) {
    CPicView& view = NavigatorsOverZoomedView();
    CNaviPicView& overview = Bar().OverviewNavigator();
    // The overview may show a cell smaller than a pixel: the cell under the
    // pixel clicked is the one to centre on.
    const QPoint client = overview.DocToClient(QPoint(200, 300)) + QPoint(1, 1);
    const QPoint cell = overview.ClientToDoc(client);
    QMouseEvent press(QEvent::MouseButtonPress, client, overview.viewport()->mapToGlobal(client),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, which is where a scroll area receives its mouse events.
    QApplication::sendEvent(overview.viewport(), &press);

    ExpectNear(view.ClientCenter(), cell);
    // The other navigator follows the active view, so the same click must centre it on the same
    // cell.
    ExpectNear(Bar().ZoomNavigator().ClientCenter(), cell);
}

TEST_F(WorkSpaceTest, TheZoomNavigatorCentresOnTheCellUnderThePointer) {
    CPicView& view = NavigatorsOverZoomedView();
    const QPoint cell{30, 20};
    // Two pixels inside the cell at the raised zoom, so rounding does not move the pointer into a
    // neighbouring cell.
    const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
    // No button is down: merely hovering over the view has to move the navigator.
    QMouseEvent move(QEvent::MouseMove, client, view.viewport()->mapToGlobal(client), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    ExpectNear(Bar().ZoomNavigator().ClientCenter(), cell);
}

}  // namespace
}  // namespace tarvex
