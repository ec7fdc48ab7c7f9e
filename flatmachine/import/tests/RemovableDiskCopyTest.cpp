/*
 * Sends a pattern's files to a folder that plays the removable disk, then checks the files there
 * and the boxes shown. Tests place files on both sides, script the answer to the overwrite
 * question where the disk already holds some, and call one of two sends. The send of machine files
 * is all or nothing, while the send of all files keeps what succeeded and names what failed. In
 * both, an empty .YTX in the pattern removes the one on the disk.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::BoxAnswer;

// A pattern A.VEK in a folder of its own and an empty folder standing for
// the removable disk.
class RemovableDiskCopy : public velmartest::MachineDatabaseCopy {
protected:
    // Both folders have to exist before a test writes into them. The presenter is cleared last, so
    // a test sees only the boxes of its own sends.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        QDir().mkpath(m_pattern);
        QDir().mkpath(m_disk);
        vektest::presenter().clear();
    }

    // The parts are simply joined, so the folder must end with a slash and the suffix start with a
    // dot.
    static QString FileA(const QString& folder, QStringView suffix) {
        return QString(folder + u'A').append(suffix);
    }
    void PatternFile(QStringView suffix, const QByteArray& bytes) {
        vektest::writeFile(FileA(m_pattern, suffix), bytes);
    }
    void DiskFile(QStringView suffix, const QByteArray& bytes) {
        vektest::writeFile(FileA(m_disk, suffix), bytes);
    }
    QByteArray OnDisk(QStringView suffix) const { return vektest::readFile(FileA(m_disk, suffix)); }
    // Sorted by name, so the result can be compared with a fixed list, which reveals leftovers as
    // well as missing files.
    QStringList Disk() const { return QDir(m_disk).entryList(QDir::Files, QDir::Name); }

    // Together these three count as a compiled pattern: with .CNT and .PAT but no .PRM the send
    // asks to compile first.
    void Compiled() {
        PatternFile(u".CNT", "new cnt");
        PatternFile(u".PAT", "new pat");
        PatternFile(u".PRM", "new prm");
    }
    // The contents say "old" so that a check can tell them from new copies. Unlike Compiled(),
    // this includes a .YTX.
    void SentBefore() {
        DiskFile(u".CNT", "old cnt");
        DiskFile(u".PAT", "old pat");
        DiskFile(u".PRM", "old prm");
        DiskFile(u".YTX", "old ytx");
    }

    bool SendMachineFiles() {
        return m_machine->DoSendMachineFilesToRemovableDisk(nullptr, m_pattern + u"A.VEK"_qs,
                                                            m_disk);
    }
    bool SendAllFiles() {
        return m_machine->DoSendAllFilesToRemovableDisk(nullptr, m_pattern + u"A.VEK"_qs, m_disk);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    const QString m_pattern = vektest::scratchFolder() + u"patterns/"_qs;
    const QString m_disk = vektest::scratchFolder() + u"disk/"_qs;
};

TEST_F(RemovableDiskCopy, AnUncompiledPatternSendsNoMachineFiles) {
    PatternFile(u".CNT", "cnt");
    PatternFile(u".PAT", "pat");
    EXPECT_FALSE(SendMachineFiles());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please compile first"_qs});
    EXPECT_TRUE(Disk().isEmpty());
}

TEST_F(RemovableDiskCopy, MachineFilesArriveInTheRootUnderThePatternsName) {
    Compiled();
    PatternFile(u".YTX", "ytx");
    PatternFile(u".BMP", "bmp");
    EXPECT_TRUE(SendMachineFiles());
    EXPECT_TRUE(vektest::boxTexts().empty());
    // The .YTX travels with the set when it has content, and the .BMP stays behind. The disk was
    // empty, so no question was asked.
    EXPECT_EQ(Disk(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs, u"A.PRM"_qs, u"A.YTX"_qs}));
    EXPECT_EQ(OnDisk(u".PRM"), "new prm");
}

TEST_F(RemovableDiskCopy, AnEmptyYarnFileTakesTheEarlierOneAway) {
    Compiled();
    PatternFile(u".YTX", "");
    SentBefore();
    // One answer is enough: four files exist on the disk, yet the question comes once for the
    // whole set.
    vektest::presenter().scriptAnswer(BoxAnswer::Ok);
    EXPECT_TRUE(SendMachineFiles());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"file is exist! override?"_qs});
    EXPECT_EQ(Disk(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs, u"A.PRM"_qs}));
    EXPECT_EQ(OnDisk(u".CNT"), "new cnt");
}

TEST_F(RemovableDiskCopy, TheEarlierSetStaysWholeWhenTheUserDeclinesOrACopyFails) {
    Compiled();
    // Larger than the disk takes.
    PatternFile(u".PRM", QByteArray(20000, 'p'));
    PatternFile(u".YTX", "ytx");
    SentBefore();
    // The declined send shows only the question. The accepted one shows it again and then
    // "failed", which makes the three boxes expected below.
    vektest::presenter().scriptAnswer(BoxAnswer::Cancel);
    EXPECT_FALSE(SendMachineFiles());
    vektest::presenter().scriptAnswer(BoxAnswer::Ok);
    {
        // Only .PRM exceeds the limit. The small .CNT and .PAT would fit, so a send that replaced
        // files one by one would leave new ones beside old ones. The scope lifts the limit before
        // the results are read.
        const vektest::FileSizeLimit diskFull(8192);
        EXPECT_FALSE(SendMachineFiles());
    }
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"file is exist! override?"_qs, u"file is exist! override?"_qs,
                                    u"failed"_qs}));
    EXPECT_EQ(Disk(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs, u"A.PRM"_qs, u"A.YTX"_qs}));
    for (const auto& [suffix, old] : {std::pair{u".CNT", "old cnt"},
                                      {u".PAT", "old pat"},
                                      {u".PRM", "old prm"},
                                      {u".YTX", "old ytx"}}) {
        EXPECT_EQ(OnDisk(suffix), old);
    }
}

TEST_F(RemovableDiskCopy, AllFilesSendWhatExistsAndNameWhatFailed) {
    PatternFile(u".VEK", "vek");
    PatternFile(u".BMP", QByteArray(20000, 'b'));
    PatternFile(u".YTX", "");
    Compiled();
    SentBefore();
    DiskFile(u".HCD", "old hcd");
    vektest::presenter().scriptAnswer(BoxAnswer::Ok);
    {
        const vektest::FileSizeLimit diskFull(8192);
        EXPECT_FALSE(SendAllFiles());
    }
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"file is exist! override?"_qs,
                                    u"These files could not be copied:\nA.BMP"_qs}));
    // The .HCD is gone because the pattern has none, the .YTX because the pattern's is empty, and
    // the failed .BMP leaves no partial file. What fitted is new despite the failure.
    EXPECT_EQ(Disk(), (QStringList{u"A.CNT"_qs, u"A.PAT"_qs, u"A.PRM"_qs, u"A.VEK"_qs}));
    EXPECT_EQ(OnDisk(u".CNT"), "new cnt");

    // Without the limit the same send completes. The question returns because the first send left
    // files on the disk.
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(BoxAnswer::Ok);
    EXPECT_TRUE(SendAllFiles());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"file is exist! override?"_qs});
    EXPECT_EQ(OnDisk(u".BMP").size(), 20000);
}

}  // namespace
