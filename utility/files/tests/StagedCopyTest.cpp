/*
 * Takes StagedCopy through stage and commit on real files. Targets must keep their old content
 * until commit, and the target folder must end up with its two files and nothing else, whether the
 * copies were committed, dropped, refused, or preceded by the leftover of a killed copy.
 */
#include "utility/files/StagedCopy.h"

#include "tests/support/FileAge.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Gives each test a source folder and a target folder that already holds an old A.CNT and A.PAT,
// so that an early replacement shows in their content.
class StagedCopyTest : public ::testing::Test {
protected:
    StagedCopyTest()
        : m_from(vektest::scratchFolder() + u"from/"_qs),
          m_to(vektest::scratchFolder() + u"to/"_qs) {
        QDir().mkpath(m_from);
        QDir().mkpath(m_to);
        vektest::writeFile(m_to + u"A.CNT"_qs, "old cnt");
        vektest::writeFile(m_to + u"A.PAT"_qs, "old pat");
    }

    // Sorted by name so that it compares with a fixed list; a leftover such as A.CNT.kIlLeD would
    // show as a third entry.
    QStringList targetFolder() const { return QDir(m_to).entryList(QDir::Files, QDir::Name); }

    const QString m_from;
    const QString m_to;
};

TEST_F(StagedCopyTest, TargetsChangeOnlyWhenCommitted) {
    vektest::writeFile(m_from + u"A.CNT"_qs, "new cnt");
    vektest::writeFile(m_from + u"A.PAT"_qs, "new pat");
    {
        handykit::StagedCopy copy;
        ASSERT_TRUE(copy.stage(m_from + u"A.CNT"_qs, m_to + u"A.CNT"_qs));
        ASSERT_TRUE(copy.stage(m_from + u"A.PAT"_qs, m_to + u"A.PAT"_qs));
        EXPECT_EQ(vektest::readFile(m_to + u"A.CNT"_qs), "old cnt");
        EXPECT_EQ(copy.commit(), QStringList());
    }
    EXPECT_EQ(vektest::readFile(m_to + u"A.CNT"_qs), "new cnt");
    EXPECT_EQ(vektest::readFile(m_to + u"A.PAT"_qs), "new pat");
    EXPECT_EQ(targetFolder(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs}));
}

TEST_F(StagedCopyTest, CopiesNotCommittedLeaveNothingBehind) {
    vektest::writeFile(m_from + u"A.CNT"_qs, "new cnt");
    {
        // Goes at the end of the block without a commit; its destructor has to remove the copy
        // staged for A.CNT.
        handykit::StagedCopy copy;
        ASSERT_TRUE(copy.stage(m_from + u"A.CNT"_qs, m_to + u"A.CNT"_qs));
        EXPECT_FALSE(copy.stage(m_from + u"missing.PRM"_qs, m_to + u"A.PRM"_qs));
    }
    EXPECT_EQ(vektest::readFile(m_to + u"A.CNT"_qs), "old cnt");
    EXPECT_EQ(targetFolder(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs}));
}

TEST_F(StagedCopyTest, TheNextCopyRemovesWhatAKilledCopyLeft) {
    // Plays the temporary file of a copy killed midway: the target's name plus a suffix, with its
    // change time set in the past.
    vektest::writeFileChangedAgo(m_to + u"A.CNT.kIlLeD"_qs, "half a cnt", 3600);
    vektest::writeFile(m_from + u"A.CNT"_qs, "new cnt");
    handykit::StagedCopy copy;
    ASSERT_TRUE(copy.stage(m_from + u"A.CNT"_qs, m_to + u"A.CNT"_qs));
    EXPECT_EQ(copy.commit(), QStringList());
    EXPECT_EQ(targetFolder(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs}));
}

TEST_F(StagedCopyTest, ACopyThatDoesNotFitIsRefused) {
    vektest::writeFile(m_from + u"A.PAT"_qs, QByteArray(10000, 'p'));
    handykit::StagedCopy copy;
    {
        // The source's 10000 bytes exceed the limit of 4096, so the copy cannot be written whole.
        // The limit object goes before commit is called.
        const vektest::FileSizeLimit diskFull(4096);
        EXPECT_FALSE(copy.stage(m_from + u"A.PAT"_qs, m_to + u"A.PAT"_qs));
    }
    // The refused copy was never staged, so commit has nothing to rename and no failed target to
    // report.
    EXPECT_EQ(copy.commit(), QStringList());
    EXPECT_EQ(vektest::readFile(m_to + u"A.PAT"_qs), "old pat");
    EXPECT_EQ(targetFolder(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs}));
}

}  // namespace
