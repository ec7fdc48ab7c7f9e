/*
 * Checks the dialog that keeps a list of areas on the intarsia canvas, each with its carrier
 * buttons and a collapse flag. A selection comes from the host in view rows, is put in order,
 * flipped so that rows count from the bottom, and stored; a double click flips it back to select
 * it in the view. One set of buttons serves all the areas, so its state has to follow the current
 * line. The machine takes the list over when the dialog is accepted and keeps its old one
 * otherwise.
 */
#include "flatmachine/commands/BuoyancyLineDlg.h"
#include "flatmachine/commands/FloatLineAreas.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomList.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QToolBar>

namespace {

using velmar::CBuoyancyLineDlg;
using velmar::FlipAreaRows;

// Flipping turns [top, bottom) into [height - bottom, height - top) and leaves the columns alone.
// For rows [10, 30) of 100 that gives [70, 90). Doing it twice gives the first rectangle again, so
// one function serves for storing and for showing, and every case is checked both ways.
TEST(FloatLineAreaRows, AreCountedFromTheBottomUnlessTheOriginIsAtTheTop) {
    const struct {
        const char* name;
        platform::Rect view;
        bool originIsTop;
        platform::Rect stored;
    } cases[] = {
        {.name = "rows [10, 30) of 100",
         .view = {3, 10, 8, 30},
         .originIsTop = false,
         .stored = {3, 70, 8, 90}},
        {.name = "the whole canvas",
         .view = {0, 0, 5, 100},
         .originIsTop = false,
         .stored = {0, 0, 5, 100}},
        {.name = "the top row",
         .view = {0, 0, 1, 1},
         .originIsTop = false,
         .stored = {0, 99, 1, 100}},
        {.name = "origin at the top",
         .view = {3, 10, 8, 30},
         .originIsTop = true,
         .stored = {3, 10, 8, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlipAreaRows(c.view, 100, c.originIsTop), c.stored) << c.name;
        EXPECT_EQ(FlipAreaRows(c.stored, 100, c.originIsTop), c.view) << c.name << ", shown back";
    }
}

// The dialog over a flat machine whose intarsia canvas is 100 rows high.
class BuoyancyLine : public velmartest::ShapedMachine {
protected:
    // The height of 100 lets the flipped rows be read off directly, as in the table above.
    BuoyancyLine() : ShapedMachine({40, 100}) {}

    // An area made with New from the view selection `range`.
    static void AddArea(CBuoyancyLineDlg& dialog, velmartest::FakeCommandHost& host,
                        platform::Rect range) {
        // New takes whatever range the host reports at the moment of the click, so the range has
        // to be set first.
        host.range = range;
        dialog.NewButton().click();
    }
    // Collects the texts of one list line: its number, first row, first column, width and height,
    // with row and column counted from 1.
    static QStringList Line(const CBuoyancyLineDlg& dialog, int line) {
        QStringList texts;
        for (int column = 0; column < dialog.AreaList().columnCount(); ++column) {
            texts << dialog.AreaList().item(line, column)->text();
        }
        return texts;
    }
    static std::vector<bool> Buttons(const CBuoyancyLineDlg& dialog) {
        std::vector<bool> selected;
        for (int index = 0; index < CBuoyancyLineDlg::kCarriers; ++index) {
            selected.push_back(dialog.CarrierButton(index).IsSelected());
        }
        return selected;
    }

    velmartest::FakeCommandHost m_host;
};

TEST_F(BuoyancyLine, NewAddsTheIntarsiaSelectionWithItsRowsFromTheBottom) {
    CBuoyancyLineDlg dialog({}, *m_machine, m_host, nullptr);
    // The host has no range yet, so this click must leave the list empty.
    dialog.NewButton().click();
    EXPECT_TRUE(dialog.GetAreas().empty()) << "no selection in the intarsia view";
    AddArea(dialog, m_host, {8, 30, 3, 10});  // drawn from the bottom-right corner

    ASSERT_EQ(dialog.GetAreas().size(), 1u);
    EXPECT_EQ(dialog.GetAreas()[0].area, (platform::Rect{3, 70, 8, 90}));
    // The stored area {3, 70, 8, 90} reads as row 71 and column 4, both one more than the stored
    // numbers, with 8 - 3 = 5 columns and 90 - 70 = 20 rows.
    EXPECT_EQ(Line(dialog, 0), (QStringList{u"1"_qs, u"71"_qs, u"4"_qs, u"5"_qs, u"20"_qs}));
    EXPECT_EQ(dialog.CurrentLine(), 0);
    EXPECT_EQ(Buttons(dialog), std::vector<bool>(8, false));

    dialog.AreaList().clearSelection();
    dialog.AreaList().cellDoubleClicked(0, 0);
    EXPECT_TRUE(m_host.selections.empty()) << "a double click beside the lines selects nothing";
    dialog.AreaList().selectRow(0);
    dialog.AreaList().cellDoubleClicked(0, 0);
    ASSERT_EQ(m_host.selections.size(), 1u);
    EXPECT_EQ(m_host.selections[0].first, u"VIEW_TYPE_INTARSIA"_qs);
    EXPECT_EQ(m_host.selections[0].second, (platform::Rect{3, 10, 8, 30}))
        << "shown in the view's own rows";
}

TEST_F(BuoyancyLine, EachAreaKeepsItsCarriersWhenAnotherLineIsChosen) {
    CBuoyancyLineDlg dialog({}, *m_machine, m_host, nullptr);
    AddArea(dialog, m_host, {0, 0, 4, 4});
    // Set while the first area is current. The next New makes another line current, and these
    // settings have to stay with the first area and leave the shared buttons empty.
    dialog.CarrierButton(2).SetSelected(true);
    dialog.CollapseCheck().setChecked(true);
    AddArea(dialog, m_host, {0, 10, 4, 20});
    EXPECT_EQ(Buttons(dialog), std::vector<bool>(8, false)) << "a new area starts with none";
    dialog.CarrierButton(7).SetSelected(true);

    // Going back shows the settings of the first area again, and the carrier chosen for the second
    // has to survive the change.
    dialog.AreaList().selectRow(0);
    EXPECT_EQ(Buttons(dialog),
              (std::vector<bool>{false, false, true, false, false, false, false, false}));
    EXPECT_TRUE(dialog.CollapseCheck().isChecked());
    dialog.AreaList().selectRow(1);
    EXPECT_TRUE(dialog.CarrierButton(7).IsSelected());
    EXPECT_FALSE(dialog.CollapseCheck().isChecked());

    const auto& areas = dialog.GetAreas();
    // One byte per carrier button, 1 where it is selected; value holds the collapse flag of the
    // same area.
    EXPECT_EQ(areas[0].bytes, (std::array<std::uint8_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(areas[0].value, 1);
    EXPECT_EQ(areas[1].bytes, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(areas[1].value, 0);
}

TEST_F(BuoyancyLine, DeleteRenumbersAndLeavesNoLineCurrent) {
    CBuoyancyLineDlg dialog({}, *m_machine, m_host, nullptr);
    for (int top : {0, 10, 20}) {
        // Three areas of five rows each. The last one, view rows [20, 25), is stored as [75, 80)
        // and so shows 76 as its first row.
        AddArea(dialog, m_host, {0, top, 4, top + 5});
    }
    dialog.AreaList().selectRow(1);
    dialog.CarrierButton(0).SetSelected(true);
    dialog.DeleteButton().click();

    // No neighbour takes the place of the deleted line. The index is -1 and the buttons are
    // emptied, so the carrier of the deleted area does not pass to another one.
    EXPECT_EQ(dialog.CurrentLine(), -1);
    EXPECT_EQ(Buttons(dialog), std::vector<bool>(8, false));
    ASSERT_EQ(dialog.AreaList().rowCount(), 2);
    EXPECT_EQ(Line(dialog, 1).first(), u"2"_qs);
    EXPECT_EQ(Line(dialog, 1)[1], u"76"_qs) << "the third area moved up";

    // Pressed while no line is current. Accepting must not write the buttons anywhere, neither to
    // a remaining area nor through the index -1.
    dialog.CarrierButton(4).SetSelected(true);
    dialog.accept();
    ASSERT_EQ(dialog.GetAreas().size(), 2u);
    for (const auto& area : dialog.GetAreas()) {
        EXPECT_EQ(area.bytes, (std::array<std::uint8_t, 8>{})) << "no area took the buttons";
    }
}

TEST_F(BuoyancyLine, TheMachineKeepsItsAreasUnlessTheDialogIsAccepted) {
    velmartest::MessageLog window;
    QToolBar bar;
    const auto addArea = [](CBuoyancyLineDlg& dialog) {
        // The main window answers the selection the test put in it.
        dialog.NewButton().click();
        dialog.CarrierButton(1).SetSelected(true);
    };
    // Here the dialog asks the main window and not m_host, so the selection is supplied by
    // answering the range message.
    window.answer = [](const platform::WindowMessage& message) -> std::intptr_t {
        if (message.number() == stitchbed::WM_GET_RANGE_RECT) {
            *reinterpret_cast<platform::Rect*>(message.lParam()) = {1, 2, 3, 4};
        }
        return 0;
    };
    // Registered before the menu command, because that command does not return until its modal
    // dialog is closed. The callback works on the dialog in the meantime and has to end it with
    // accept or reject.
    vektest::whenModal<CBuoyancyLineDlg>([&](CBuoyancyLineDlg& dialog) {
        addArea(dialog);
        dialog.reject();
    });
    EXPECT_TRUE(m_machine->ExecMachineMenu(42967, &window, {}, bar));
    EXPECT_TRUE(m_machine->BuoyancyAreas().empty());

    vektest::whenModal<CBuoyancyLineDlg>([&](CBuoyancyLineDlg& dialog) {
        addArea(dialog);
        dialog.accept();
    });
    EXPECT_TRUE(m_machine->ExecMachineMenu(42967, &window, {}, bar));
    ASSERT_EQ(m_machine->BuoyancyAreas().size(), 1u);
    // View rows [2, 4) of 100 are stored as [96, 98), and the second carrier button is byte 1.
    EXPECT_EQ(m_machine->BuoyancyAreas()[0].area, (platform::Rect{1, 96, 3, 98}));
    EXPECT_EQ(m_machine->BuoyancyAreas()[0].bytes[1], 1);

    // A new dialog is built from the areas the machine kept, with the first line current, so its
    // carrier is visible without a click.
    vektest::whenModal<CBuoyancyLineDlg>([&](CBuoyancyLineDlg& dialog) {
        EXPECT_EQ(dialog.CurrentLine(), 0) << "the first area is shown on opening";
        EXPECT_TRUE(dialog.CarrierButton(1).IsSelected());
        dialog.reject();
    });
    m_machine->ExecMachineMenu(42967, &window, {}, bar);
}

TEST_F(BuoyancyLine, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CBuoyancyLineDlg dialog({}, *m_machine, m_host, nullptr);
        AddArea(dialog, m_host, {3, 10, 8, 30});
        AddArea(dialog, m_host, {0, 40, 40, 60});
        // The second area is current after the last New, so these two carriers belong to it.
        dialog.CarrierButton(0).SetSelected(true);
        dialog.CarrierButton(3).SetSelected(true);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-buoyancy-line.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
