// The machine type's menu and tool bar in the main window, and its commands.
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/frame/MachineCommandMap.h"
#include "app/frame/MachineMenuBridge.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainToolBar.h"
#include "app/frame/PatternDocuments.h"
#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "app/views/MirrorView.h"
#include "app/views/PicView.h"
#include "app/workspace/WorkSpaceBar.h"
#include "cntformat/CntFile.h"
#include "compiler/exports/CompileImpl.h"
#include "drawing/tests/TestObjects.h"
#include "flatmachine/DocumentPath.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "platform/database/Database.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/sheet/PropertyPage.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using stitchbed::MachineMenuEntry;
using stitchbed::MachineToolButton;

// The caption is the id in digits, so an entry can be told apart in a failed test.
MachineMenuEntry Command(std::uint32_t id) {
    return {.id = id, .caption = QString::number(id), .checkable = false, .entries = {}};
}

MachineToolButton Button(std::uint32_t id) {
    return {.id = id, .caption = QString::number(id), .icon = {}, .checkable = false};
}

// A machine type with a made-up menu and tool bar, which records the menu
// it was given to change.
class DescribedMachine : public stitchbed::CStitchbedType {
public:
    // Only menu 7 has entries. A test that loads another id, such as 0, gets a machine type with a
    // tool bar and no menu.
    std::vector<MachineMenuEntry> GetMenuDescription(std::uint32_t menuId) override {
        return menuId == 7 ? menu : std::vector<MachineMenuEntry>{};
    }
    std::vector<MachineToolButton> GetToolBarDescription(std::uint32_t, std::uint32_t) override {
        return buttons;
    }
    // Command 500 has the two-line form, a long text and then a short one; the others have a
    // single line. Both forms are needed to check promptOf().
    QString GetCommandString(std::uint32_t id) override {
        return id == 500 ? u"Start the machine\nStart"_qs : u"Stop the machine"_qs;
    }
    // With `comboAfterFirstButton`, a combo box of the first button's command
    // follows that button, as a machine type adds one.
    void ModifyToolBar(QToolBar& toolBar) override {
        if (comboAfterFirstButton) {
            auto* box = new QComboBox;
            box->addItems({u"one"_qs, u"two"_qs});
            // The box is appended, so front() is still the first button and its command number is
            // copied to the box's action. The list of buttons must not be empty when the flag is
            // set.
            toolBar.addWidget(box)->setData(toolBar.actions().front()->data());
        }
    }

    bool comboAfterFirstButton = false;
    std::vector<MachineMenuEntry> menu;
    std::vector<MachineToolButton> buttons;
};

// The bridge is built from the map and the tool bar, so they are declared before it: members are
// constructed in this order and destroyed in reverse.
class MachineMenuBridgeTest : public ::testing::Test {
protected:
    MachineCommandMap m_commands;
    MainToolBar m_toolBar{u"MachineToolBar"_qs};
    MachineMenuBridge m_bridge{m_commands, m_toolBar};
    DescribedMachine m_machine;
};

// The menu walk goes depth first and numbers commands as it meets them: 500 gets 45056, 501 gets
// 45057, 502 gets 45058 and the repeated 500 gets 45059. The tool bar then looks ids up: 502 is
// known and shares its action, while 600 is new. As the map moves its counter before handing out a
// number, 600 gets 45061 and 45060 stays unused.
TEST_F(MachineMenuBridgeTest, CommandsAreNumberedInWalkOrderAndShareTheirSlotWithTheToolBar) {
    m_machine.menu = {
        {.id = 0,
         .caption = u"Machine"_qs,
         .checkable = false,
         .entries = {{.id = 0,
                      .caption = u"Nested"_qs,
                      .checkable = false,
                      .entries = {Command(500), {}, Command(501)}},
                     {},
                     Command(502),
                     Command(500)}},
    };
    m_machine.buttons = {Button(502), Button(0), Button(600)};
    ASSERT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true), MachineMenuBridge::LoadResult::Loaded);

    // The top level of the description holds one popup, so its commands are reached through the
    // menu of the first action.
    QMenu* machine = m_bridge.machineMenu()->actions()[0]->menu();
    QMenu* nested = machine->actions()[0]->menu();
    ASSERT_EQ(nested->actions().size(), 3);
    EXPECT_EQ(nested->actions()[0]->data().toUInt(), 45056u) << "the first, whatever its depth";
    EXPECT_TRUE(nested->actions()[1]->isSeparator());
    EXPECT_EQ(nested->actions()[2]->data().toUInt(), 45057u) << "separators take no slot";
    EXPECT_EQ(machine->actions()[2]->data().toUInt(), 45058u);
    EXPECT_EQ(machine->actions()[3]->data().toUInt(), 45059u) << "the walk numbers repeats too";
    EXPECT_EQ(m_commands.pluginCommand(45059), 500u);

    ASSERT_EQ(m_toolBar.actions().size(), 3);
    EXPECT_EQ(m_toolBar.actions()[0], machine->actions()[2]) << "one action for the command";
    EXPECT_EQ(m_toolBar.actions()[2]->data().toUInt(), 45061u)
        << "a tool bar's new command moves the counter first";
    EXPECT_EQ(m_commands.pluginCommand(45061), 600u);

    EXPECT_EQ(m_bridge.machineMenuCopy()->actions()[0]->menu()->actions()[2]->data().toUInt(), 502u)
        << "the copy keeps the plug-in's ids";
}

