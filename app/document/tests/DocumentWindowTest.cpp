/*
 * Opens real document windows in an MDI area over canvases made in memory and checks how columns,
 * tabs, mirror and rulers follow the settings, the machine and the active document. A test adds
 * its canvases, stores the settings it needs and then opens the window, because the views are
 * built from what is there at that moment. Effects inside the window are read from its widgets;
 * effects on the main frame are read from the calls `m_frame` records, which a test clears first
 * when the calls made on opening would blur the result. Work pages and users are played by window
 * messages and mouse events.
 */
#include "app/document/TarvexDoc.h"
#include "app/frame/ViewCommands.h"
#include "app/tests/DocumentDoubles.h"
#include "app/views/FuncIndView.h"
#include "app/views/MirrorView.h"
#include "app/views/PicView.h"
#include "app/window/ChildFrame.h"
#include "app/window/RulerSplitterWnd.h"
#include "app/window/RulerView.h"
#include "app/window/TarvexView.h"
#include "app/window/VekSplitterWnd.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestObjects.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/action/BaseActionView.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

using tarvex::CChildFrame;
using tarvex::CPicView;
using tarvex::CTarvexDoc;
using tarvex::CTarvexView;
using tarvex::CVekSplitterWnd;

const QString kKnit = u"VIEW_TYPE_KNIT"_qs;
const QString kIntarsia = u"VIEW_TYPE_INTARSIA"_qs;
const QString kJacquard = u"VIEW_TYPE_JACQUARD"_qs;
const QString kPat = u"VIEW_TYPE_PAT"_qs;
const QString kFuncLine = u"VIEW_TYPE_FUNC_LINE"_qs;

// A machine whose pattern row 0 is the bottom row, as the flat machine's is.
// Its machine menu has the number `menuId`.
class BottomOriginMachine : public stitchbed::CStitchbedType {
public:
    bool OriginIsTop() override { return false; }
    void GetMachineMenu(std::uint32_t& menu, std::uint32_t& toolBar,
                        std::uint32_t& bitmap) override {
        // The frame records the number it is given, so different values show whose menu was built:
        // 7 turns up there as "machine menu 7".
        menu = menuId;
        toolBar = 0;
        bitmap = 0;
    }

    std::uint32_t menuId = 1;
};

// A pattern document over canvases the test makes, bound to the test
// machine while `bound` holds.
class TestDocument : public CTarvexDoc {
public:
    explicit TestDocument(tarvex::FrameServices& frame)
        : CTarvexDoc({.profile = nullptr, .programFolder = {}, .frame = &frame}) {
        // Done in the body, when the list, a member of this class, has been constructed.
        SetCanvases(&canvases);
    }

    // Clearing `bound` takes the machine away from an open document and leaves its canvases alone,
    // so a test can make the same call with and without a machine.
    stitchbed::CStitchbedType* GetStitchbed() override { return bound ? &machine : nullptr; }

    // `stepped` decides whether stepping through the tabs stops at this canvas. The list keeps the
    // canvas; the caller gets a reference for further changes.
    stitchbed::CanvasInfoTag& addCanvas(const QString& viewType, QSize size, bool stepped = true) {
        stitchbed::CanvasInfoTag& canvas =
            *canvases.emplace_back(drawtest::makeCanvas(viewType, size));
        // Drops the ten characters of "VIEW_TYPE_", so VIEW_TYPE_KNIT gets the caption KNIT.
        canvas.strCaption = viewType.mid(10);
        canvas.bCycleView = stepped;
        return canvas;
    }

    stitchbed::CanvasList canvases;
    BottomOriginMachine machine;
    bool bound = true;
};

// A machine's own view as a plug-in declares one.
class MachineView : public stitchbed::CBaseActionView {
    Q_OBJECT

public:
    // Being invokable lets the view be made from its meta-object alone, which is what
    // AddActionView is given; QMetaObject::newInstance finds no constructor that is not marked so.
    Q_INVOKABLE explicit MachineView(QWidget* parent = nullptr) : CBaseActionView(parent) {}
    stitchbed::CStitchbedType* owner() const { return m_pOwnerMachine; }
};

// Delivers a message straight to the receiver and returns its answer. In the tests below 0 means
// the message was accepted and -1 that it was refused.
std::intptr_t send(QObject* receiver, int number, std::uintptr_t wParam = 0,
                   std::intptr_t lParam = 0) {
    return platform::sendWindowMessage(receiver, number, wParam, lParam, nullptr);
}

// Messages carry pointers as integers. The pointee is a local of the test, so it must live until
// `send` has returned.
std::uintptr_t address(const void* pointee) {
    return reinterpret_cast<std::uintptr_t>(pointee);
}

// Fixture with one document, the recording frame and the MDI area. It shares its name with
// tarvex::DocumentWindow, which therefore has to be written in full in this file.
class DocumentWindow : public StartedStore {
protected:
    // A window of the document in the MDI area, its splitter `width` pixels
    // wide, with the views the document builds in it.
    CChildFrame& OpenWindow(TestDocument& document, int width = 1200) {
        // The area takes ownership. A test that needs the window gone earlier wraps the returned
        // reference in a unique_ptr; deleting a child takes it out of its Qt parent, so it is not
        // deleted twice.
        auto* window = new CChildFrame(document);
        m_area.addSubWindow(window);
        EXPECT_TRUE(document.BuildViews(&document.canvases));
        m_area.show();
        window->show();
        // Activation is called directly, so the window's columns and the last active document do
        // not hang on events from the windowing system.
        window->OnChildActivate();
        SetSplitterWidth(*window, width);
        return *window;
    }

