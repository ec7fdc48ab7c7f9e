/*
 * Drives a pattern document through its life without the real main window: made on a chosen
 * machine, saved, auto-saved, recovered, locked, opened read-only and closed. Each document gets
 * an environment of profile, program folder and a frame that records its calls, and a plain window
 * that supplies the views. Settings and the machine choice have to be stored before a new document
 * is made, and scripted answers before the call that asks. Later tests cover blinking, scrolling
 * in step and the folder of the file dialog. Locks and recovery copies belong to a path, so a test
 * that opens its own file again closes the first document before it.
 */
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/PatternDocumentStore.h"
#include "app/document/PatternFileDialog.h"
#include "app/document/TarvexDoc.h"
#include "app/tests/DocumentDoubles.h"
#include "machinebase/DocumentLimits.h"
#include "machinebase/MachineKinds.h"
#include "platform/archive/Archive.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyPlace.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

#include <unistd.h>

namespace {

using tarvex::CPicView;
using tarvex::CTarvexDoc;

// A pattern document of the flat machine with its views built, as a new
// pattern leaves one.
class TarvexDocTest : public StartedStore {
protected:
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        // A new document takes its machine from this stored choice, so it has to be written before
        // OnNewDocument.
        tarvex::StoreMachineChoice(m_profile, {Plugin(), u"MV-60 3S"_qs, kFlatMachine}, true);
        ASSERT_TRUE(m_document.OnNewDocument());
        EXPECT_TRUE(m_document.IsModified()) << "a new pattern is born modified";
        // Boxes are counted from here, so whatever setting up may have shown does not disturb the
        // tests.
        vektest::presenter().clear();
    }

    static QString Plugin() { return QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs); }
    static QString PatternPath(const QString& name) {
        return QDir(vektest::scratchFolder()).filePath(name);
    }
    // The document gets plain pointers to the profile and the frame, so both have to outlive it.
    // Tests therefore declare the frame before the document.
    CTarvexDoc::Environment Environment(vektest::RecordingFrame& frame) {
        return {&m_profile, vektest::programFolder(), &frame};
    }
    // A cell is one byte of the canvas image, with y counted from the top. Writing through the
    // reference does not mark the document modified, so tests set the flag themselves. There is no
    // range check, and the reference is good only until the canvas is replaced or resized.
    std::uint8_t& Cell(CTarvexDoc& document, int x, int y) {
        return document.GetCanvas(0)->scanLine(y)[x];
    }

    tarvex::ApplicationProfile m_profile{registry()};
    vektest::RecordingFrame m_frame;
    // Takes the addresses of the profile and the frame above, and the window below refers to it in
    // turn. The order of these members is therefore also the order in which they must be built.
    CTarvexDoc m_document{Environment(m_frame)};
    vektest::PlainWindow m_window{m_document};
};

TEST_F(TarvexDocTest, EveryCanvasButTheFunctionLinesGetsATab) {
    const stitchbed::CanvasList& canvases = *m_document.GetCanvases();
    // The one canvas without a tab is that of the function lines, which has a view of its own.
    ASSERT_EQ(m_window.tabs.size() + 1, canvases.size());
    EXPECT_TRUE(m_document.GetCanvasInfo(m_window.FuncView()->GetPageIndex())
                    ->isViewType(stitchbed::kViewTypeFuncLine));
    EXPECT_EQ(m_window.FuncView()->GetMarginY(), 20);
    EXPECT_EQ(m_window.MirrorView()->GetMarginY(), 20);
    EXPECT_GT(m_window.FuncIndView()->GetEntryCount(), 0);
    // The two spaces are right: the new pattern has no name yet, and the empty name stands between
    // them.
    EXPECT_TRUE(m_frame.calls.contains(u"add entry  with %1 views"_qs.arg(m_window.tabs.size())));

    EXPECT_EQ(m_document.GetPicViewOfType(u"VIEW_TYPE_KNIT"_qs), m_window.tabs.front());
    EXPECT_EQ(m_document.GetPicViewOfType(u"view_type_knit"_qs), nullptr) << "case matters";
    // The search by type also finds the view that has no tab.
    EXPECT_EQ(m_document.GetPicViewOfType(stitchbed::kViewTypeFuncLine.toString()),
              m_window.FuncView());
}

TEST_F(TarvexDocTest, AMachineOfAnotherKindOrALibraryThatIsNoneIsRefused) {
    CTarvexDoc other(Environment(m_frame));
    // The plug-in and the machine name are right and only the kind is one off, so the kind alone
    // must cause the refusal.
    EXPECT_FALSE(other.InitMachine(Plugin(), u"MV-60 3S"_qs, kFlatMachine + 1, nullptr));
    EXPECT_EQ(other.GetStitchbed(), nullptr);
    CTarvexDoc missing(Environment(m_frame));
    EXPECT_FALSE(missing.InitMachine(u"/elsewhere/Nothing.so"_qs, {}, kFlatMachine, nullptr));
    // InitMachine only reports failure by its result. The box belongs to the callers, as the next
    // test shows for a new document.
    EXPECT_TRUE(vektest::presenter().boxes().empty()) << "the caller tells the user";
}

