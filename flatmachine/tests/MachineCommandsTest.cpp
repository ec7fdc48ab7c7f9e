/*
 * Drives the machine's menu commands by id and checks what they leave behind: settings keys, check
 * marks, and messages sent to the main window. The fixture builds a machine on a copied database,
 * and MessageLog stands in for the main window, recording message numbers in order. Exec passes an
 * id to ExecMachineMenu with that log and a tool bar. Its result and the recorded messages are
 * checked separately, because a command that returns false may still have sent something.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "machinebase/MainWindowMessages.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using stitchbed::MachineMenuEntry;
using velmar::CVelmarType;
using velmartest::MessageLog;

class MachineCommands : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 1);
        m_machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, QString());
        // Boxes raised while the machine was being built are dropped, so the tests that expect no
        // boxes judge the command alone.
        vektest::presenter().clear();
    }

    bool Exec(std::uint32_t id) { return m_machine->ExecMachineMenu(id, &m_mainWindow, {}, m_bar); }

    // Made once the settings it reads are in place.
    std::unique_ptr<CVelmarType> m_machine;
    MessageLog m_mainWindow;
    QToolBar m_bar;
};

// An entry with id 0 that opens no submenu is shown as "-". A submenu may have id 0 too, so
// isPullDown() is asked before the caption is dropped.
QStringList Captions(const std::vector<MachineMenuEntry>& entries) {
    QStringList captions;
    for (const MachineMenuEntry& entry : entries) {
        captions.append(entry.id == 0 && !entry.isPullDown() ? u"-"_qs : entry.caption);
    }
    return captions;
}

TEST_F(MachineCommands, TheMenuAndTheToolBarFollowTheIconSize) {
    std::uint32_t menu = 0;
    std::uint32_t toolBar = 0;
    std::uint32_t bitmap = 0;
    // The mode changes on a machine that already exists, so GetMachineMenu has to read the setting
    // at each call.
    SetMainParameters(MainIconMode, 1);
    m_machine->GetMachineMenu(menu, toolBar, bitmap);
    EXPECT_EQ(std::tuple(menu, toolBar, bitmap), std::tuple(700u, 3008u, 3003u));
    SetMainParameters(MainIconMode, 0);
    m_machine->GetMachineMenu(menu, toolBar, bitmap);
    EXPECT_EQ(std::tuple(menu, toolBar, bitmap), std::tuple(700u, 3009u, 3025u));
    // toolBar and bitmap still hold the pair of the second call, 3009 and 3025.
    EXPECT_EQ(m_machine->GetToolBarDescription(toolBar, bitmap).size(), 20u);
    EXPECT_TRUE(m_machine->GetToolBarDescription(3010, bitmap).empty());

    const std::vector<MachineMenuEntry> entries = m_machine->GetMenuDescription(700);
    ASSERT_EQ(Captions(entries), QStringList{u"Flat Machine"_qs});
    // flat, tools and templates refer into entries, which must outlive them. The assertion above
    // keeps entries[0] within bounds.
    const std::vector<MachineMenuEntry>& flat = entries[0].entries;
    EXPECT_EQ(
        Captions(flat),
        (QStringList{u"Machine Type"_qs, u"-"_qs, u"Compile Action"_qs,
                     u"Display Yarn Direction"_qs, u"Yarn Configure"_qs, u"Yarn Start Position"_qs,
                     u"Knit Send To..."_qs, u"Craft Bill"_qs, u"-"_qs, u"Back Intarsia"_qs,
                     u"User Micro"_qs, u"User Micro Foreground"_qs, u"User Micro Outbound"_qs,
                     u"-"_qs, u"Tools"_qs, u"View Copy"_qs, u"Template"_qs, u"Save PAT"_qs}));
    // Separators count as entries: with the two at 1 and 8 and the one at 13, Tools is at index
    // 14, View Copy at 15 and Template at 16.
    const std::vector<MachineMenuEntry>& tools = flat[14].entries;
    ASSERT_EQ(tools.size(), 21u);
    EXPECT_EQ(tools[18].id, 42978u);
    EXPECT_EQ(Captions({tools.end() - 2, tools.end()}),
              (QStringList{u"Change KnitCAD To HCD File"_qs, u"Change Stoll To HCD File"_qs}))
        << "the conversions into HCD files beside Change To CNT File";
    EXPECT_EQ(flat[15].entries.front().id, 42813u);
    const std::vector<MachineMenuEntry>& templates = flat[16].entries;
    EXPECT_FALSE(templates[0].checkable);
    EXPECT_TRUE(templates[1].checkable && templates[2].checkable);
    EXPECT_TRUE(m_machine->GetMenuDescription(701).empty());
    EXPECT_EQ(m_machine->GetCommandString(42897), u"Change To HCD File"_qs);
}

TEST_F(MachineCommands, TheExpandSwitchesToggleTheirKeysAndChecks) {
    QAction check;
    check.setCheckable(true);
    for (const auto& [id, key] : {std::pair{42913u, int{VelmarSaveExpand}},
                                  std::pair{42924u, int{VelmarDeleteExpandEmpty}}}) {
        // The starting value is read rather than assumed, so the test holds whichever way the
        // switch is set at first.
        const int before = GetVelmarParameters(key);
        EXPECT_TRUE(Exec(id));
        EXPECT_EQ(GetVelmarParameters(key), before == 0 ? 1 : 0);
        m_machine->UpdateMachineMenu(id, &check);
        EXPECT_EQ(check.isChecked(), before == 0);
        EXPECT_TRUE(Exec(id));
        EXPECT_EQ(GetVelmarParameters(key), before) << "twice is the first value again";
        m_machine->UpdateMachineMenu(id, &check);
        EXPECT_EQ(check.isChecked(), before != 0);
    }
    // Set by hand first, because the loop may have left the action unchecked and a wrongly cleared
    // mark would then go unnoticed.
    check.setChecked(true);
    m_machine->UpdateMachineMenu(42917, &check);
    EXPECT_TRUE(check.isChecked()) << "other commands keep their state";
}

TEST_F(MachineCommands, EveryCommandFirstStopsTheBlinking) {
    EXPECT_FALSE(Exec(42997)) << "an id the machine does not run";
    EXPECT_EQ(m_mainWindow.numbers, std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK});
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(MachineCommands, AViewCopySendsTheSourceCanvasOrNoneToTheTargetView) {
    ASSERT_TRUE(m_machine->Shaping());
    struct Sent {
        bool canvas;
        QString target;
    };
    std::vector<Sent> sent;
    m_mainWindow.inspect = [&](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_PASTE_CANVAS) {
            // The target name is copied while the message is being handled, so the later checks do
            // not depend on how long the string behind lParam lives.
            sent.push_back(
                {message.wParam() != 0, *reinterpret_cast<const QString*>(message.lParam())});
        }
    };
    EXPECT_TRUE(Exec(42813));
    // The paste message goes out even so, with wParam 0, which is why two messages are expected
    // below.
    EXPECT_FALSE(Exec(43010)) << "the machine has no stitch canvas";
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].canvas);
    EXPECT_EQ(sent[0].target, u"VIEW_TYPE_INTARSIA"_qs);
    EXPECT_FALSE(sent[1].canvas);
    EXPECT_EQ(sent[1].target, u"VIEW_TYPE_KNIT"_qs);
}

TEST_F(MachineCommands, CraftBillAsksThePatternViewForItsStandardTemplate) {
    EXPECT_TRUE(Exec(42900));
    EXPECT_EQ(m_mainWindow.numbers,
              (std::vector{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_TEMPLATE_STANDARD}));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

}  // namespace