    // Widens or narrows the area by what the splitter is off: a splitter of 1180 in an area of
    // 1210 makes the area 1230 to reach 1200. The layout settles only while events are processed,
    // hence up to three rounds. ASSERT_EQ needs a function that returns void, which is why this is
    // not part of OpenWindow.
    void SetSplitterWidth(CChildFrame& window, int width) {
        for (int attempt = 0; attempt < 3 && window.Splitter().width() != width; ++attempt) {
            m_area.resize(m_area.width() + width - window.Splitter().width(), 700);
            QApplication::processEvents();
        }
        ASSERT_EQ(window.Splitter().width(), width);
    }

    // Copies the sizes into the vector type that the tables of expected widths use.
    static std::vector<int> Widths(CChildFrame& window) {
        const QList<int> sizes = window.Splitter().sizes();
        return {sizes.begin(), sizes.end()};
    }

    // The order matters on destruction, which runs from the last member to the first: the area
    // goes with its windows, then the document they show, then the frame the document points to.
    vektest::RecordingFrame m_frame;
    TestDocument m_document{m_frame};
    QMdiArea m_area;
};

// The bar is four pixels wider than the setting, and a setting below 1 counts as 1: 6 gives 10,
// while 1, 0 and -3 all give 5.
TEST_F(DocumentWindow, BarWidthFollowsTheSetting) {
    const struct {
        int setting;
        int bar;
    } cases[] = {{6, 10}, {2, 6}, {1, 5}, {0, 5}, {-3, 5}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.setting);
        SetMainParameters(MainSplitterWidth, entry.setting);
        EXPECT_EQ(CVekSplitterWnd().handleWidth(), entry.bar);
    }
}

// Of 1200 pixels the tabs get half and the mirror a quarter, and the function column gets the rest
// less the bars. A hidden mirror gives its 300 to the tabs and its bar to the function column.
// With bars of 6 that makes 600, 300, 288 with the mirror and 900, 0, 294 without.
TEST_F(DocumentWindow, ColumnsShareTheWidthByTheMirrorSetting) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    const int bar = CVekSplitterWnd::BarWidth();
    const struct {
        bool mirror;
        std::vector<int> widths;
    } cases[] = {
        {.mirror = true, .widths = {600, 300, 1200 - 900 - 2 * bar}},
        {.mirror = false, .widths = {900, 0, 1200 - 900 - bar}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mirror);
        SetMainParameters(MainMirror, entry.mirror ? 1 : 0);
        // The window is deleted at the end of each round, so the next one is built afresh under
        // the changed setting.
        std::unique_ptr<CChildFrame> window(&OpenWindow(m_document));
        EXPECT_EQ(Widths(*window), entry.widths);
        EXPECT_EQ(window->Splitter().IsColumnHidden(1), !entry.mirror);
    }
}

TEST_F(DocumentWindow, HiddenMirrorLendsItsWidthToTheTabs) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    SetMainParameters(MainMirror, 1);
    CVekSplitterWnd& splitter = OpenWindow(m_document).Splitter();
    const int bar = CVekSplitterWnd::BarWidth();

    splitter.HideColumn(1);
    EXPECT_TRUE(splitter.IsColumnHidden(1));
    EXPECT_EQ(splitter.sizes(), QList<int>({900, 0, 1200 - 900 - bar}));
    // Hiding a hidden column must change nothing; lending the width a second time would push the
    // tabs beyond 900.
    splitter.HideColumn(1);
    EXPECT_EQ(splitter.sizes(), QList<int>({900, 0, 1200 - 900 - bar}));

    splitter.ShowColumn(1);
    EXPECT_FALSE(splitter.IsColumnHidden(1));
    EXPECT_EQ(splitter.sizes(), QList<int>({600, 300, 1200 - 900 - 2 * bar}));

    // The tabs' column and columns that do not exist are never hidden.
    for (const int column : {0, 3, -1}) {
        // Column 0 holds the tabs, while 3 and -1 lie on either side of the valid range 0 to 2.
        // The widths checked after the loop show that these calls move nothing either.
        splitter.HideColumn(column);
        EXPECT_FALSE(splitter.IsColumnHidden(column));
    }
    EXPECT_EQ(splitter.sizes(), QList<int>({600, 300, 1200 - 900 - 2 * bar}));
}