TEST_F(MachineMenuBridgeTest, ThePromptIsTheSecondLineOrTheWholeString) {
    EXPECT_EQ(MachineMenuBridge::promptOf(u"Start the machine\nStart"_qs), u"Start"_qs);
    EXPECT_EQ(MachineMenuBridge::promptOf(u"Stop the machine"_qs), u"Stop the machine"_qs);

    m_machine.menu = {Command(500), Command(501)};
    m_bridge.Load(m_machine, 7, 0, 0, true);
    EXPECT_EQ(m_bridge.action(45056)->statusTip(), u"Start"_qs);
    EXPECT_EQ(m_bridge.action(45057)->statusTip(), u"Stop the machine"_qs);
}

// The menu walk uses slot 0 too, so ids 1000 to 1153 fill the whole range from 45056 to 45209. A
// button of command 1000 needs no slot of its own, but 9999 does and finds none. The failed load
// must also take away what the load before it had put up, or the old menu would point to numbers
// that the map no longer knows.
TEST_F(MachineMenuBridgeTest, MoreCommandsThanTheRangeHoldsShowNothing) {
    for (std::uint32_t id = 0; id < MachineCommandMap::kSlots; ++id) {
        m_machine.menu.push_back(Command(1000 + id));
    }
    m_machine.buttons = {Button(1000)};
    EXPECT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true), MachineMenuBridge::LoadResult::Loaded)
        << "154 commands fit, and a button of one of them takes its slot";

    m_machine.buttons = {Button(9999)};
    EXPECT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true),
              MachineMenuBridge::LoadResult::TooManyCommands);
    EXPECT_EQ(m_bridge.machineMenu(), nullptr);
    EXPECT_TRUE(m_toolBar.actions().isEmpty());
    EXPECT_EQ(m_commands.pluginCommand(45056), 0u);
}

// The signal carries the frame's number for the command, not the machine type's 600; the map
// translates it back.
TEST_F(MachineMenuBridgeTest, AComboBoxOfAMachineCommandReportsItsChoice) {
    m_machine.buttons = {Button(600)};
    m_machine.comboAfterFirstButton = true;
    ASSERT_EQ(m_bridge.Load(m_machine, 0, 1, 1, true), MachineMenuBridge::LoadResult::Loaded);
    std::vector<std::uint32_t> chosen;
    QObject::connect(&m_bridge, &MachineMenuBridge::comboBoxChosen,
                     [&](std::uint32_t frameCommand) { chosen.push_back(frameCommand); });
    auto* box = m_toolBar.findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    // Qt emits activated when the user picks an entry, not when the index is set from code, so the
    // test emits it itself.
    emit box->activated(1);
    EXPECT_EQ(chosen, std::vector<std::uint32_t>{m_toolBar.actions().front()->data().toUInt()});
    EXPECT_EQ(m_commands.pluginCommand(chosen.front()), 600u);
}

// The editor with a new pattern of the flat machine.
class MachineMenuTest : public EditorWindowTest {
protected:
    // The base class builds the editor before the New command can run. The presenter is cleared
    // last, so that message boxes from the set-up don't count in a test that compares the box
    // texts.
    void SetUp() override {
        EditorWindowTest::SetUp();
        m_frame.action(command::New)->trigger();
        ASSERT_NE(m_documents.activeDocument(), nullptr);
        vektest::presenter().clear();
    }

    QStringList MenuTitles() const {
        QStringList titles;
        for (const QAction* menu : m_frame.menuBar()->actions()) {
            titles.append(menu->text());
        }
        return titles;
    }
    // Closes the pattern windows without asking to save.
    void CloseAll() {
        // A modified document would ask whether to save it, so the flags are cleared before the
        // windows are closed.
        for (const auto& document : m_documents.documents()) {
            document->SetModifiedFlag(false);
        }
        m_frame.mdiArea().closeAllSubWindows();
        // A deferred delete waits for the event loop, which doesn't run between two lines of a
        // test. Sending these events here lets the closed windows go before the next check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The machine menu belongs to the document's machine type, so closing the last pattern has to
// remove the menu, its title in the menu bar and the tool bar's actions together.
TEST_F(MachineMenuTest, TheMachineMenuFollowsTheActiveDocumentAndGoesWithTheLast) {
    EXPECT_TRUE(MenuTitles().contains(u"Flat Machine"_qs));
    EXPECT_EQ(m_frame.machineToolBar().actions().size(), 20);

    CloseAll();
    EXPECT_FALSE(MenuTitles().contains(u"Flat Machine"_qs));
    EXPECT_TRUE(m_frame.machineToolBar().actions().isEmpty());
    EXPECT_EQ(m_frame.machineMenu().machineMenu(), nullptr);
}

// Each switch is triggered twice, which checks both directions whatever the setting was at the
// start and leaves the store as it was found. The check mark must agree with the key after each
// step.
TEST_F(MachineMenuTest, TheExpandSwitchesToggleTheirKeysAndChecks) {
    for (const auto& [id, key] : {std::pair{42913u, int{VelmarSaveExpand}},
                                  std::pair{42924u, int{VelmarDeleteExpandEmpty}}}) {
        QAction* toggle = MachineAction(m_frame, id);
        ASSERT_NE(toggle, nullptr) << id;
        const int before = GetVelmarParameters(key);
        toggle->trigger();
        EXPECT_EQ(GetVelmarParameters(key), before == 0 ? 1 : 0) << id;
        EXPECT_EQ(toggle->isChecked(), before == 0) << id;
        toggle->trigger();
        EXPECT_EQ(GetVelmarParameters(key), before) << id;
        EXPECT_EQ(toggle->isChecked(), before != 0) << id;
    }
}

// The titles of the pages that Tools > Option shows, the sheet cancelled.
QStringList OptionPageTitles(MainFrame& frame) {
    QStringList titles;
    // The handler is registered before OnOptions(), because the sheet is modal and the call
    // returns only once it is closed. The click on Cancel ends it, and the titles have been
    // collected by then.
    vektest::whenModal<prefsmith::CPropertySetting>([&titles](prefsmith::CPropertySetting& sheet) {
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            titles << sheet.GetPage(page)->title();
        }
        sheet.button(prefsmith::CPropertySetting::IDCANCEL)->click();
    });
    frame.OnOptions();
    return titles;
}

// The machine type's pages follow the general ones, and the comparison covers their order too.
// "Advance" stands in both lists, so a page can't be identified by its title alone. With no
// pattern open the general pages are left.
TEST_F(MachineMenuTest, OptionsOfAFlatMachinePatternShowTheMachinesPages) {
    const QStringList general{u"Draw"_qs, u"Rotate"_qs, u"Pen And Brush"_qs, u"Accelerator Key"_qs,
                              u"Advance"_qs};
    const QStringList flatMachine{u"Machine Type"_qs,         u"Flat Machine"_qs, u"Advance"_qs,
                                  u"Automatic Processing"_qs, u"Jacquard"_qs,     u"Intarsia"_qs,
                                  u"Expand Flag"_qs};
    EXPECT_EQ(OptionPageTitles(m_frame), general + flatMachine);
    CloseAll();
    EXPECT_EQ(OptionPageTitles(m_frame), general);
}

// The messages of the machine type, sent to the main window as the plug-in
// sends them.
class PluginMessagesTest : public MachineMenuTest {
protected:
    template <typename W = std::nullptr_t, typename L = std::nullptr_t>
    std::intptr_t Send(int number, W* wParam = nullptr, L* lParam = nullptr) {
        return platform::sendWindowMessage(&m_frame, number,
                                           reinterpret_cast<std::uintptr_t>(wParam),
                                           reinterpret_cast<std::intptr_t>(lParam), nullptr);
    }
    CTarvexDoc& Document() { return *m_documents.activeDocument(); }
    CPicView& View(const QString& viewType) { return *Document().GetPicViewOfType(viewType); }
    // One byte is one cell, so x indexes the scan line directly and the result is the colour code,
    // not an RGB value. The coordinates are not checked: they must lie inside the canvas.
    std::uint8_t Cell(CPicView& view, int x, int y) {
        return Document().GetCanvas(view.GetPageIndex())->scanLine(y)[x];
    }
    static QImage Cells(int width, int height, std::uint8_t code) {
        QImage cells(width, height, QImage::Format_Indexed8);
        // An indexed image starts without a colour table. With 256 entries, whatever code fills
        // the cells is a valid index.
        cells.setColorCount(256);
        cells.fill(code);
        return cells;
    }

