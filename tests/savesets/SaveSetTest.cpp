// A pattern's files as the editor saves them: the document and the compile
// inputs beside it go in place as one set, whatever step a save stops at and
// however a compile of the compile program races the saves; and a reader of
// the machine files that meets what an interrupted compile left puts the
// earlier files back first.
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/tests/DocumentDoubles.h"
#include "app/tests/FlatMachinePattern.h"
#include "cntcompiler/tests/Pellok3Child.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/files/PatternFileSet.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/FileAge.h"
#include "tests/support/StoppedSteps.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

namespace {

using tarvex::CTarvexDoc;
using FileContents = QMap<QString, QByteArray>;

// Every file of the folder, hidden ones too, but the document's lock, which
// belongs to the editor that has it open.
FileContents FolderContents(const QString& folder) {
    FileContents contents;
    const QDir files(folder);
    for (const QString& name : files.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(u".lock"_qs)) {
            contents[name] = vektest::readFile(files.filePath(name));
        }
    }
    return contents;
}

std::string Names(const FileContents& contents) {
    return QStringList(contents.keys()).join(u' ').toStdString();
}

// A new folder that holds `contents`.
QString FolderOf(const FileContents& contents) {
    const QString folder = vektest::scratchFolder();
    for (auto file = contents.begin(); file != contents.end(); ++file) {
        vektest::writeFile(QDir(folder).filePath(file.key()), file.value());
    }
    return folder;
}

// The two patterns saved in turn: they differ in the knit cells (the .BMP)
// and in the carrier of the function lines (the .OPT), so that a compile of
// the bitmap of one with the options of the other gives neither's files.
void DrawEarlier(CTarvexDoc& document) {
    tarvex::DrawJersey(document, 1, 2, 3);
}
void DrawLater(CTarvexDoc& document) {
    tarvex::DrawJersey(document, 2, 1, 4);
}

// A new flat-machine pattern, saved through steps the test stops.
class SaveSet : public StartedStore {
protected:
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        SetMainStringParameters(MainLanguage, u"English"_qs);
        tarvex::StoreMachineChoice(m_profile,
                                   {QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs),
                                    u"MV-60 3S"_qs, kFlatMachine},
                                   true);
        ASSERT_TRUE(m_document.OnNewDocument());
        vektest::presenter().clear();
    }

    // Saves the pattern drawn by `draw` at `path`, through every step.
    void SaveWhole(void (*draw)(CTarvexDoc&), const QString& path) {
        draw(m_document);
        m_steps.stopAt(0);
        ASSERT_TRUE(m_document.OnSaveDocument(path))
            << vektest::boxTextList().join(u'\n').toStdString();
    }

    tarvex::ApplicationProfile m_profile{registry()};
    vektest::RecordingFrame m_frame;
    vektest::StoppedSteps m_steps;
    CTarvexDoc m_document{{&m_profile, vektest::programFolder(), &m_frame, nullptr, &m_steps}};
    vektest::PlainWindow m_window{m_document};
};

TEST_F(SaveSet, ASaveStoppedAtAnyStepLeavesTheDocumentAndItsInputsOfOneSave) {
    const QString name = u"SWEATER.VEK"_qs;
    const QString first = vektest::scratchFolder();
    ASSERT_NO_FATAL_FAILURE(SaveWhole(DrawEarlier, QDir(first).filePath(name)));
    const FileContents earlier = FolderContents(first);
    ASSERT_NO_FATAL_FAILURE(SaveWhole(DrawLater, QDir(first).filePath(name)));
    const int steps = m_steps.stepsTaken();
    const FileContents later = FolderContents(first);
    ASSERT_EQ(earlier.keys(), later.keys());
    for (const QString& file : {u"SWEATER.VEK"_qs, u"SWEATER.BMP"_qs, u"SWEATER.OPT"_qs}) {
        ASSERT_NE(earlier[file], later[file]) << file.toStdString();
    }
    ASSERT_GT(steps, 2 * earlier.size()) << "every file moved aside and in";

    bool sawEarlier = false;
    bool sawLater = false;
    for (int stop = 1; stop <= steps + 1; ++stop) {
        SCOPED_TRACE(stop);
        const QString path = QDir(FolderOf(earlier)).filePath(name);
        m_document.SetModifiedFlag(true);
        m_steps.stopAt(stop);
        m_document.OnSaveDocument(path);
        m_steps.stopAt(0);
        // Whoever reads or writes the pattern's files next repairs them.
        stitchbed::PatternFileSet::holdForReading(path);
        const FileContents after = FolderContents(QFileInfo(path).path());
        sawEarlier = sawEarlier || after == earlier;
        sawLater = sawLater || after == later;
        EXPECT_TRUE(after == earlier || after == later) << Names(after);
    }
    EXPECT_TRUE(sawEarlier && sawLater);
}