TEST_F(TarvexDocTest, ANewPatternOnAMachineThatCannotBeBoundSaysSo) {
    tarvex::StoreMachineChoice(m_profile, {Plugin(), u"MV-60 3S"_qs, kFlatMachine + 1}, true);
    vektest::RecordingFrame frame;
    CTarvexDoc refused(Environment(frame));
    vektest::PlainWindow window(refused);
    EXPECT_FALSE(refused.OnNewDocument());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"machine type err."_qs);
    // A refused pattern must not leave tabs behind that would show canvases which do not exist.
    EXPECT_TRUE(window.tabs.empty());
}

TEST_F(TarvexDocTest, ASavedPatternOpensWithItsCellsUnmodified) {
    // One cell with a value of its own shows that the content, and not just the size, survives the
    // trip.
    Cell(m_document, 3, 4) = 7;
    const QString path = PatternPath(u"SWEATER.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_EQ(m_document.GetTitle(), path);
    // The old name is empty, hence the two spaces. The frame is told so that its entry can follow
    // the new name.
    EXPECT_TRUE(m_frame.calls.contains(u"rename entry  to "_qs + path));

    m_document.OnCloseDocument();  // and with it its lock
    vektest::RecordingFrame frame;
    CTarvexDoc opened(Environment(frame));
    vektest::PlainWindow window(opened);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(Cell(opened, 3, 4), 7);
    EXPECT_EQ(window.tabs.size(), m_window.tabs.size());
}

// A data rectangle larger than its canvas would give the canvases that
// borrow it that size: such a file is no pattern this editor wrote.
TEST_F(TarvexDocTest, APatternWhoseDataReachesPastItsCanvasIsRefused) {
    const QString path = PatternPath(u"INFLATED.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    // Gives up the lock, so that the altered file can be opened by another document below.
    m_document.OnCloseDocument();
    QByteArray contents =
        *platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes)
             ->readStream(platform::kContentsStream, stitchbed::kMaxDocumentBytes);
    // Writes the name in the archive's own form, with its head and length, so the search finds the
    // stored string and gives the exact number of bytes to skip.
    platform::ArchiveWriter knitName;
    knitName.writeString(u"VIEW_TYPE_KNIT");
    const qsizetype knit = contents.indexOf(knitName.data());
    ASSERT_GT(knit, 0);
    // After the name: the canvas's width and height, then its data rectangle.
    platform::ArchiveWriter reaching;
    reaching.writeI32(8000);
    reaching.writeI32(8000);
    // Sixteen bytes past the name lie behind the width, the height and the first two numbers of
    // the rectangle. The eight bytes replaced are its last two numbers, now 8000 each, while the
    // canvas keeps its size.
    contents.replace(knit + knitName.data().size() + 16, 8, reaching.data());
    const std::array streams{platform::CompoundStream{u"Contents"_qs, contents}};
    ASSERT_TRUE(platform::writeCompoundFile(path, streams));

    vektest::RecordingFrame frame;
    CTarvexDoc opened(Environment(frame));
    vektest::PlainWindow window(opened);
    vektest::presenter().clear();
    EXPECT_FALSE(opened.OnOpenDocument(path));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text,
              u"The pattern %1 cannot be opened:\nview section err."_qs.arg(path));
    // The refusal comes before the window gets any tabs, so nothing half read is left on screen.
    EXPECT_TRUE(window.tabs.empty());
}

// 100 needles wide, each canvas may have millions of rows; the pattern may
// not grow so far that a document of it could take more than opening one
// reads, and is told so with the size.
TEST_F(TarvexDocTest, ACanvasSizeWhoseDocumentWouldNotOpenAgainIsRefusedWithTheSize) {
    CPicView& knit = *m_window.tabs.front();
    const QSize before = m_document.GetCanvas(0)->size();
    // The call takes the growth and not the new size, so the present size is subtracted. The
    // result would be 100 x 2,500,000, or 250 million cells in one canvas.
    EXPECT_FALSE(knit.AddCanvasSize(100 - before.width(), 2'500'000 - before.height()));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.startsWith(
        u"A pattern of 100 x 2500000 cells could take "_qs))
        << vektest::presenter().boxes().front().text.toStdString();
    // A refused size must leave the canvas as it was, not partly grown.
    EXPECT_EQ(m_document.GetCanvas(0)->size(), before);

    // An ordinary step still works, so the limit is on the resulting size and not on growing as
    // such.
    EXPECT_TRUE(knit.AddCanvasSize(3, 5));
    EXPECT_EQ(m_document.GetCanvas(0)->size(), before + QSize(3, 5));
}

