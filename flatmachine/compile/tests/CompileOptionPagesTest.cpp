// The five compile option pages in a settings sheet and the compile options
// dialog, driven as the user drives them, on a fresh settings store.
#include "flatmachine/compile/CompileAdvance.h"
#include "flatmachine/compile/CompileAutomatic.h"
#include "flatmachine/compile/CompileExpand.h"
#include "flatmachine/compile/CompileIntarsia.h"
#include "flatmachine/compile/CompileJacquard.h"
#include "flatmachine/compile/CompileOptionMenu.h"
#include "flatmachine/compile/CompileOptions.h"
#include "flatmachine/compile/CompileOptionsDlg.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairFile.h"
#include "settings/groups/MainSettings.h"
#include "settings/pages/PropertyFlat.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmar::CompileOptionPage;
using velmar::CompileOptions;
using velmar::OptionKey;
using Field = velmar::tagFlatMachineInfo::Field;

// Holds a machine description, the options built on it and a settings sheet. Tests open pages
// through Open or OpenAll, change their controls and then look at the stored settings, the boxes
// or a .COP file.
class CompileOptionPages : public StartedStore {
protected:
    CompileOptionPages() {
        // These values set the limits used below: at 12 needles per inch, half an inch is 6
        // needles and three inches are 36.
        m_machine[Field::NeedlesPerInch] = 12;
        m_machine[Field::KnittingSystems] = 3;
        vektest::presenter().clear();
    }

    // Adds `page` to the sheet, shows the sheet and opens the page.
    template <typename Page>
    Page& Open(std::unique_ptr<Page> page) {
        // Kept before the move, since the sheet takes over the pointer while the tests go on using
        // the page.
        Page& added = *page;
        m_sheet.AddPage(std::move(page));
        m_sheet.show();
        // Keyboard focus is given only within the active window, and some tests check which field
        // has it.
        QApplication::setActiveWindow(&m_sheet);
        // The page just added is the last one, so its index is the page count less one.
        m_sheet.SetActivePage(m_sheet.GetPageCount() - 1);
        return added;
    }
    // Every page of the machine, each opened once, Advance last in front.
    velmar::CCompileAdvance& OpenAll() {
        // The order of the calls fixes the page numbers: Advance is 0, Automatic 1, Jacquard 2,
        // Intarsia 3 and Expand 4. Tests fetch the Jacquard page with GetPage(2), so a new page
        // belongs at the end.
        auto& advance = Open(std::make_unique<velmar::CCompileAdvance>(m_options));
        Open(std::make_unique<velmar::CCompileAutomatic>(m_options));
        Open(std::make_unique<velmar::CCompileJacquard>());
        Open(std::make_unique<velmar::CCompileIntarsia>());
        Open(std::make_unique<velmar::CCompileExpand>(m_options));
        m_sheet.SetActivePage(0);
        return advance;
    }

    // Finds the field by its option key and not by its position; the key is named in the failure
    // when the control is no line edit.
    static QLineEdit& Edit(const CompileOptionPage& page, OptionKey option) {
        auto* edit = qobject_cast<QLineEdit*>(page.Control(option));
        EXPECT_NE(edit, nullptr) << option.key;
        return *edit;
    }
    static QComboBox& List(QWidget* control) {
        auto* list = qobject_cast<QComboBox*>(control);
        EXPECT_NE(list, nullptr);
        return *list;
    }

    QString CopPath(const QString& name) const { return QDir(m_folder).filePath(name); }