    const QString m_knit = u"VIEW_TYPE_KNIT"_qs;
    const QString m_intarsia = u"VIEW_TYPE_INTARSIA"_qs;
};

// Three sends lead up to one paste: no canvas, then a view type the document lacks, then the
// intarsia view. The canvas has the size of that view's page, so the first and the last cell
// together show that it landed whole. A single undo must bring back the empty cell.
TEST_F(PluginMessagesTest, APastedCanvasLandsWholeInTheViewOfItsTypeAsOneUndoableStep) {
    CPicView& intarsia = View(m_intarsia);
    const QImage canvas = Cells(Document().GetCanvas(intarsia.GetPageIndex())->width(),
                                Document().GetCanvas(intarsia.GetPageIndex())->height(), 6);
    // The cast names the pointer's type, since W can't be deduced from a bare nullptr.
    EXPECT_EQ(Send(stitchbed::WM_PASTE_CANVAS, static_cast<const QImage*>(nullptr), &m_intarsia),
              0);
    EXPECT_EQ(Cell(intarsia, 0, 0), 0) << "no canvas, no change";
    const QString stitch = u"VIEW_TYPE_STITCH"_qs;
    Send(stitchbed::WM_PASTE_CANVAS, &canvas, &stitch);
    EXPECT_EQ(Cell(View(m_knit), 0, 0), 0) << "a view the document lacks changes nothing";

    Send(stitchbed::WM_PASTE_CANVAS, &canvas, &m_intarsia);
    EXPECT_EQ(Cell(intarsia, 0, 0), 6);
    EXPECT_EQ(Cell(intarsia, canvas.width() - 1, canvas.height() - 1), 6);
    intarsia.EditUndo(1);
    EXPECT_EQ(Cell(intarsia, 0, 0), 0);
}

// A 2 x 2 bitmap at (3, 4) covers columns 3 and 4 and rows 4 and 5, so (5, 5) is the first cell
// beside it. The function lines are addressed differently: the sender names the item by type and
// index, and the column comes from the item's own rectangle. A bitmap 1 wide and 2 high at row 5
// fills rows 5 and 6.
TEST_F(PluginMessagesTest, ABitmapIsPastedAtItsPointAndAFuncBitmapAtItsItemsColumn) {
    const stitchbed::BitmapPasteTag paste{
        .bitmap = Cells(2, 2, 7), .viewType = m_knit, .embed = 1, .pasteMode = 0, .point = {3, 4}};
    Send(stitchbed::WM_PASTE_BITMAP, &paste);
    EXPECT_EQ(Cell(View(m_knit), 3, 4), 7);
    EXPECT_EQ(Cell(View(m_knit), 4, 5), 7);
    EXPECT_EQ(Cell(View(m_knit), 5, 5), 0);

    CFuncView& func = *Document().GetFuncView();
    const stitchbed::FuncLineItem& item =
        Document().GetCanvasInfo(func.GetPageIndex())->funcItemsInUse()[3];
    // The message carries the address of the unique_ptr, not of the image, so that the receiver
    // can move the bitmap out and leave the sender's pointer null.
    auto bitmap = std::make_unique<QImage>(Cells(1, 2, 9));
    const stitchbed::FuncLinePasteTag where{
        .typeId = item.byTypeId, .subIndex = item.byTypeIndex, .row = 5};
    Send(stitchbed::WM_PASTE_FUNC_BITMAP, &bitmap, &where);
    EXPECT_EQ(bitmap, nullptr) << "the receiver took the bitmap";
    EXPECT_EQ(Cell(func, item.rcColumn.left, 5), 9);
    EXPECT_EQ(Cell(func, item.rcColumn.left, 6), 9);
}

// With embed 0 the message puts the view into a state that can be cancelled, and the cells arrive
// with the click. The cell (3, 4) is converted to client coordinates because the mouse handlers
// take those. Once the button is released the paste is complete, can no longer be cancelled and
// counts as one undo step.
TEST_F(PluginMessagesTest, ABitmapWithoutTheEmbedFlagFloatsUntilTheClick) {
    CPicView& knit = View(m_knit);
    const stitchbed::BitmapPasteTag paste{
        .bitmap = Cells(2, 2, 7), .viewType = m_knit, .embed = 0, .pasteMode = 1, .point = {0, 0}};
    Send(stitchbed::WM_PASTE_BITMAP, &paste);
    EXPECT_EQ(Cell(knit, 3, 4), 0) << "nothing lands before the click";
    EXPECT_TRUE(knit.CanCancel());

    const QPoint client = knit.DocToClient(QPoint(3, 4));
    knit.OnToolMouseMove(0, client);
    knit.OnToolLButtonDown(sketchkit::EditView::kLeftButton, client);
    knit.OnToolLButtonUp(0, client);
    EXPECT_EQ(Cell(knit, 3, 4), 7);
    EXPECT_EQ(Cell(knit, 4, 5), 7);
    EXPECT_FALSE(knit.CanCancel());
    knit.EditUndo(1);
    EXPECT_EQ(Cell(knit, 3, 4), 0);
}

// Cancel has to come first: Ok turns drawing off for the document that both rounds share. The list
// is built anew in each round, because the receiver takes the bitmap out of its entry.
TEST_F(PluginMessagesTest, AnExpansionThatAsksTurnsDrawingOffOnOk) {
    for (const platform::BoxAnswer answer :
         {platform::BoxAnswer::Cancel, platform::BoxAnswer::Ok}) {
        std::list<stitchbed::BitmapInfoTag> list{
            {.pBitmap = std::make_shared<QImage>(Cells(1, 1, 4)),
             .strViewType = m_knit,
             .nKind = 2,
             .rcPlace = {}}};
        vektest::presenter().scriptAnswer(answer);
        // This argument is a flag and not an address. It is dressed as a pointer to fit Send(),
        // which turns it back into the same number.
        Send(stitchbed::WM_EXPAND_KNIT, &list,
             reinterpret_cast<void*>(stitchbed::kAskToSaveExpanded));
        EXPECT_EQ(Document().GetEnabledDraw(), answer != platform::BoxAnswer::Ok);
    }
    EXPECT_EQ(m_frame.GetSelectedToolId(), 40100u);
}

// Both views get a 7 at (3, 4) first, so that a replaced pattern can be told from an untouched
// one. Cancel must leave the 7 and OK must empty both views. One undo, made through the knit view,
// then restores the intarsia view as well, so the replacement is one step of the document and not
// one for each view.
TEST_F(PluginMessagesTest, TheCraftBillMessageReplacesThePatternAsOneUndoableStep) {
    for (const QString& viewType : {m_knit, m_intarsia}) {
        const stitchbed::BitmapPasteTag paste{.bitmap = Cells(2, 2, 7),
                                              .viewType = viewType,
                                              .embed = 1,
                                              .pasteMode = 0,
                                              .point = {3, 4}};
        Send(stitchbed::WM_PASTE_BITMAP, &paste);
    }
    const auto runCraftBill = [this](bool accept) {
        QString title;
        vektest::whenModal<QDialog>([&title, accept](QDialog& dialog) {
            title = dialog.windowTitle();
            // OK asks for a ribbing first.
            for (const QLabel* caption : dialog.findChildren<QLabel*>()) {
                // The combo box is found through the label whose buddy it is, so the test depends
                // on the caption and not on the dialog's layout.
                if (caption->text() == u"Ribbing"_qs) {
                    qobject_cast<QComboBox*>(caption->buddy())->setCurrentIndex(0);
                }
            }
            if (!accept) {
                dialog.reject();
                return;
            }
            dialog.accept();
            if (dialog.isVisible()) {  // refused: say why instead of waiting forever
                ADD_FAILURE() << vektest::presenter().boxes().back().text.toStdString();
                dialog.reject();
            }
        });
        // The send returns after the modal dialog has closed, so the title is set by the time it
        // is compared. A dialog that did not open leaves it empty and fails the check.
        EXPECT_EQ(Send(stitchbed::WM_TEMPLATE_STANDARD), 0);
        EXPECT_EQ(title, u"Craft Bill"_qs);
    };
    runCraftBill(false);
    EXPECT_EQ(Cell(View(m_knit), 3, 4), 7) << "Cancel pastes nothing";

    // The craft bill's new pattern is empty as long as nothing draws it.
    runCraftBill(true);
    EXPECT_EQ(Cell(View(m_knit), 3, 4), 0);
    EXPECT_EQ(Cell(View(m_intarsia), 3, 4), 0);
    View(m_knit).EditUndo(1);
    EXPECT_EQ(Cell(View(m_knit), 3, 4), 7);
    EXPECT_EQ(Cell(View(m_intarsia), 3, 4), 7);

    Document().SetEnabledDraw(false);
    EXPECT_FALSE(vektest::opensModalWindow([this] { Send(stitchbed::WM_TEMPLATE_STANDARD); }))
        << "not while drawing is disabled";
}

// These messages hand over ownership, so the receiver must take the bitmaps even when there is no
// document to paste them into; otherwise the sender would be left holding what it had given away.
TEST_F(PluginMessagesTest, HandedOverBitmapsAreTakenAlsoWithoutADocument) {
    CloseAll();
    auto bitmap = std::make_unique<QImage>(Cells(1, 1, 9));
    const stitchbed::FuncLinePasteTag where;
    EXPECT_EQ(Send(stitchbed::WM_PASTE_FUNC_BITMAP, &bitmap, &where), 0);
    EXPECT_EQ(bitmap, nullptr);

    auto expanded = std::make_shared<QImage>(Cells(1, 1, 9));
    // After the move into the list its entry holds the last strong reference. An expired watch
    // therefore shows that the receiver released the image, while the list keeps its one entry,
    // now without a bitmap.
    const std::weak_ptr<QImage> watch = expanded;
    std::list<stitchbed::BitmapInfoTag> list{
        {.pBitmap = std::move(expanded), .strViewType = m_knit, .nKind = 2, .rcPlace = {}}};
    EXPECT_EQ(Send(stitchbed::WM_EXPAND_KNIT, &list), 0);
    EXPECT_TRUE(watch.expired()) << "freed by the receiver";
    EXPECT_EQ(list.size(), 1u) << "the entries stay the sender's";
}

// An empty rcPlace means the origin, which is the bottom left corner here. The bitmap, 3 wide and
// 2 high, covers columns 0 to 2 of the two lowest rows, height - 2 and height - 1. Column 3 and
// row height - 3 are the nearest cells outside it and must stay 0.
TEST_F(PluginMessagesTest, AnExpandedBitmapWithoutAPlaceSitsAtTheCanvasOrigin) {
    CPicView& knit = View(m_knit);
    const int height = Document().GetCanvas(knit.GetPageIndex())->height();
    std::list<stitchbed::BitmapInfoTag> list{{.pBitmap = std::make_shared<QImage>(Cells(3, 2, 4)),
                                              .strViewType = m_knit,
                                              .nKind = 2,
                                              .rcPlace = {}}};
    Send(stitchbed::WM_EXPAND_KNIT, &list);
    EXPECT_EQ(list.front().pBitmap, nullptr);
    EXPECT_EQ(Cell(knit, 0, height - 1), 4) << "the flat machine's origin is at the bottom";
    EXPECT_EQ(Cell(knit, 2, height - 2), 4);
    EXPECT_EQ(Cell(knit, 3, height - 1), 0) << "a narrower bitmap keeps the cells beside it";
    EXPECT_EQ(Cell(knit, 0, height - 3), 0);
}

// VIEW_TYPE_INVALID asks for the active view. Rect holds left, top, right and bottom with the last
// two outside, so {2, 3, 6, 8} becomes a QRect at (2, 3) of 4 x 5 cells. The rectangle starts at
// -1 to show whether the receiver wrote to it: a view without a range leaves it alone. Selecting
// {1, 1, 3, 3} then takes the place of the first range.
TEST_F(PluginMessagesTest, TheRangeOfTheActiveOrANamedViewIsReported) {
    CPicView& active = *Document().GetActivePicView();
    Document().Add(std::make_unique<drawtest::TestObject>(platform::Rect{2, 3, 6, 8},
                                                          drawtest::ObjectKind::Range),
                   active.GetPageIndex(), active.GetAttachIndex());
    const QString invalid = u"VIEW_TYPE_INVALID"_qs;
    platform::Rect range{-1, -1, -1, -1};
    Send(stitchbed::WM_GET_RANGE_RECT, &invalid, &range);
    EXPECT_EQ(range.toQRect(), QRect(2, 3, 4, 5));

    const QString jacquard = u"VIEW_TYPE_JACQUARD"_qs;
    platform::Rect unchanged{-1, -1, -1, -1};
    Send(stitchbed::WM_GET_RANGE_RECT, &jacquard, &unchanged);
    EXPECT_EQ(unchanged.left, -1) << "no range there";

    const stitchbed::RangeSelectTag select{.viewType = active.GetViewType(), .range = {1, 1, 3, 3}};
    Send(stitchbed::WM_SELECT_RANGE, &select);
    Send(stitchbed::WM_GET_RANGE_RECT, &invalid, &range);
    EXPECT_EQ(range.toQRect(), QRect(1, 1, 2, 2));
}

// The second half repeats the queries after the last document has gone. The view type and the
// middle line points keep what the sender put in, so a caller must preset them with values it can
// recognise. Two messages do react: refreshing the colour bar answers -1 instead of 0, and the
// current colour is written as 0 over the 99.
TEST_F(PluginMessagesTest, StatesAreAnsweredAndLeftAsSentWithoutADocument) {
    QString viewType = u"VIEW_TYPE_INVALID"_qs;
    Send(stitchbed::WM_GET_VIEW_TYPE, &viewType);
    EXPECT_EQ(viewType, Document().GetActivePicView()->GetViewType());
    QPoint first{-1, -1};
    QPoint second{-1, -1};
    Document().GetActivePicView()->SetOldDocMiddleLinePoint({4, 0}, {9, 0});
    Send(stitchbed::WM_GET_MIDDLE_LINE, &first, &second);
    EXPECT_EQ(first.x(), 4);
    EXPECT_EQ(second.x(), 9);
    EXPECT_EQ(Send(stitchbed::WM_REFRESH_COLOR_BAR), 0);
    Document().SetModifiedFlag(false);
    Send(platform::WM_SET_MODIFIED);
    EXPECT_TRUE(Document().IsModified());

    CloseAll();
    QString kept = u"VIEW_TYPE_INVALID"_qs;
    Send(stitchbed::WM_GET_VIEW_TYPE, &kept);
    EXPECT_EQ(kept, u"VIEW_TYPE_INVALID"_qs);
    QPoint untouched{-1, -1};
    Send(stitchbed::WM_GET_MIDDLE_LINE, &untouched, &untouched);
    EXPECT_EQ(untouched, QPoint(-1, -1));
    EXPECT_EQ(Send(stitchbed::WM_REFRESH_COLOR_BAR), -1);
    std::uint8_t colour = 99;
    Send(stitchbed::WM_GET_CURRENT_COLOR, &colour);
    EXPECT_EQ(colour, 0);
}

// The answer is 1 for a saved document and 0 otherwise, and the path comes back through the string
// that lParam points to. A cancelled file dialog also empties that string, so the old text can't
// be mistaken for a path. The document has no name yet, which is why saving asks for one.
TEST_F(PluginMessagesTest, TheSaveCommandAnswersWhetherTheDocumentWasSavedAndItsPath) {
    const QString chosen = QDir(vektest::scratchFolder()).filePath(u"SWATCH.VEK"_qs);
    QString path = u"untouched"_qs;
    vektest::presenter().scriptFile({});
    EXPECT_EQ(platform::sendWindowMessage(&m_frame, stitchbed::WM_COMMAND, stitchbed::ID_FILE_SAVE,
                                          reinterpret_cast<std::intptr_t>(&path), nullptr),
              0)
        << "the user cancelled the name";
    EXPECT_TRUE(path.isEmpty());

    vektest::presenter().scriptFile(chosen);
    EXPECT_EQ(platform::sendWindowMessage(&m_frame, stitchbed::WM_COMMAND, stitchbed::ID_FILE_SAVE,
                                          reinterpret_cast<std::intptr_t>(&path), nullptr),
              1);
    EXPECT_EQ(path, chosen);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(platform::sendWindowMessage(&m_frame, stitchbed::WM_COMMAND, 0xE100, 0, nullptr), 0)
        << "no other command is offered";
}

// The sender changes its cells after the first message, and the frame must still hold 0, 1, 1, 0.
// Sending the changed pattern, now four zeros, resets the stored one down to its row count. The
// last pattern claims 3 x 3 = 9 cells but brings one, and no pattern may result from it.
TEST_F(PluginMessagesTest, ThePenPatternIsCopiedAndAnAllZeroOneClearsIt) {
    stitchbed::PenPatternTag pattern{.rows = 2, .columns = 2, .cells = {0, 1, 1, 0}};
    Send(stitchbed::WM_SET_PEN_PATTERN, &pattern);
    pattern.cells.assign(4, 0);
    EXPECT_EQ(m_frame.pluginMessages().penPattern().cells, (std::vector<std::uint8_t>{0, 1, 1, 0}))
        << "a copy";
    Send(stitchbed::WM_SET_PEN_PATTERN, &pattern);
    EXPECT_TRUE(m_frame.pluginMessages().penPattern().cells.empty());
    EXPECT_EQ(m_frame.pluginMessages().penPattern().rows, 0);
    const stitchbed::PenPatternTag tooShort{.rows = 3, .columns = 3, .cells = {1}};
    Send(stitchbed::WM_SET_PEN_PATTERN, &tooShort);
    EXPECT_TRUE(m_frame.pluginMessages().penPattern().cells.empty());
}

TEST_F(PluginMessagesTest, AViewCopyFromTheMenuPastesTheKnitIntoTheIntarsia) {
    CPicView& knit = View(m_knit);
    // The cell is written straight into the canvas, row first and then column, so it is the cell
    // (1, 2) that the check below reads from the other view.
    Document().GetCanvas(knit.GetPageIndex())->scanLine(2)[1] = 5;
    MachineAction(m_frame, 42813)->trigger();
    EXPECT_EQ(Cell(View(m_intarsia), 1, 2), 5);
}

// Compile Action on a pattern drawn in the editor, with the compile program
// of the program folder.
class CompileActionTest : public PluginMessagesTest {
protected:
    // The base class has to come first, since it makes the document that DrawJersey() fills. The
    // switch set to 1 and the language return as BREVANE=1 and LANGUAGE=English in the compile by
    // hand, so they must change together. English also fixes the message texts that the tests
    // compare.
    void SetUp() override {
        PluginMessagesTest::SetUp();
        SetVelmarParameters(VelmarBrevane, 1);
        SetMainStringParameters(MainLanguage, u"English"_qs);
        DrawJersey(Document(), 1, 2);
    }

