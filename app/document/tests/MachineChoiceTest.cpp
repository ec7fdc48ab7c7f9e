/*
 * Checks how the last chosen machine is stored, found again and offered in the selection dialog.
 * Two tests cover plain path functions: one moves a plug-in path into the program folder, the
 * other measures a file name in bytes. The rest share a profile over the test registry and the
 * MainSelect setting, where 1 means the stored choice is taken without asking. They write both
 * first and only then load the choice or build the dialog, because what is stored decides the
 * result. The dialog tests then drive the real widgets and read back the profile.
 */
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/SelMachineDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tarvex::ApplicationProfile;
using tarvex::CSelMachineDlg;

const QString kSection = u"Machine"_qs;

// Joins the name to the program folder without checking that the file exists, so it serves as an
// expected value only.
QString programFile(const QString& name) {
    return QDir(vektest::programFolder()).filePath(name);
}

// Both kinds of slash separate folders on every platform. In "old/sub\Velmar.so" the last
// separator is the backslash at index 7, so "Velmar.so" is what gets appended to the folder. A
// path whose only separator is at index 0, or that has none, comes back unchanged.
TEST(RerootMachinePath, TakesOnlyTheFileNameOfAPathWithAFolder) {
    const QString folder = u"/opt/vek/bin/"_qs;
    const struct {
        QString stored;
        QString loaded;
    } cases[] = {
        {.stored = u"/elsewhere/Velmar.so"_qs, .loaded = u"/opt/vek/bin/Velmar.so"_qs},
        {.stored = u"C:\\old\\Velmar.dll"_qs, .loaded = u"/opt/vek/bin/Velmar.dll"_qs},
        {.stored = u"old/sub\\Velmar.so"_qs, .loaded = u"/opt/vek/bin/Velmar.so"_qs},
        {.stored = u"Velmar.so"_qs, .loaded = u"Velmar.so"_qs},
        {.stored = u"/Velmar.so"_qs, .loaded = u"/Velmar.so"_qs},  // no folder after the first
        {.stored = u""_qs, .loaded = u""_qs},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(tarvex::RerootMachinePath(test.stored, folder), test.loaded)
            << test.stored.toStdString();
    }
    EXPECT_EQ(tarvex::RerootMachinePath(u"/x/Velmar.so"_qs, u"/opt/vek/bin"_qs),
              u"/opt/vek/bin/Velmar.so"_qs)
        << "a program folder without its closing separator";
}

// The limit of 8 applies to bytes after folder and extension are dropped. Four Chinese characters
// take 2 bytes each and just fit with 8, while five need 10 and fail. The long Chinese folder name
// alone would exceed the limit if it were counted. A character outside the code page fails however
// short the name is.
TEST(FileNameFitsMachine, CountsTheCodePageBytesOfTheNameOnly) {
    const struct {
        QString path;
        bool fits;
    } cases[] = {
        {.path = u"/patterns/abcdefgh.vek"_qs, .fits = true},
        {.path = u"/patterns/abcdefghi.vek"_qs, .fits = false},
        {.path = u"/很长的文件夹名/图案花型.vek"_qs, .fits = true},  // 4 double-byte characters
        {.path = u"/patterns/图案花型五.vek"_qs, .fits = false},
        {.path = u"/patterns/a.b.c.d.vek"_qs, .fits = true},        // only the last extension goes
        {.path = u"/patterns/ab\U0001F600.vek"_qs, .fits = false},  // not in the code page
    };
    for (const auto& test : cases) {
        EXPECT_EQ(tarvex::FileNameFitsMachine(test.path, 8), test.fits) << test.path.toStdString();
    }
}

// GoogleTest builds a new fixture for each test, so every test gets its own profile object.
class MachineChoiceTest : public StartedStore {
protected:
    QString profileString(const QString& name) {
        // The default text tells a value that is missing from one that is stored but empty.
        return profile.GetProfileString(kSection, name, u"(none)"_qs);
    }
    // The ASSERT macros need a function returning void, and a failure leaves only this helper: the
    // calling test carries on.
    void storeChoice(const QString& path, const QString& name, int type) {
        ASSERT_TRUE(profile.WriteProfileString(kSection, u"MachinePath"_qs, path));
        ASSERT_TRUE(profile.WriteProfileString(kSection, u"MachineName"_qs, name));
        ASSERT_TRUE(profile.WriteProfileInt(kSection, u"MachineType"_qs, type));
    }

    // Initialised from the base class's registry, which works because base classes are constructed
    // before members.
    ApplicationProfile profile{registry()};
};