// A save of a pattern's files removes what killed saves of them left, and
// nothing of another pattern.
TEST_F(SaveSet, ASaveRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString folder = vektest::scratchFolder();
    const QString path = QDir(folder).filePath(u"KNIT.VEK"_qs);
    constexpr int kHourAgo = 3600;
    for (const QString& left :
         {u"KNIT.VEK.aBcDeF"_qs, u"KNIT.BMP.gHiJkL"_qs, u".KNIT.VEK.0123456789abcdef.part"_qs,
          u".KNIT.OPT.earlier"_qs, u"OTHER.VEK.aBcDeF"_qs}) {
        vektest::writeFileChangedAgo(QDir(folder).filePath(left), "left by a killed save",
                                     kHourAgo);
    }
    ASSERT_NO_FATAL_FAILURE(SaveWhole(DrawEarlier, path));
    EXPECT_EQ(Names(FolderContents(folder)),
              "KNIT.BMP KNIT.INA KNIT.JQD KNIT.OPT KNIT.PXP KNIT.VEK KNIT.YSY OTHER.VEK.aBcDeF");
}

// The compile program started by hand on the pattern bitmap, as the
// compile command starts it.
QStringList CompileArguments(const QString& bitmap) {
    return {u"FILE="_qs + bitmap, u"LANGUAGE=English"_qs, u"SYSTEM=3"_qs,   u"TUCKMODE=0"_qs,
            u"TUCKDISTANCE=4"_qs, u"TUCKINTERVAL=5"_qs,   u"BACKMODE=1"_qs, u"INTARSIASAFE=10"_qs,
            u"VNECKSAFE=30"_qs,   u"NEEDLES=14"_qs};
}

TEST_F(SaveSet, ACompileRacingSavesCompilesTheInputsOfOneSave) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"RACE.VEK"_qs);
    const QString bitmap = stitchbed::CompileBitmapPath(path);
    const QString cnt = path.chopped(3) + u"CNT"_qs;
    const auto compiledAlone = [&](void (*draw)(CTarvexDoc&)) {
        SaveWhole(draw, path);
        const pellok::test::RunResult alone = pellok::test::RunPellok3(CompileArguments(bitmap));
        EXPECT_EQ(alone.exitCode, 0) << alone.messages.toStdString();
        return vektest::readFile(cnt);
    };
    const QByteArray earlier = compiledAlone(DrawEarlier);
    const QByteArray later = compiledAlone(DrawLater);
    ASSERT_NE(earlier, later);

    // Saves of the one pattern and the other follow each other for a while
    // from the start of each round; the compile starts a little later each
    // round, from the first save to well after the last, so that some
    // rounds meet a save before the compile reads its inputs, some while it
    // reads them and some after. Saves that meet the compile running are
    // refused, and so are compiles that meet a save.
    QElapsedTimer clock;
    clock.start();
    SaveWhole(DrawEarlier, path);
    const qint64 saving = 2 * clock.nsecsElapsed();
    constexpr int kRounds = 40;
    const double step = 2.0 * static_cast<double>(saving) / 1e9 / kRounds;
    int compiled = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess compile;
        compile.setProcessEnvironment(pellok::test::Pellok3Environment());
        compile.start(u"/bin/sh"_qs,
                      QStringList{u"-c"_qs, u"sleep \"$0\"; exec \"$@\""_qs,
                                  QString::number(round * step, 'f', 4),
                                  QDir(vektest::programFolder()).filePath(u"pellok3"_qs)} +
                          CompileArguments(bitmap) + QStringList{u"QUIET=1"_qs});
        ASSERT_TRUE(compile.waitForStarted());
        clock.restart();
        for (bool drawLater = round % 2 == 0; clock.nsecsElapsed() < saving;
             drawLater = !drawLater) {
            (drawLater ? DrawLater : DrawEarlier)(m_document);
            m_document.OnSaveDocument(path);
            vektest::presenter().clear();
        }
        ASSERT_TRUE(compile.waitForFinished(60000));
        ASSERT_EQ(compile.exitStatus(), QProcess::NormalExit);
        if (compile.exitCode() != 0) {
            const QString messages = QString::fromUtf8(compile.readAllStandardError());
            EXPECT_TRUE(messages.contains(u"another compile is using this pattern"_qs))
                << messages.toStdString();
            continue;
        }
        ++compiled;
        const QByteArray machineFile = vektest::readFile(cnt);
        EXPECT_TRUE(machineFile == earlier || machineFile == later)
            << "a compile of the inputs of two saves";
    }
    EXPECT_GT(compiled, 0);
}

