// Staging the downloaded cabinets and putting their files in place.
#include "tests/support/FileSizeLimit.h"
#include "updater/UpdateRun.h"
#include "updater/tests/CabinetFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace zdupdate {
namespace {

// Gives each test a fresh program folder with an old Velmar.so installed and the stage folder
// inside it, as the dialog lays them out.
class UpdateRunFolders : public testing::Test {
protected:
    UpdateRunFolders() {
        m_folders.program = vektest::scratchFolder() + u"/program/"_qs;
        m_folders.stage = m_folders.program + u"DOWNLOAD_8/"_qs;
        // Removes the stage folder too, since it lies within, so no staged file or .TMP of an
        // earlier test is left.
        QDir(m_folders.program).removeRecursively();
        QDir().mkpath(m_folders.stage);
        vektest::writeFile(m_folders.program + u"Velmar.so"_qs, "old library");
    }

    // A record as it stands after onFinished: the entry describes the unpacked `content`, while
    // pData holds the `cabinet`. Passing two that disagree gives a refused download.
    DownloadFileInfo download(const QString& name, const QByteArray& content,
                              const QByteArray& cabinet) {
        DownloadFileInfo rec;
        static_cast<handykit::UpdateFileTag&>(rec) = vektest::listEntry(name, content);
        rec.bQueued = rec.bFinished = true;
        rec.pData = cabinet;
        return rec;
    }