// Either condition alone leaves the column hidden, so the setting cannot open an empty column for
// a pattern without function lines.
TEST_F(DocumentWindow, FunctionColumnNeedsTheSettingAndAFunctionLineCanvas) {
    const struct {
        const char* name;
        bool funcCanvas;
        bool setting;
        bool hidden;
    } cases[] = {
        {.name = "both", .funcCanvas = true, .setting = true, .hidden = false},
        {.name = "setting off", .funcCanvas = true, .setting = false, .hidden = true},
        {.name = "no canvas", .funcCanvas = false, .setting = true, .hidden = true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        TestDocument document(m_frame);
        document.addCanvas(kKnit, {40, 30});
        if (entry.funcCanvas) {
            document.addCanvas(kFuncLine, {10, 30});
        }
        SetMainParameters(MainFunction, entry.setting ? 1 : 0);
        // Declared after its document, so the window is destroyed first.
        std::unique_ptr<CChildFrame> window(&OpenWindow(document));
        EXPECT_EQ(window->Splitter().IsColumnHidden(2), entry.hidden);
    }
}

// Showing the menus of a document without function lines leaves the setting
// alone: the next document still shows its column.
TEST_F(DocumentWindow, ShowFunctionViewIsGreyedWithoutFunctionLines) {
    SetMainParameters(MainFunction, 1);
    // Read through a reference each time the commands ask for the active view, so assigning it is
    // enough to switch windows.
    CChildFrame* active = nullptr;
    // Filled on demand: the first request for a number makes its action, later ones get the same
    // one. The map is declared before `commands`, so the actions outlive their user.
    std::map<std::uint32_t, std::unique_ptr<QAction>> actions;
    tarvex::ViewCommands commands(
        {.action =
             [&](std::uint32_t id) {
                 auto& made = actions[id];
                 if (!made) {
                     made = std::make_unique<QAction>();
                 }
                 return made.get();
             },
         .activeView = [&] { return active != nullptr ? active->ActivePicView() : nullptr; },
         .changePenBrush = [] {},
         .accelKey = [](std::uint32_t, std::uint32_t) {},
         .stepColor = [](int) {}},
        m_area);
    // `at` throws for a number that was not requested, so this relies on the constructor of the
    // commands having asked for the action already.
    QAction& showFuncView = *actions.at(tarvex::ViewCommands::kShowFuncView);

    TestDocument plain(m_frame);
    plain.addCanvas(kKnit, {40, 30});
    std::unique_ptr<CChildFrame> plainWindow(&OpenWindow(plain));
    active = plainWindow.get();
    // Refreshing must only grey and uncheck the action. Were the unchecking taken for a user's
    // choice, it would store 0 in the setting, which is what the last check of this block watches.
    commands.refresh();
    EXPECT_FALSE(showFuncView.isEnabled());
    EXPECT_FALSE(showFuncView.isChecked());
    EXPECT_EQ(GetMainParameters(MainFunction), 1);

    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    CChildFrame& window = OpenWindow(m_document);
    active = &window;
    commands.refresh();
    EXPECT_TRUE(showFuncView.isEnabled());
    EXPECT_TRUE(showFuncView.isChecked());
    EXPECT_FALSE(window.Splitter().IsColumnHidden(2));
}

// The setting is off and the window is activated again, which would normally hide the column.
// Without a machine the visible columns stay as they are.
TEST_F(DocumentWindow, FunctionColumnStaysWhileTheDocumentHasNoMachine) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    CChildFrame& window = OpenWindow(m_document);
    ASSERT_FALSE(window.Splitter().IsColumnHidden(2));

    m_document.bound = false;
    SetMainParameters(MainFunction, 0);
    window.OnChildActivate();
    EXPECT_FALSE(window.Splitter().IsColumnHidden(2));
}

TEST_F(DocumentWindow, AddsPatternAndActionTabs) {
    m_document.addCanvas(kKnit, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    CTarvexView& tabs = *window.TabView();

    // Tab 0 was built with the window, so this one is 1. The arguments after the caption are the
    // page, the attach index, the big grid and the view type, each read back below.
    const int index = tabs.AddPicView(u"Intarsia"_qs, 0, 2, {12, 6}, kIntarsia);
    ASSERT_EQ(index, 1);
    auto* view = qobject_cast<CPicView*>(tabs.GetTabView(index));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), &m_document);
    EXPECT_EQ(view->GetPageIndex(), 0);
    EXPECT_EQ(view->GetAttachIndex(), 2);
    EXPECT_EQ(view->GetBigGrid(), QSize(12, 6));
    EXPECT_EQ(view->GetViewType(), kIntarsia);

    // A plain QWidget is no machine view and is refused. It must not leave a tab behind either, as
    // the next index is still 2.
    EXPECT_LT(tabs.AddActionView(QWidget::staticMetaObject, u"Plain"_qs), 0);
    const int action = tabs.AddActionView(MachineView::staticMetaObject, u"Action View"_qs);
    ASSERT_EQ(action, 2);
    auto* machineView = qobject_cast<MachineView*>(tabs.GetTabView(action));
    ASSERT_NE(machineView, nullptr);
    // The new view is handed the document's machine when its tab is added.
    EXPECT_EQ(machineView->owner(), &m_document.machine);
    EXPECT_EQ(tabs.GetTabView(3), nullptr);

    // Starts with a stale entry under 7 to show that the map is replaced, not added to. The action
    // view at index 2 is left out, because only pattern views are listed.
    std::map<int, CPicView*> views{{7, nullptr}};
    tabs.GetPicViewMap(views);
    EXPECT_EQ(views, (std::map<int, CPicView*>{{0, tabs.GetActivePicView()}, {1, view}}));
}

