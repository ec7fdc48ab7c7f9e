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
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using stitchbed::MachineMenuEntry;
using stitchbed::MachineToolButton;

constexpr int kFlatMachine = 2;

// The caption is the id in decimal, so an entry can be told apart by either. `entries` stays
// empty, which makes this a leaf; the submenus below are written out in place with id 0, and a
// default-constructed `{}` stands for a separator.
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
    // Only menu id 7 gets the made-up menu and other ids get an empty list, so the tests must pass
    // 7 to Load.
    std::vector<MachineMenuEntry> GetMenuDescription(std::uint32_t menuId) override {
        return menuId == 7 ? menu : std::vector<MachineMenuEntry>{};
    }
    // Both ids are ignored: the test's buttons come back whatever Load was given for the tool bar.
    std::vector<MachineToolButton> GetToolBarDescription(std::uint32_t, std::uint32_t) override {
        return buttons;
    }
    // Only command 500 has a two-line string. Every other id gets a single line, so both forms of
    // prompt can be checked side by side.
    QString GetCommandString(std::uint32_t id) override {
        return id == 500 ? u"Start the machine\nStart"_qs : u"Stop the machine"_qs;
    }

    std::vector<MachineMenuEntry> menu;
    std::vector<MachineToolButton> buttons;
};

class MachineMenuBridgeTest : public ::testing::Test {
protected:
    // The bridge is built from references to the two members above it, so it must stay declared
    // after them; it is then also destroyed before them.
    MachineCommandMap m_commands;
    MainToolBar m_toolBar{u"MachineToolBar"_qs};
    MachineMenuBridge m_bridge{m_commands, m_toolBar};
    DescribedMachine m_machine;
};

// Traces one walk through the slots. The menu gives 500 slot 45056, 501 slot 45057, 502 slot 45058
// and the repeated 500 slot 45059, depth first and without counting separators. The tool bar
// follows: 502 finds its slot 45058 again, and 600 is new.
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
    // Button(0) still becomes an action of the tool bar, which is why three are expected below and
    // 600 is found at index 2.
    m_machine.buttons = {Button(502), Button(0), Button(600)};
    ASSERT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true), MachineMenuBridge::LoadResult::Loaded);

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
    // The last menu slot is 45059. The counter is moved before it is used here, so 45060 is
    // skipped and 600 lands on 45061.
    EXPECT_EQ(m_toolBar.actions()[2]->data().toUInt(), 45061u)
        << "a tool bar's new command moves the counter first";
    EXPECT_EQ(m_commands.pluginCommand(45061), 600u);

    // Follows the same path as the shown menu: index 2 of the submenu is command 502, whose data
    // is 502 here but 45058 in the menu the user sees.
    EXPECT_EQ(m_bridge.machineMenuCopy()->actions()[0]->menu()->actions()[2]->data().toUInt(), 502u)
        << "the copy keeps the plug-in's ids";
}

TEST_F(MachineMenuBridgeTest, ThePromptIsTheSecondLineOrTheWholeString) {
    EXPECT_EQ(MachineMenuBridge::promptOf(u"Start the machine\nStart"_qs), u"Start"_qs);
    EXPECT_EQ(MachineMenuBridge::promptOf(u"Stop the machine"_qs), u"Stop the machine"_qs);

    // No submenu is needed: entries at the top level are numbered in the same way, so the two
    // commands are 45056 and 45057.
    m_machine.menu = {Command(500), Command(501)};
    m_bridge.Load(m_machine, 7, 0, 0, true);
    EXPECT_EQ(m_bridge.action(45056)->statusTip(), u"Start"_qs);
    EXPECT_EQ(m_bridge.action(45057)->statusTip(), u"Stop the machine"_qs);
}

TEST_F(MachineMenuBridgeTest, MoreCommandsThanTheRangeHoldsShowNothing) {
    // Fills each slot with its own command: ids 1000 to 1153 take frame commands 45056 to 45209.
    // Button 1000 repeats one of them and so needs no slot of its own.
    for (std::uint32_t id = 0; id < MachineCommandMap::kSlots; ++id) {
        m_machine.menu.push_back(Command(1000 + id));
    }
    m_machine.buttons = {Button(1000)};
    EXPECT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true), MachineMenuBridge::LoadResult::Loaded)
        << "154 commands fit, and a button of one of them takes its slot";

    // The menu is unchanged and still fills the range, so 9999 would be the 155th command. The
    // failed Load must also remove what the Load before it had shown: the menu, the tool bar's
    // actions and the map's entries, which then answer 0.
    m_machine.buttons = {Button(9999)};
    EXPECT_EQ(m_bridge.Load(m_machine, 7, 1, 1, true),
              MachineMenuBridge::LoadResult::TooManyCommands);
    EXPECT_EQ(m_bridge.machineMenu(), nullptr);
    EXPECT_TRUE(m_toolBar.actions().isEmpty());
    EXPECT_EQ(m_commands.pluginCommand(45056), 0u);
}

// The editor with a new pattern of the flat machine.
class MachineMenuTest : public StartedStore {
protected:
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        // The machine is stored before New is triggered. Nothing here answers a dialog, so the
        // document has to exist as soon as trigger() returns.
        StoreMachineChoice(m_profile,
                           {QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs),
                            u"MV-60 3S"_qs, kFlatMachine},
                           true);
        m_documents.attach(m_frame);
        m_frame.resize(1200, 900);
        m_frame.show();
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
    // The frame's action of the flat machine's command `id`.
    QAction* MachineAction(std::uint32_t id) const {
        // Frame commands are numbered by the walk, so the action is found through its plug-in id.
        // For a command shown more than once, the first match in the map's order is returned; an
        // unknown id gives null.
        for (const auto& [frameCommand, shown] : m_frame.machineMenu().actions()) {
            if (m_frame.machineCommands().pluginCommand(frameCommand) == id) {
                return shown;
            }
        }
        return nullptr;
    }

    // Closes the pattern windows without asking to save.
    void CloseAll() {
        for (const auto& document : m_documents.documents()) {
            document->SetModifiedFlag(false);
        }
        m_frame.mdiArea().closeAllSubWindows();
        // Deletions put off with deleteLater wait for an event loop, which the test does not run.
        // Delivering them here lets the checks after CloseAll see the windows gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each of these members is handed the one before it, so the order matters: the frame is
    // destroyed first, then the documents, then the profile.
    ApplicationProfile m_profile{registry()};
    PatternDocuments m_documents{m_profile, vektest::programFolder()};
    MainFrame m_frame{m_documents};
};

TEST_F(MachineMenuTest, TheMachineMenuFollowsTheActiveDocumentAndGoesWithTheLast) {
    EXPECT_TRUE(MenuTitles().contains(u"Flat Machine"_qs));
    EXPECT_EQ(m_frame.machineToolBar().actions().size(), 20);

    CloseAll();
    EXPECT_FALSE(MenuTitles().contains(u"Flat Machine"_qs));
    EXPECT_TRUE(m_frame.machineToolBar().actions().isEmpty());
    EXPECT_EQ(m_frame.machineMenu().machineMenu(), nullptr);
}

}  // namespace
}  // namespace tarvex