    velmar::tagFlatMachineInfo m_machine;
    // Built on m_machine, so it has to be declared after it. Later changes to m_machine reach it:
    // the gauge test changes the needles per inch and expects other limits from the same options.
    CompileOptions m_options{m_machine};
    prefsmith::CPropertySetting m_sheet{u"Settings"_qs};
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(CompileOptionPages, TheThumbnailIs32To64CellsEachWay) {
    auto& advance = Open(std::make_unique<velmar::CCompileAdvance>(m_options));
    struct Case {
        int height;
        int width;
        bool accepted;
    };
    // Each refused case puts one side just outside the range, 31 or 65, and keeps the other within
    // it. The accepted ones use both ends, 32 and 64, in either order.
    for (const Case c : {Case{31, 64, false}, Case{65, 64, false}, Case{64, 31, false},
                         Case{32, 65, false}, Case{32, 64, true}, Case{64, 32, true}}) {
        // Boxes pile up over the loop, so the list is emptied before each case is judged.
        vektest::presenter().clear();
        Edit(advance, {VelmarThumbHeight}).setText(QString::number(c.height));
        Edit(advance, {VelmarThumbWidth}).setText(QString::number(c.width));
        EXPECT_EQ(advance.OnApply(), c.accepted) << c.height << " x " << c.width;
        EXPECT_EQ(vektest::boxTexts().empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(GetVelmarParameters(VelmarThumbHeight), c.height);
            EXPECT_EQ(GetVelmarParameters(VelmarThumbWidth), c.width);
        } else {
            EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Thumb Size err."_qs});
        }
    }
}

// The least V-neck value is half the needles per inch but not below 5: at 12 it is 6, and at 8 the
// half would be 4, so 5 applies. The yarn field needs 3 x 12 = 36, and the rocking field takes 1
// to 16.
TEST_F(CompileOptionPages, SafeNeedlesAndRockingAreHeldToTheGauge) {
    struct Case {
        const char* name;
        int needlesPerInch;
        OptionKey field;
        int value;
        bool accepted;
    };
    for (const Case& c : {
             Case{"v neck below N / 2 at 12", 12, {VelmarVNeckSafeNeedle}, 5, false},
             Case{"v neck at N / 2", 12, {VelmarVNeckSafeNeedle}, 6, true},
             Case{"intarsia below N / 2", 12, {VelmarIntarsiaSafeNeedle}, 5, false},
             Case{"yarn below 3 N", 12, {VelmarWaySafeNeedle}, 35, false},
             Case{"yarn at 3 N", 12, {VelmarWaySafeNeedle}, 36, true},
             Case{"v neck below 5 at 8", 8, {VelmarVNeckSafeNeedle}, 4, false},
             Case{"v neck at 5 at 8", 8, {VelmarVNeckSafeNeedle}, 5, true},
             Case{"no rocking reduction", 12, {VelmarReduceRocking}, 0, false},
             Case{"rocking above 16", 12, {VelmarReduceRocking}, 17, false},
             Case{"rocking 16", 12, {VelmarReduceRocking}, 16, true},
         }) {
        // Set before the page is made, so that the page is built for this gauge.
        m_machine[Field::NeedlesPerInch] = c.needlesPerInch;
        // Each case gets its own sheet and page, so a value refused earlier cannot still stand in
        // a field.
        prefsmith::CPropertySetting sheet(u"Settings"_qs);
        auto page = std::make_unique<velmar::CCompileAutomatic>(m_options);
        velmar::CCompileAutomatic& automatic = *page;
        sheet.AddPage(std::move(page));
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        vektest::presenter().clear();
        QLineEdit& edit = Edit(automatic, c.field);
        edit.setText(QString::number(c.value));
        EXPECT_EQ(automatic.OnApply(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(velmar::ReadOption(c.field), c.value) << c.name;
        } else {
            EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input avail needles"_qs})
                << c.name;
            // The refused field gets the focus back, so the user can correct it at once.
            EXPECT_TRUE(edit.hasFocus()) << c.name;
        }
    }
}

// At 12 needles per inch the stored 10 shows as 36 and the stored 2 as 6. The intarsia value of 10
// is above its limit of 6 and stays as it is.
TEST_F(CompileOptionPages, SafeNeedlesBelowTheGaugeShowRaisedAndThePartKnitIsClamped) {
    // Written before the page opens, because the values are raised when the page fills its fields.
    SetVelmarParameters(VelmarWaySafeNeedle, 10);
    SetVelmarParameters(VelmarVNeckSafeNeedle, 2);
    auto& automatic = Open(std::make_unique<velmar::CCompileAutomatic>(m_options));
    EXPECT_EQ(Edit(automatic, {VelmarWaySafeNeedle}).text(), u"36"_qs);
    EXPECT_EQ(Edit(automatic, {VelmarVNeckSafeNeedle}).text(), u"6"_qs);
    EXPECT_EQ(Edit(automatic, {VelmarIntarsiaSafeNeedle}).text(), u"10"_qs);

    // Values outside 1 to 100 are moved to the nearer end without a box: 0 becomes 1 and 250
    // becomes 100. The field must show the stored number afterwards, not the typed one.
    for (const auto& [typed, stored] : {std::pair{0, 1}, {250, 100}, {2, 2}, {99, 99}}) {
        Edit(automatic, {VelmarPartKint}).setText(QString::number(typed));
        ASSERT_TRUE(automatic.OnApply()) << typed;
        EXPECT_EQ(GetVelmarParameters(VelmarPartKint), stored) << typed;
        EXPECT_EQ(Edit(automatic, {VelmarPartKint}).text(), QString::number(stored));
    }
    // Nobody typed 36 or 6; applying the page stores what it shows.
    EXPECT_EQ(GetVelmarParameters(VelmarWaySafeNeedle), 36) << "the raised value is applied";
    EXPECT_EQ(GetVelmarParameters(VelmarVNeckSafeNeedle), 6);
}

TEST_F(CompileOptionPages, AnAdvanceExportOfADefaultStoreIsTheFileOfTheSettings) {
    velmar::CCompileAdvance& advance = OpenAll();
    vektest::presenter().scriptFile(CopPath(u"all.cop"_qs));
    advance.DoExport();
    ASSERT_TRUE(vektest::boxTexts().empty()) << vektest::boxTexts().front().toStdString();
    const QByteArray file = vektest::readFile(CopPath(u"all.cop"_qs));
    // Six bytes of header and eight closing bytes make 14, so a longer file holds at least one
    // pair.
    ASSERT_GT(file.size(), 14);
    EXPECT_EQ(file.first(2), QByteArray::fromHex("0001"));
    platform::ArchiveReader bytes(file);
    bytes.skip(2);
    // The length counts what follows the two version bytes and the four bytes of the length
    // itself, hence the file size less 6.
    EXPECT_EQ(bytes.readU32(), static_cast<std::uint32_t>(file.size() - 6));
    EXPECT_EQ(bytes.readString(), u"PreCheck"_qs);
    EXPECT_EQ(bytes.readI32(), 0);
    EXPECT_EQ(file.last(8), QByteArray::fromHex("fffeff00ffffffff"));

    platform::ValuePairs read;
    ASSERT_EQ(platform::ReadValuePairFile(file, read), platform::PairFileStatus::Read);
    platform::ArchiveWriter stored;
    CompileOptions::SaveCompileParameters(stored);
    // On a default store the pages show just what is stored, so exporting them must give the same
    // bytes as saving the settings directly.
    EXPECT_EQ(file, platform::ValuePairFileBytes(stored));
    QString folder;
    GetMainStringParameters(MainCopPath, folder);
    // The folder of the chosen file is remembered with a slash at its end, whether or not the
    // scratch folder's name has one.
    EXPECT_EQ(folder, m_folder.endsWith(u'/') ? m_folder : m_folder + u'/');
}

// The export starts on the Advance page but must also gather the change made on the Jacquard page.
// Neither change has been applied, so the file holds 7 and 1 while the stored tuck mode is still
// 0.
TEST_F(CompileOptionPages, AnExportHoldsWhatThePagesShowNotYetApplied) {
    velmar::CCompileAdvance& advance = OpenAll();
    auto& jacquard = *qobject_cast<velmar::CCompileJacquard*>(m_sheet.GetPage(2));
    List(jacquard.Control({VelmarJacquardTuckMode})).setCurrentIndex(7);
    qobject_cast<QCheckBox*>(advance.Control({VelmarPreCheck}))->click();
    vektest::presenter().scriptFile(CopPath(u"shown.COP"_qs));
    advance.DoExport();
    platform::ValuePairs read;
    ASSERT_EQ(platform::ReadValuePairFile(vektest::readFile(CopPath(u"shown.COP"_qs)), read),
              platform::PairFileStatus::Read);
    EXPECT_EQ(read.at(u"JacquardTuckMode"_qs), 7);
    EXPECT_EQ(read.at(u"PreCheck"_qs), 1);
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 0) << "the settings are as they were";
}

TEST_F(CompileOptionPages, AnImportChangesTheSettingsAndEveryPageShowsThem) {
    velmar::CCompileAdvance& advance = OpenAll();
    platform::ArchiveWriter pairs;
    platform::writeValuePair(pairs, u"JacquardTuckMode", 5);
    // The unknown name stands between two known ones, so the import has to pass over it and still
    // reach PreCheck.
    platform::writeValuePair(pairs, u"NoSuchOption", 3);
    platform::writeValuePair(pairs, u"PreCheck", 1);
    platform::writeEndPair(pairs);
    vektest::writeFile(CopPath(u"some.COP"_qs), platform::ValuePairFileBytes(pairs));
    vektest::presenter().scriptFile(CopPath(u"some.COP"_qs));
    advance.DoImport();
    EXPECT_TRUE(vektest::boxTexts().empty());
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 5);
    EXPECT_EQ(GetVelmarParameters(VelmarPreCheck), 1);
    auto& jacquard = *qobject_cast<velmar::CCompileJacquard*>(m_sheet.GetPage(2));
    // Page 2 is not in front during the import, yet its list must already show the new value.
    EXPECT_EQ(List(jacquard.Control({VelmarJacquardTuckMode})).currentIndex(), 5);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(advance.Control({VelmarPreCheck}))->isChecked());
}

