// Several files of a pattern's set written at once: each keeps its own bytes
// and its own refusal.
#include "machinebase/files/PatternFileSet.h"
#include "platform/storage/CompoundFileWriter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using stitchbed::PatternFileSet;

class PatternFiles : public ::testing::Test {
protected:
    QString File(const QString& name) const { return QDir(m_folder).filePath(name); }

    std::unique_ptr<PatternFileSet> OpenSet() {
        auto files = PatternFileSet::open(File(u"P.VEK"_qs));
        EXPECT_TRUE(files) << (files ? "" : files.error().toStdString());
        return files ? std::move(*files) : nullptr;
    }

    // Once the files that commits replaced are removed.
    QStringList Names() const {
        PatternFileSet::settleRemovals();
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    }

    const QString m_folder = vektest::scratchFolder();
};

TEST_F(PatternFiles, FilesWrittenTogetherKeepTheirOwnBytesAndRefusals) {
    for (const QString& earlier : {u"P.BMP"_qs, u"P.INA"_qs}) {
        vektest::writeFile(File(earlier), "earlier");
    }
    ASSERT_TRUE(QDir(m_folder).mkdir(u"P.OPT"_qs));
    const QByteArray knit(3 << 20, 'k');  // several pieces of the system's write
    const QByteArray jacquard(1 << 20, 'j');
    const std::unique_ptr<PatternFileSet> files = OpenSet();
    ASSERT_TRUE(files);
    const std::vector<PatternFileSet::NewFile> written{
        {File(u"P.BMP"_qs), PatternFileSet::writingOf(knit)},
        {File(u"P.INA"_qs),
         [](QIODevice& file, QString& reason) {
             file.write("half of it");
             reason = u"no room"_qs;
             return false;
         }},
        {File(u"P.JQD"_qs), PatternFileSet::writingOf(jacquard)},
        {File(u"P.OPT"_qs), PatternFileSet::writingOf("options")},
    };

    const std::vector<std::optional<QString>> refusals = files->write(written);
    ASSERT_EQ(refusals.size(), written.size());
    EXPECT_FALSE(refusals[0]);
    EXPECT_EQ(refusals[1], u"no room"_qs);
    EXPECT_FALSE(refusals[2]);
    ASSERT_TRUE(refusals[3]) << "a folder is in the way";
    EXPECT_FALSE(refusals[3]->isEmpty());

    ASSERT_EQ(files->commit(), std::nullopt);
    EXPECT_EQ(vektest::readFile(File(u"P.BMP"_qs)), knit);
    EXPECT_EQ(vektest::readFile(File(u"P.JQD"_qs)), jacquard);
    // The set holds no file that was refused: its earlier one goes, as no
    // compile may take it with the inputs of this save.
    EXPECT_EQ(Names().filter(u"P."_qs), (QStringList{u"P.BMP"_qs, u"P.JQD"_qs}))
        << "no working copy is left";
}

// A save whose compile input did not change leaves the earlier file as it
// is, yet the set still tells it apart from one it drops.
TEST_F(PatternFiles, AnUnchangedFileStaysAndADroppedOneGoes) {
    const QByteArray knit(2 << 20, 'k');
    vektest::writeFile(File(u"P.BMP"_qs), knit);
    vektest::writeFile(File(u"P.INA"_qs), "earlier");
    const auto inode = [this](const QString& name) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(File(name)).constData(), &status), 0);
        return status.st_ino;
    };
    const auto knitFile = inode(u"P.BMP"_qs);
    {
        const std::unique_ptr<PatternFileSet> files = OpenSet();
        ASSERT_TRUE(files);
        const std::vector<PatternFileSet::NewFile> written{
            {File(u"P.BMP"_qs), PatternFileSet::writingOf(knit)},
            {File(u"P.INA"_qs), PatternFileSet::writingOf("intarsia")},
        };
        EXPECT_EQ(files->write(written),
                  (std::vector<std::optional<QString>>{std::nullopt, std::nullopt}));
        ASSERT_EQ(files->commit(), std::nullopt);
    }
    EXPECT_EQ(inode(u"P.BMP"_qs), knitFile) << "the unchanged file is not replaced";
    EXPECT_EQ(vektest::readFile(File(u"P.BMP"_qs)), knit);
    EXPECT_EQ(vektest::readFile(File(u"P.INA"_qs)), "intarsia");
    EXPECT_EQ(Names().filter(u"P."_qs), (QStringList{u"P.BMP"_qs, u"P.INA"_qs}));

    const std::unique_ptr<PatternFileSet> files = OpenSet();
    ASSERT_TRUE(files);
    const PatternFileSet::NewFile unchanged{File(u"P.BMP"_qs), PatternFileSet::writingOf(knit)};
    EXPECT_EQ(files->write({&unchanged, 1}), (std::vector<std::optional<QString>>{std::nullopt}));
    files->dropCompileFiles();
    ASSERT_EQ(files->commit(), std::nullopt);
    EXPECT_EQ(Names().filter(u"P."_qs), (QStringList{u"P.INA"_qs}))
        << "a dropped file goes though it was unchanged";
}

