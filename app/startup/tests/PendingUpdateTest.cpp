/*
 * Runs the update against real files in scratch folders and checks both the returned result and
 * what is left on disk. The fixture provides two allowed folders and one that is not allowed; a
 * test stages files, writes a list naming them, calls finish() and looks at the folders. The cases
 * cover a missing, empty and damaged list, replaced, refused and failed entries, and last the
 * clearing of temporary files, which needs no fixture.
 */
#include "app/startup/PendingUpdate.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

namespace tarvex {
namespace {

// A program folder and a per-user data folder, with a list of the updater's.
class PendingUpdateTest : public testing::Test {
protected:
    // File names are appended to these paths without a separator, so the code here relies on
    // scratchFolder() returning them with a trailing slash.
    PendingUpdateTest()
        : m_program(vektest::scratchFolder()),
          m_data(vektest::scratchFolder()),
          m_outside(vektest::scratchFolder()) {}

    // Writes the number of entries, then the staged and the target path of each. It returns void
    // because ASSERT_TRUE needs that; a failed assertion leaves this helper but not the test that
    // called it.
    void writeList(const std::vector<std::pair<QString, QString>>& entries) {
        platform::ArchiveWriter list;
        list.writeU32(static_cast<std::uint32_t>(entries.size()));
        for (const auto& [staged, target] : entries) {
            list.writeString(staged);
            list.writeString(target);
        }
        ASSERT_TRUE(platform::writeArchiveFile(listPath(), list));
    }

    // A staged file in the download folder, with its cabinet beside it.
    QString stage(const QString& name, const QByteArray& bytes) {
        // mkpath() also succeeds when the folder is already there, so one test can stage several
        // files.
        QDir(m_program).mkpath(u"DOWNLOAD_8"_qs);
        const QString path = m_program + u"DOWNLOAD_8/"_qs + name;
        vektest::writeFile(path, bytes);
        vektest::writeFile(path + u".CAB"_qs, "cabinet");
        return path;
    }

    // m_outside is left out of the allowed folders, which is what makes it the forbidden place in
    // the refusal cases.
    PendingUpdateResult finish() { return FinishPendingUpdate(m_program, {m_program, m_data}); }
    QString listPath() const { return m_program + u"AUTOUPDATE.INFO"_qs; }