TEST_F(CompileOptionPages, ARefusedFileChangesNoSetting) {
    velmar::CCompileAdvance& advance = OpenAll();
    platform::ArchiveWriter pairs;
    platform::writeValuePair(pairs, u"PreCheck", 1);
    platform::writeEndPair(pairs);
    const QByteArray good = platform::ValuePairFileBytes(pairs);
    // Overwrites two bytes with a word, low byte first. Offset 0 is the version and offset 2 the
    // lower half of the four-byte length.
    const auto withWord = [&good](int at, std::uint16_t word) {
        QByteArray file = good;
        file[at] = static_cast<char>(word & 0xFF);
        file[at + 1] = static_cast<char>(word >> 8);
        return file;
    };
    struct Case {
        const char* name;
        QByteArray file;
        bool named;
    };
    // The first two files are refused silently; the last two bring up a box that names the file.
    // The correct length is the file size less 6, so giving the full size claims six bytes that
    // are not there.
    for (const Case& c : {
             Case{"version 0x0101", withWord(0, 0x0101), false},
             Case{"length 0", withWord(2, 0), false},
             Case{"length beyond the file", withWord(2, static_cast<std::uint16_t>(good.size())),
                  true},
             Case{"cut in its last pair", good.chopped(3), true},
         }) {
        vektest::presenter().clear();
        vektest::writeFile(CopPath(u"bad.COP"_qs), c.file);
        vektest::presenter().scriptFile(CopPath(u"bad.COP"_qs));
        advance.DoImport();
        // The pair for PreCheck in the file carries 1, so a setting still at 0 shows that the
        // refusal came before anything was written.
        EXPECT_EQ(GetVelmarParameters(VelmarPreCheck), 0) << c.name;
        if (c.named) {
            ASSERT_EQ(vektest::boxTexts().size(), 1u) << c.name;
            EXPECT_TRUE(vektest::boxTexts().front().contains(u"bad.COP"_qs)) << c.name;
        } else {
            EXPECT_TRUE(vektest::boxTexts().empty()) << c.name;
        }
    }
}

