/*
 * Drives the conversion command from its dialog down to the files on disk, with message boxes and
 * file choosers answered by a scripted presenter. Helpers write small Raynen sets, loose or
 * packed, into a scratch folder; RunWith fills in and accepts the dialog, and LastBox reads the
 * message shown last. The ChangeToCntDialog tests work on the dialog alone, over a started
 * settings store. Answers must be scripted before the call that asks for them.
 */
#include "flatmachine/convert/ChangeToCnt.h"
#include "flatmachine/convert/ChangeToCntDlg.h"
#include "flatmachine/tests/RaynenFiles.h"

#include "cntformat/CntFile.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

using cntfile::Bytes;
using raynentest::RaynenSet;
using velmar::CChangeToCntDlg;

// QByteArray copies the bytes here, so the result may outlive the vector.
QByteArray Qt(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

Bytes Read(const QString& path) {
    const QByteArray bytes = vektest::readFile(path);
    return {bytes.begin(), bytes.end()};
}

// The header record and one page make 256 CNT bytes, and the one yarn block makes a single 80-byte
// YTX record. The size checks below rest on both.
RaynenSet OnePageSet() {
    RaynenSet set;
    set.AddPage();
    set.AddYarnBlock({{.group = 1, .carriers = 1, .first = 2, .second = 9}});
    return set;
}

// A loose set: NAME.CNT (signed or not) with its PAT and YAR files.
void WriteLooseSet(const QString& base, bool signedCnt = true) {
    const RaynenSet set = OnePageSet();
    Bytes cnt = set.Cnt();
    if (!signedCnt) {
        // Blanks the first 128 bytes, the window searched for the maker's name. The file keeps its
        // length, so the missing signature is what tells it apart from a signed one.
        std::fill_n(cnt.begin(), 128, 0);
    }
    vektest::writeFile(base + u".CNT"_qs, Qt(cnt));
    vektest::writeFile(base + u".PAT"_qs, Qt(RaynenSet::Pat()));
    vektest::writeFile(base + u".YAR"_qs, Qt(set.Yar()));
}

// The members are named X whatever the pack is called, so a test that finds B.CNT after unpacking
// B.001 shows that the results take the pack's name.
void WritePack(const QString& path) {
    const RaynenSet set = OnePageSet();
    vektest::writeFile(
        path, Qt(raynentest::Gzip(raynentest::Tar(
                  {{"X.CNT", set.Cnt()}, {"X.PAT", RaynenSet::Pat()}, {"X.YAR", set.Yar()}}))));
}

// Runs the command with the folder (or the file list) typed into its dialog.
bool RunWith(const QString& folder, const QString& fileList = {}) {
    // Has to be set up before the command starts, because the command does not return until its
    // modal dialog is closed.
    vektest::whenModal<CChangeToCntDlg>([folder, fileList](CChangeToCntDlg& dialog) {
        dialog.FolderEdit().setText(folder);
        dialog.FileListEdit().setText(fileList);
        dialog.accept();
    });
    return velmar::ExecuteChangeToCNT(nullptr);
}

// Gives an empty string when no box was shown, so a missing message fails the comparison instead
// of reading past the list.
QString LastBox() {
    const auto& boxes = vektest::presenter().boxes();
    return boxes.empty() ? QString() : boxes.back().text;
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

TEST(ChangeToCnt, AFolderConvertsEveryPackAndSignedCntAndListsTheRest) {
    const QString folder = vektest::scratchFolder();
    WriteLooseSet(folder + u"A"_qs);
    WriteLooseSet(folder + u"C"_qs, false);
    WritePack(folder + u"B.001"_qs);
    vektest::writeFile(folder + u"notes.txt"_qs, "not a machine file");

    // One converted file is enough for true, even though C.CNT fails. notes.txt appears in neither
    // list, as it is no candidate at all.
    EXPECT_TRUE(RunWith(folder));
    EXPECT_EQ(LastBox(), u"Success\n\nConverted:\n"_qs + Native(folder + u"A.CNT"_qs) + u'\n' +
                             Native(folder + u"B.001"_qs) + u"\n\nNot converted:\n"_qs +
                             Native(folder + u"C.CNT"_qs));
    // Results of a loose set carry _H after the base name, while those of a pack take the plain
    // name.
    for (const QString& base : {folder + u"A_H"_qs, folder + u"B"_qs}) {
        const Bytes cnt = Read(base + u".CNT"_qs);
        ASSERT_EQ(cnt.size(), 256U) << base.toStdString();
        EXPECT_EQ(cnt[0], 'Z');
        EXPECT_EQ(cnt[1], 'D');
        EXPECT_TRUE(cntfile::HasValidCntChecksum(cnt));
        EXPECT_EQ(Read(base + u".YTX"_qs).size(), 80U);
        EXPECT_EQ(Read(base + u".PAT"_qs).size(), RaynenSet::Pat().size());
        // Neither helper writes a PRM, so this file must appear even when the source set has none.
        EXPECT_TRUE(QFileInfo(base + u".PRM"_qs).isFile());
    }
    EXPECT_FALSE(QFileInfo::exists(folder + u"C_H.CNT"_qs));
}

TEST(ChangeToCnt, NothingConvertedSaysFailure) {
    const QString folder = vektest::scratchFolder();
    WriteLooseSet(folder + u"A"_qs, false);
    EXPECT_FALSE(RunWith(folder));
    EXPECT_EQ(LastBox(), u"Failure\n\nNot converted:\n"_qs + Native(folder + u"A.CNT"_qs));
}

TEST(ChangeToCnt, ExistingFilesAreReplacedOnlyAfterOneQuestionARun) {
    const QString folder = vektest::scratchFolder();
    WritePack(folder + u"A.001"_qs);
    WritePack(folder + u"B.001"_qs);
    const QByteArray mine = "the user's own CNT file";
    vektest::writeFile(folder + u"A.CNT"_qs, mine);
    // Two packs that would each replace a file, so a question asked per file would show up in the
    // box count.
    vektest::writeFile(folder + u"B.CNT"_qs, mine);

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(RunWith(folder));
    EXPECT_EQ(vektest::presenter().boxes().size(), 2U);  // one question, one result
    EXPECT_EQ(vektest::readFile(folder + u"A.CNT"_qs), mine);
    EXPECT_EQ(vektest::readFile(folder + u"B.CNT"_qs), mine);
    // Cancel stops the whole run: even the YTX file, which would have replaced nothing, is not
    // written.
    EXPECT_FALSE(QFileInfo::exists(folder + u"A.YTX"_qs));

    // Drops the boxes of the first run, so that the count below covers the second run alone.
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    EXPECT_TRUE(RunWith(folder));
    EXPECT_EQ(vektest::presenter().boxes().size(), 2U);
    EXPECT_TRUE(cntfile::HasValidCntChecksum(Read(folder + u"A.CNT"_qs)));
    EXPECT_TRUE(cntfile::HasValidCntChecksum(Read(folder + u"B.CNT"_qs)));
}

TEST(ChangeToCnt, AHandTypedPathIsQuotedAndConvertedAsOneEntry) {
    const QString folder = vektest::scratchFolder() + u"with space/"_qs;
    QDir().mkpath(folder);
    WriteLooseSet(folder + u"piece"_qs);
    // Side files come in either case.
    QFile::rename(folder + u"piece.PAT"_qs, folder + u"piece.pat"_qs);

    // The path is typed without quotes and contains a space, so splitting it at blanks would lose
    // the file.
    EXPECT_TRUE(RunWith({}, folder + u"piece.CNT"_qs));
    EXPECT_TRUE(cntfile::HasValidCntChecksum(Read(folder + u"piece_H.CNT"_qs)));
}

// The file dialog starts where the last choice was and keeps the new one.
class ChangeToCntDialog : public StartedStore {};

TEST_F(ChangeToCntDialog, NamesFilesOrAFolderButNeverBoth) {
    const QString folder = vektest::scratchFolder();
    CChangeToCntDlg dialog(nullptr);
    EXPECT_EQ(dialog.System(), 1);

    vektest::presenter().scriptFiles({folder + u"a.CNT"_qs, folder + u"b.001"_qs});
    // Typed in beforehand to show that choosing files empties the folder field.
    dialog.FolderEdit().setText(u"/somewhere/"_qs);
    dialog.ChooseFiles();
    // Each path stands in its own double quotes, with nothing between one entry and the next.
    EXPECT_EQ(dialog.FileList(), u"\""_qs + folder + u"a.CNT\"\""_qs + folder + u"b.001\""_qs);
    EXPECT_TRUE(dialog.Folder().isEmpty());
    EXPECT_EQ(vektest::presenter().fileRequests().back().kind, platform::FileDialogKind::OpenMany);
    QString stored;
    GetMainStringParameters(MainChangePath, stored);
    EXPECT_EQ(stored, folder);
    EXPECT_EQ(dialog.GetNextFile(0), folder + u"a.CNT"_qs);
    EXPECT_EQ(dialog.GetNextFile(1), folder + u"b.001"_qs);
    // An empty optional past the last entry is what ends a loop over GetNextFile.
    EXPECT_EQ(dialog.GetNextFile(2), std::nullopt);

    vektest::presenter().scriptFile(u"/media/stick"_qs);
    dialog.ChooseFolder();
    // The chooser answers without a closing slash and the dialog adds it.
    EXPECT_EQ(dialog.Folder(), u"/media/stick/"_qs);
    EXPECT_TRUE(dialog.FileList().isEmpty());
    EXPECT_EQ(dialog.GetNextFile(0), std::nullopt);  // nothing there

    // An empty answer stands for a chooser closed without a choice; it clears the folder chosen
    // before.
    vektest::presenter().scriptFile({});
    dialog.ChooseFolder();
    EXPECT_TRUE(dialog.Folder().isEmpty());
    EXPECT_TRUE(dialog.FileList().isEmpty());
}

TEST_F(ChangeToCntDialog, TooShortANameStaysOpenAndSays) {
    CChangeToCntDlg dialog(nullptr);
    dialog.FolderEdit().setText(u"/a/"_qs);
    dialog.FileListEdit().setText(u"\"a.CN\""_qs);
    dialog.accept();
    // Rejected is also the result of a QDialog that has not finished, so this shows that accept()
    // did not close it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(LastBox(), u"please select knit file..."_qs);
}

TEST_F(ChangeToCntDialog, AFolderListsItsCntFilesThenItsPacksEachByName) {
    const QString folder = vektest::scratchFolder();
    // Mixed case on purpose: a plain byte order would put b.cnt after c.CNT. x.txt must not be
    // listed.
    for (const char* name : {"b.cnt", "A.CNT", "z.001", "c.CNT", "a.001", "x.txt"}) {
        vektest::writeFile(folder + QString::fromLatin1(name), "x");
    }
    CChangeToCntDlg dialog(nullptr);
    dialog.FolderEdit().setText(folder);
    QStringList listed;
    for (int i = 0; const auto path = dialog.GetNextFile(i); ++i) {
        listed.append(QFileInfo(*path).fileName());
    }
    EXPECT_EQ(listed,
              (QStringList{u"A.CNT"_qs, u"b.cnt"_qs, u"c.CNT"_qs, u"a.001"_qs, u"z.001"_qs}));
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='ChangeToCntDialog.DISABLED*'.
TEST_F(ChangeToCntDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CChangeToCntDlg dialog(nullptr);
        dialog.FileListEdit().setText(u"\"/home/knit/A.CNT\"\"/home/knit/B.001\""_qs);
        dialog.show();
        // Lets the dialog handle its pending layout and paint events before it is grabbed.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-change-to-cnt.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
