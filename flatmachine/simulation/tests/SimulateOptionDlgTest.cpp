// The knitting simulation's option dialog.
#include "flatmachine/VelmarType.h"
#include "flatmachine/simulation/SimulateOptionDlg.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/ModifiedCountingView.h"
#include "flatmachine/workparams/WorkParamDlg.h"
#include "flatmachine/yarn/YarnStopDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/pages/ColorButton.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using velmar::CSimulateOptionDlg;

// Every key the dialog edits.
constexpr std::array kEditedKeys{
    SimulateKnitHorz,
    SimulateKnitVert,
    SimulateKnitIcon,
    SimulateKnitFrontRocking,
    SimulateKnitYarnColor,
    SimulateKnitDisplayOld,
    SimulateKnitDisplayYarnStop,
    SimulateKnitCircleFore,
    SimulateKnitCircleOld,
    SimulateKnitTransfer,
    SimulateKnitKick,
    SimulateKnitSelected,
    SimulateKnitError,
    SimulateKnitStop1,
    SimulateKnitStop2,
    SimulateKnitStop3,
    SimulateKnitRocking,
    SimulateKnitOverlap,
    SimulateKnitBackground,
    SimulateKnitPressure,
    SimulateKnitAdd,
    SimulateKnitYarnStop,
    SimulateKnitYarnStopFix,
};

// The keys among kEditedKeys that hold a colour. The tests use them to reach the colour buttons in
// a loop, so a new colour key belongs in both lists; the remaining edited keys are set one by one
// in StoreOwnValues().
constexpr std::array kColorKeys{
    SimulateKnitCircleFore, SimulateKnitCircleOld,  SimulateKnitTransfer, SimulateKnitKick,
    SimulateKnitOverlap,    SimulateKnitBackground, SimulateKnitPressure, SimulateKnitSelected,
    SimulateKnitError,      SimulateKnitStop1,      SimulateKnitStop2,    SimulateKnitStop3,
    SimulateKnitRocking,    SimulateKnitAdd,
};

// Takes a snapshot of the edited settings, to be compared before and after an action. A key left
// out of kEditedKeys would be written without the comparison noticing.
std::map<int, int> StoredKeys() {
    std::map<int, int> stored;
    for (int key : kEditedKeys) {
        stored[key] = GetSimulateKnitParameters(key);
    }
    return stored;
}

// Gives each test a machine with shaping, built over a copy of the machine database, and an
// emptied record of message boxes. The dialogs are built by the tests themselves, after they have
// stored the settings they need, because a dialog takes its values when it opens.
class SimulateOptionDlg : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(12, 10);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        // A failed assertion here keeps the test body from running on a machine that does not suit
        // it.
        ASSERT_TRUE(m_machine->Shaping());
        // Boxes recorded earlier are dropped, so boxTexts() later holds only those the test itself
        // caused.
        vektest::presenter().clear();
    }

    // A value for every edited key that no default has: colours from the
    // key's number, the numbers within their bounds.
    static void StoreOwnValues() {
        for (int key : kColorKeys) {
            // Distinct keys give distinct colours, so two buttons wired to each other's keys would
            // be found. Key 4, for example, gets 0x010203 * 5 = 0x050A0F. Adding 1 keeps a key of
            // 0 from becoming plain black.
            SetSimulateKnitParameters(key, 0x010203 * (key + 1));
        }
        SetSimulateKnitParameters(SimulateKnitIcon, 2);
        SetSimulateKnitParameters(SimulateKnitYarnColor, 1);
        SetSimulateKnitParameters(SimulateKnitFrontRocking, 0);
        SetSimulateKnitParameters(SimulateKnitDisplayOld, 0);
        SetSimulateKnitParameters(SimulateKnitDisplayYarnStop, 1);
        SetSimulateKnitParameters(SimulateKnitHorz, 9);
        SetSimulateKnitParameters(SimulateKnitVert, 4);
        SetSimulateKnitParameters(SimulateKnitYarnStop, 1);
        SetSimulateKnitParameters(SimulateKnitYarnStopFix, 17);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
};