TEST_F(MachineChoiceTest, ProfileValuesLiveUnderTheEditorsKey) {
    EXPECT_TRUE(profile.WriteProfileString(u"Machine"_qs, u"MachineName"_qs, u"MV-60 3S"_qs));
    EXPECT_TRUE(profile.WriteProfileInt(u"Machine"_qs, u"MachineType"_qs, -3));
    const QString key = u"Software\\Morvalt VEK\\ZdVEK\\Machine"_qs;
    // Read through the registry instead of the profile, so the full key path is checked and not
    // just that writing and reading agree.
    EXPECT_EQ(registry().readString(key, u"MachineName"_qs).value, u"MV-60 3S"_qs);
    // Section and value names are found regardless of case, and a negative number survives the
    // round trip.
    EXPECT_EQ(profile.GetProfileInt(u"machine"_qs, u"machinetype"_qs, 0), -3);
    EXPECT_EQ(profile.GetProfileInt(kSection, u"MachineName"_qs, 7), 7) << "a text is no number";
    // The type must match in this direction too: a number read as text gives the default, as does
    // a section that doesn't exist.
    EXPECT_EQ(profile.GetProfileString(kSection, u"MachineType"_qs, u"x"_qs), u"x"_qs);
    EXPECT_EQ(profile.GetProfileString(u"Other"_qs, u"MachineName"_qs, u"x"_qs), u"x"_qs);
}

TEST_F(MachineChoiceTest, TheStoredChoiceCountsOnlyWhenNotToBeAsked) {
    storeChoice(u"/elsewhere/Velmar.so"_qs, u"MV-60 3S"_qs, kFlatMachine);
    // The values stored above are complete and loadable, so only this setting can make the first
    // call return nothing.
    SetMainParameters(MainSelect, 0);
    EXPECT_FALSE(tarvex::StoredMachineChoice(profile, vektest::programFolder()));

    SetMainParameters(MainSelect, 1);
    const auto choice = tarvex::StoredMachineChoice(profile, vektest::programFolder());
    ASSERT_TRUE(choice);
    // The stored folder /elsewhere is replaced by the program folder before loading, so a choice
    // survives moving the installation.
    EXPECT_EQ(choice->path, programFile(u"Velmar.so"_qs));
    EXPECT_EQ(choice->name, u"MV-60 3S"_qs);
    EXPECT_EQ(choice->type, kFlatMachine);
    // A successful load leaves the setting alone; a failed one resets it to 0, as the next test
    // shows.
    EXPECT_EQ(GetMainParameters(MainSelect), 1);
}

TEST_F(MachineChoiceTest, AStoredPluginThatCannotBeLoadedMakesNewPatternsAskAgain) {
    const QString paths[] = {
        u"/elsewhere/Velmar-gone.so"_qs,
        // Loaded from the current folder, or from the root folder, were they taken.
        u"Velmar.so"_qs,
        u"/Velmar.so"_qs,
        // In the program folder, but no machine plug-in.
        u"/elsewhere/libsketchkit.so"_qs,
    };
    for (const QString& path : paths) {
        storeChoice(path, u"MV-60 3S"_qs, kFlatMachine);
        // Needed in each round, since the failed load before it has set the value to 0. Without it
        // the later paths would be refused for the setting and not for the path.
        SetMainParameters(MainSelect, 1);
        EXPECT_FALSE(tarvex::StoredMachineChoice(profile, vektest::programFolder()))
            << path.toStdString();
        EXPECT_EQ(GetMainParameters(MainSelect), 0) << path.toStdString();
    }
}

TEST_F(MachineChoiceTest, TheFactoryIsKeptByItsLatinName) {
    const struct {
        QString stored;
        QString factory;
    } cases[] = {
        {.stored = u"莫尔瓦特"_qs, .factory = u"morvalt"_qs},
        {.stored = u""_qs, .factory = u"morvalt"_qs},  // the suite's own
        {.stored = u"MORVALT"_qs, .factory = u"MORVALT"_qs},
        {.stored = u"Acme"_qs, .factory = u"Acme"_qs},  // unknown here, maybe to a plug-in
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(profile.WriteProfileString(kSection, u"Factory"_qs, test.stored));
        EXPECT_EQ(tarvex::MachineFactory(profile), test.factory) << test.stored.toStdString();
        // The name is also written back, so a Chinese name in the profile is replaced by its Latin
        // form on first reading.
        EXPECT_EQ(profileString(u"Factory"_qs), test.factory) << test.stored.toStdString();
    }
}

