// The craft bill dialog's file commands: craft files through the Load menu
// and "Save", parameter files, and the default craft bill of the last dialog.
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "platform/archive/Archive.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/BoxTexts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxDlg;

class CraftCxDlgFiles : public velmartest::ShapedMachine {
protected:
    // All files of a test live in its own temporary folder, which QTemporaryDir removes at the
    // end, so tests cannot read each other's files.
    QString PathOf(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // Returns void because ASSERT_TRUE may only be used in such a function. The bytes are flushed
    // when `file` goes out of scope, so the path can be read right after the call.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A saved craft bill of 3 left body rows with `machine` values.
    QString SavedBill(int startNeedles) {
        // The dialog exists only within this helper, so a test that loads the file starts with a
        // fresh one. The current settings are saved along with the craft, so a test sets them
        // before calling.
        CCraftCxDlg dialog(*m_machine);
        dialog.StartNeedlesEdit().setText(QString::number(startNeedles));
        velmar::tagCraftCx10DataRow row;
        row.revolutions = 2;
        row.Times = 1;
        row.machine = {7, 7, 7, 7, 7, 7};
        velmar::CraftCxRows& body = dialog.Parts().Rows(velmar::PartLeftBody);
        body.ResetRows(3);
        // Only the middle row is filled, so a load that shifts rows by one would be noticed.
        body.SetRowData(row, 1);
        const QString path = PathOf(u"bill.cxc"_qs);
        // The presenter answers the next file request with this path. It has to be queued before
        // the command that asks.
        vektest::presenter().scriptFile(path);
        dialog.SaveCraftFile();
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(CraftCxDlgFiles, SaveAndLoadOnlyCraftKeepTheSettings) {
    // The file is saved with 1 and the setting then put to 0, so the value after each load tells
    // whether the settings in the file were taken.
    SetCraftCxParameters(CraftCxRibbingMode, 1);
    const QString path = SavedBill(150);
    SetCraftCxParameters(CraftCxRibbingMode, 0);

    CCraftCxDlg dialog(*m_machine);
    // Drops the boxes recorded while the bill was saved, so the check below sees only those of the
    // load.
    vektest::presenter().clear();
    vektest::presenter().scriptFile(path);
    // False takes the craft alone: the rows and entries change while the ribbing mode stays 0.
    dialog.LoadCraftFile(false);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"150"_qs);
    const velmar::CraftCxRows& body = dialog.Parts().Rows(velmar::PartLeftBody);
    ASSERT_EQ(body.RowCount(), 3);
    EXPECT_EQ(body.Rows()[1].machine[0], 7);
    EXPECT_TRUE(dialog.windowTitle().endsWith(u" - "_qs + path));
    EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), 0);

    vektest::presenter().scriptFile(path);
    // True takes the settings too, and both the stored value and the dialog's block must follow.
    dialog.LoadCraftFile(true);
    EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), 1);
    EXPECT_EQ(dialog.Settings()[CraftCxRibbingMode], 1) << "the shared block shows it at once";
}

TEST_F(CraftCxDlgFiles, AVersion8FileLoadsWithoutMachineValuesOrSettings) {
    const QString saved = SavedBill(130);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A saved file holds a four-byte version, 608 header bytes and then rows of 128 bytes from
    // offset 612. The old file is built from these pieces under version number 8.
    QByteArray header = bytes.sliced(4, 608);
    // Without this the header could announce rows of other parts that the file built here does not
    // contain.
    header.replace(356, 16, QByteArray(16, '\0'));  // only the left body keeps rows
    platform::ArchiveWriter old;
    old.writeU32(8);
    old.writeBytes(header);
    // Version 8 rows are 48 bytes long. The loop takes the first 48 of each saved row, at 612, 740
    // and 868, which leaves out the machine values.
    for (int row = 0; row < 3; ++row) {
        old.writeBytes(QByteArrayView(bytes).sliced(612 + row * 128, 48));
    }
    const QString path = PathOf(u"OLD.CXC"_qs);
    WriteFile(path, old.data());
    // The load below asks for settings as well, but this version has none, so the value set here
    // must survive.
    SetCraftCxParameters(CraftCxRibbingMode, 1);

    CCraftCxDlg dialog(*m_machine);
    // Reads by path without a file request, so nothing is scripted. The upper-case extension is
    // accepted too.
    EXPECT_TRUE(dialog.ReadCraftFile(path, true));
    const velmar::CraftCxRows& body = dialog.Parts().Rows(velmar::PartLeftBody);
    ASSERT_EQ(body.RowCount(), 3);
    EXPECT_DOUBLE_EQ(body.Rows()[1].revolutions, 2.0);
    // The bill was saved with sevens; what the old row does not hold must come out as zeros.
    EXPECT_EQ(body.Rows()[1].machine, (std::array<std::int32_t, 6>{}));
    EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), 1);
}