TEST_F(SimulateOptionDlg, ShowsTheSettingsAndOkWritesWhatTheControlsShow) {
    StoreOwnValues();
    CSimulateOptionDlg dialog(*m_machine, nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"option settings"_qs);
    // The stored icon size is the entry's number: 2 is shown as "Mini Icon" here, and choosing
    // "Tiny Icon" below stores 3.
    EXPECT_EQ(dialog.IconCombo().currentText(), u"Mini Icon"_qs);
    EXPECT_TRUE(dialog.CheckBox(SimulateKnitYarnColor).isChecked());
    EXPECT_FALSE(dialog.CheckBox(SimulateKnitFrontRocking).isChecked());
    EXPECT_FALSE(dialog.CheckBox(SimulateKnitDisplayOld).isChecked());
    EXPECT_TRUE(dialog.CheckBox(SimulateKnitDisplayYarnStop).isChecked());
    EXPECT_EQ(dialog.HorzEdit().text(), u"9"_qs);
    EXPECT_EQ(dialog.VertEdit().text(), u"4"_qs);
    // A stored stop mode of 1 selects the "Settings" radio, and 0 the fixed distance.
    EXPECT_TRUE(dialog.SettingsRadio().isChecked());
    EXPECT_EQ(dialog.StopFixEdit().text(), u"17"_qs);
    for (int key : kColorKeys) {
        EXPECT_EQ(dialog.ColorButton(key).GetButtonColor(),
                  static_cast<std::uint32_t>(0x010203 * (key + 1)))
            << key;
    }

    dialog.IconCombo().setCurrentIndex(dialog.IconCombo().findText(u"Tiny Icon"_qs));
    // Toggling turns the stored 1, 0, 0, 1 into 0, 1, 1, 0, so each box is seen to write both its
    // own key and a changed value.
    for (int key : {SimulateKnitYarnColor, SimulateKnitFrontRocking, SimulateKnitDisplayOld,
                    SimulateKnitDisplayYarnStop}) {
        dialog.CheckBox(key).toggle();
    }
    // Blanks around a number are accepted: " 12 " is stored as 12.
    dialog.HorzEdit().setText(u" 12 "_qs);
    dialog.VertEdit().setText(u"1"_qs);
    dialog.FixedRadio().click();
    // Zero is a valid stop distance, whereas the scroll steps start at 1.
    dialog.StopFixEdit().setText(u"0"_qs);
    for (int key : kColorKeys) {
        // Again one colour for each key, all different from those stored before; key 5 would get
        // 0xFF00FA.
        dialog.ColorButton(key).SetButtonColor(0xFF00FFu - static_cast<std::uint32_t>(key));
    }
    dialog.accept();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitIcon), 3);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnColor), 0);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitFrontRocking), 1);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitDisplayOld), 1);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitDisplayYarnStop), 0);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitHorz), 12);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitVert), 1);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStop), 0);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStopFix), 0);
    for (int key : kColorKeys) {
        EXPECT_EQ(GetSimulateKnitParameters(key), 0xFF00FF - key) << key;
    }
}

TEST_F(SimulateOptionDlg, CancelWritesNothing) {
    StoreOwnValues();
    const std::map<int, int> before = StoredKeys();
    CSimulateOptionDlg dialog(*m_machine, nullptr);
    // One control of each kind is moved away from its stored value, so a write by any of them
    // would show in the snapshot: the icon from 2 to 0, the step from 9 to 30, the stop mode from
    // 1 to 0.
    dialog.IconCombo().setCurrentIndex(0);
    dialog.CheckBox(SimulateKnitYarnColor).toggle();
    dialog.HorzEdit().setText(u"30"_qs);
    dialog.FixedRadio().click();
    dialog.ColorButton(SimulateKnitError).SetButtonColor(0x123456);
    dialog.reject();
    EXPECT_EQ(StoredKeys(), before);
}