    // Compile Action; the compile options dialog that comes first, as it
    // does for every compile that gets past the save, is closed with OK.
    void Compile() {
        // Arranged before the command is triggered, because the modal dialog would otherwise hold
        // up the test.
        AcceptCompileOptions();
        CompileWithoutOptions();
    }
    // Compile Action for a compile that ends before the dialog would show.
    void CompileWithoutOptions() {
        QAction* compile = MachineAction(m_frame, 42809);
        ASSERT_NE(compile, nullptr);
        compile->trigger();
    }

    // A file that can't be opened gives an empty array, the same as an empty file. Tests therefore
    // assert that the bytes are not empty before they compare or parse them.
    QByteArray Bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Creates the folder and hands the path back, so that the member below can be initialised and
    // its folder made in one step.
    static QString Folder(const QString& path) {
        QDir().mkpath(path);
        return path;
    }

    // A view without a copy: the byte array must outlive the span and stay unchanged while it is
    // in use.
    static std::span<const std::uint8_t> Span(const QByteArray& bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())};
    }

    // The machine takes file names of at most eight characters.
    const QString m_folder = Folder(QDir(vektest::scratchFolder()).filePath(u"my knits 花样"_qs));
    // These members are initialised in the order of their declaration, each from the one before
    // it. The name "jersey 1" has exactly eight characters with its space, the longest the machine
    // takes, and the folder adds spaces and Chinese characters to the path.
    const QString m_document = QDir(m_folder).filePath(u"jersey 1.VEK"_qs);
    const QString m_base = velmar::CompileFileBase(m_document);
};

