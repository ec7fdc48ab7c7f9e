/*
 * Checks the functions that tell kinds of pictures by file name, using real files in a scratch
 * folder. A path counts if its extension fits in upper or lower case, it has at least five
 * characters, and it leads to an existing file, directly or through a link. The content plays no
 * part, since the files made here are empty.
 */
#include "utility/bitmap/FileKinds.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates an empty file and returns its path. The check is an EXPECT because ASSERT can only be
// used in functions that return void.
QString touch(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

}  // namespace

TEST(FileKinds, NeedExtensionExistingFileAndFiveCharacters) {
    const QString folder = vektest::scratchFolder();
    const struct {
        const char* name;
        const char* file;
        // The last flag is not the sum of the others: IsImageFile is false for a bitmap.
        bool bmp, jpg, tif, png, gif, image;
    } cases[] = {
        {"bitmap", "a.BMP", true, false, false, false, false, false},
        {"jpeg in lower case", "p.jpeg", false, true, false, false, false, true},
        {"jpg", "p.Jpg", false, true, false, false, false, true},
        {"tiff", "p.tiff", false, false, true, false, false, true},
        {"tif", "p.TIF", false, false, true, false, false, true},
        {"png", "p.png", false, false, false, true, false, true},
        {"gif", "p.gif", false, false, false, false, true, true},
        {"other extension", "p.txt", false, false, false, false, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = touch(folder, QString::fromLatin1(test.file));
        EXPECT_EQ(handykit::IsBmpFile(path), test.bmp);
        EXPECT_EQ(handykit::IsJpgFile(path), test.jpg);
        EXPECT_EQ(handykit::IsTifFile(path), test.tif);
        EXPECT_EQ(handykit::IsPngFile(path), test.png);
        EXPECT_EQ(handykit::IsGifFile(path), test.gif);
        EXPECT_EQ(handykit::IsImageFile(path), test.image);
    }
    EXPECT_FALSE(handykit::IsBmpFile(QDir(folder).filePath(u"missing.bmp"_qs)));
}

TEST(FileKinds, NamesShorterThanFiveCharactersAreNeverFiles) {
    const QString folder = vektest::scratchFolder();
    touch(folder, u".bmp"_qs);
    touch(folder, u"a.bmp"_qs);
    const QString previous = QDir::currentPath();
    // The length is that of the path as passed in, so short names can only be tested relative to
    // the current folder. That folder belongs to the whole process and is put back afterwards.
    ASSERT_TRUE(QDir::setCurrent(folder));
    EXPECT_FALSE(handykit::IsBmpFile(u".bmp"_qs));
    EXPECT_TRUE(handykit::IsBmpFile(u"a.bmp"_qs));
    QDir::setCurrent(previous);
}

TEST(FileKinds, OnlyFilesCountNotFoldersOrPipesOfThatName) {
    const QDir folder(vektest::scratchFolder());
    ASSERT_TRUE(folder.mkdir(u"folder.png"_qs));
    const QString pipe = folder.filePath(u"pipe.gif"_qs);
    // Opening a pipe that has no writer would block, so the kind of file has to be found without
    // opening it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = touch(folder.path(), u"picture.bmp"_qs);
    const QString link = folder.filePath(u"link.bmp"_qs);
    ASSERT_TRUE(QFile::link(picture, link));

    EXPECT_FALSE(handykit::IsPngFile(folder.filePath(u"folder.png"_qs)));
    EXPECT_FALSE(handykit::IsImageFile(folder.filePath(u"folder.png"_qs)));
    EXPECT_FALSE(handykit::IsGifFile(pipe));
    EXPECT_TRUE(handykit::IsBmpFile(link));
}