// A name with another extension is refused before anything happens: no file is written and the
// folder is not remembered. Both spellings, .cop here and .COP in other tests, are accepted.
TEST_F(CompileOptionPages, OnlyCopNamesAreTaken) {
    auto& advance = Open(std::make_unique<velmar::CCompileAdvance>(m_options));
    vektest::presenter().scriptFile(CopPath(u"options.txt"_qs));
    advance.DoExport();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"file error"_qs});
    EXPECT_FALSE(QFile::exists(CopPath(u"options.txt"_qs)));
    QString folder;
    GetMainStringParameters(MainCopPath, folder);
    EXPECT_TRUE(folder.isEmpty());

    vektest::presenter().clear();
    vektest::presenter().scriptFile(CopPath(u"options.cop"_qs));
    advance.DoExport();
    EXPECT_TRUE(vektest::boxTexts().empty());
    EXPECT_TRUE(QFile::exists(CopPath(u"options.cop"_qs)));
    // An empty name stands for a file dialog that was cancelled; the request made for it still
    // shows which name was proposed.
    vektest::presenter().scriptFile({});
    advance.DoExport();
    EXPECT_EQ(vektest::presenter().fileRequests().back().proposedName, CopPath(u"options.cop"_qs))
        << "the file last chosen is proposed again";
}