    QString m_program;
    QString m_data;
    QString m_outside;
};

TEST_F(PendingUpdateTest, NoListDoesNothing) {
    EXPECT_FALSE(finish().listFound);
}

TEST_F(PendingUpdateTest, AnEmptyListIsDeleted) {
    writeList({});
    const PendingUpdateResult result = finish();
    EXPECT_TRUE(result.listFound);
    EXPECT_FALSE(result.damaged);
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST_F(PendingUpdateTest, StagedFilesReplaceTheirTargetsInBothFolders) {
    const QString program = stage(u"tarvex"_qs, "new program");
    const QString database = stage(u"language.db"_qs, "new database");
    // Only the staged file gets the bit here, so finding it on the target later shows that the
    // permissions came with the copy.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    vektest::writeFile(m_program + u"tarvex"_qs, "old program");
    // The program replaces an existing file while the database has no old version in m_data, so
    // both an overwritten and a new target are covered.
    writeList({{program, m_program + u"tarvex"_qs}, {database, m_data + u"language.db"_qs}});

    const PendingUpdateResult result = finish();
    EXPECT_EQ(result.replaced.size(), 2);
    EXPECT_EQ(vektest::readFile(m_program + u"tarvex"_qs), "new program");
    EXPECT_TRUE(QFile::permissions(m_program + u"tarvex"_qs) & QFile::ExeOwner);
    EXPECT_EQ(vektest::readFile(m_data + u"language.db"_qs), "new database");
    for (const QString& gone : {program, program + u".CAB"_qs, database, listPath()}) {
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    }
}

TEST_F(PendingUpdateTest, EntriesOutsideTheAllowedFoldersAreRefused) {
    const QString staged = stage(u"tarvex"_qs, "new program");
    // The link lies inside an allowed folder but leads out of it, so comparing the unresolved text
    // of the path would let "link/victim" through.
    QFile::link(m_outside, m_program + u"link"_qs);
    vektest::writeFile(m_outside + u"victim"_qs, "keep me");
    const QString outsideStaged = m_outside + u"staged"_qs;
    vektest::writeFile(outsideStaged, "planted");
    struct Case {
        const char* name;
        QString staged;
        QString target;
    };
    // The climbing path reaches the victim only if both scratch folders have the same parent. The
    // missing staged file resolves to a path inside the program folder, so it is the isFile()
    // check that refuses it, not the folder check.
    const Case cases[] = {
        {"a target outside", staged, m_outside + u"victim"_qs},
        {"a target that climbs out", staged,
         m_program + u"../"_qs + QDir(m_outside).dirName() + u"/victim"_qs},
        {"a target behind a link", staged, m_program + u"link/victim"_qs},
        {"a staged file outside", outsideStaged, m_program + u"tarvex"_qs},
        {"a relative target", staged, u"victim"_qs},
        {"a missing staged file", m_program + u"none"_qs, m_program + u"tarvex"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeList({{c.staged, c.target}});
        const PendingUpdateResult result = finish();
        EXPECT_EQ(result.refused, QStringList{c.target});
        EXPECT_TRUE(result.replaced.isEmpty());
        EXPECT_EQ(vektest::readFile(m_outside + u"victim"_qs), "keep me");
        // Two cases name this file as their target, so its absence shows that they copied nothing.
        EXPECT_FALSE(QFile::exists(m_program + u"tarvex"_qs));
        EXPECT_FALSE(QFile::exists(listPath()));
    }
    // The same staged file served several refused entries; a refusal must not delete it.
    EXPECT_TRUE(QFile::exists(staged));
}

TEST_F(PendingUpdateTest, AFailedCopyKeepsTheStagedFileAndDeletesTheList) {
    const QString staged = stage(u"tarvex"_qs, "new program");
    vektest::writeFile(m_program + u"tarvex"_qs, "old program");
    // The copy is made beside the target first: a folder in its place stops it.
    QDir(m_program).mkdir(u"tarvex.update"_qs);
    writeList({{staged, m_program + u"tarvex"_qs}});

    const PendingUpdateResult result = finish();
    // QFile::remove() does not delete a folder and QFile::copy() does not write over an existing
    // name, so the attempt ends before the rename and the old program is untouched.
    EXPECT_EQ(result.failed, QStringList{m_program + u"tarvex"_qs});
    EXPECT_EQ(vektest::readFile(m_program + u"tarvex"_qs), "old program");
    EXPECT_TRUE(QFile::exists(staged));
    EXPECT_TRUE(QFile::exists(staged + u".CAB"_qs));
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST_F(PendingUpdateTest, ADamagedListCopiesNothingAndIsDeleted) {
    const QString staged = stage(u"tarvex"_qs, "new program");
    platform::ArchiveWriter list;
    list.writeU32(5);  // five entries announced, one and a half there
    list.writeString(staged);
    list.writeString(m_program + u"tarvex"_qs);
    list.writeString(staged);
    ASSERT_TRUE(platform::writeArchiveFile(listPath(), list));

    const PendingUpdateResult result = finish();
    EXPECT_TRUE(result.damaged);
    EXPECT_TRUE(result.replaced.isEmpty());
    // The first pair in the list was complete, yet it must not be applied either: a damaged list
    // counts as a whole.
    EXPECT_FALSE(QFile::exists(m_program + u"tarvex"_qs));
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST(DeleteTempFiles, DeletesTmpFilesButNoFolders) {
    const QString folder = vektest::scratchFolder();
    // "b.tmp" has to go although the pattern is in capitals; "TMP" has to stay because the pattern
    // requires a dot.
    for (const char* name : {"a.TMP", "b.tmp", "keep.txt", "TMP"}) {
        vektest::writeFile(folder + QString::fromLatin1(name), "x");
    }
    QDir(folder).mkdir(u"c.TMP"_qs);
    DeleteTempFiles(folder);
    // entryList() sorts by name without regard to case by default, which puts "TMP" after
    // "keep.txt"; the expected list depends on that order.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{u"c.TMP"_qs, u"keep.txt"_qs, u"TMP"_qs}));
}

}  // namespace
}  // namespace tarvex