TEST_F(DocumentWindow, ActiveTabIsTheMirrorSource) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kIntarsia, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    // Opening the window has already reported a colour bar and the tool; clearing the calls leaves
    // only what the step causes.
    m_frame.calls.clear();

    window.StepTab(1);
    EXPECT_EQ(window.ActivePicView(), window.TabView()->GetTabView(1));
    EXPECT_EQ(window.MirrorView()->GetPageIndex(), 1);
    EXPECT_EQ(window.MirrorView()->GetViewType(), kIntarsia);
    EXPECT_TRUE(m_frame.calls.contains(u"colour bar "_qs + kIntarsia));
    EXPECT_TRUE(m_frame.calls.contains(u"reselect tool"_qs)) << "the new tab takes the tool";
}

// Rows of the pattern, the mirror and the function lines can be compared by eye only if their
// viewports start at the same height. The tops are taken in the window's coordinates, since each
// view has a different parent.
TEST_F(DocumentWindow, RowsOfAllColumnsAreLevel) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    SetMainParameters(MainMirror, 1);
    CChildFrame& window = OpenWindow(m_document);
    const auto top = [&](const QWidget& widget) { return widget.mapTo(&window, QPoint(0, 0)).y(); };
    const int rows = top(*window.ActivePicView()->viewport());
    EXPECT_EQ(top(*window.MirrorView()->viewport()), rows);
    EXPECT_EQ(top(*window.FuncView()->viewport()), rows);
    // The list has to end at or above the first pixel of the rows.
    EXPECT_LE(top(*window.FuncIndView()) + window.FuncIndView()->height(), rows)
        << "the type list covers no function line";
}

TEST_F(DocumentWindow, FocusOnTheTypeListGoesOnToTheFunctionLines) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kFuncLine, {10, 30});
    CChildFrame& window = OpenWindow(m_document);
    // Qt gives a focus widget only in an active window, so the window is activated and the events
    // are processed before the focus is set.
    m_area.activateWindow();
    QApplication::processEvents();
    window.FuncIndView()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), window.FuncView());
}

// Knit and intarsia take part, jacquard and PAT do not. Four steps therefore alternate between the
// first two tabs and pass over the last two on each way round.
TEST_F(DocumentWindow, StepsOnlyToTabsThatTakePart) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.addCanvas(kIntarsia, {40, 30});
    m_document.addCanvas(kJacquard, {40, 30}, false);
    m_document.addCanvas(kPat, {40, 30}, false);
    CChildFrame& window = OpenWindow(m_document);
    CTarvexView& tabs = *window.TabView();
    const auto activeType = [&] { return tabs.GetActivePicView()->GetViewType(); };

    std::vector<QString> visited;
    for (int press = 0; press < 4; ++press) {
        m_document.ActivateNextTab();
        visited.push_back(activeType());
    }
    EXPECT_EQ(visited, (std::vector<QString>{kIntarsia, kKnit, kIntarsia, kKnit}));

    // From tab 0 the search wraps to the end and passes over PAT and jacquard before it stops at
    // intarsia.
    tabs.StepTab(-1);
    EXPECT_EQ(activeType(), kIntarsia) << "backwards past the first tab";

    // The message reaches the PAT tab directly, although stepping never stops there. The next step
    // forward then starts at the last tab and wraps to the first.
    ASSERT_EQ(send(&tabs, CTarvexView::kShowPatCanvas), 0);
    ASSERT_EQ(activeType(), kPat);
    tabs.StepTab(1);
    EXPECT_EQ(activeType(), kKnit) << "past the last tab";
}

// The row's upper edge is put at half the client height. With the origin at the bottom, row 0 of
// 100 is drawn as row 99, so the target is 99 * 10 - 400 / 2 = 790. Negative results become 0: row
// 5 from the top gives 50 - 200. There is no upper limit here, since 1000 pixels of rows in a
// client of 400 can scroll only to 600.
TEST_F(DocumentWindow, ScrollTargetCentresTheRow) {
    const struct {
        int row;
        int height;
        int zoom;
        int client;
        bool originIsTop;
        int target;
    } cases[] = {
        {.row = 0, .height = 100, .zoom = 10, .client = 400, .originIsTop = false, .target = 790},
        {.row = 99, .height = 100, .zoom = 10, .client = 400, .originIsTop = false, .target = 0},
        {.row = 50, .height = 100, .zoom = 10, .client = 400, .originIsTop = true, .target = 300},
        {.row = 5, .height = 100, .zoom = 10, .client = 401, .originIsTop = true, .target = 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.row);
        EXPECT_EQ(tarvex::RowScrollTarget(entry.row, entry.height, entry.zoom, entry.client,
                                          entry.originIsTop),
                  entry.target);
    }
}

TEST_F(DocumentWindow, ShowRowsScrollsToTheFirstAndBlinksThemAll) {
    m_document.addCanvas(kKnit, {40, 300});
    m_document.addCanvas(kPat, {400, 300});
    CChildFrame& window = OpenWindow(m_document);
    auto* view = qobject_cast<CPicView*>(window.TabView()->GetTabView(1));
    view->OnZoom(10);
    view->ScrollToPosition({30, 0});

    const std::vector<int> rows{150, 5};
    // The type is sent in lower case on purpose: the tab must be found whatever the case of the
    // name.
    const QString lowerCase = u"view_type_pat"_qs;
    ASSERT_EQ(send(window.TabView(), CTarvexView::kShowRows, address(&rows),
                   static_cast<std::intptr_t>(address(&lowerCase))),
              0);
    const int client = view->GetClientRect().height();
    // Row 150 of 300 is drawn as row 299 - 150 = 149, which starts at pixel 1490 with a zoom of
    // 10.
    const int target = (299 - 150) * 10 - client / 2;
    // Were the target beyond the scroll bar's range, the bar would cut it off and the next check
    // would compare the wrong thing.
    ASSERT_LT(target, view->verticalScrollBar()->maximum());
    // Only the vertical position changes, and it follows the first entry of the list, 150, not the
    // smallest; both rows blink.
    EXPECT_EQ(view->GetScrollPosition(), QPoint(30, target));
    EXPECT_EQ(view->GetBlinkRows(), rows);

    view->OnZoom(1);
    EXPECT_EQ(send(window.TabView(), CTarvexView::kShowRows, address(&rows)), 0)
        << "no view type stands for the PAT view";
}