TEST_F(CompileOptionPages, DefaultValueResetsEveryPageAndLoadNeedsTheMachinesPairs) {
    SetVelmarParameters(VelmarJacquardTuckMode, 6);
    SetVelmarParameters(VelmarExpandMode, 2);
    velmar::CCompileAdvance& advance = OpenAll();
    // Looks a menu entry up by the command id in its data. The cast at the end gives both return
    // statements the same type, which the deduced return type of the lambda needs.
    const auto command = [&advance](int id) {
        for (QAction* action : advance.Menu()->actions()) {
            if (action->data().toInt() == id) {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(advance.MenuButton()->isEnabled());
    ASSERT_NE(command(velmar::ID_COMPILE_OPTION_LOAD), nullptr);
    EXPECT_FALSE(command(velmar::ID_COMPILE_OPTION_LOAD)->isEnabled()) << "no machine pairs";
    EXPECT_TRUE(command(velmar::ID_COMPILE_OPTION_EXPORT)->isEnabled());

    // Resets options of pages other than Advance too: the tuck mode goes from 6 to 0 and the
    // expand mode from 2 to 0.
    command(velmar::ID_COMPILE_OPTION_DEFAULT)->trigger();
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 0);
    EXPECT_EQ(GetVelmarParameters(VelmarExpandMode), 0);
    auto& jacquard = *qobject_cast<velmar::CCompileJacquard*>(m_sheet.GetPage(2));
    EXPECT_EQ(List(jacquard.Control({VelmarJacquardTuckMode})).currentIndex(), 0);

    // With pairs from the machine present, a newly made page enables the load entry, and DoLoad
    // writes 3 over the value that was just reset.
    m_options.CompileParams() = {{u"JacquardTuckMode"_qs, 3}};
    velmar::CCompileAdvance withPairs(m_options);
    for (QAction* action : withPairs.Menu()->actions()) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    withPairs.DoLoad();
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 3);
}

// The Flat Machine page shows some of the same keys: what one page changes,
// another that was only looked at never puts back.
TEST_F(CompileOptionPages, APageNeverWritesBackAStaleValueOfAnotherPagesKey) {
    auto& flat = Open(std::make_unique<prefsmith::CPropertyFlat>());
    auto& advance = Open(std::make_unique<velmar::CCompileAdvance>(m_options));
    qobject_cast<QCheckBox*>(flat.control(VelmarPreCheck))->click();
    // Makes sure that the Advance page still shows the old state. If accepting the sheet wrote
    // every field of every page, this unchecked box would undo the click on the other page.
    ASSERT_FALSE(qobject_cast<QCheckBox*>(advance.Control({VelmarPreCheck}))->isChecked());
    m_sheet.accept();
    EXPECT_EQ(GetVelmarParameters(VelmarPreCheck), 1);

    // Nor does the Flat Machine page put back what the Advance page reset.
    SetVelmarParameters(VelmarThumbWidth, 40);
    prefsmith::CPropertySetting sheet(u"Settings"_qs);
    auto flatPage = std::make_unique<prefsmith::CPropertyFlat>();
    prefsmith::CPropertyFlat& shownFlat = *flatPage;
    sheet.AddPage(std::move(flatPage));
    auto advancePage = std::make_unique<velmar::CCompileAdvance>(m_options);
    velmar::CCompileAdvance& shownAdvance = *advancePage;
    sheet.AddPage(std::move(advancePage));
    sheet.show();
    // The Flat Machine page has been shown first and holds the width of 40; the reset is then made
    // on the Advance page.
    sheet.SetActivePage(1);
    shownAdvance.DoDefaultValue();
    // The reset must reach the other page's field at once, so that accepting the sheet finds 64
    // there and not 40.
    EXPECT_EQ(qobject_cast<QLineEdit*>(shownFlat.control(VelmarThumbWidth))->text(), u"64"_qs);
    sheet.accept();
    EXPECT_EQ(GetVelmarParameters(VelmarThumbWidth), 64);
    EXPECT_EQ(GetVelmarParameters(VelmarPreCheck), 0);
}

// The second control follows the list at every change. Index 1, the default, and index 9 enable
// it, while 0 and 10, just outside them, do not.
TEST_F(CompileOptionPages, TheInModesTuckChoiceIsOnlyForTuckModes) {
    auto& intarsia = Open(std::make_unique<velmar::CCompileIntarsia>());
    QComboBox& in = List(intarsia.Control({VelmarIntarsiaIn}));
    QWidget* tuckKnit = intarsia.Control({VelmarIntarsiaInTuckKnit});
    EXPECT_EQ(in.currentIndex(), 1);
    EXPECT_TRUE(tuckKnit->isEnabled());
    for (const auto& [index, enabled] : {std::pair{0, false}, {9, true}, {10, false}}) {
        in.setCurrentIndex(index);
        EXPECT_EQ(tuckKnit->isEnabled(), enabled) << index;
    }
}

TEST_F(CompileOptionPages, TheExpandFlagAndNeedlesGoToTheMachine) {
    auto& expand = Open(std::make_unique<velmar::CCompileExpand>(m_options));
    QCheckBox* flag = nullptr;
    // This box is found by its caption, as its state goes to the machine's options and not to a
    // settings key.
    for (QCheckBox* box : expand.findChildren<QCheckBox*>()) {
        if (box->text() == u"Expand Flag"_qs) {
            flag = box;
        }
    }
    ASSERT_NE(flag, nullptr);
    auto edits = expand.findChildren<QLineEdit*>();
    // The fields are told apart by position below, systems first and needles second, so their
    // number is checked before they are used.
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), u"3"_qs) << "the machine's systems";
    QLineEdit& needles = *edits[1];
    // Three inches at 12 needles per inch give 36, which is also the least value accepted: 35 is
    // refused further down.
    EXPECT_EQ(needles.text(), u"36"_qs) << "three inches at least";
    EXPECT_FALSE(needles.isEnabled());
    EXPECT_FALSE(expand.Control({VelmarExpandMode})->isEnabled());

    flag->click();
    EXPECT_TRUE(needles.isEnabled());
    needles.setText(u"35"_qs);
    EXPECT_FALSE(expand.OnApply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input avail needles"_qs});
    needles.setText(u"40"_qs);
    List(expand.Control({VelmarExpandMode})).setCurrentIndex(2);
    ASSERT_TRUE(expand.OnApply());
    // One apply writes to two places: the flag and the needles go into m_options, the expand mode
    // into the settings.
    EXPECT_EQ(m_options.ExpandFlag(), 1);
    EXPECT_EQ(m_options.ExpandNeedles(), 40);
    EXPECT_EQ(GetVelmarParameters(VelmarExpandMode), 2);
}