// The machine files of the earlier compile, and those of a compile killed
// while it put its own in their place.
const FileContents kEarlierMachineFiles{{u"KNIT.CNT"_qs, "earlier cnt"},
                                        {u"KNIT.PAT"_qs, "earlier pat"},
                                        {u"KNIT.PRM"_qs, "earlier prm"}};
const FileContents kKilledMachineFiles{
    {u"KNIT.CNT"_qs, "killed cnt"}, {u"KNIT.PAT"_qs, "killed pat"}, {u"KNIT.PRM"_qs, "killed prm"}};

// Replaces the earlier machine files beside `document` as a compile does,
// stopped at step `stop`; the steps a whole replacement takes when 0.
int InterruptCompile(const QString& document, int stop) {
    const QDir folder = QFileInfo(document).dir();
    std::vector<platform::Placement> placements;
    for (auto file = kKilledMachineFiles.begin(); file != kKilledMachineFiles.end(); ++file) {
        const QString target = folder.filePath(file.key());
        const QString written = platform::FileSetReplacement::newWorkingCopyName(target);
        vektest::writeFile(written, file.value());
        placements.push_back({target, written});
    }
    vektest::StoppedSteps steps(stop);
    platform::FileSetReplacement(document.chopped(3), steps).replace(placements);
    return steps.stepsTaken();
}

// The machine files among `contents`.
FileContents MachineFiles(const FileContents& contents) {
    FileContents files = contents;
    files.removeIf([](const auto& file) { return !kEarlierMachineFiles.contains(file.key()); });
    return files;
}

void WriteEarlierMachineFiles(const QString& folder) {
    for (auto file = kEarlierMachineFiles.begin(); file != kEarlierMachineFiles.end(); ++file) {
        vektest::writeFile(QDir(folder).filePath(file.key()), file.value());
    }
}

TEST_F(SaveSet, SendingTheMachineFilesPutsBackWhatAnInterruptedCompileLeft) {
    const QString folder = vektest::scratchFolder();
    const QString path = QDir(folder).filePath(u"KNIT.VEK"_qs);
    ASSERT_NO_FATAL_FAILURE(SaveWhole(DrawEarlier, path));
    const FileContents saved = FolderContents(folder);
    const auto withMachineFiles = [&saved](const FileContents& machineFiles) {
        FileContents whole = saved;
        whole.insert(machineFiles);
        return whole;
    };
    WriteEarlierMachineFiles(folder);
    const int steps = InterruptCompile(path, 0);
    for (int stop = 1; stop <= steps; ++stop) {
        SCOPED_TRACE(stop);
        WriteEarlierMachineFiles(folder);
        InterruptCompile(path, stop);
        const QString drive = vektest::scratchFolder();
        ASSERT_TRUE(
            m_document.GetStitchbed()->DoSendMachineFilesToRemovableDisk(nullptr, path, drive))
            << vektest::boxTextList().join(u'\n').toStdString();
        const FileContents here = FolderContents(folder);
        EXPECT_TRUE(here == withMachineFiles(kEarlierMachineFiles) ||
                    here == withMachineFiles(kKilledMachineFiles))
            << Names(here);
        EXPECT_EQ(FolderContents(drive), MachineFiles(here)) << "the set the folder holds";
    }
}

}  // namespace