TEST_F(TarvexDocTest, AnImportedPatternTakesItsNameUnlessTheDocumentHasAFile) {
    const QDir folder(vektest::scratchFolder());
    const QString imported = folder.filePath(u"IMPORTED.VEK"_qs);
    // Without a file of its own the document takes the name at once, but nothing is written yet.
    m_document.AdoptPathName(imported);
    EXPECT_EQ(m_document.GetPathName(), imported);
    EXPECT_FALSE(QFileInfo::exists(imported)) << "written at the next save";

    const QString saved = folder.filePath(u"SAVED.VEK"_qs);
    const QString other = folder.filePath(u"OTHER.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(saved));
    m_document.AdoptPathName(other);
    EXPECT_EQ(m_document.GetPathName(), saved);
    // The document keeps its path, so the next save still goes to its own file. The frame's entry
    // nevertheless takes the imported name, and the two differ from here on.
    EXPECT_EQ(m_frame.calls.back(), u"rename entry %1 to %2"_qs.arg(saved, other));
}

TEST_F(TarvexDocTest, AFailedSaveSaysWhichFileAndKeepsTheDocumentModified) {
    m_document.SetModifiedFlag(true);
    // The folder does not exist, so the write cannot even begin.
    const QString path = PatternPath(u"missing/SWEATER.VEK"_qs);
    EXPECT_FALSE(m_document.OnSaveDocument(path));
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(path));
}

TEST_F(TarvexDocTest, FileNamesLongerThanTheMachineAllowsAreRefusedUnlessLongNamesAreOn) {
    struct Case {
        const char16_t* name;
        int longNames;
        bool saved;
    };
    // The limit is 8 without the suffix, and a Chinese character counts as two: four of them make
    // 8 and pass, five make 10 and are refused. Nine letters are one too many, and with long names
    // on twelve are accepted.
    for (const Case& c : {Case{u"ABCDEFGHI.VEK", 0, false},
                          {u"ABCDEFGH.VEK", 0, true},
                          {u"毛衣花样.VEK", 0, true},
                          {u"毛衣花样二.VEK", 0, false},
                          {u"ABCDEFGHIJKL.VEK", 1, true}}) {
        SetMainParameters(MainLongName, c.longNames);
        vektest::presenter().clear();
        const QString path = PatternPath(QString::fromUtf16(c.name));
        EXPECT_EQ(m_document.OnSaveDocument(path), c.saved) << path.toStdString();
        // A refused name must not leave a file behind, not even an empty one.
        EXPECT_EQ(QFileInfo::exists(path), c.saved);
        ASSERT_EQ(vektest::presenter().boxes().size(), c.saved ? 0u : 1u);
        if (!c.saved) {
            EXPECT_EQ(vektest::presenter().boxes().front().text,
                      u"file name is more than 8 character\nLonger file names are allowed when "
                      u"Tools > Option > Advance > \"Enable long filename\" is checked."_qs);
        }
    }
}

TEST_F(TarvexDocTest, AutoSaveKeepsACopyBesideTheFileAndLeavesTheLastSaveAlone) {
    const QString path = PatternPath(u"AUTO.VEK"_qs);
    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    // There is no path yet, so the title is used to look for a copy that must not exist.
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(m_document.GetTitle())))
        << "a pattern never saved is not auto-saved";

    ASSERT_TRUE(m_document.OnSaveDocument(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray lastSave = saved.readAll();
    saved.close();
    m_document.AutoSave();
    // A saved and unchanged pattern gets no copy, since the file already holds all of it.
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path))) << "nothing changed";

    Cell(m_document, 1, 1) = 9;
    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    ASSERT_TRUE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The automatic save writes beside the file. The bytes of the last deliberate save must be
    // exactly as before.
    EXPECT_EQ(saved.readAll(), lastSave);
    saved.close();
    EXPECT_TRUE(m_document.IsModified()) << "closing still asks";

    // Both files were written moments apart, so the copy is dated 60 seconds after the pattern to
    // make it plainly the newer one. The file has to be open for its time to be set.
    QFile copy(CTarvexDoc::RecoveryPath(path));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.setFileTime(QFileInfo(path).lastModified().addSecs(60),
                                 QFileDevice::FileModificationTime));
    copy.close();
    // Closing alone leaves the recovery copy in place; it is found again when the pattern is
    // opened below.
    m_document.OnCloseDocument();
    // Answers the offer to recover, which comes while the pattern is being opened.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    vektest::RecordingFrame frame;
    CTarvexDoc recovered(Environment(frame));
    vektest::PlainWindow window(recovered);
    ASSERT_TRUE(recovered.OnOpenDocument(path));
    EXPECT_EQ(Cell(recovered, 1, 1), 9);
    // The recovered work is not in the pattern's file yet, so closing must ask about it.
    EXPECT_TRUE(recovered.IsModified());
    EXPECT_EQ(recovered.GetPathName(), path) << "saving goes to the pattern, not the copy";

    ASSERT_TRUE(recovered.OnSaveDocument(path));
    // Once the work is in the file the copy has done its job. Left behind, it could be offered
    // again.
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path)));
}

