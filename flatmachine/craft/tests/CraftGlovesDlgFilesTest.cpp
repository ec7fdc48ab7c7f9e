// The gloves dialog's file commands: craft files through the Load menu and
// "Save", parameter files, and the default glove of the last dialog.
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "flatmachine/craft/gloves/CraftGlovesFile.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/BoxTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftGlovesDlg;
using Focus = velmar::CraftGlovesFocus;

class CraftGlovesDlgFiles : public velmartest::ShapedMachine {
protected:
    // The machine's name picks a glove machine, and the canvas is 120 needles by 400 rows.
    CraftGlovesDlgFiles() : ShapedMachine({120, 400}, u"MV-20 2S Gloves"_qs) {}

    QString PathOf(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // The cell must already have an item, as its text is read without a check.
    static QString Cell(const CCraftGlovesDlg& dialog, int row, int column) {
        return dialog.PartsList().item(row, column)->text();
    }

    // A glove of three parts saved with StitchKnit 9, the store then back at 2.
    QString SavedGlove() {
        // Set before the dialog is made, because the dialog takes its own copy of the settings
        // when it is created. The saved file then carries 9.
        SetCraftGlovesParameters(CraftGlovesStitchKnit, 9);
        CCraftGlovesDlg dialog(*m_machine);
        dialog.Edit(Focus::PatternWidth).setText(u"90"_qs);
        // The parts not named below stay all zero and are saved as such, so they come back as rows
        // showing "0", not as empty ones.
        velmar::CraftGlovesParts parts{};
        parts[0] = {.Width = 10, .Height = 20, .Yarn = 2, .Overlap = 0};
        parts[1] = {.Width = 11, .Height = 21, .Yarn = 3, .Overlap = 1};
        parts[7] = {.Width = 40, .Height = 8, .Yarn = 6, .Overlap = 0};
        dialog.ShowParts(parts);
        const QString path = PathOf(u"glove.cgw"_qs);
        // The answer to the file box has to be in place before the click that opens it.
        vektest::presenter().scriptFile(path);
        dialog.Button(u"Save"_qs).click();
        SetCraftGlovesParameters(CraftGlovesStitchKnit, 2);
        // Clears what saving left in the presenter, so that a test which checks the box texts sees
        // only its own.
        vektest::presenter().clear();
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(CraftGlovesDlgFiles, LoadOnlyCraftKeepsTheSettingsAndLoadByParametersTakesThem) {
    const QString path = SavedGlove();
    CCraftGlovesDlg dialog(*m_machine);
    vektest::presenter().scriptFile(path);
    // False takes the glove and leaves the settings alone: the store still holds 2 afterwards,
    // although the file carries 9.
    dialog.LoadCraftFile(false);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
    EXPECT_EQ(dialog.Edit(Focus::PatternWidth).text(), u"90"_qs);
    EXPECT_EQ(Cell(dialog, 1, velmar::GlovesWidth), u"11"_qs);
    EXPECT_EQ(Cell(dialog, 1, velmar::GlovesYarn), u"3"_qs);
    EXPECT_EQ(Cell(dialog, 7, velmar::GlovesYarn), u"6"_qs);
    EXPECT_EQ(Cell(dialog, 3, velmar::GlovesWidth), u"0"_qs) << "a row of the file";
    EXPECT_TRUE(dialog.windowTitle().endsWith(u" - "_qs + path));
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchKnit), 2);

    vektest::presenter().scriptFile(path);
    // The same file with true also writes its settings to the store, so StitchKnit goes from 2 to
    // 9.
    dialog.LoadCraftFile(true);
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchKnit), 9);
    EXPECT_EQ(dialog.Settings()[CraftGlovesStitchKnit], 9) << "the dialog's block at once";
}

TEST_F(CraftGlovesDlgFiles, AFileOfThreePartsClearsTheOtherRows) {
    QFile file(SavedGlove());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The record starts 8 bytes into the file. The count is a little-endian number of four bytes
    // holding 8, so changing its lowest byte is enough to make it 3.
    constexpr int kPartCount = 8 + velmar::tagCraftGlovesData::kPartCountAt;
    bytes[kPartCount] = 3;
    // Reading has left the position at the end of the file. Without going back, the changed bytes
    // would be appended instead of replacing the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();

    CCraftGlovesDlg dialog(*m_machine);
    // Fills every row with zeros first. An empty text in rows 3 and 7 afterwards shows that
    // loading cleared them, and the yarn of a cleared row is back at 1.
    dialog.ShowParts(velmar::CraftGlovesParts{});
    ASSERT_TRUE(dialog.ReadCraftFile(file.fileName(), false));
    EXPECT_EQ(Cell(dialog, 1, velmar::GlovesWidth), u"11"_qs);
    EXPECT_EQ(Cell(dialog, 2, velmar::GlovesWidth), u"0"_qs);
    EXPECT_EQ(Cell(dialog, 3, velmar::GlovesWidth), QString());
    EXPECT_EQ(Cell(dialog, 7, velmar::GlovesWidth), QString());
    EXPECT_EQ(Cell(dialog, 7, velmar::GlovesYarn), u"1"_qs);
}