// The dialog over the program folder's plug-ins, shown as the user sees it.
class SelMachineDlgTest : public MachineChoiceTest {
protected:
    // Store the profile values before calling this, as the dialog takes its starting state from
    // them. It uses show() and not exec(), so the test keeps control and can work the widgets
    // itself. The dialog is given the fixture's profile and must not outlive the fixture.
    std::unique_ptr<CSelMachineDlg> shown(const QString& programFolder = vektest::programFolder()) {
        auto dialog = std::make_unique<CSelMachineDlg>(profile, programFolder);
        dialog->show();
        return dialog;
    }
    // The lookup goes by Qt object name and the result is dereferenced unchecked, so the dialog
    // must keep the names used in these three helpers.
    static QComboBox& machines(CSelMachineDlg& dialog) {
        return *dialog.findChild<QComboBox*>(u"machine"_qs);
    }
    static QPushButton& button(CSelMachineDlg& dialog, const QString& name) {
        return *dialog.findChild<QPushButton*>(name);
    }
    static QCheckBox& dontAskAgain(CSelMachineDlg& dialog) {
        return *dialog.findChild<QCheckBox*>(u"dontAskAgain"_qs);
    }
};

// The stored text is matched as a prefix, ignoring case: "mv-8" selects the MV-80 entry, while
// "mv-" fits several and takes the first row.
TEST_F(SelMachineDlgTest, ListsTheMachinesAndOffersTheOneStoredLastByItsBeginning) {
    const struct {
        QString stored;
        QString selected;  // empty: none, and Next is disabled
    } cases[] = {
        {.stored = u"mv-8"_qs, .selected = u"MV-80 4S"_qs},
        {.stored = u"mv-"_qs, .selected = u"MV-52 3S"_qs},  // the first of several
        {.stored = u"MV-36 3S Simple"_qs, .selected = u"MV-36 3S Simple"_qs},
        {.stored = u"Other 3S"_qs, .selected = u""_qs},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored.toStdString());
        ASSERT_TRUE(profile.WriteProfileString(kSection, u"MachineName"_qs, test.stored));
        const auto dialog = shown();
        QComboBox& list = machines(*dialog);
        // Stops here on a wrong count, because the checks below read rows 0 and 5.
        ASSERT_EQ(list.count(), 6);
        EXPECT_EQ(list.itemText(0), u"MV-52 3S"_qs);
        EXPECT_EQ(list.itemData(5).toInt(), 0) << "every machine names the entry of its plug-in";
        EXPECT_EQ(list.currentText(), test.selected);
        EXPECT_EQ(button(*dialog, u"next"_qs).isEnabled(), !test.selected.isEmpty());
        EXPECT_EQ(dialog->windowTitle(), u"Select Machine"_qs);
    }
}

TEST_F(SelMachineDlgTest, NextKeepsTheChoiceAndWhetherToAskAgain) {
    for (const bool dontAsk : {true, false}) {
        SCOPED_TRACE(dontAsk);
        // Starts from the opposite of what the round will choose, so the final check passes only
        // if Next really wrote the setting.
        SetMainParameters(MainSelect, dontAsk ? 0 : 1);
        // The old folder and another machine's name are stored first, so both must be overwritten
        // for the checks to pass.
        storeChoice(u"/old/Velmar.so"_qs, u"MV-52 3S"_qs, 0);
        const auto dialog = shown();
        EXPECT_EQ(dontAskAgain(*dialog).isChecked(), !dontAsk) << "the box starts as stored";
        dontAskAgain(*dialog).setChecked(dontAsk);
        machines(*dialog).setCurrentIndex(machines(*dialog).findText(u"MV-80 4S"_qs));
        // click() runs the connected slots before it returns, so the result can be read without an
        // event loop.
        button(*dialog, u"next"_qs).click();

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->machinePath(), programFile(u"Velmar.so"_qs));
        EXPECT_EQ(dialog->machineName(), u"MV-80 4S"_qs);
        EXPECT_EQ(dialog->machineType(), kFlatMachine);
        EXPECT_EQ(profileString(u"MachinePath"_qs), programFile(u"Velmar.so"_qs));
        EXPECT_EQ(profileString(u"MachineName"_qs), u"MV-80 4S"_qs);
        EXPECT_EQ(profile.GetProfileInt(kSection, u"MachineType"_qs, -1), kFlatMachine);
        EXPECT_EQ(GetMainParameters(MainSelect), dontAsk ? 1 : 0);
    }
}

