/*
 * Checks GetMD5 on files written to a scratch folder: the digest text and the byte count it hands
 * back through its reference parameters, and that both stay as they were when the path cannot be
 * opened. Both tests also require that no message box came up.
 */
#include "utility/files/FileDigest.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(FileDigest, GivesTheRfc1321DigestsInUpperCase) {
    const QString folder = vektest::scratchFolder();
    const struct {
        QByteArray content;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {QByteArray("1234567890").repeated(8), "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Fifteen whole blocks of 64 KiB and a part of one.
        {QByteArray(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const auto& test : cases) {
        // The lengths 0, 1, 3, 14, 26, 62, 80 and 1000000 all differ, so the length can serve as
        // the file name.
        const QString path =
            QDir(folder).filePath(QStringLiteral("%1.bin").arg(test.content.size()));
        vektest::writeFile(path, test.content);
        // No case is 99 bytes long, so a call that never sets the length fails the comparison,
        // even for the empty file.
        std::uint32_t length = 99;
        QString digest;
        ASSERT_TRUE(handykit::GetMD5(path, length, digest)) << test.content.size();
        EXPECT_EQ(length, static_cast<std::uint32_t>(test.content.size()));
        EXPECT_EQ(digest, QString::fromLatin1(test.digest)) << test.content.size();
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST(FileDigest, AFileThatCannotBeOpenedLeavesTheResultsAlone) {
    std::uint32_t length = 7;
    QString digest = u"unchanged"_qs;
    EXPECT_FALSE(handykit::GetMD5(vektest::scratchFolder() + u"missing.bin"_qs, length, digest));
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(digest, u"unchanged"_qs);
    // A folder exists but is no readable file; it must fail as a missing file does.
    EXPECT_FALSE(handykit::GetMD5(vektest::scratchFolder(), length, digest)) << "a folder";
    EXPECT_EQ(digest, u"unchanged"_qs);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}
