/*
 * Checks the colour scheme files, the dialog that edits them and the machine that uses them. A
 * scheme's values go from its file into the dialog's grid and from there back into a file, while
 * the name of the active scheme is kept in the settings and takes effect in a machine built later.
 * The dialog tests start with an emptied scheme folder and three items; the command tests take
 * their items from a machine database. Answers for file dialogs and message boxes are queued
 * before the click that needs them. Item colours are QRgb values, whereas schemes and grid entries
 * hold red in the lowest byte, so the same colour has different numbers on the two sides.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/ShapeCanvasSize.h"
#include "flatmachine/dialogs/ColorSchemeDlg.h"
#include "flatmachine/dialogs/ColorSchemeFile.h"
#include "flatmachine/dialogs/ColorSchemeGridCtrl.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "language/LanguageHelper.h"
#include "platform/ini/IniFile.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

using velmar::CColorSchemeDlg;
using velmar::SchemeEntry;

// Item numbers as they appear in the scheme keys, so 5 is stored under Item_5. The grid lists the
// fixture's items in ascending order, which puts 1, 5 and 57 in rows 0, 1 and 2.
constexpr int kFront = 1;
constexpr int kColorSchemeRed = 5;
constexpr int kMove = 57;

// The colour is a QRgb with blue in the lowest byte. Blue, qRgb(0, 0, 0xFF), is therefore 16711680
// once it is written as a scheme entry. The number has to fit in a byte.
std::unique_ptr<stitchbed::ColorItemDefineTag> Item(int number, QRgb colour, bool white) {
    auto item = std::make_unique<stitchbed::ColorItemDefineTag>();
    item->byIndex = static_cast<std::uint8_t>(number);
    item->clrValue = colour;
    item->byFore = white ? 1 : 0;
    return item;
}

// Puts the little-endian byte order mark before the text. QString counts 16-bit units, hence the
// doubled length in bytes.
QByteArray Utf16(const QString& text) {
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A comma is what makes an entry usable; without one there is no result at all. Each side is then
// read up to its first character that is no digit: "12px,2,7" gives 12 and true, since 2 is not
// zero and the third field is ignored, while "red,1" gives 0 and true.
TEST(SchemeFile, EntriesReadAsFarAsTheyAreNumbers) {
    const struct {
        const char16_t* value;
        std::optional<SchemeEntry> entry;
    } cases[] = {
        {u"255,1", SchemeEntry{255, true}},
        {u" 16711680 , 0 ", SchemeEntry{16711680, false}},
        {u"12px,2,7", SchemeEntry{12, true}},
        {u"red,1", SchemeEntry{0, true}},
        {u"255,", SchemeEntry{255, false}},
        {u"255", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.value).toStdString());
        EXPECT_EQ(velmar::ParseSchemeEntry(QString::fromUtf16(test.value)), test.entry);
    }
    EXPECT_EQ(velmar::FormatSchemeEntry({16711680, true}), u"16711680,1"_qs);
    EXPECT_EQ(velmar::SchemeKey(5), u"Item_5"_qs);
}

// The folder part is dropped for both kinds of slash, and a .CSF ending goes in either case, but
// other dots stay, as in v1.2. The name VM is refused in any spelling and from any folder, as is a
// choice that leaves no name, such as ".CSF" or "..".
TEST(SchemeFile, ASavedNameIsABareNameInTheSchemeFolder) {
    const struct {
        const char16_t* chosen;
        std::optional<QString> name;
    } cases[] = {
        {u"/home/u/.local/share/Morvalt VEK/CfgFiles/Mine.CSF", u"Mine"_qs},
        {u"/tmp/elsewhere/Mine.csf", u"Mine"_qs},
        {u"../x", u"x"_qs},
        {u"..\\..\\x.CSF", u"x"_qs},
        {u"v1.2", u"v1.2"_qs},
        {u"/tmp/VM.CSF", std::nullopt},
        {u"vm.csf", std::nullopt},
        {u"Vm", std::nullopt},
        {u".CSF", std::nullopt},
        {u"/tmp/..", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.chosen).toStdString());
        EXPECT_EQ(velmar::SchemeNameToSave(QString::fromUtf16(test.chosen)), test.name);
    }
}

class ColorSchemeDialog : public StartedStore {
protected:
    // The folder outlasts a test, so it is emptied and made again here. Otherwise schemes saved by
    // one test would turn up in the next one's list.
    ColorSchemeDialog() : m_folder(velmar::SchemeFolder()) {
        m_folder.removeRecursively();
        m_folder.mkpath(u"."_qs);
        m_items[kFront] = Item(kFront, qRgb(0x10, 0x20, 0x30), true);
        m_items[kColorSchemeRed] = Item(kColorSchemeRed, qRgb(0, 0, 0xFF), false);
        m_items[kMove] = Item(kMove, qRgb(0, 0xFF, 0), false);
        vektest::presenter().clear();
    }

    // Writes the bytes as given, so a test controls the encoding and the line endings.
    void WriteScheme(const QString& file, const QByteArray& bytes) {
        vektest::writeFile(m_folder.filePath(file), bytes);
    }
    void Select(CColorSchemeDlg& dialog, const QString& text) {
        QComboBox& list = dialog.SchemeList();
        const int entry = list.findText(text);
        ASSERT_GE(entry, 0) << text.toStdString();
        list.setCurrentIndex(entry);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the dialog react.
        emit list.activated(entry);
    }
    static QStringList Entries(const CColorSchemeDlg& dialog) {
        QStringList texts;
        for (int entry = 0; entry < dialog.SchemeList().count(); ++entry) {
            texts << dialog.SchemeList().itemText(entry);
        }
        return texts;
    }
    // Finds the row by item number, so callers need not know the row order. A missing number fails
    // the test but lets it go on with a default entry.
    static SchemeEntry RowOf(const CColorSchemeDlg& dialog, int number) {
        for (int row = 0; row < dialog.Grid().rowCount(); ++row) {
            if (dialog.Grid().ColorNumber(row) == number) {
                return dialog.Grid().Entry(row);
            }
        }
        ADD_FAILURE() << "no row " << number;
        return {};
    }
    static QString Active() {
        QString name;
        GetVelmarStringParameters(VelmarFileCsf, name);
        return name;
    }
    void SaveAs(CColorSchemeDlg& dialog, const QString& chosen) {
        vektest::presenter().scriptFile(chosen);
        dialog.SaveAsButton().click();
    }
    // Lists files only, so a folder with a .CSF name does not count.
    QStringList Files() const { return m_folder.entryList(QDir::Files, QDir::Name); }

    QDir m_folder;
    stitchbed::ColorItemMap m_items;
};

TEST_F(ColorSchemeDialog, DefaultComesFirstAndIsSelectedWhenNoSchemeIsActive) {
    WriteScheme(u"Zest.CSF"_qs, "");
    WriteScheme(u"VM.CSF"_qs, "");
    WriteScheme(u"apple.csf"_qs, "");
    WriteScheme(u"notes.txt"_qs, "");
    m_folder.mkpath(u"Folder.CSF"_qs);
    CColorSchemeDlg dialog(m_items);
    // VM.CSF appears as Default and leads the list. The others follow without their ending and
    // sorted regardless of case, which puts apple before Zest. The text file and the folder named
    // like a scheme are left out.
    EXPECT_EQ(Entries(dialog), (QStringList{u"Default"_qs, u"apple"_qs, u"Zest"_qs}));
    EXPECT_EQ(dialog.SchemeList().currentIndex(), 0);
    EXPECT_FALSE(dialog.DeleteButton().isEnabled());
    EXPECT_FALSE(dialog.SaveButton().isEnabled());
    // No active name means that Default is in force, so there is nothing to apply. Delete and Save
    // are off because Default itself can be neither removed nor overwritten.
    EXPECT_FALSE(dialog.ApplyButton().isEnabled());
    EXPECT_EQ(dialog.Grid().rowCount(), 3);
    EXPECT_EQ(RowOf(dialog, kFront), (SchemeEntry{prefsmith::colorRef(0x10, 0x20, 0x30), true}));

    Select(dialog, u"Zest"_qs);
    EXPECT_TRUE(dialog.DeleteButton().isEnabled());
    EXPECT_TRUE(dialog.SaveButton().isEnabled());
    EXPECT_TRUE(dialog.ApplyButton().isEnabled());
}

TEST_F(ColorSchemeDialog, CustomPicksARowsColourInTheColourDialog) {
    CColorSchemeDlg dialog(m_items);
    dialog.show();
    velmar::CColorSchemeGridCtrl& grid = dialog.Grid();
    grid.setCurrentCell(1, velmar::CColorSchemeGridCtrl::kColor);
    // The button exists only while the cell is being edited, so the editor has to be opened before
    // the search below.
    grid.editItem(grid.item(1, velmar::CColorSchemeGridCtrl::kColor));
    auto* custom = grid.viewport()->findChild<QToolButton*>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->text(), u"Custom..."_qs);
    vektest::whenModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(QColor(255, 0, 0));
        colours.accept();
    });
    custom->click();
    // Pure red is 255 in an entry because red is the lowest byte. The flag keeps the false it had
    // from the item.
    EXPECT_EQ(grid.Entry(1), (SchemeEntry{255, false}));
    EXPECT_EQ(grid.ColorNumber(1), kColorSchemeRed);
}

TEST_F(ColorSchemeDialog, WithoutTheDefaultFileOrAMatchNothingIsSelectedOrSaved) {
    WriteScheme(u"Mine.CSF"_qs, "[Scheme]\r\nItem_5=255,1\r\n");
    WriteScheme(u"Mi.CSF"_qs, "");
    // An empty active name stands for Default, which is not in the list without VM.CSF, and "Gone"
    // has no file. Both leave the list without a selection and the rows with the items' own
    // colours.
    for (const QString& active : {QString(), u"Gone"_qs}) {
        SCOPED_TRACE(active.toStdString());
        SetVelmarStringParameters(VelmarFileCsf, active);
        CColorSchemeDlg dialog(m_items);
        EXPECT_EQ(dialog.SchemeList().currentIndex(), -1);
        EXPECT_FALSE(dialog.DeleteButton().isEnabled());
        EXPECT_FALSE(dialog.SaveButton().isEnabled());
        EXPECT_EQ(RowOf(dialog, kColorSchemeRed),
                  (SchemeEntry{prefsmith::colorRef(0, 0, 0xFF), false}));
    }
    // The active name is matched whole, not as the start of a longer one.
    SetVelmarStringParameters(VelmarFileCsf, u"mi"_qs);
    CColorSchemeDlg dialog(m_items);
    EXPECT_EQ(dialog.SchemeList().currentText(), u"Mi"_qs);
}

TEST_F(ColorSchemeDialog, LoadingTakesUsableValuesAndLeavesTheOtherRows) {
    WriteScheme(u"Red.CSF"_qs,
                "[Scheme]\r\nItem_5=255,1\r\nItem_57=65280,1\r\nItem_1=16711680,0\r\n");
    // Our own writer in UTF-16, with values it skips: empty, without a comma.
    WriteScheme(u"Wide.CSF"_qs,
                Utf16(u"; 宋体\r\n[Scheme]\r\nItem_5=\r\nItem_57=7\r\nItem_1=65535,1\r\n"_qs));
    // Code page 936 text, as the editor's own files are written.
    WriteScheme(u"Narrow.CSF"_qs, "; \xCB\xCE\xCC\xE5\r\n[Scheme]\r\nItem_57=16776960,0\r\n");
    // The lower-case name still finds Red.CSF, and the constructor loads it without any selection
    // by the user.
    SetVelmarStringParameters(VelmarFileCsf, u"red"_qs);
    CColorSchemeDlg dialog(m_items);
    EXPECT_EQ(dialog.SchemeList().currentText(), u"Red"_qs);
    EXPECT_EQ(RowOf(dialog, kColorSchemeRed), (SchemeEntry{255, true}));
    EXPECT_EQ(RowOf(dialog, kMove), (SchemeEntry{65280, true}));

    // Item_5 is empty and Item_57 has no comma, so both rows keep what Red.CSF gave them; only
    // Item_1 changes.
    Select(dialog, u"Wide"_qs);
    EXPECT_EQ(RowOf(dialog, kFront), (SchemeEntry{65535, true}));
    EXPECT_EQ(RowOf(dialog, kColorSchemeRed), (SchemeEntry{255, true}));
    EXPECT_EQ(RowOf(dialog, kMove), (SchemeEntry{65280, true}));
    Select(dialog, u"Narrow"_qs);
    EXPECT_EQ(RowOf(dialog, kMove), (SchemeEntry{16776960, false}));
    // Loading goes on top of the rows as they stand. Narrow.CSF has no Item_1, so the value from
    // Wide.CSF remains instead of the item's own colour.
    EXPECT_EQ(RowOf(dialog, kFront), (SchemeEntry{65535, true}));
}

TEST_F(ColorSchemeDialog, SaveWritesEveryRowAndKeepsTheFilesOtherLines) {
    WriteScheme(u"Mine.CSF"_qs,
                Utf16(u"; 宋体\r\n[Scheme]\r\nItem_5=1,0\r\n[Other]\r\nk=v\r\n"_qs));
    CColorSchemeDlg dialog(m_items);
    Select(dialog, u"Mine"_qs);
    // Row 2 is item 57. The colour 1, 2, 3 becomes 1 + 2 * 256 + 3 * 65536 = 197121 in the file.
    dialog.Grid().SetEntry(2, {prefsmith::colorRef(1, 2, 3), true});
    dialog.SaveButton().click();
    // Item_5 keeps its place, and the missing keys are added at the end of [Scheme], ahead of
    // [Other]. The comment, the foreign section and the UTF-16 encoding survive. Item_1 is 0x10 +
    // 0x20 * 256 + 0x30 * 65536 = 3153936.
    EXPECT_EQ(vektest::readFile(m_folder.filePath(u"Mine.CSF"_qs)),
              Utf16(u"; 宋体\r\n[Scheme]\r\nItem_5=1,0\r\nItem_1=3153936,1\r\nItem_57=197121,1\r\n"
                    u"[Other]\r\nk=v\r\n"_qs));
    EXPECT_TRUE(vektest::boxTexts().empty());

    // A new file is code page text; our writer's file reads back.
    SaveAs(dialog, m_folder.filePath(u"Fresh"_qs));
    // The ending is added to the chosen name. With no older file to follow, the keys are written
    // in ascending order and without a byte order mark.
    EXPECT_EQ(vektest::readFile(m_folder.filePath(u"Fresh.CSF"_qs)),
              "[Scheme]\r\nItem_1=3153936,1\r\nItem_5=1,0\r\nItem_57=197121,1\r\n");
    EXPECT_EQ(dialog.SchemeList().currentText(), u"Fresh"_qs);
    EXPECT_TRUE(dialog.ApplyButton().isEnabled());
}

TEST_F(ColorSchemeDialog, SaveAsWritesOnlyABareNameIntoTheSchemeFolder) {
    WriteScheme(u"VM.CSF"_qs, "[Scheme]\r\n");
    CColorSchemeDlg dialog(m_items);
    const QDir elsewhere(vektest::scratchFolder());
    // VM in any spelling, in the scheme folder or elsewhere, and an empty choice must all end
    // without a write.
    for (const QString& chosen : {m_folder.filePath(u"vm.csf"_qs), elsewhere.filePath(u"VM.CSF"_qs),
                                  m_folder.filePath(u"Vm"_qs), QString()}) {
        SaveAs(dialog, chosen);
    }
    EXPECT_EQ(Files(), QStringList{u"VM.CSF"_qs});
    EXPECT_EQ(vektest::readFile(m_folder.filePath(u"VM.CSF"_qs)), "[Scheme]\r\n");

    // Only the name of the chosen path counts. Both files land in the scheme folder, and "../x"
    // becomes x.CSF there instead of a file one level up.
    SaveAs(dialog, elsewhere.filePath(u"Mine.CSF"_qs));
    SaveAs(dialog, m_folder.filePath(u"../x"_qs));
    EXPECT_EQ(Files(), (QStringList{u"Mine.CSF"_qs, u"VM.CSF"_qs, u"x.CSF"_qs}));
    EXPECT_TRUE(elsewhere.entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(u"../x"_qs)));
    EXPECT_EQ(Entries(dialog), (QStringList{u"Default"_qs, u"Mine"_qs, u"x"_qs}));
    EXPECT_TRUE(vektest::boxTexts().empty());

    // From another folder, the scheme of that name is replaced only when the
    // user agrees; the save dialog asked only about the file it showed.
    dialog.Grid().SetEntry(0, {7, false});
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    SaveAs(dialog, elsewhere.filePath(u"mine.CSF"_qs));
    EXPECT_FALSE(vektest::readFile(m_folder.filePath(u"Mine.CSF"_qs)).contains("Item_1=7,0"));
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    SaveAs(dialog, elsewhere.filePath(u"mine.CSF"_qs));
    EXPECT_TRUE(vektest::readFile(m_folder.filePath(u"Mine.CSF"_qs)).contains("Item_1=7,0"));
    // The question names the scheme as its existing file spells it, Mine, although "mine" was
    // chosen. The file list below shows that the replaced file keeps that spelling too.
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>(2, u"The scheme Mine already exists. Replace it?"_qs));
    EXPECT_EQ(Files(), (QStringList{u"Mine.CSF"_qs, u"VM.CSF"_qs, u"x.CSF"_qs}));

    const platform::FileRequest& request = vektest::presenter().fileRequests().back();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.filter, u"CSF Files (*.CSF)"_qs);
    EXPECT_EQ(request.folder, m_folder.path());
}

TEST_F(ColorSchemeDialog, AFailedWriteIsToldWithTheFilesName) {
    // A folder that already has the file's name makes the write fail, since a folder cannot be
    // opened as a file for writing.
    m_folder.mkpath(u"Stuck.CSF"_qs);
    CColorSchemeDlg dialog(m_items);
    SaveAs(dialog, m_folder.filePath(u"Stuck.CSF"_qs));
    ASSERT_EQ(vektest::boxTexts().size(), 1u);
    // Only the start is compared, which leaves the rest of the message open.
    EXPECT_TRUE(vektest::boxTexts()[0].startsWith(
        u"The file %1 could not be saved"_qs.arg(m_folder.filePath(u"Stuck.CSF"_qs))));
    // The failed save must not add an entry, and the folder itself is not listed as a scheme.
    EXPECT_EQ(dialog.SchemeList().count(), 0);
}

TEST_F(ColorSchemeDialog, ApplyAndDeleteChangeTheActiveScheme) {
    WriteScheme(u"VM.CSF"_qs, "");
    WriteScheme(u"Cool.CSF"_qs, "");
    WriteScheme(u"Warm.CSF"_qs, "");
    SetVelmarStringParameters(VelmarFileCsf, u"WARM"_qs);
    CColorSchemeDlg dialog(m_items);
    EXPECT_EQ(dialog.SchemeList().currentText(), u"Warm"_qs);

    // Deleting a scheme that is not active falls back to Default in the list, but leaves the
    // stored name as it was and asks for no restart.
    Select(dialog, u"Cool"_qs);
    dialog.DeleteButton().click();
    EXPECT_EQ(Files(), (QStringList{u"VM.CSF"_qs, u"Warm.CSF"_qs}));
    EXPECT_EQ(Entries(dialog), (QStringList{u"Default"_qs, u"Warm"_qs}));
    EXPECT_EQ(dialog.SchemeList().currentIndex(), 0);
    EXPECT_EQ(Active(), u"WARM"_qs);
    EXPECT_TRUE(vektest::boxTexts().empty());

    // Deleting the active scheme also clears the stored name, so that the settings do not point to
    // a file that is gone. This is when the restart message appears.
    Select(dialog, u"Warm"_qs);
    dialog.DeleteButton().click();
    EXPECT_EQ(Active(), u""_qs);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please restart this program"_qs});
    EXPECT_EQ(Files(), QStringList{u"VM.CSF"_qs});
    dialog.DeleteButton().click();  // Default is never deleted
    EXPECT_EQ(Files(), QStringList{u"VM.CSF"_qs});

    // Clears the earlier box, so that the two messages counted at the end belong to the two clicks
    // on Apply.
    vektest::presenter().clear();
    SaveAs(dialog, u"Mine"_qs);
    dialog.ApplyButton().click();
    EXPECT_EQ(Active(), u"Mine"_qs);
    // Apply goes off again as soon as the selected scheme is the active one.
    EXPECT_FALSE(dialog.ApplyButton().isEnabled());
    // Default is stored as an empty name, not as "Default" or "VM".
    Select(dialog, u"Default"_qs);
    dialog.ApplyButton().click();
    EXPECT_EQ(Active(), u""_qs);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>(2, u"please restart this program"_qs));
    EXPECT_EQ(vektest::presenter().boxes().back().caption, u"Hint"_qs);
    EXPECT_EQ(vektest::presenter().boxes().back().icon, platform::BoxIcon::Information);
}

class ColorSchemeCommand : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        // Leaves no scheme from an earlier test that the machine or the dialog could pick up.
        QDir(velmar::SchemeFolder()).removeRecursively();
        vektest::presenter().clear();
    }
};

TEST_F(ColorSchemeCommand, OpensTheDialogAndShipsTheDatabasesColoursAsDefault) {
    velmar::CVelmarType machine(u"Morvalt"_qs, {});
    velmartest::MessageLog mainWindow;
    QToolBar bar;
    // Set from inside the dialog's callback and read afterwards, because a callback that never ran
    // would otherwise go unnoticed.
    bool shown = false;
    vektest::whenModal<CColorSchemeDlg>([&shown](CColorSchemeDlg& dialog) {
        shown = dialog.Grid().rowCount() > 0;
        dialog.reject();
    });
    EXPECT_FALSE(machine.ExecMachineMenu(43054, &mainWindow, {}, bar));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // The file in the program folder has to give every item the same colour and flag as the
    // database. The item's QRgb goes through QColor into the scheme's byte order before the two
    // are compared.
    const std::optional<platform::IniFile> shipped =
        platform::IniFile::read(vektest::programFolder() + u"CfgFiles/VM.CSF"_qs);
    ASSERT_TRUE(shipped);
    const stitchbed::ColorItemMap& items = *machine.GetColorItemDefMap({});
    // Without this check an empty map would let the loop below pass without comparing anything.
    ASSERT_FALSE(items.empty());
    for (const auto& [number, item] : items) {
        SCOPED_TRACE(int{number});
        EXPECT_EQ(velmar::ReadSchemeEntry(*shipped, number),
                  (SchemeEntry{prefsmith::fromQColor(QColor::fromRgb(item->clrValue)),
                               item->byFore != 0}));
    }
}

TEST_F(ColorSchemeCommand, AnAppliedSchemeColoursTheItemsAfterARestart) {
    for (const int blackCircle : {0, 1}) {
        SCOPED_TRACE(blackCircle);
        SetVelmarParameters(VelmarBlackCircle, blackCircle);
        // Clears the scheme applied in the previous pass, so that the first machine starts without
        // one.
        SetVelmarStringParameters(VelmarFileCsf, {});
        {
            // The machine and the dialog live only in this block. They are gone before the second
            // machine is built, which therefore gets the new colours through the settings and the
            // file alone, as after a real restart.
            velmar::CVelmarType machine(u"Morvalt"_qs, {});
            CColorSchemeDlg dialog(*machine.GetColorItemDefMap({}));
            for (int row = 0; row < dialog.Grid().rowCount(); ++row) {
                if (dialog.Grid().ColorNumber(row) == kColorSchemeRed) {
                    // The value 255 is red in a scheme entry and has to come back as qRgb(255, 0,
                    // 0) in the item.
                    dialog.Grid().SetEntry(row, {255, true});
                }
                if (dialog.Grid().ColorNumber(row) == kFront) {
                    dialog.Grid().SetEntry(row, {prefsmith::colorRef(0, 0, 0x80), false});
                }
            }
            vektest::presenter().scriptFile(velmar::SchemeFolder() + u"/Mine.CSF"_qs);
            dialog.SaveAsButton().click();
            dialog.ApplyButton().click();
        }
        velmar::CVelmarType restarted(u"Morvalt"_qs, {});
        const stitchbed::ColorItemMap& items = *restarted.GetColorItemDefMap({});
        EXPECT_EQ(items.at(kColorSchemeRed)->clrValue, qRgb(255, 0, 0));
        EXPECT_EQ(items.at(kColorSchemeRed)->byFore, 1);
        // With the setting at 1 the mark is black for both items. At 0 it follows the flag: light
        // grey, 192, for item 5 with its flag set, and dark grey, 64, for item 1 without it.
        EXPECT_EQ(items.at(kColorSchemeRed)->clrMark,
                  blackCircle ? qRgb(0, 0, 0) : qRgb(192, 192, 192));
        EXPECT_EQ(items.at(kFront)->clrValue, qRgb(0, 0, 0x80));
        EXPECT_EQ(items.at(kFront)->clrMark, blackCircle ? qRgb(0, 0, 0) : qRgb(64, 64, 64));
    }
}

// Skipped in a normal run because of the DISABLED_ prefix; it saves one picture for each language
// and makes no comparison with earlier ones.
TEST_F(ColorSchemeDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    WriteScheme(u"VM.CSF"_qs, "");
    WriteScheme(u"Mine.CSF"_qs, "");
    // Fills the grid with enough rows for a useful picture. The factors keep each channel within 0
    // to 255: number 23 gives red 230, green 25 and blue 920 % 256 = 152.
    for (int number = 0; number < 24; ++number) {
        m_items[static_cast<std::uint8_t>(number)] = Item(
            number, qRgb(number * 10, 255 - number * 10, (number * 40) % 256), number % 3 == 0);
    }
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CColorSchemeDlg dialog(m_items);
        dialog.show();
        dialog.Grid().setCurrentCell(2, velmar::CColorSchemeGridCtrl::kColor);
        // Opens the colour cell's editor, so that the picture shows its button as well.
        dialog.Grid().editItem(dialog.Grid().item(2, velmar::CColorSchemeGridCtrl::kColor));
        // Lets the pending show and layout events run before the window is grabbed.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-color-scheme.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