// The new pattern has no file yet, so the compile first saves it under the scripted name. The
// result is then held against a second run of the compile program on copies of the same side
// files, which shows that the editor passes on the right options.
TEST_F(CompileActionTest, ADrawnPatternIsSavedCheckedAndCompiledIntoItsMachineFiles) {
    vektest::presenter().scriptFile(m_document);
    Compile();
    ASSERT_TRUE(QFileInfo::exists(m_document)) << vektest::boxTextList().join(u'\n').toStdString();
    const QByteArray cnt = Bytes(m_base + u".CNT"_qs);
    ASSERT_FALSE(cnt.isEmpty()) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_TRUE(cntfile::HasValidCntChecksum(Span(cnt)));
    EXPECT_FALSE(Document().IsModified()) << "saved again after the compile";

    // The same side files compiled by hand give the same pages.
    const QString hand = QDir(vektest::scratchFolder()).filePath(u"hand"_qs);
    // The compile program derives its file names from the FILE argument, so the copies share a
    // base name of their own and the second run can't overwrite the first result.
    for (const QString& extension :
         {u".BMP"_qs, u".INA"_qs, u".JQD"_qs, u".OPT"_qs, u".PXP"_qs, u".YSY"_qs}) {
        ASSERT_TRUE(QFile::copy(m_base + extension, hand + extension)) << extension.toStdString();
    }
    QProcess byHand;
    // The options repeat what the editor's compile uses under this fixture's settings; a changed
    // default there needs the same change here. QProcess passes each entry as one argument without
    // a shell, so paths need no quotes.
    byHand.start(QDir(vektest::programFolder()).filePath(u"pellok3"_qs),
                 {u"FILE="_qs + hand + u".BMP"_qs, u"LANGUAGE=English"_qs, u"SYSTEM=3"_qs,
                  u"TUCKMODE=0"_qs, u"TUCKDISTANCE=4"_qs, u"TUCKINTERVAL=5"_qs, u"BACKMODE=1"_qs,
                  u"SPEEDOPTIMIZATION=1"_qs, u"JACQUARDCONNECT=1"_qs, u"INTARSIASAFE=10"_qs,
                  u"VNECKSAFE=30"_qs, u"NEEDLES=14"_qs, u"BREVANE=1"_qs, u"QUIET=1"_qs});
    ASSERT_TRUE(byHand.waitForFinished(60000));
    EXPECT_EQ(byHand.exitCode(), 0) << byHand.readAllStandardError().toStdString();
    const QByteArray handCnt = Bytes(hand + u".CNT"_qs);
    // The comparison covers the decoded pages and not the raw bytes of the two files.
    EXPECT_EQ(cntfile::ReadCntFile(Span(handCnt))->pages, cntfile::ReadCntFile(Span(cnt))->pages);
}