TEST_F(TarvexDocTest, ClosingAskedToSaveFollowsTheAnswer) {
    m_document.SetModifiedFlag(true);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    // The result says whether closing may go on: false after Cancel, true after No, and true after
    // Yes if the save succeeds.
    EXPECT_FALSE(m_document.SaveModified());
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    EXPECT_TRUE(m_document.SaveModified());
    const QString path = PatternPath(u"ASKED.VEK"_qs);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    // Yes on a pattern without a file leads to the file dialog, so two answers are needed: one for
    // the question and one for the name.
    vektest::presenter().scriptFile(path);
    EXPECT_TRUE(m_document.SaveModified());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Save Changes to Untitled?"_qs);
}

// Places where Save cannot write. Permissions do not hold root back, so a
// read-only folder only counts for others.
struct UnwritablePlace {
    const char* name;
    // Makes the pattern saved in `folder` unsavable there; the path to save.
    std::function<QString(const QString& folder, const QString& saved)> spoil;
    bool needsPermissions = false;
};

TEST_F(TarvexDocTest, WhereSaveFailsTheWorkIsSavedElsewhereWithSaveAs) {
    // Each entry spoils saving in its own way and returns the path to try. Returning the saved
    // path means a plain Save is tested; another path means Save As.
    const UnwritablePlace places[] = {
        {"read-only folder",
         [](const QString& folder, const QString& saved) {
             // Takes the write permission from the folder and leaves the file's own alone, so it
             // is the folder that stops the save.
             EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
             return saved;
         },
         true},
        {"missing folder",
         [](const QString& folder, const QString&) { return folder + u"gone/KNIT.VEK"_qs; }},
        {"path that is a folder",
         [](const QString& folder, const QString&) {
             // A folder now sits where the file should go, so nothing can be written under that
             // name.
             EXPECT_TRUE(QDir(folder).mkdir(u"KNIT.VEK"_qs));
             return folder + u"KNIT.VEK"_qs;
         }},
    };
    for (const UnwritablePlace& place : places) {
        SCOPED_TRACE(place.name);
        if (place.needsPermissions && ::geteuid() == 0) {
            continue;
        }
        const QString folder = vektest::scratchFolder();
        const QString saved = folder + u"SWEATER.VEK"_qs;
        // Each round has its own document and file, so one spoiled place does not affect the next.
        CTarvexDoc document(Environment(m_frame));
        vektest::PlainWindow window(document);
        ASSERT_TRUE(document.OnNewDocument());
        ASSERT_TRUE(document.OnSaveDocument(saved));
        const QByteArray lastSave = vektest::readFile(saved);
        Cell(document, 2, 2) = 6;
        document.SetModifiedFlag(true);
        vektest::presenter().clear();

        const QString target = place.spoil(folder, saved);
        // Save never asks for a name here, since the document has one. Save As does, and gets the
        // spoiled path.
        if (target == saved) {
            EXPECT_FALSE(document.DoFileSave());
        } else {
            vektest::presenter().scriptFile(target);
            EXPECT_FALSE(document.DoFileSaveAs());
        }
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        const QString failure = vektest::presenter().boxes().front().text;
        EXPECT_TRUE(failure.contains(target)) << failure.toStdString();
        // The message also has to show the way out, because the work exists only in memory at this
        // point.
        EXPECT_TRUE(failure.contains(u"File > Save As..."_qs)) << failure.toStdString();
        EXPECT_TRUE(document.IsModified());
        // Whatever went wrong, the last good save must still be there byte for byte.
        EXPECT_EQ(vektest::readFile(saved), lastSave);

        // Asks for a scratch folder again. The save there can only succeed in a place other than
        // the one spoiled above.
        const QString elsewhere = vektest::scratchFolder() + u"SWEATER.VEK"_qs;
        vektest::presenter().scriptFile(elsewhere);
        ASSERT_TRUE(document.DoFileSaveAs());
        // The dialog follows the pattern's own path and not the target that failed, so a bad
        // choice is not offered again.
        EXPECT_EQ(vektest::presenter().fileRequests().back().folder, QDir(folder).absolutePath())
            << "starts in the pattern's folder";
        EXPECT_EQ(vektest::presenter().fileRequests().back().proposedName,
                  QFileInfo(saved).fileName())
            << "and offers its name";
        EXPECT_EQ(document.GetPathName(), elsewhere);
        EXPECT_FALSE(document.IsModified());
        // Gives the folder its write permission back, without which the files in it could not be
        // removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(TarvexDocTest, ASaveThatRunsOutOfRoomKeepsTheLastSave) {
    const QString path = PatternPath(u"FULL.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    const QByteArray lastSave = vektest::readFile(path);
    Cell(m_document, 2, 2) = 6;
    m_document.SetModifiedFlag(true);
    {
        // With half the size of the last save allowed, the write starts and then breaks off. The
        // limit ends with the block, so the checks after it run without it.
        const vektest::FileSizeLimit full(static_cast<rlim_t>(lastSave.size() / 2));
        EXPECT_FALSE(m_document.DoFileSave());
    }
    // Holds only if the save does not write over the old file in place: a write broken off halfway
    // would otherwise have destroyed it.
    EXPECT_EQ(vektest::readFile(path), lastSave);
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(path));
}

// The timer saves on without asking: its failure is told at the first
// one, and again only after an automatic save went through.
TEST_F(TarvexDocTest, AFailedAutoSaveIsToldOnceUntilOneSucceeds) {
    const QString path = PatternPath(u"AUTOFULL.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    const auto autoSaveOnAFullDisk = [this](int times) {
        // A limit of 0 bytes makes the write of the copy fail at once. It lasts for this call
        // only.
        const vektest::FileSizeLimit full(0);
        for (int time = 0; time < times; ++time) {
            // A different value each time, 2, 3 and 4, so that each round has a real change to
            // save.
            Cell(m_document, 1, 1) = static_cast<std::uint8_t>(time + 2);
            m_document.SetModifiedFlag(true);
            m_document.AutoSave();
        }
    };
    const QString recovery = CTarvexDoc::RecoveryPath(path);
    // Exactly one box, which names the recovery copy and gives the system's own reason. EFBIG is
    // the error a write gets when it goes over the file size limit.
    const auto toldOfTheFullDisk = [&recovery] {
        const std::vector<platform::MessageBox>& boxes = vektest::presenter().boxes();
        return boxes.size() == 1 && boxes[0].text.contains(recovery) &&
               boxes[0].text.contains(qt_error_string(EFBIG));
    };
    vektest::presenter().clear();
    // Three failures in a row have to give a single box.
    autoSaveOnAFullDisk(3);
    EXPECT_TRUE(toldOfTheFullDisk());
    EXPECT_TRUE(m_document.IsModified());

    vektest::presenter().clear();
    // The limit is gone and the document is still modified, so this save goes through. That also
    // makes the next failure worth telling again.
    m_document.AutoSave();
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(QFileInfo::exists(recovery));
    autoSaveOnAFullDisk(2);
    EXPECT_TRUE(toldOfTheFullDisk()) << "told again after one went through";
}

// A file that cannot be saved where it is opens read-only, saying why,
// instead of failing only at the next save.
TEST_F(TarvexDocTest, APatternThatCannotBeSavedWhereItIsOpensReadOnly) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        const QString path =
            QDir(vektest::scratchFolder()).filePath(folder ? u"FOLDER.VEK"_qs : u"FILE.VEK"_qs);
        {
            // Saves and closes in a block of its own, so the lock is gone and the file complete
            // before the place becomes read-only.
            vektest::RecordingFrame frame;
            CTarvexDoc saved(Environment(frame));
            vektest::PlainWindow window(saved);
            ASSERT_TRUE(saved.OnNewDocument());
            ASSERT_TRUE(saved.OnSaveDocument(path));
            saved.OnCloseDocument();
        }
        const QByteArray lastSave = vektest::readFile(path);
        const vektest::ReadOnlyPlace place(folder ? QFileInfo(path).path() : path);
        // For some users, such as root, permissions do not stop a write. The test is then skipped,
        // since the pattern would rightly open as writable.
        if (!place.held()) {
            GTEST_SKIP() << "no place here can be made read-only";
        }
        vektest::RecordingFrame frame;
        CTarvexDoc opened(Environment(frame));
        vektest::PlainWindow window(opened);
        vektest::presenter().clear();
        ASSERT_TRUE(opened.OnOpenDocument(path));
        EXPECT_TRUE(opened.IsReadOnly());
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        const QString told = vektest::presenter().boxes()[0].text;
        // Only the start is compared, because the reason in the brackets comes from the system and
        // differs between the two rounds.
        EXPECT_TRUE(
            told.startsWith(u"The pattern %1 opens read-only: it cannot be saved where it "
                            u"is ("_qs.arg(path)))
            << told.toStdString();

        Cell(opened, 1, 1) = 5;
        opened.SetModifiedFlag(true);
        // Saving a read-only pattern asks whether to save it elsewhere. No declines that, so
        // nothing is saved and the call reports false.
        vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
        EXPECT_FALSE(opened.DoFileSave());
        EXPECT_TRUE(vektest::presenter().boxes().back().text.contains(
            u"is open read-only and cannot be saved under its own name"_qs));
        EXPECT_EQ(vektest::readFile(path), lastSave);
        // Drops the test's change, so that closing has nothing left to save.
        opened.SetModifiedFlag(false);
        opened.OnCloseDocument();
    }
}

