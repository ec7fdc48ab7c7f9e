#pragma once

#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace vektest {

// Writes a file as one that last changed `seconds` ago.
inline void writeFileChangedAgo(const QString& path, const QByteArray& bytes, int seconds) {
    writeFile(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
}

}  // namespace vektest