// Also when the pattern compiled in an earlier session is opened again.
TEST_F(CompileActionTest, ChangeToHcdPacksTheCompiledFilesWithTheCompilesRowDirections) {
    vektest::presenter().scriptFile(m_document);
    Compile();
    ASSERT_TRUE(QFileInfo::exists(m_base + u".CNT"_qs))
        << vektest::boxTextList().join(u'\n').toStdString();
    // Closing and reopening the pattern drops what the document kept in memory from the compile,
    // so the row directions have to be recovered from disk.
    CloseAll();
    m_documents.openDocumentFile(m_document);
    ASSERT_NE(m_documents.activeDocument(), nullptr);
    vektest::presenter().clear();
    QToolBar bar;
    // The command goes straight to the machine type under its own id and with the document's path,
    // so neither the frame's numbering nor its menu takes part.
    EXPECT_TRUE(Document().GetStitchbed()->ExecMachineMenu(42897, &m_frame, m_document, bar));
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"Save Success!"_qs});
    compile::tagDataBufferInfo rowMap;
    ASSERT_EQ(compile::CCompileImpl::CF_5(m_base + u".HCD"_qs, 4, rowMap), 1);
    ASSERT_EQ(rowMap.length, 6144u) << "one byte a row, padded as the compile program writes it";
    EXPECT_NE(rowMap.data[0], 0) << "the first row has its direction";
}