// The settings file is the user's to edit: what it holds out of bounds is
// shown within them, and OK stores the shown value.
TEST_F(SimulateOptionDlg, OutOfBoundsSettingsAreShownWithinBounds) {
    struct Case {
        const char* name;
        int key;
        int stored;
        // One number serves for both, because the dialog is accepted without touching a control:
        // what is written is what was shown.
        int shownAndWritten;
    };
    // Numbers are moved to the nearest bound: icon 7 becomes 3 and -2 becomes 0, and a step of 0
    // becomes 1. The colour is treated differently, as only its high byte is dropped: 0xFF123456
    // becomes 0x123456 and is not replaced by a largest value.
    const Case cases[] = {
        {.name = "icon above tiny", .key = SimulateKnitIcon, .stored = 7, .shownAndWritten = 3},
        {.name = "negative icon", .key = SimulateKnitIcon, .stored = -2, .shownAndWritten = 0},
        {.name = "no scroll step", .key = SimulateKnitHorz, .stored = 0, .shownAndWritten = 1},
        {.name = "huge scroll step",
         .key = SimulateKnitVert,
         .stored = 1 << 20,
         .shownAndWritten = CSimulateOptionDlg::kMaxStep},
        {.name = "negative stop",
         .key = SimulateKnitYarnStopFix,
         .stored = -5,
         .shownAndWritten = 0},
        {.name = "far stop",
         .key = SimulateKnitYarnStopFix,
         .stored = 500,
         .shownAndWritten = CSimulateOptionDlg::kMaxStopDistance},
        {.name = "colour with a high byte",
         .key = SimulateKnitKick,
         .stored = static_cast<int>(0xFF123456u),
         .shownAndWritten = 0x123456},
    };
    for (const Case& c : cases) {
        // The key goes back to its default before and after its case, so a value out of bounds
        // cannot leak into the next one.
        SetDefaultSimulateKnitParameters(c.key);
        SetSimulateKnitParameters(c.key, c.stored);
        CSimulateOptionDlg dialog(*m_machine, nullptr);
        dialog.accept();
        EXPECT_EQ(GetSimulateKnitParameters(c.key), c.shownAndWritten) << c.name;
        SetDefaultSimulateKnitParameters(c.key);
    }
}

TEST_F(SimulateOptionDlg, TheStopModeRadiosEnableTheirControlAtOnce) {
    // The mode has to be stored before the dialog is built, since the first two checks look at the
    // state it opens in.
    SetSimulateKnitParameters(SimulateKnitYarnStop, 0);
    CSimulateOptionDlg dialog(*m_machine, nullptr);
    EXPECT_TRUE(dialog.StopFixEdit().isEnabled());
    EXPECT_FALSE(dialog.StopTableButton().isEnabled());

    // Clicking one radio must release the other and swap the enabled controls at once, with no OK
    // in between.
    dialog.SettingsRadio().click();
    EXPECT_FALSE(dialog.FixedRadio().isChecked());
    EXPECT_FALSE(dialog.StopFixEdit().isEnabled());
    EXPECT_TRUE(dialog.StopTableButton().isEnabled());

    dialog.FixedRadio().click();
    EXPECT_TRUE(dialog.StopFixEdit().isEnabled());
    EXPECT_FALSE(dialog.StopTableButton().isEnabled());
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStop), 0) << "nothing written before OK";
}