// The dialog before each compile.
using CompileOptionsDialog = CompileOptionPages;

TEST_F(CompileOptionsDialog, OkWritesItsOptionsAndKeepsEveryListItem) {
    // Index 6 is the last of the seven entries in this list, so a shorter list would lose the
    // value when the dialog writes it back.
    SetVelmarParameters(Velmar191_198, 6);
    SetVelmarParameters(VelmarJacquardTuckMode, 7);
    velmar::CCompileOptionsDlg dialog;
    QComboBox& fixed = List(dialog.Control({Velmar191_198}));
    EXPECT_EQ(fixed.count(), 7);
    EXPECT_EQ(fixed.currentText(), u"No Knit(Empty Needle)"_qs);
    EXPECT_EQ(List(dialog.Control({VelmarJacquardTuckMode})).currentText(), u"Back Knit + Fall"_qs);
    qobject_cast<QLineEdit*>(dialog.Control({VelmarJacquardTuckDistance}))->setText(u"9"_qs);
    dialog.accept();
    EXPECT_EQ(GetVelmarParameters(Velmar191_198), 6);
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 7);
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckDistance), 9);
    EXPECT_EQ(GetVelmarParameters(VelmarCompileOptions), 1) << "the dialog shows next time too";
}

TEST_F(CompileOptionsDialog, AFullExportImportsOnlyTheDialogsOptions) {
    // Raises each listed option by 2, so the exported file differs from the defaults and an
    // imported value can be recognised: the tuck distance goes from 4 to 6 and the V-neck value
    // from 30 to 32.
    for (const std::span<const OptionKey> page : velmar::kOptionPageKeys) {
        for (const OptionKey option : page) {
            velmar::WriteOption(option, velmar::ReadOption(option) + 2);
        }
    }
    platform::ArchiveWriter pairs;
    CompileOptions::SaveCompileParameters(pairs);
    vektest::writeFile(CopPath(u"all.COP"_qs), platform::ValuePairFileBytes(pairs));
    // Goes back to the defaults after the file is written and before the dialog opens, so any
    // raised value found later must come from the import.
    CompileOptions::LoadDefaultCompileParameters();

    velmar::CCompileOptionsDlg dialog;
    vektest::presenter().scriptFile(CopPath(u"all.COP"_qs));
    dialog.DoImport();
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckDistance), 6) << "one of the dialog's";
    EXPECT_EQ(GetVelmarParameters(VelmarVNeckSafeNeedle), 32);
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control({VelmarVNeckSafeNeedle}))->text(), u"32"_qs);
    // The file holds a raised value for this option as well; it stays at 64 because the dialog
    // does not take it.
    EXPECT_EQ(GetVelmarParameters(VelmarThumbWidth), 64) << "an Advance option only";
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckFall), 1) << "a Jacquard option only";
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStopFix), 5);

    // The dialog's own reset brings the imported values back to 4 and 30, in the settings and in
    // the field.
    dialog.DoDefaultValue();
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckDistance), 4);
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control({VelmarVNeckSafeNeedle}))->text(), u"30"_qs);
}

TEST_F(CompileOptionsDialog, AnExportHoldsTheDialogsOwnOptionsAsShown) {
    velmar::CCompileOptionsDlg dialog;
    qobject_cast<QLineEdit*>(dialog.Control({VelmarIntarsiaSafeNeedle}))->setText(u"77"_qs);
    vektest::presenter().scriptFile(CopPath(u"dialog.COP"_qs));
    dialog.DoExport();
    platform::ValuePairs read;
    ASSERT_EQ(platform::ReadValuePairFile(vektest::readFile(CopPath(u"dialog.COP"_qs)), read),
              platform::PairFileStatus::Read);
    // The file holds as many pairs as the dialog has keys, unlike the export of the Advance page,
    // which covers the options of all pages.
    EXPECT_EQ(read.size(), velmar::kCompileOptionsDlgKeys.size());
    EXPECT_EQ(read.at(u"IntarsiaSafeNeedle"_qs), 77);
    // The 77 stands only in the field and in the file; exporting does not apply it.
    EXPECT_EQ(GetVelmarParameters(VelmarIntarsiaSafeNeedle), 10);
}

}  // namespace