// The edit beside `label` on the chosen machine's page.
QLineEdit& PageEdit(const CSelMachineDlg& dialog, const QString& label) {
    // Looks the form up on every call, so the edit returned belongs to the page shown at that
    // moment. Call it again after choosing another machine instead of keeping the reference.
    const auto* form = dialog.infoPage()->findChild<QFormLayout*>();
    for (int row = 0; form != nullptr && row < form->rowCount(); ++row) {
        // A row may have no item in the label role, for example when one widget spans it, so the
        // item is checked before its widget is asked for.
        const auto* shown =
            qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole) != nullptr
                                      ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                      : nullptr);
        if (shown != nullptr && shown->text() == label) {
            return *qobject_cast<QLineEdit*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        }
    }
    // The function returns a reference and so can't use ASSERT; GoogleTest reports the exception
    // as a failure of the running test. A page without a form layout ends here too.
    throw std::runtime_error("no field " + label.toStdString());
}

TEST_F(SelMachineDlgTest, ThePageShowsTheSizesOfTheMachineChosen) {
    ASSERT_TRUE(profile.WriteProfileString(kSection, u"MachineName"_qs, u"MV-52 3S"_qs));
    {
        // This dialog is accepted and destroyed before the second opens, so the width of 50 can
        // reach the second only through what was stored.
        const auto first = shown();
        PageEdit(*first, u"Width"_qs).setText(u"50"_qs);
        button(*first, u"next"_qs).click();
    }
    const auto dialog = shown();
    EXPECT_EQ(PageEdit(*dialog, u"Width"_qs).text(), u"50"_qs) << "as given for this machine";
    // Sizes belong to one machine: the other shows its own 20 and 15, and going back brings 50 and
    // 12 again.
    machines(*dialog).setCurrentIndex(machines(*dialog).findText(u"MV-20 2S Gloves"_qs));
    EXPECT_EQ(PageEdit(*dialog, u"Width"_qs).text(), u"20"_qs);
    EXPECT_EQ(PageEdit(*dialog, u"Needles/inch"_qs).text(), u"15"_qs);
    machines(*dialog).setCurrentIndex(machines(*dialog).findText(u"MV-52 3S"_qs));
    EXPECT_EQ(PageEdit(*dialog, u"Width"_qs).text(), u"50"_qs);
    EXPECT_EQ(PageEdit(*dialog, u"Needles/inch"_qs).text(), u"12"_qs);
}

TEST_F(SelMachineDlgTest, CancelKeepsNothing) {
    SetMainParameters(MainSelect, 0);
    storeChoice(u"/old/Velmar.so"_qs, u"MV-52 3S"_qs, 0);
    const auto dialog = shown();
    // Both the box and the machine are changed before cancelling, so there is something that could
    // wrongly be kept.
    dontAskAgain(*dialog).setChecked(true);
    machines(*dialog).setCurrentIndex(3);
    button(*dialog, u"cancel"_qs).click();

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->machinePath(), u""_qs);
    EXPECT_EQ(profileString(u"MachinePath"_qs), u"/old/Velmar.so"_qs);
    EXPECT_EQ(profileString(u"MachineName"_qs), u"MV-52 3S"_qs);
    // The default of -1 differs from the stored 0, so a deleted value would be noticed.
    EXPECT_EQ(profile.GetProfileInt(kSection, u"MachineType"_qs, -1), 0);
    EXPECT_EQ(GetMainParameters(MainSelect), 0);
}

TEST_F(SelMachineDlgTest, WithoutPluginsThereIsNothingToGoOnWith) {
    storeChoice(u"/old/Velmar.so"_qs, u"MV-52 3S"_qs, 0);
    const auto dialog = shown(vektest::scratchFolder());
    EXPECT_EQ(machines(*dialog).count(), 0);
    EXPECT_FALSE(button(*dialog, u"next"_qs).isEnabled());
    // Calls accept() directly, as the disabled button can't be clicked. The dialog has to refuse
    // by itself, staying open and leaving the stored name untouched.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible()) << "no choice to take";
    EXPECT_EQ(profileString(u"MachineName"_qs), u"MV-52 3S"_qs);
}

// Not a check: renders the dialog in English and in Chinese as PNG files under
// /tmp/choice-shots/ to be looked at. Run with --gtest_also_run_disabled_tests
// --gtest_filter='SelMachineDlgTest.DISABLED_*'.
TEST_F(SelMachineDlgTest, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/choice-shots"_qs;
    QDir().mkpath(folder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is set before the dialog is built, and a new dialog is made for each one.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        const auto dialog = shown();
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        dialog->grab().save(u"%1/%2-select-machine.png"_qs.arg(folder, language));
    }
}

}  // namespace