TEST_F(SimulateOptionDlg, ANumberFieldWithoutASaneIntegerKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        // Points to the accessor of the field under test, which lets one loop serve all three
        // number fields.
        QLineEdit& (CSimulateOptionDlg::*edit)() const;
        QString text;
        QString message;
    };
    // The bounds are spelled out in the texts, so changing a limit in the dialog also needs a
    // change here. The cases lie just outside them: 0 and 1000 for a step, -1 and 100 for a stop
    // distance.
    const QString steps = u"Please enter an integer between 1 and 999."_qs;
    const QString stops = u"Please enter an integer between 0 and 99."_qs;
    const Case cases[] = {
        {.name = "letters",
         .edit = &CSimulateOptionDlg::HorzEdit,
         .text = u"abc"_qs,
         .message = steps},
        {.name = "empty",
         .edit = &CSimulateOptionDlg::VertEdit,
         .text = QString(),
         .message = steps},
        {.name = "no step",
         .edit = &CSimulateOptionDlg::HorzEdit,
         .text = u"0"_qs,
         .message = steps},
        {.name = "too far a step",
         .edit = &CSimulateOptionDlg::VertEdit,
         .text = u"1000"_qs,
         .message = steps},
        {.name = "a fraction",
         .edit = &CSimulateOptionDlg::StopFixEdit,
         .text = u"2.5"_qs,
         .message = stops},
        {.name = "negative stop",
         .edit = &CSimulateOptionDlg::StopFixEdit,
         .text = u"-1"_qs,
         .message = stops},
        {.name = "too far a stop",
         .edit = &CSimulateOptionDlg::StopFixEdit,
         .text = u"100"_qs,
         .message = stops},
    };
    // One snapshot serves all cases, because none of them may write anything. The stop distance
    // cases also need the stored mode to be the fixed distance: in the "Settings" mode a bad
    // distance does not hold the dialog open.
    const std::map<int, int> before = StoredKeys();
    for (const Case& c : cases) {
        vektest::presenter().clear();
        CSimulateOptionDlg dialog(*m_machine, nullptr);
        // A valid change is made next to the bad one. If the dialog wrote its settings one after
        // another while checking, the new icon size would show up in the snapshot.
        dialog.IconCombo().setCurrentIndex(3);
        (dialog.*c.edit)().setText(c.text);
        dialog.accept();
        // A dialog that has not been finished still has its initial result of 0, which differs
        // from Accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.name;
        // Exactly one box is expected, with the message of the field at fault; a second one would
        // make the lists differ.
        EXPECT_EQ(vektest::boxTexts(), std::vector{c.message}) << c.name;
        EXPECT_EQ(StoredKeys(), before) << c.name << ": nothing written";
    }
}

// The greyed distance of the "Settings" mode cannot be corrected: a sound one
// is taken, anything else leaves the distance shown when the dialog opened.
TEST_F(SimulateOptionDlg, TheGreyedStopDistanceNeverBlocksOk) {
    SetSimulateKnitParameters(SimulateKnitYarnStopFix, 6);
    // "8" is a sound distance and is stored. "x" is not a number, so the 6 from the opening of the
    // dialog is kept.
    for (const auto& [text, written] : {std::pair{u"8"_qs, 8}, {u"x"_qs, 6}}) {
        // Stored anew in each round, because the first one leaves 8 behind and the second expects
        // to fall back to 6.
        SetSimulateKnitParameters(SimulateKnitYarnStopFix, 6);
        CSimulateOptionDlg dialog(*m_machine, nullptr);
        // The text is entered before the radio is clicked, as a user would have to do it:
        // afterwards the field is disabled.
        dialog.StopFixEdit().setText(text);
        dialog.SettingsRadio().click();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << text.toStdString();
        EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStopFix), written);
        EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStop), 1);
    }
    // Covers both rounds, since the record is emptied only in SetUp().
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(SimulateOptionDlg, AColourButtonPicksThroughTheColourDialog) {
    SetSimulateKnitParameters(SimulateKnitOverlap, static_cast<int>(prefsmith::colorRef(1, 2, 3)));
    CSimulateOptionDlg dialog(*m_machine, nullptr);
    prefsmith::CColorButton& button = dialog.ColorButton(SimulateKnitOverlap);

    QColor offered;
    // Set up before the click, which does not return until the colour dialog is closed. The
    // handler notes the colour offered before replacing it.
    vektest::whenModal<QColorDialog>([&offered](QColorDialog& colours) {
        offered = colours.currentColor();
        colours.setCurrentColor(QColor(200, 100, 50));
        colours.accept();
    });
    button.click();
    EXPECT_EQ(offered, QColor(1, 2, 3)) << "starts from the button's colour";
    EXPECT_EQ(button.GetButtonColor(), prefsmith::colorRef(200, 100, 50));

    // The second visit picks green and then cancels, so the button must keep the colour from the
    // first.
    vektest::whenModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(Qt::green);
        colours.reject();
    });
    button.click();
    EXPECT_EQ(button.GetButtonColor(), prefsmith::colorRef(200, 100, 50)) << "cancelled";

    dialog.accept();
    // Red is in the lowest byte: 200, 100 and 50 are 0xC8, 0x64 and 0x32, which read from blue
    // down to red give 0x3264C8.
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitOverlap), 0x3264C8) << "0x00BBGGRR";
}