TEST_F(TarvexDocTest, TheRecoveryCopyFollowsSaveAs) {
    const QString first = PatternPath(u"FIRST.VEK"_qs);
    const QString second = PatternPath(u"SECOND.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(first));
    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    ASSERT_TRUE(QFileInfo::exists(CTarvexDoc::RecoveryPath(first)));

    vektest::presenter().scriptFile(second);
    ASSERT_TRUE(m_document.DoFileSaveAs());
    // The work is now in the second file, so a copy beside the first would only offer an outdated
    // state.
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(first)));
    EXPECT_TRUE(QFileInfo::exists(first)) << "the old file stays";

    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    // After Save As the copies go beside the new file, and the old path is left alone.
    EXPECT_TRUE(QFileInfo::exists(CTarvexDoc::RecoveryPath(second)));
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(first)));
}

TEST_F(TarvexDocTest, NotSavingDropsTheRecoveryCopy) {
    const QString path = PatternPath(u"DROPPED.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    ASSERT_TRUE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path)));
    // No means that the changes are not wanted. A copy left behind would bring them back the next
    // time the pattern is opened.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    EXPECT_TRUE(m_document.SaveModified());
    EXPECT_FALSE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path)));
}

TEST_F(TarvexDocTest, SavingOverAFileChangedOnDiskAsksFirst) {
    const QString path = PatternPath(u"SHARED.VEK"_qs);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    m_document.SetModifiedFlag(true);
    // The second save meets a file that is newer than at the first. It must be known as the
    // document's own work, or each further save would ask.
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    EXPECT_TRUE(vektest::presenter().boxes().empty()) << "our own last save is no change";

    vektest::writeFile(path, "saved by another program");
    m_document.SetModifiedFlag(true);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    // No keeps the other program's file and counts as a failed save, so the document stays
    // modified.
    EXPECT_FALSE(m_document.OnSaveDocument(path));
    EXPECT_EQ(vektest::readFile(path), "saved by another program");
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(
        u"changed by another program since it was opened or last saved here"_qs));

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    // Yes replaces the file, and the other program's content is lost by the user's own choice.
    EXPECT_TRUE(m_document.OnSaveDocument(path));
    EXPECT_NE(vektest::readFile(path), "saved by another program");
}

