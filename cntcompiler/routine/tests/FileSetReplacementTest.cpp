#include "cntcompiler/routine/OutputFiles.h"
#include "cntcompiler/routine/tests/FileSetFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace pellok;
using namespace pellok::test;

namespace {

// The outcome after a stop and the next compile's repair: the folder holds
// exactly one whole set, with nothing hidden left beside it.
enum class Outcome { Earlier, New, Mixed };

Outcome Repaired(const QDir& folder) {
    EXPECT_TRUE(OutputFiles().Repair(folder.filePath(u"s."_qs)));
    const FileContents contents = FolderContents(folder);
    if (contents == EarlierSet) {
        return Outcome::Earlier;
    }
    if (contents == NewSet) {
        return Outcome::New;
    }
    ADD_FAILURE() << QStringList(contents.keys()).join(u' ').toStdString();
    return Outcome::Mixed;
}

// The steps of one whole replacement, counted on the disk.
int StepsOfAReplacement() {
    const QDir folder(vektest::scratchFolder());
    WriteSet(folder, EarlierSet);
    FaultySteps counting(0, FaultySteps::Fault::Fail);
    OutputFiles outputs(counting);
    EXPECT_TRUE(WriteNewSet(outputs, folder));
    EXPECT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(FolderContents(folder), NewSet);
    return counting.StepsTaken();
}

}  // namespace

TEST(FileSetReplacement, AStepThatFailsLeavesOneWholeSet) {
    const int steps = StepsOfAReplacement();
    ASSERT_GT(steps, 8);
    for (int faulty = 1; faulty <= steps; ++faulty) {
        SCOPED_TRACE(faulty);
        const QDir folder(vektest::scratchFolder());
        WriteSet(folder, EarlierSet);
        FaultySteps failing(faulty, FaultySteps::Fault::Fail);
        bool committed = false;
        {
            OutputFiles outputs(failing);
            ASSERT_TRUE(WriteNewSet(outputs, folder));
            committed = !outputs.Commit();
        }
        // A failure before the new set is decided brings the earlier one back
        // at once; one after it only leaves what the next repair tidies.
        if (!committed) {
            EXPECT_EQ(FolderContents(folder), EarlierSet);
        }
        EXPECT_EQ(Repaired(folder), committed ? Outcome::New : Outcome::Earlier);
    }
}

TEST(FileSetReplacement, AKillAtAnyStepLeavesOneWholeSetAfterTheNextRepair) {
    const int steps = StepsOfAReplacement();
    bool sawEarlier = false;
    bool sawNew = false;
    for (int step = 0; step <= steps; ++step) {
        SCOPED_TRACE(step);
        const QDir folder(vektest::scratchFolder());
        WriteSet(folder, EarlierSet);
        QProcess child;
        child.start(QString::fromUtf8(VEK_TEST_FILE_SET_CHILD),
                    {folder.absolutePath(), QString::number(step)});
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        const Outcome outcome = Repaired(folder);
        sawEarlier = sawEarlier || outcome == Outcome::Earlier;
        sawNew = sawNew || outcome == Outcome::New;
    }
    EXPECT_TRUE(sawEarlier && sawNew);
}

TEST(FileSetReplacement, AMarkerThatCannotBeReadStopsTheRepair) {
    const QDir folder(vektest::scratchFolder());
    WriteSet(folder, EarlierSet);
    vektest::writeFile(folder.filePath(u".s.replacing"_qs), "s.CNT\tmaybe\n");
    EXPECT_FALSE(OutputFiles().Repair(folder.filePath(u"s."_qs)));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(u".s.replacing"_qs)));
}

// A repair takes the hidden names that this set's stopped writers leave and
// keeps every other file, another pattern's whose stem begins with this one
// among them.
TEST(FileSetReplacement, ARepairRemovesOnlyThisSetsLeftovers) {
    const QDir folder(vektest::scratchFolder());
    const QStringList leftovers{u".s.CNT.part"_qs, u".s.PAT.0123456789abcdef.part"_qs,
                                u".s.PRM.earlier"_qs, u".s.replacing.part"_qs};
    const QStringList kept{
        u"s.CNT"_qs,
        u".s.x.PAT.0123456789abcdef.part"_qs,  // pattern "s.x"
        u".s.x.P.part"_qs,
        u".s.CNTX.part"_qs,
        u".s.CNTXpart"_qs,
        u".s.CN.part"_qs,
        u".s.PAT.0123456789ABCDEF.part"_qs,
        u".s.PAT.0123456789abcde.part"_qs,
        u".s.PAT.0123456789abcdefg.part"_qs,
        u".s.PRM.earlier.part"_qs,
        u".s.PRM.later"_qs,
        u".s.replacing.partx"_qs,
        u"s.PAT.part"_qs,
        u".t.CNT.part"_qs,
    };
    for (const QString& name : leftovers + kept) {
        vektest::writeFile(folder.filePath(name), "bytes");
    }
    EXPECT_TRUE(OutputFiles().Repair(folder.filePath(u"s."_qs)));
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}