// The compound file writer seeks back to the header it writes last: a
// document saved again as it was stays, and a changed one holds the bytes
// of a whole write.
TEST_F(PatternFiles, ACompoundFileWrittenAsItWasStays) {
    const auto writing = [](const QByteArray& contents) -> PatternFileSet::DeviceWriting {
        return [contents](QIODevice& device, QString& reason) {
            const std::vector<platform::CompoundStream> streams{{u"Contents"_qs, contents},
                                                                {u"Tail"_qs, "tail"}};
            return platform::writeCompoundFileInto(device, streams, reason);
        };
    };
    const auto wholeWrite = [](const QByteArray& contents) {
        const std::vector<platform::CompoundStream> streams{{u"Contents"_qs, contents},
                                                            {u"Tail"_qs, "tail"}};
        return *platform::compoundFileBytes(streams);
    };
    QByteArray contents(5 << 20, 'c');
    const QString document = File(u"P.VEK"_qs);
    const auto save = [&](const QByteArray& bytes) {
        const std::unique_ptr<PatternFileSet> files = OpenSet();
        QString problem;
        EXPECT_TRUE(files && files->write(document, writing(bytes), problem))
            << problem.toStdString();
        EXPECT_EQ(files ? files->commit() : u"no set"_qs, std::nullopt);
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(document).constData(), &status), 0);
        return status.st_ino;
    };
    const auto first = save(contents);
    EXPECT_TRUE(vektest::readFile(document) == wholeWrite(contents));

    EXPECT_EQ(save(contents), first) << "the document saved as it was stays";
    contents[3 << 20] = 'x';
    EXPECT_NE(save(contents), first);
    EXPECT_TRUE(vektest::readFile(document) == wholeWrite(contents));
    EXPECT_EQ(Names().filter(u"P."_qs), QStringList{u"P.VEK"_qs}) << "no working copy is left";
}

// Each writer waits for the other to start: written one after the other, the
// first would wait in vain.
TEST_F(PatternFiles, FilesWrittenTogetherAreWrittenAtTheSameTime) {
    std::mutex lock;
    std::condition_variable started;
    int writing = 0;
    const auto meetTheOther = [&](QIODevice& file, QString& reason) {
        std::unique_lock held(lock);
        ++writing;
        started.notify_all();
        if (!started.wait_for(held, std::chrono::seconds(10), [&] { return writing == 2; })) {
            reason = u"written alone"_qs;
            return false;
        }
        return file.write("cells") == 5;
    };
    const std::unique_ptr<PatternFileSet> files = OpenSet();
    ASSERT_TRUE(files);
    const std::vector<PatternFileSet::NewFile> written{{File(u"P.BMP"_qs), meetTheOther},
                                                       {File(u"P.INA"_qs), meetTheOther}};

    EXPECT_EQ(files->write(written),
              (std::vector<std::optional<QString>>{std::nullopt, std::nullopt}));
}

}  // namespace