// "..." edits the table through the document's work page, whose copy the
// document saves, and marks the document modified, as the page itself does.
TEST_F(SimulateOptionDlg, TheStopTableButtonEditsTheMachinesTableThroughTheWorkPage) {
    velmartest::ModifiedCountingView view;
    auto& pageEntry = m_machine->GetWorkPageList().front();
    // Checks that the first entry is the work parameter page; the page created next, and the cast
    // after it, depend on that.
    ASSERT_EQ(pageEntry.pPageClass, &velmar::CWorkParamDlg::staticMetaObject);
    pageEntry.pPage = std::make_unique<velmar::CWorkParamDlg>();
    auto& page = static_cast<velmar::CWorkParamDlg&>(*pageEntry.pPage);
    // The page needs its view and its machine before the button is clicked: the view counts the
    // modifications, and the machine holds the table being edited.
    page.SetOwnerView(&view);
    page.SetOwnerMachine(m_machine.get());
    // A mark to recognise the table by: the stop dialog must show 42 in the same place, which
    // proves that it was opened on this machine's values.
    m_machine->WorkParams().lastTable[3] = 42;
    // The table button is enabled only in this mode, and click() does nothing on a disabled
    // button.
    SetSimulateKnitParameters(SimulateKnitYarnStop, 1);
    CSimulateOptionDlg dialog(*m_machine, nullptr);

    vektest::whenModal<velmar::CYarnStopDlg>([&dialog](velmar::CYarnStopDlg& stops) {
        EXPECT_EQ(stops.parentWidget(), &dialog);
        EXPECT_EQ(stops.Grid().Values()[3], 42) << "the machine's table";
        stops.ClearButton().click();
        stops.SaveButton().click();
    });
    dialog.StopTableButton().click();
    const auto allZero = [](const auto& table) {
        // Only the first kYarnStopEntries bytes are compared; the check makes no claim about the
        // rest of the table.
        return std::all_of(table.begin(), table.begin() + velmar::kYarnStopEntries,
                           [](std::uint8_t stop) { return stop == 0; });
    };
    EXPECT_TRUE(allZero(m_machine->WorkParams().lastTable));
    EXPECT_TRUE(allZero(page.PageValues().lastTable)) << "the copy the document saves";
    // Clearing and saving together count as a single modification.
    EXPECT_EQ(view.modified, 1);
    // The page still points to the view, a local that ends with this test, while the machine lives
    // on in the fixture. The page is therefore released first.
    pageEntry.pPage.reset();
}

// The list entry has no page here, so the dialog has to edit the machine's own table directly: the
// 5 stored in its first entry becomes 0 on saving.
TEST_F(SimulateOptionDlg, WithoutAWorkPageTheStopTableButtonEditsTheMachinesTable) {
    m_machine->WorkParams().lastTable[0] = 5;
    SetSimulateKnitParameters(SimulateKnitYarnStop, 1);
    CSimulateOptionDlg dialog(*m_machine, nullptr);
    vektest::whenModal<velmar::CYarnStopDlg>([](velmar::CYarnStopDlg& stops) {
        stops.ClearButton().click();
        stops.SaveButton().click();
    });
    dialog.StopTableButton().click();
    EXPECT_EQ(m_machine->WorkParams().lastTable[0], 0);
}

// Renders the dialog once in each language for a person to look at, and checks only that the
// language can be set. Being disabled, it runs only when asked for with
// --gtest_also_run_disabled_tests. The language is set before the dialog is built so that its
// texts follow it.
TEST_F(SimulateOptionDlg, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CSimulateOptionDlg dialog(*m_machine, nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-simulate-options.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
