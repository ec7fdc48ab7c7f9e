/*
 * Builds the input of the updater's tests: real cabinets made by running gcab, and list entries
 * whose size and digest are computed from the same content, so that the two match unless a test
 * changes one.
 */
#pragma once

#include "tests/support/TestEnvironment.h"
#include "utility/updates/UpdateFileList.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>

namespace vektest {

// A cabinet holding `name` with `content`, made by the gcab tool; its data
// MSZIP-compressed when `compressed`.
inline QByteArray makeCabinet(const QString& name, const QByteArray& content,
                              bool compressed = false) {
    const QString folder = scratchFolder() + u"/cabinet-source/"_qs;
    // Emptied first, so that no source file or out.cab of an earlier call can be taken for this
    // one's.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    writeFile(folder + name, content);
    QProcess gcab;
    gcab.setWorkingDirectory(folder);
    // Create a cabinet, and store the names without their paths.
    QStringList arguments{u"-c"_qs, u"-n"_qs};
    if (compressed) {
        arguments << u"-z"_qs;
    }
    gcab.start(u"gcab"_qs, arguments << u"out.cab"_qs << name);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(gcab.waitForFinished(20000));
    EXPECT_EQ(gcab.exitCode(), 0) << gcab.readAllStandardError().toStdString();
    return readFile(folder + u"out.cab"_qs);
}

// The version list's entry of `name` with `content`.
inline handykit::UpdateFileTag listEntry(const QString& name, const QByteArray& content) {
    return handykit::UpdateFileTag{
        .name = name,
        .size = static_cast<std::uint32_t>(content.size()),
        .md5 = QString::fromLatin1(
            QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toUpper()),
        .version = u"1"_qs};
}

}  // namespace vektest