// The first compile succeeds and leaves files to protect. The pattern is then redrawn with 0 as
// the last argument, which the compile refuses with a yarn error in row 1. The old CNT must stay
// byte for byte the same, and the last box must carry both the reason and the exit code of the
// compile program.
TEST_F(CompileActionTest, ARefusedCompileLeavesTheEarlierMachineFilesAndSaysWhy) {
    vektest::presenter().scriptFile(m_document);
    Compile();
    const QByteArray earlier = Bytes(m_base + u".CNT"_qs);
    ASSERT_FALSE(earlier.isEmpty()) << vektest::boxTextList().join(u'\n').toStdString();
    vektest::presenter().clear();

    DrawJersey(Document(), 1, 2, 0);
    Compile();
    EXPECT_EQ(Bytes(m_base + u".CNT"_qs), earlier);
    ASSERT_FALSE(vektest::boxTextList().isEmpty());
    EXPECT_TRUE(vektest::boxTextList().back().startsWith(u"1 row yarn error!"_qs))
        << vektest::boxTextList().back().toStdString();
    EXPECT_TRUE(vektest::boxTextList().back().endsWith(u"exit code 1."_qs));
}

// With the check switched on, colour 252 stops the compile. The pattern file exists and the CNT
// doesn't, so the save comes before the check and a refused pattern is still saved.
TEST_F(CompileActionTest, APatternThatFailsTheChecksStartsNoCompile) {
    SetVelmarParameters(VelmarPreCheck, 1);
    DrawJersey(Document(), 1, 252);
    vektest::presenter().scriptFile(m_document);
    Compile();
    EXPECT_TRUE(QFileInfo::exists(m_document));
    EXPECT_FALSE(QFileInfo::exists(m_base + u".CNT"_qs));
    ASSERT_FALSE(vektest::boxTextList().isEmpty());
    EXPECT_TRUE(vektest::boxTextList().back().contains(u"can't use undefined color"_qs))
        << vektest::boxTextList().back().toStdString();
}