TEST_F(TarvexDocTest, APatternOpenInAnotherDocumentOpensOnlyReadOnly) {
    const QString path = PatternPath(u"LOCKED.VEK"_qs);
    // After this save the fixture's document holds the lock on the path. It plays the other editor
    // until it is closed further down.
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    m_document.SetModifiedFlag(true);
    m_document.AutoSave();
    // Both files are kept as bytes, so that the read-only document can be shown to touch neither
    // of them.
    const QByteArray holderSave = vektest::readFile(path);
    const QByteArray holderCopy = vektest::readFile(CTarvexDoc::RecoveryPath(path));

    vektest::RecordingFrame frame;
    CTarvexDoc declined(Environment(frame));
    vektest::PlainWindow declinedWindow(declined);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    EXPECT_FALSE(declined.OnOpenDocument(path));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const QString inUse = vektest::presenter().boxes().front().text;
    // The holder lives in this same process, so its number is the test's own. What follows is left
    // out of the comparison.
    EXPECT_TRUE(inUse.contains(
        u"The pattern %1 is in use by another editor: process %2 on "_qs.arg(path).arg(::getpid())))
        << inUse.toStdString();
    EXPECT_TRUE(inUse.contains(u"Open it read-only?"_qs));

    CTarvexDoc second(Environment(frame));
    vektest::PlainWindow window(second);
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    ASSERT_TRUE(second.OnOpenDocument(path));
    EXPECT_TRUE(second.IsReadOnly());
    // One box is the question about the lock. An offer to recover would be a second, and the copy
    // belongs to the holder, who is still working.
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u)
        << "the holder's recovery copy is not offered";

    Cell(second, 1, 1) = 4;
    second.SetModifiedFlag(true);
    // Although modified, a read-only document must not auto-save: its recovery path is the same as
    // the holder's and would overwrite that copy.
    second.AutoSave();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    EXPECT_FALSE(second.DoFileSave());
    EXPECT_TRUE(vektest::presenter().boxes().back().text.contains(
        u"is open read-only and cannot be saved under its own name"_qs));
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    // In an ordinary document No also drops the recovery copy. Here the copy is not this
    // document's to drop, which the next check proves.
    EXPECT_TRUE(second.SaveModified());
    EXPECT_EQ(vektest::readFile(CTarvexDoc::RecoveryPath(path)), holderCopy)
        << "the holder's copy is neither written nor dropped";
    EXPECT_EQ(vektest::readFile(path), holderSave);

    const QString copy = PatternPath(u"COPY.VEK"_qs);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    vektest::presenter().scriptFile(copy);
    // Yes leads to a new name. With that the document leaves the shared path, has a file of its
    // own and can be saved again.
    EXPECT_TRUE(second.DoFileSave());
    EXPECT_EQ(second.GetPathName(), copy);
    EXPECT_FALSE(second.IsReadOnly());
    EXPECT_EQ(vektest::readFile(path), holderSave);
    EXPECT_TRUE(QFileInfo::exists(CTarvexDoc::RecoveryPath(path)));

    // Closing releases the lock. The next document on the same path therefore opens for writing.
    m_document.OnCloseDocument();
    CTarvexDoc third(Environment(frame));
    vektest::PlainWindow thirdWindow(third);
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    ASSERT_TRUE(third.OnOpenDocument(path));
    EXPECT_FALSE(third.IsReadOnly()) << "the holder closed it";
}