    UpdateFolders m_folders;
};

TEST_F(UpdateRunFolders, AWholeCheckedFileReplacesTheInstalledOne) {
    const QByteArray content = "new library";
    const DownloadFileInfo rec =
        download(u"Velmar.so"_qs, content, vektest::makeCabinet(u"Velmar.so"_qs, content));
    QString problem;
    ASSERT_TRUE(StageDownloads({&rec}, m_folders, problem)) << problem.toStdString();
    // Staging alone must not touch the installed file; only ReplaceInstalled does.
    EXPECT_EQ(vektest::readFile(m_folders.program + u"Velmar.so"_qs), "old library");
    EXPECT_TRUE(ReplaceInstalled({&rec}, m_folders).empty());
    EXPECT_EQ(vektest::readFile(m_folders.program + u"Velmar.so"_qs), content);
    // The replaced file is moved aside under .TMP rather than deleted, and both the staged file
    // and its cabinet are gone from the stage folder.
    EXPECT_EQ(vektest::readFile(m_folders.program + u"Velmar.so.TMP"_qs), "old library");
    EXPECT_FALSE(QFileInfo::exists(m_folders.stage + u"Velmar.so"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_folders.stage + u"Velmar.so.CAB"_qs));
}

// Each record breaks one condition: the size, the digest, the plain name, the cabinet format or
// the member's name. Each must be refused with a text in `problem`.
TEST_F(UpdateRunFolders, NothingInstalledChangesWhenAFileIsNotAsListed) {
    const QByteArray content = "new library";
    const QByteArray cabinet = vektest::makeCabinet(u"Velmar.so"_qs, content);
    DownloadFileInfo otherSize = download(u"Velmar.so"_qs, content, cabinet);
    // The content has 11 bytes and the entry now says 12.
    otherSize.size += 1;
    DownloadFileInfo otherDigest = download(u"Velmar.so"_qs, content, cabinet);
    otherDigest.md5 = vektest::listEntry(u"x"_qs, "other").md5;
    DownloadFileInfo outside = download(u"../x.so"_qs, content, cabinet);
    DownloadFileInfo noCabinet = download(u"Velmar.so"_qs, content, "no cabinet");
    DownloadFileInfo otherMember =
        download(u"Velmar.so"_qs, content, vektest::makeCabinet(u"Other.so"_qs, content));
    for (const DownloadFileInfo* rec :
         {&otherSize, &otherDigest, &outside, &noCabinet, &otherMember}) {
        QString problem;
        EXPECT_FALSE(StageDownloads({rec}, m_folders, problem)) << rec->name.toStdString();
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(vektest::readFile(m_folders.program + u"Velmar.so"_qs), "old library");
        EXPECT_FALSE(QFileInfo::exists(m_folders.stage + u"Velmar.so"_qs));
        // Where "../x.so" would land if it were joined to the stage folder.
        EXPECT_FALSE(QFileInfo::exists(vektest::scratchFolder() + u"/program/x.so"_qs));
    }
    // A member under a name that was not listed is not unpacked either.
    EXPECT_FALSE(QFileInfo::exists(m_folders.stage + u"Other.so"_qs));
}

// A small cabinet may unpack to far more than its list entry says: the
// member's size in the cabinet's header is compared before anything of it
// is written.
TEST_F(UpdateRunFolders, AMemberLargerThanItsEntryIsRefusedBeforeItIsWritten) {
    // Zeros compress well: 1 MiB fits in a cabinet below 64 KiB, which the ASSERT makes sure of,
    // as the cabinet itself must stay within the limit set below.
    const QByteArray content(1024 * 1024, '\0');
    const QByteArray cabinet = vektest::makeCabinet(u"Velmar.so"_qs, content, true);
    ASSERT_LT(cabinet.size(), 64 * 1024);
    const DownloadFileInfo rec = download(u"Velmar.so"_qs, "new", cabinet);
    QString problem;
    {
        // Leaves room for the cabinet but not for the member of 1048576 bytes, so unpacking it
        // would fail on the write. The exact text then shows that the size comparison refused it
        // first, against the 3 bytes of "new".
        const vektest::FileSizeLimit roomForTheCabinetAlone(64 * 1024);
        EXPECT_FALSE(StageDownloads({&rec}, m_folders, problem));
    }
    EXPECT_EQ(problem.toStdString(),
              u"%1Velmar.so.CAB holds Velmar.so of 1048576 bytes, not of 3"_qs.arg(m_folders.stage)
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(m_folders.stage + u"Velmar.so"_qs));
    EXPECT_EQ(vektest::readFile(m_folders.program + u"Velmar.so"_qs), "old library");
}

// ReplaceInstalled works from the stage folder, so the record needs no cabinet and the staged file
// is written by hand.
TEST_F(UpdateRunFolders, AFileThatCannotBePutInPlaceIsHandedBack) {
    const QByteArray content = "new manual";
    const DownloadFileInfo rec = download(u"Manual.pdf"_qs, content, {});
    // A folder in the way of the file: neither moved aside nor copied over.
    QDir().mkpath(m_folders.program + u"Manual.pdf.TMP/keep"_qs);
    // Both folders hold a subfolder, since an empty one could be removed or replaced by a rename.
    QDir().mkpath(m_folders.program + u"Manual.pdf/keep"_qs);
    vektest::writeFile(m_folders.stage + u"Manual.pdf"_qs, content);
    // The same record is passed twice and must be handed back once.
    const handykit::PendingReplacements pending = ReplaceInstalled({&rec, &rec}, m_folders);
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending.front().staged, m_folders.stage + u"Manual.pdf"_qs);
    EXPECT_EQ(pending.front().target, m_folders.program + u"Manual.pdf"_qs);
    // The staged file has to stay, as the pair handed back points to it.
    EXPECT_TRUE(QFileInfo::exists(m_folders.stage + u"Manual.pdf"_qs));
}

// The backslash is refused like the slash, although it is an ordinary character in a file name on
// Linux.
TEST(UpdateRunNames, OnlyPlainFileNames) {
    for (const QString& name : {u"Velmar.so"_qs, u"ZdVEK_cn.pdf"_qs}) {
        EXPECT_TRUE(IsPlainFileName(name)) << name.toStdString();
    }
    for (const QString& name :
         {u""_qs, u".."_qs, u"../x.so"_qs, u"/etc/passwd"_qs, u"a\\b.dll"_qs, u"sub/x.so"_qs}) {
        EXPECT_FALSE(IsPlainFileName(name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace zdupdate