TEST_F(CompileActionTest, TheViewCntPageShowsTheCompiledRowsAndComesForwardOnALocate) {
    vektest::presenter().scriptFile(m_document);
    Compile();
    CWorkSpaceBar& workSpace = m_frame.workSpaceBar();
    const QString viewCnt = CLanguageHelper::GetLangString(u"View CNT"_qs);
    QWidget* page = workSpace.GetWorkPageWindow(viewCnt);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Document().GetStitchbed()->HasWorkPage(u"View CNT"_qs));
    stitchbed::CanvasInfoTag* pat = nullptr;
    ASSERT_TRUE(Document().GetCanvasInfo(u"VIEW_TYPE_PAT"_qs, pat));
    const QByteArray patFile = Bytes(m_base + u".PAT"_qs);
    ASSERT_GE(patFile.size(), 4);
    // The PAT file begins with its width as two bytes, low byte first: 44 and 1 would be 44 + 1 *
    // 256 = 300. The casts to unsigned come before the shift, because a plain char may be signed
    // and a byte above 127 would turn negative.
    EXPECT_EQ(pat->szCanvas.width(),
              static_cast<std::uint8_t>(patFile[0]) | static_cast<std::uint8_t>(patFile[1]) << 8);

    // A locate of the second row, as a double click into a view sends it.
    workSpace.ActivateWorkPage(CLanguageHelper::GetLangString(u"Work Parameters"_qs));
    const std::array<std::int32_t, 5> secondRow{2, 1, 0, 0, 0};
    // The message carries the address of the five numbers, of which the first is the row. The
    // array has to live until the send returns, which it does as a local.
    EXPECT_EQ(platform::sendWindowMessage(page, 3038, reinterpret_cast<std::uintptr_t>(&secondRow),
                                          0, nullptr),
              0);
    EXPECT_EQ(workSpace.ActivePageName(), viewCnt);
}

// Not a check: the editor after a compile with the View CNT page in front,
// in English and in Chinese, as PNG files under /tmp/velmar-cntview/ to be
// looked at. Run with --gtest_also_run_disabled_tests.
TEST_F(CompileActionTest, DISABLED_TheViewCntPageInTheEditor) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/velmar-cntview"_qs);
    vektest::presenter().scriptFile(m_document);
    Compile();
    const QString viewCnt = CLanguageHelper::GetLangString(u"View CNT"_qs);
    m_frame.workSpaceBar().ActivateWorkPage(viewCnt);
    QWidget* page = m_frame.workSpaceBar().GetWorkPageWindow(viewCnt);
    ASSERT_NE(page, nullptr);
    const std::array<std::int32_t, 5> secondRow{2, 1, 1, 1, 0};
    platform::sendWindowMessage(page, 3038, reinterpret_cast<std::uintptr_t>(&secondRow), 0,
                                nullptr);
    m_frame.workSpace().show();
    m_frame.resize(1600, 1000);
    // Pending layout and paint events must be handled before the grab, or the picture would show
    // the window before it took its new size.
    QCoreApplication::processEvents();
    m_frame.grab().save(u"/tmp/velmar-cntview/editor.png"_qs);
    // Load CNT: the PAT canvas in front, the first row's lines blinking.
    vektest::presenter().scriptFile(m_base + u".CNT"_qs);
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // The button is found by its translated caption, as the page offers no other handle here.
        if (button->text() == CLanguageHelper::GetLangString(u"Load CNT"_qs)) {
            button->click();
        }
    }
    QCoreApplication::processEvents();
    m_frame.grab().save(u"/tmp/velmar-cntview/editor-pat.png"_qs);
}

// The empty file name stands for a cancelled file dialog. The compile ends at the save, before its
// options dialog, so the variant that doesn't wait for that dialog is used, and the one message is
// the whole output.
TEST_F(CompileActionTest, ANeverSavedPatternIsNotCompiledWhenTheSaveIsCancelled) {
    vektest::presenter().scriptFile({});
    CompileWithoutOptions();
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"The pattern must be saved before it can be compiled."_qs});
}

// The number of systems in the machine table decides which compile program is called for: 3 goes
// with pellok3 in the compile by hand, and 2 asks for pellok2. The run ends with one box that
// names the program, before the options dialog appears and without a CNT file.
TEST_F(CompileActionTest, TheTwoSystemProgramIsNotPartOfTheSuite) {
    // The open pattern is closed before the table is changed, and the new one is made after it, so
    // that its machine is read with the changed row.
    CloseAll();
    platform::db::Connection machines;
    machines.open(QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"Velmar.db"_qs));
    machines.execute(u"UPDATE machine SET System = 2 WHERE Name = 'MV-60 3S'"_qs);
    NewPattern();
    DrawJersey(Document(), 1, 2);
    vektest::presenter().clear();
    vektest::presenter().scriptFile(m_document);
    CompileWithoutOptions();
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList()[0].contains(u"pellok2"_qs))
        << vektest::boxTextList()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_base + u".CNT"_qs));
}

}  // namespace
}  // namespace tarvex