TEST_F(TarvexDocTest, ClosingTakesTheDocumentOutOfTheMainWindowOnlyWhenItHadViews) {
    m_document.OnCloseDocument();
    EXPECT_TRUE(m_frame.calls.contains(u"machine menu 0"_qs));
    // Machine and canvases are gone after closing, so code that runs later has to expect null from
    // both.
    EXPECT_EQ(m_document.GetStitchbed(), nullptr);
    EXPECT_EQ(m_document.GetCanvases(), nullptr);

    vektest::RecordingFrame frame;
    CTarvexDoc never(Environment(frame));
    // This document never had a machine or views, so the frame never heard of it. Telling it to
    // remove an entry would concern something it does not have.
    never.OnCloseDocument();
    EXPECT_TRUE(frame.calls.isEmpty());
}

TEST_F(TarvexDocTest, BlinkingRowsNeverChangeTheCanvas) {
    CPicView& view = *m_window.tabs.front();
    const QImage before = *m_document.GetCanvas(0);
    view.SetBlinkRows({0, 5, 0, -1, 100000});
    // The second 0 is dropped and the order kept. Rows outside the canvas stay in the list, so -1
    // and 100000 have to do no harm when the blink is shown.
    EXPECT_EQ(view.GetBlinkRows(), (std::vector<int>{0, 5, -1, 100000}));
    view.StartBlink();
    for (int tick = 1; tick <= CPicView::kBlinkTicks; ++tick) {
        view.OnBlinkTimer();
        // The rows show on odd ticks and hide on even ones, and the last tick always ends hidden,
        // whether its number is odd or even.
        EXPECT_EQ(view.IsBlinkShown(), tick % 2 == 1 && tick < CPicView::kBlinkTicks);
        // The blink exists only in what is painted. If it changed cells, a save during a blink
        // would store them.
        EXPECT_EQ(*m_document.GetCanvas(0), before);
    }
    EXPECT_EQ(view.GetBlinkTicks(), 0);

    // Three ticks leave the rows showing, which is the state where stopping has something to undo.
    view.StartBlink();
    view.OnBlinkTimer();
    view.OnBlinkTimer();
    view.OnBlinkTimer();
    m_document.StopViewBlink();
    EXPECT_FALSE(view.IsBlinkShown());
    EXPECT_EQ(*m_document.GetCanvas(0), before);
}

TEST_F(TarvexDocTest, TheBlinkShowsTheRowInvertedOnScreen) {
    CPicView& view = *m_window.tabs.front();
    m_window.TabView()->show();
    // At zoom 8 a cell is eight pixels wide, so the sample at 4 and 4 lies in its middle, away
    // from the edges.
    view.OnZoom(8);
    view.OnPageActivate();
    view.MoveToOrigin();
    const auto bottomRowPixel = [&] {
        const QImage shot = view.viewport()->grab().toImage();
        // The image counts rows from the top, so the bottom row is the height less one. The screen
        // is grabbed anew on each call, after the latest tick.
        const QPoint client = view.DocToClient(QPoint(0, m_document.GetSize(0).height() - 1));
        return shot.pixel(client + QPoint(4, 4));
    };
    const QRgb plain = bottomRowPixel();
    view.SetBlinkRow(0);
    view.StartBlink();
    view.OnBlinkTimer();
    EXPECT_NE(bottomRowPixel(), plain) << "row 0 of the flat machine is the bottom row";
    view.OnBlinkTimer();
    // The second tick hides the row again, and the pixel has to return to its first colour.
    EXPECT_EQ(bottomRowPixel(), plain);
}