TEST_F(CraftCxDlgFiles, ABrokenFileOrNameChangesNothing) {
    const QString saved = SavedBill(150);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString broken = PathOf(u"broken.CXC"_qs);
    // One missing byte at the end is enough to refuse the file, although everything before it is
    // intact.
    WriteFile(broken, file.readAll().chopped(1));

    CCraftCxDlg dialog(*m_machine);
    const QString before = dialog.StartNeedlesEdit().text();
    vektest::presenter().clear();
    vektest::presenter().scriptFile(broken);
    dialog.LoadCraftFile(false);
    // The bytes behind this name would not matter: it is the extension that is refused, with the
    // same message.
    vektest::presenter().scriptFile(saved + u".bak"_qs);
    dialog.LoadCraftFile(false);
    EXPECT_EQ(vektest::boxTexts(), (std::vector<QString>{u"file error"_qs, u"file error"_qs}));
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), before) << "nothing applied from a short file";
    // An empty answer stands for a cancelled request. It adds no box, but the request itself is
    // recorded, and its proposed name can be checked.
    vektest::presenter().scriptFile({});
    dialog.LoadCraftFile(false);
    EXPECT_EQ(vektest::presenter().fileRequests().back().proposedName, saved + u".bak"_qs)
        << "the refused name is proposed next";
}

TEST_F(CraftCxDlgFiles, ParametersExportAndImportAtOnce) {
    CCraftCxDlg dialog(*m_machine);
    SetCraftCxParameters(CraftCxRibbingMode, 1);
    const QString path = PathOf(u"params.CXP"_qs);
    vektest::presenter().clear();
    vektest::presenter().scriptFile(path);
    dialog.ExportParameters();
    // Puts a different value in place after the export, so a 1 afterwards can only come from the
    // file.
    SetCraftCxParameters(CraftCxRibbingMode, 0);
    vektest::presenter().scriptFile(path);
    dialog.ImportParameters();
    EXPECT_EQ(vektest::boxTexts(), (std::vector<QString>{u"Success"_qs, u"Success"_qs}));
    EXPECT_EQ(dialog.Settings()[CraftCxRibbingMode], 1) << "reloaded by the import";

    const QString onlyEnd = PathOf(u"empty.cxp"_qs);
    // A parameter file that holds no ribbing mode is still valid: the import succeeds and the
    // setting keeps its 1.
    WriteFile(onlyEnd, velmar::WriteCraftCxParameterFile(QByteArray::fromHex("FFFEFF0000000000")));
    vektest::presenter().scriptFile(onlyEnd);
    dialog.ImportParameters();
    EXPECT_EQ(vektest::boxTexts().back(), u"Success"_qs);
    EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), 1);

    const QString garbage = PathOf(u"garbage.CXP"_qs);
    // Content without the form of a parameter file is refused with a message.
    WriteFile(garbage, "PXCH nothing");
    vektest::presenter().scriptFile(garbage);
    dialog.ImportParameters();
    EXPECT_EQ(vektest::boxTexts().back(), u"file error"_qs);
}

TEST_F(CraftCxDlgFiles, ParametersThatTheOtherPageRefusesAreNotTaken) {
    // The needle value 8 goes into the bill and the cotton value 11 into the parameter file. Each
    // file so carries one value that is refused, and the boxes show which file failed on what.
    SetCraftCxParameters(CraftCxAvailNeedles, 8);
    const QString bill = SavedBill(166);
    SetCraftCxParameters(CraftCxAvailNeedles, 3);
    SetCraftCxParameters(CraftCxCottons, 11);
    CCraftCxDlg dialog(*m_machine);
    const QString parameters = PathOf(u"odd.CXP"_qs);
    vektest::presenter().scriptFile(parameters);
    dialog.ExportParameters();
    // From here on the stored values are acceptable ones, 10 and 3. They must still stand after
    // both imports are refused.
    SetCraftCxParameters(CraftCxCottons, 10);
    const QString before = dialog.StartNeedlesEdit().text();
    vektest::presenter().clear();

    vektest::presenter().scriptFile(parameters);
    dialog.ImportParameters();
    vektest::presenter().scriptFile(bill);
    // The settings are checked before anything is applied, so one refused value also keeps the
    // craft of the same file from being shown.
    dialog.LoadCraftFile(true);
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"please input cottons"_qs, u"please input avail needles"_qs}));
    EXPECT_EQ(GetCraftCxParameters(CraftCxCottons), 10);
    EXPECT_EQ(GetCraftCxParameters(CraftCxAvailNeedles), 3);
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), before) << "the refused bill is not shown";

    vektest::presenter().scriptFile(bill);
    // Without the settings the refused value plays no part, and the same file loads.
    dialog.LoadCraftFile(false);
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"166"_qs) << "its craft alone is sound";
}

// Contour keeps them too, when the piece fits the canvas (CraftCxDiagramTest).
TEST_F(CraftCxDlgFiles, TheNextDialogShowsTheLastEntriesAfterCancel) {
    {
        // The inner scope ends the first dialog before the next is built, so the entries can pass
        // between them only through the stored bill.
        CCraftCxDlg dialog(*m_machine);
        dialog.StartNeedlesEdit().setText(u"222"_qs);
        // Cancel hands over no pattern but still writes the entries to the default path.
        dialog.Button(u"Cancel"_qs).click();
    }
    EXPECT_TRUE(QFile::exists(velmar::DefaultCraftCxPath()));
    CCraftCxDlg next(*m_machine);
    EXPECT_EQ(next.StartNeedlesEdit().text(), u"222"_qs);
}

}  // namespace