TEST_F(CraftGlovesDlgFiles, AFileWithAChoiceNoListOffersIsRefused) {
    QFile file(SavedGlove());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // 8 bytes precede the record, and the out mode is the record's byte 180.
    constexpr int kOutMode = 8 + 180;
    bytes[kOutMode] = 2;
    file.seek(0);
    file.write(bytes);
    file.close();
    CCraftGlovesDlg dialog(*m_machine);
    EXPECT_FALSE(dialog.ReadCraftFile(file.fileName(), false));
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"file error"_qs});
    // The file holds 90 here. The old text shows that a refused file is not taken over in part.
    EXPECT_EQ(dialog.Edit(Focus::PatternWidth).text(), u"0"_qs);
}

TEST_F(CraftGlovesDlgFiles, ABrokenFileChangesNothing) {
    QFile file(PathOf(u"broken.cgw"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes, which would otherwise end it. Four
    // letters, four bytes and "short" make 13, far fewer than a record of 240 bytes needs.
    file.write("HWGC\x13\0\0\0short", 13);
    file.close();
    CCraftGlovesDlg dialog(*m_machine);
    dialog.Edit(Focus::PatternWidth).setText(u"33"_qs);
    EXPECT_FALSE(dialog.ReadCraftFile(file.fileName(), true));
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"file error"_qs});
    EXPECT_EQ(dialog.Edit(Focus::PatternWidth).text(), u"33"_qs);
}

TEST_F(CraftGlovesDlgFiles, AValueTheRecordWouldCutIsNotSaved) {
    CCraftGlovesDlg dialog(*m_machine);
    // The field is one byte wide, and 258 would be cut to 258 - 256 = 2. Saving refuses it before
    // any file is created.
    dialog.Edit(Focus::NarrowNeedle).setText(u"258"_qs);
    const QString path = PathOf(u"cut.cgw"_qs);
    vektest::presenter().scriptFile(path);
    dialog.Button(u"Save"_qs).click();
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"Please enter an integer between 0 and 255."_qs});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CraftGlovesDlgFiles, CancelKeepsTheEntriesForTheNextDialog) {
    {
        CCraftGlovesDlg dialog(*m_machine);
        dialog.Edit(Focus::StartNeedle).setText(u"7"_qs);
        dialog.ComboOf(CCraftGlovesDlg::TypeCombo).setCurrentIndex(velmar::FlatFinger);
        dialog.PartsList().item(5, velmar::GlovesHeight)->setText(u"15"_qs);
        // Leaving by cancel still hands the entries on. The next dialog is built only after this
        // one is gone, so it must have them from outside the first.
        dialog.reject();
    }
    CCraftGlovesDlg next(*m_machine);
    EXPECT_EQ(next.Edit(Focus::StartNeedle).text(), u"7"_qs);
    // The restored type also brings its rule along: with flat fingers the circle values are
    // disabled from the start.
    EXPECT_FALSE(next.Edit(Focus::CircleAddNeedle).isEnabled()) << "flat fingers";
    EXPECT_EQ(Cell(next, 5, velmar::GlovesHeight), u"15"_qs);
    EXPECT_EQ(next.windowTitle(), u"Craft Bill"_qs) << "the default file is no chosen file";
}

TEST_F(CraftGlovesDlgFiles, ParametersExportAndImportThroughTheStore) {
    SetCraftGlovesParameters(CraftGlovesSinkClip, 44);
    CCraftGlovesDlg dialog(*m_machine);
    const QString path = PathOf(u"sink.cgp"_qs);
    vektest::presenter().scriptFile(path);
    dialog.ExportParameters();
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"Success"_qs});
    // Moves the store away from the exported 44, so that finding 44 there again can only come from
    // the import.
    SetCraftGlovesParameters(CraftGlovesSinkClip, 10);

    vektest::presenter().scriptFile(path);
    dialog.ImportParameters();
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesSinkClip), 44);
    EXPECT_EQ(dialog.Settings()[CraftGlovesSinkClip], 44) << "the next glove draws with it";
}

}  // namespace