TEST_F(TarvexDocTest, TheCursorDirectionShowsOnlyFromZoom8) {
    CPicView& view = *m_window.tabs.front();
    view.OnZoom(4);
    EXPECT_EQ(view.GetCursorDirection({0, 0}), 0);
}

// Views of canvases of different sizes, without a machine.
class SyncScrollTest : public StartedStore {
protected:
    void SetUp() override {
        // The sizes cover the cases: two alike, one with the same height but only 40 wide, and one
        // with the same width but half the height.
        for (const QSize size :
             {QSize(200, 300), QSize(200, 300), QSize(40, 300), QSize(200, 150)}) {
            auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
            canvas->szCanvas = size;
            canvas->rcData = {0, 0, size.width(), size.height()};
            canvas->strViewType = u"VIEW_TYPE_%1"_qs.arg(m_canvases.size());
            m_canvases.push_back(std::move(canvas));
        }
        // The document only gets a pointer to the list. The list is declared before it and so
        // outlives it.
        m_document.SetCanvases(&m_canvases);
        for (int page = 0; page < 4; ++page) {
            // Page 2 goes to the function line view, which has no tab. The view's place in m_views
            // equals its canvas index, and the test relies on that.
            CPicView* view = page == 2 ? m_window.FuncView()
                                       : m_window.AddPatternTab({}, page, -1, {10, 10}, {});
            view->SetPageIndex(page);
            // 100 x 100 is smaller than most of the canvases, so there is something to scroll. The
            // scroll range is worked out afterwards, since it depends on the page and the size.
            view->resize(100, 100);
            view->UpdateScrollSizes();
            m_views.push_back(view);
        }
        tarvex::CMirrorView* mirror = m_window.MirrorView();
        // The mirror shows canvas 0, the same size as the scrolled view. If its column stays at 0,
        // that is because it is a mirror and not because of its size.
        mirror->SetPageIndex(0);
        mirror->resize(100, 100);
        mirror->UpdateScrollSizes();
    }

    stitchbed::CanvasList m_canvases;
    vektest::RecordingFrame m_frame;
    CTarvexDoc m_document{{nullptr, vektest::programFolder(), &m_frame}};
    vektest::PlainWindow m_window{m_document};
    std::vector<CPicView*> m_views;
};

TEST_F(SyncScrollTest, ViewsFollowAlongTheAxesWhereTheirCanvasesAreAsLarge) {
    // Only the first view is moved. The others have to follow by themselves, and each takes x only
    // if its canvas is as wide and y only if it is as high.
    m_views[0]->ScrollToPosition({50, 60});
    EXPECT_EQ(m_views[1]->GetScrollPosition(), QPoint(50, 60)) << "same size: both ways";
    EXPECT_EQ(m_views[2]->GetScrollPosition(), QPoint(0, 60)) << "function lines: rows only";
    EXPECT_EQ(m_views[3]->GetScrollPosition(), QPoint(50, 0)) << "half as high: columns only";
    EXPECT_EQ(m_window.MirrorView()->GetScrollPosition(), QPoint(0, 60))
        << "a mirror never takes a column position";
}

}  // namespace

namespace tarvex {
namespace {

class PatternFileDialogTest : public StartedStore {};

TEST_F(PatternFileDialogTest, TheNextDialogStartsInTheFolderOfTheLastFileChosen) {
    const QString elsewhere = vektest::scratchFolder();
    vektest::presenter().scriptFile(elsewhere + u"TOP.VEK"_qs);
    EXPECT_EQ(AskPatternFile(platform::FileDialogKind::Open), elsewhere + u"TOP.VEK"_qs);

    startProcess();
    // An empty file name stands for a cancelled dialog.
    vektest::presenter().scriptFile({});
    EXPECT_TRUE(AskPatternFile(platform::FileDialogKind::Save).isEmpty());
    const platform::FileRequest& asked = vektest::presenter().fileRequests().back();
    // Compared as folders and not as text, so a slash at the end makes no difference.
    EXPECT_EQ(QDir(asked.folder), QDir(elsewhere)) << "also after a restart";
    EXPECT_EQ(asked.defaultSuffix, u"vek"_qs);

    vektest::presenter().scriptFile({});
    AskPatternFile(platform::FileDialogKind::Open);
    EXPECT_EQ(QDir(vektest::presenter().fileRequests().back().folder), QDir(elsewhere))
        << "a cancelled dialog leaves the folder as it was";
}

}  // namespace
}  // namespace tarvex