// Each refusal differs from the accepted call at the end in one respect, so that call shows that
// the list and the type themselves were good.
TEST_F(DocumentWindow, ShowRowsRefusesWhatItCannotShow) {
    m_document.addCanvas(kKnit, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    const std::vector<int> rows{3};
    const std::vector<int> none;
    const QString knit = kKnit;
    const QString jacquard = kJacquard;
    const auto showRows = [&](const std::vector<int>* list, const QString* type) {
        return send(window.TabView(), CTarvexView::kShowRows, address(list),
                    static_cast<std::intptr_t>(address(type)));
    };

    EXPECT_EQ(showRows(&none, &knit), -1) << "no rows";
    EXPECT_EQ(showRows(nullptr, &knit), -1) << "no list";
    EXPECT_EQ(showRows(&rows, &jacquard), -1) << "no tab of the type";
    // No type stands for PAT, and this document has no such tab.
    EXPECT_EQ(showRows(&rows, nullptr), -1) << "no PAT tab";
    m_document.bound = false;
    EXPECT_EQ(showRows(&rows, &knit), -1) << "no machine";
    m_document.bound = true;
    EXPECT_EQ(showRows(&rows, &knit), 0);
}

TEST_F(DocumentWindow, ShowPatCanvasZoomsItsTab) {
    m_document.addCanvas(kKnit, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    EXPECT_EQ(send(window.TabView(), CTarvexView::kShowPatCanvas), -1);

    // Added after the window was opened, so it gets no tab by itself; the next line makes one for
    // page 1.
    m_document.addCanvas(kPat, {64, 48});
    window.AddPatternTab(u"PAT"_qs, 1, -1, {8, 8}, u"view_type_pat"_qs);
    m_frame.calls.clear();
    EXPECT_EQ(send(window.TabView(), CTarvexView::kShowPatCanvas), 0);
    EXPECT_EQ(window.ActivePicView(), window.TabView()->GetTabView(1));
    // The expected ratio is 8, and the last thing reported to the frame is the size of the PAT
    // canvas, not that of the page shown before.
    EXPECT_FLOAT_EQ(window.ActivePicView()->GetZoomRatio(), 8.0F);
    EXPECT_EQ(m_frame.calls.back(), u"size 64x48"_qs);
}

TEST_F(DocumentWindow, AnswersTheWorkPagesMessages) {
    m_document.addCanvas(kKnit, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    CTarvexView* tabs = window.TabView();

    EXPECT_EQ(send(tabs, platform::WM_SET_MODIFIED), 0);
    EXPECT_TRUE(m_document.IsModified());

    const QString page = u"View CNT"_qs;
    EXPECT_EQ(send(tabs, CTarvexView::kActivateWorkPage, address(&page)), 0);
    // Without a name the message is still answered with 0, but nothing reaches the frame: the
    // filter below finds only the call for the named page.
    EXPECT_EQ(send(tabs, CTarvexView::kActivateWorkPage), 0);
    EXPECT_EQ(m_frame.calls.filter(u"activate page"_qs), QStringList{u"activate page View CNT"_qs});

    CPicView* view = tabs->GetActivePicView();
    view->SetBlinkRows({1});
    view->StartBlink();
    QElapsedTimer waited;
    waited.start();
    // The ticks come from a timer, so events are processed in slices of up to 50 ms until the
    // first one, with a limit of five seconds. Without a tick the count would be 0 before the stop
    // as well, and the check after it would prove nothing.
    while (view->GetBlinkTicks() == 0 && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_GT(view->GetBlinkTicks(), 0);
    EXPECT_EQ(send(tabs, CTarvexView::kStopViewBlink), 0);
    EXPECT_EQ(view->GetBlinkTicks(), 0);
}

// The tabs have no parent here and stay alive when the document is gone, so they have to notice
// its end rather than keep using it. What needs the document is refused; activating a work page is
// still answered with 0.
TEST_F(DocumentWindow, TabsOutlivingTheirDocumentAnswerWithoutIt) {
    auto document = std::make_unique<TestDocument>(m_frame);
    CTarvexView tabs(*document, nullptr);
    document.reset();

    EXPECT_EQ(send(&tabs, platform::WM_SET_MODIFIED), -1);
    EXPECT_EQ(send(&tabs, CTarvexView::kStopViewBlink), -1);
    const QString page = u"View CNT"_qs;
    EXPECT_EQ(send(&tabs, CTarvexView::kActivateWorkPage, address(&page)), 0);
}

// Both windows are opened first, which leaves `other` as the last active document. Going back to
// the first is then a real change and has to bring its colour bar, its size and its machine menu.
TEST_F(DocumentWindow, OnlyAnotherDocumentRebuildsTheMachineParts) {
    m_document.addCanvas(kKnit, {40, 30});
    m_document.machine.menuId = 7;
    TestDocument other(m_frame);
    other.addCanvas(kIntarsia, {50, 20});
    other.machine.menuId = 8;
    SetMainParameters(MainMirror, 1);
    CChildFrame& first = OpenWindow(m_document);
    CChildFrame& second = OpenWindow(other);
    EXPECT_EQ(CChildFrame::LastActiveDocument(), &other);

    m_frame.calls.clear();
    first.OnChildActivate();
    EXPECT_TRUE(m_frame.calls.contains(u"colour bar "_qs + kKnit));
    EXPECT_TRUE(m_frame.calls.contains(u"size 40x30"_qs));
    EXPECT_EQ(m_frame.calls.filter(u"machine menu"_qs), QStringList{u"machine menu 7"_qs});

    m_frame.calls.clear();
    SetMainParameters(MainMirror, 0);
    // Activating the same document again reports nothing to the frame, yet the mirror setting
    // changed in between is applied.
    first.OnChildActivate();
    EXPECT_EQ(m_frame.calls, QStringList()) << "the same document again";
    EXPECT_TRUE(first.Splitter().IsColumnHidden(1)) << "the columns are checked every time";

    second.OnChildActivate();
    EXPECT_EQ(m_frame.calls.filter(u"machine menu"_qs), QStringList{u"machine menu 8"_qs});
}

TEST_F(DocumentWindow, LastActiveDocumentNeverOutlivesIt) {
    auto document = std::make_unique<TestDocument>(m_frame);
    document->addCanvas(kKnit, {40, 30});
    std::unique_ptr<CChildFrame> window(&OpenWindow(*document));
    EXPECT_EQ(CChildFrame::LastActiveDocument(), document.get());
    // The window is still there at this point, so the pointer has to be cleared by the end of the
    // document itself, not by the window's closing.
    document.reset();
    EXPECT_EQ(CChildFrame::LastActiveDocument(), nullptr);
}

TEST_F(DocumentWindow, ClosesOnlyWhenTheDocumentAgrees) {
    m_document.addCanvas(kKnit, {40, 30});
    QPointer<CChildFrame> window = &OpenWindow(m_document);
    std::vector<CTarvexDoc*> closed;
    QObject::connect(window, &CChildFrame::closing,
                     [&](CTarvexDoc* document) { closed.push_back(document); });
    m_document.SetModifiedFlag(true);

    // The first close is cancelled in the question about saving: the window stays, `closing` is
    // not sent, and the last active document is forgotten all the same.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(CChildFrame::LastActiveDocument(), nullptr);

    // Declining to save lets the close go on, and the signal hands out the document while it still
    // exists.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed, std::vector<CTarvexDoc*>{&m_document});
    // A closed window is deleted later, by a posted event. Processing events in general would not
    // run such deletions here, so they are sent by kind.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(m_document.GetWindow(), nullptr);
}

TEST_F(DocumentWindow, CannotBeMinimisedAndShowsMaximised) {
    m_document.addCanvas(kKnit, {40, 30});
    CChildFrame& window = OpenWindow(m_document);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // OpenWindow calls plain `show`, so the window maximises itself.
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(DocumentWindow, ShowsAPatternIconOfItsOwn) {
    m_document.addCanvas(kKnit, {40, 30});
    const QIcon icon = OpenWindow(m_document).windowIcon();
    ASSERT_FALSE(icon.isNull()) << "without an icon the toolkit's logo shows";
    // Icons cannot be compared, so both are rendered at 16 pixels and their images compared.
    EXPECT_EQ(icon.pixmap(16).toImage(),
              QIcon(u":/icons/pattern-document.svg"_qs).pixmap(16).toImage());
}

// Rulers ---------------------------------------------------------------------

using tarvex::CRulerView;
using tarvex::RulerNotice;
using Source = tarvex::DocumentWindow::RulerSource;

// The pixel of `ruler` level with the start of the view's cell `cell`.
int RulerPixelOf(const CRulerView& ruler, const CPicView& view, int cell) {
    // Both coordinates get the same cell because only one of them is used. The view's point and
    // the ruler's origin are brought into the window's coordinates before they are subtracted: a
    // cell at 32 in a viewport that starts at 24, beside a ruler that starts at 20, lies at pixel
    // 36 of the ruler.
    const QPoint start = view.DocToClient(QPoint(cell, cell));
    const QPoint at =
        view.viewport()->mapTo(view.window(), start) - ruler.mapTo(view.window(), QPoint(0, 0));
    return ruler.GetType() == CRulerView::kHorizontal ? at.x() : at.y();
}

// Sends an event at `along` on the ruler's long side and 8 pixels into its thickness. As in real
// events, a release no longer counts the button as held, and a move names no button of its own. A
// move always reports the left button as held, even when no press came before it.
void SendMouse(CRulerView& ruler, QEvent::Type type, int along,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint point =
        ruler.GetType() == CRulerView::kHorizontal ? QPoint(along, 8) : QPoint(8, along);
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, ruler.mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(&ruler, &event);
}

// A window of a 40 x 30 page with the mirror shown and a cell range on the
// page.
class DocumentRulers : public DocumentWindow {
protected:
    // The document is given the range after the window has opened and owns it; `m_range` only
    // observes it and is of no use once the range is removed.
    CChildFrame& OpenPattern() {
        m_document.addCanvas(kKnit, {40, 30});
        SetMainParameters(MainMirror, 1);
        CChildFrame& window = OpenWindow(m_document);
        m_range = m_document.Add(std::make_unique<drawtest::TestObject>(
                                     platform::Rect{0, 0, 1, 1}, drawtest::ObjectKind::Range),
                                 0, -1);
        return window;
    }

    sketchkit::CDrawObj* m_range = nullptr;
};

TEST_F(DocumentRulers, TicksLieOverTheCellsOfTheScrolledZoomedView) {
    CChildFrame& window = OpenPattern();
    CPicView& view = *window.ActivePicView();
    view.OnZoom(8);
    // 40 pixels are five cells at zoom 8, so the top ruler has to start at an offset. The vertical
    // position is kept as it is.
    view.ScrollToPosition({40, view.GetScrollPosition().y()});
    QApplication::processEvents();
    for (CRulerView* ruler :
         {window.PatternPane().GetTopRuler(), window.PatternPane().GetLeftRuler()}) {
        ASSERT_TRUE(ruler->width() > 0 && ruler->height() > 0) << "the rulers are shown";
        const QImage image = ruler->grab().toImage();
        const bool horizontal = ruler->GetType() == CRulerView::kHorizontal;
        // Samples the line of the ruler next to the page: the last pixel row of the top one, the
        // last pixel column of the left one.
        const auto grey = [&](int along) {
            return qGray(horizontal ? image.pixel(along, image.height() - 1)
                                    : image.pixel(image.width() - 1, along));
        };
        // Row 0 is the bottom row: tick 10 of the left ruler is at row 20.
        const int tick = RulerPixelOf(*ruler, view, horizontal ? 10 : 20);
        // Tick pixels are black. Three pixels on is inside the same cell of 8 and has to be blank.
        EXPECT_EQ(grey(tick), 0) << (horizontal ? "column 10" : "row 10");
        EXPECT_EQ(grey(tick + 3), 255) << "between the ticks of single cells";
    }
}

// Glyph runs have to match drawText to the pixel, so whole images are compared. The step of 37
// covers labels of one to five digits, and being odd it makes the labels alternate between the
// black and the red pen.
TEST(RulerLabels, GlyphsPaintThePixelsOfDrawText) {
    for (const int pixels : {12, 10, 7}) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setStyleHint(QFont::Serif, QFont::PreferOutline);
        font.setPixelSize(pixels);
        for (const bool upwards : {false, true}) {
            for (int label = 0; label < 20000; label += 37) {
                const QString digits = QString::number(label);
                const auto painted = [&](const auto& draw) {
                    QImage image(48, 48, QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setFont(font);
                    painter.setPen(label % 2 == 0 ? Qt::black : Qt::red);
                    // For upward text the origin moves to the lower left before the turn, which
                    // keeps the digits inside the image: the point (3, 11) then lands at (15, 41).
                    painter.translate(upwards ? 4 : 0, upwards ? 44 : 0);
                    painter.rotate(upwards ? -90 : 0);
                    draw(painter, QPoint(3, 11));
                    return image;
                };
                EXPECT_EQ(
                    painted([&](QPainter& painter, QPoint at) {
                        painter.drawGlyphRun(at, tarvex::BaselineGlyphs(digits, font));
                    }),
                    painted([&](QPainter& painter, QPoint at) { painter.drawText(at, digits); }))
                    << digits.toStdString() << " at " << pixels << " pixels";
            }
        }
    }
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the watched widget still paints.
        return false;
    }

    int paints = 0;
};

TEST_F(DocumentRulers, RepaintOnlyWhenTheirTicksMove) {
    // Wider and higher than the view at zoom 8, with function lines of the
    // same height, whose view's notices go to the left ruler too.
    m_document.addCanvas(kKnit, {400, 300});
    m_document.addCanvas(kFuncLine, {10, 300});
    CChildFrame& window = OpenWindow(m_document);
    CPicView& view = *window.ActivePicView();
    view.OnZoom(8);
    // Lets the paints caused by opening and zooming happen before the counters are installed.
    QApplication::processEvents();
    CRulerView& top = *window.PatternPane().GetTopRuler();
    CRulerView& left = *window.PatternPane().GetLeftRuler();
    PaintCounter topPaints;
    PaintCounter leftPaints;
    top.installEventFilter(&topPaints);
    left.installEventFilter(&leftPaints);

    // A notice and a redraw that leave the position and the zoom alone must not cost the rulers a
    // repaint.
    view.UpdateRulerScroll();
    m_document.UpdateAllViews(nullptr, sketchkit::UpdateHint::Redraw);
    QApplication::processEvents();
    EXPECT_EQ(topPaints.paints, 0) << "the view redrew where it was";
    EXPECT_EQ(leftPaints.paints, 0);

    // Two cells across and nothing down, so only the top ruler's ticks move. At least one paint is
    // asked for, not exactly one, because Qt decides how updates are merged.
    view.ScrollToPosition({view.GetScrollPosition().x() + 16, view.GetScrollPosition().y()});
    QApplication::processEvents();
    EXPECT_GE(topPaints.paints, 1) << "scrolled across";
    EXPECT_EQ(leftPaints.paints, 0);

    view.OnZoom(4);
    QApplication::processEvents();
    EXPECT_GE(leftPaints.paints, 1) << "zoomed";
}

TEST_F(DocumentRulers, NoticesGoToTheRulersOfTheirColumn) {
    CChildFrame& window = OpenPattern();
    const RulerNotice cursor{.kind = RulerNotice::kCursor,
                             .cursorX = 12,
                             .cursorY = 14,
                             .canvasWidth = 40,
                             .canvasHeight = 30};
    CRulerView& mirror = *window.MirrorPane().GetTopRuler();
    CRulerView& top = *window.PatternPane().GetTopRuler();
    CRulerView& left = *window.PatternPane().GetLeftRuler();

    // The mirror has a ruler of its own, so its cursor must leave the pattern's rulers without a
    // mark. From the pattern view, the x position goes to the top ruler and the y position to the
    // left one.
    window.UpdateRulers(cursor, Source::kMirrorView);
    EXPECT_EQ(mirror.GetMark(), 12);
    EXPECT_FALSE(top.GetMark().has_value());

    window.UpdateRulers(cursor, Source::kPatternView);
    EXPECT_EQ(top.GetMark(), 12);
    EXPECT_EQ(left.GetMark(), 14);

    SetMainParameters(MainDisplayCross, 0);
    window.UpdateRulers({.kind = RulerNotice::kCursor, .cursorX = 20, .canvasWidth = 40},
                        Source::kPatternView);
    EXPECT_EQ(top.GetMark(), 12) << "without the cross the line stays";

    SetMainParameters(MainDisplayCross, 1);
    window.UpdateRulers({.kind = RulerNotice::kCursor, .cursorX = 41, .canvasWidth = 40},
                        Source::kPatternView);
    EXPECT_EQ(top.GetMark(), 12) << "a cursor beyond the page moves nothing";
}

TEST_F(DocumentRulers, ClicksAndDragsSelectWholeColumnsAndRows) {
    CChildFrame& window = OpenPattern();
    CPicView& view = *window.ActivePicView();
    view.OnZoom(8);
    QApplication::processEvents();
    CRulerView& top = *window.PatternPane().GetTopRuler();
    CRulerView& left = *window.PatternPane().GetLeftRuler();
    // Two pixels past a cell's start is well inside it at 8 pixels a cell, clear of rounding at
    // the edge.
    const auto inside = [&](CRulerView& ruler, int cell) {
        return RulerPixelOf(ruler, view, cell) + 2;
    };

    SendMouse(top, QEvent::MouseButtonPress, inside(top, 4), Qt::ShiftModifier);
    SendMouse(top, QEvent::MouseButtonRelease, inside(top, 4), Qt::ShiftModifier);
    // Right and bottom edges are exclusive: columns 0 to 4 give a right edge of 5, and a column
    // selection spans all 30 rows.
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{0, 0, 5, 30})) << "no anchor yet: from 0";

    // A press without Shift sets the anchor, column 6, from which the drag and the later Shift
    // click are measured.
    SendMouse(top, QEvent::MouseButtonPress, inside(top, 6));
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{6, 0, 7, 30}));
    SendMouse(top, QEvent::MouseMove, inside(top, 6) + 1);
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{6, 0, 7, 30})) << "the same cell";
    SendMouse(top, QEvent::MouseMove, inside(top, 9));
    SendMouse(top, QEvent::MouseButtonRelease, inside(top, 9));
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{6, 0, 10, 30}));
    // This move still reports the left button as held, so the ruler has to remember for itself
    // that the release ended the drag.
    SendMouse(top, QEvent::MouseMove, inside(top, 12));
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{6, 0, 10, 30})) << "the press ended";

    // The selection runs from the pressed column 2 through the anchor column 6, which makes the
    // right edge 7.
    SendMouse(top, QEvent::MouseButtonPress, inside(top, 2), Qt::ShiftModifier);
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{2, 0, 7, 30})) << "the anchor stays at 6";

    SendMouse(left, QEvent::MouseButtonPress, inside(left, 3));
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{0, 3, 40, 4}));

    // Columns run from 0 to 39, so 40 is the first outside; the row selection made before must
    // survive.
    SendMouse(top, QEvent::MouseButtonPress, RulerPixelOf(top, view, 40) + 2);
    EXPECT_EQ(m_range->GetRect(), (platform::Rect{0, 3, 40, 4})) << "nothing beyond the page";
}

TEST_F(DocumentRulers, AClickOnAPageWithoutARangeMakesOne) {
    CChildFrame& window = OpenPattern();
    CPicView& view = *window.ActivePicView();
    view.OnZoom(8);
    QApplication::processEvents();
    // Takes away the range that OpenPattern added, so the press has nothing to resize; `m_range`
    // is not used after this.
    m_document.RemoveRangeObj(0, -1);
    CRulerView& top = *window.PatternPane().GetTopRuler();
    SendMouse(top, QEvent::MouseButtonPress, RulerPixelOf(top, view, 4) + 2);
    const sketchkit::CDrawObj* made = m_document.GetRangeObject(0, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRect(), (platform::Rect{4, 0, 5, 30}));
}

}  // namespace

#include "DocumentWindowTest.moc"
