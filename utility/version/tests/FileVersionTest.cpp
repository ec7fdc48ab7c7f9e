/*
 * Checks the version lookup on a library of the program folder, on files without a usable table,
 * and on tables written out by hand. GetDllExeVersion needs real files, so its refusal cases are
 * written to a scratch folder first.
 */
#include "utility/version/FileVersion.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

QString handykitLibrary() {
    return QDir(vektest::programFolder()).filePath(u"libhandykit.so"_qs);
}

}  // namespace

TEST(FileVersion, ReadsTheVersionBuiltIntoOurLibraries) {
    QString version;
    ASSERT_TRUE(handykit::GetDllExeVersion(handykitLibrary(), version));
    // The macro must be a string literal and equal to the text in the library's own table.
    EXPECT_EQ(version, QStringLiteral(VEK_FILE_VERSION));
}

TEST(FileVersion, RefusesFilesWithoutAVersionTable) {
    const QString folder = vektest::scratchFolder();
    const QByteArray library = vektest::readFile(handykitLibrary());
    // Stops here if the library could not be read, as first(64) below needs that many bytes.
    ASSERT_GT(library.size(), 4096);
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"empty", {}},
        {"text", "FileVersion 1.0.0.0\n"},
        {"header only", library.first(64)},
        {"first half of a library", library.first(library.size() / 2)},
    };
    for (const auto& file : files) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file.name));
        vektest::writeFile(path, file.content);
        // Set anew for each file, so that a failed call that writes to it is noticed.
        QString version = u"unchanged"_qs;
        EXPECT_FALSE(handykit::GetDllExeVersion(path, version)) << file.name;
        EXPECT_EQ(version, u"unchanged"_qs);
    }
    QString version;
    EXPECT_FALSE(handykit::GetDllExeVersion(QDir(folder).filePath(u"missing"_qs), version));
    // The test program is an ELF file built without a table.
    EXPECT_FALSE(handykit::GetDllExeVersion(QCoreApplication::applicationFilePath(), version));
}

TEST(FileVersion, TableEntriesAreNamesAndValuesInTurn) {
    // The 39 bytes are 12 + 4 and 12 + 8 for the two pairs, then three NULs of padding.
    const QByteArray table(
        "ProductName\0Vek\0FileVersion\0"
        "2.1.0.7\0\0\0\0",
        39);
    EXPECT_EQ(handykit::versionTableEntry(table, "FileVersion"), u"2.1.0.7"_qs);
    EXPECT_EQ(handykit::versionTableEntry(table, "ProductName"), u"Vek"_qs);
    EXPECT_EQ(handykit::versionTableEntry(table, "Vek"), std::nullopt) << "a value is no name";
    // Passes over both pairs and ends at the first padding NUL, at index 36.
    EXPECT_EQ(handykit::versionTableEntry(table, "Comments"), std::nullopt);
    // The 15 bytes are the name with its NUL and "1.0", so the name matches but its value has no
    // terminator.
    EXPECT_EQ(handykit::versionTableEntry(QByteArray("FileVersion\0"
                                                     "1.0",
                                                     15),
                                          "FileVersion"),
              std::nullopt);
    EXPECT_EQ(handykit::versionTableEntry({}, "FileVersion"), std::nullopt);
}
