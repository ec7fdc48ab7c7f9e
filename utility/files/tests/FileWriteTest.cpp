/*
 * Checks SaveToFile and RemoveFile on real files: a save leaves exactly the new bytes and no
 * second file, and a removal takes a read-only file but not a folder.
 */
#include "utility/files/FileWrite.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FileWrite, SaveReplacesTheWholeFile) {
    const QString path = vektest::scratchFolder() + u"data.bin"_qs;
    vektest::writeFile(path, QByteArray(100, 'x'));
    // The length is passed because the bytes hold a zero, where a C string would end. Three bytes
    // over a hundred also show whether old content is left at the end.
    const QByteArray bytes("\x01\x00\xFF", 3);
    ASSERT_TRUE(handykit::SaveToFile(path, bytes));
    EXPECT_EQ(vektest::readFile(path), bytes);
    ASSERT_TRUE(handykit::SaveToFile(path, {}));
    // QFileInfo::size() is 0 for a missing file too, so existence is checked on its own.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{u"data.bin"_qs})
        << "no temporary file stays behind";
}

TEST(FileWrite, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(handykit::SaveToFile(vektest::scratchFolder() + u"missing/data.bin"_qs, "abc"));
}

TEST(FileWrite, RemoveTakesReadOnlyFilesAndLeavesFoldersAlone) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"locked.bin"_qs;
    vektest::writeFile(path, "abc");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    handykit::RemoveFile(path);
    EXPECT_FALSE(QFile::exists(path));

    handykit::RemoveFile(path);  // nothing there: nothing happens
    const QString subfolder = folder + u"sub"_qs;
    ASSERT_TRUE(QDir().mkdir(subfolder));
    handykit::RemoveFile(subfolder);
    EXPECT_TRUE(QFileInfo(subfolder).isDir());
}
