#pragma once

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <utility>

// The compile program started as the plug-in starts it, without windows.
namespace pellok::test {

struct RunResult {
    int exitCode = -1;
    QString messages;  // standard error: messages and progress lines
};

inline void StartPellok3(QProcess& child, QStringList arguments) {
    arguments << u"QUIET=1"_qs;
    child.start(QDir(vektest::programFolder()).filePath(u"pellok3"_qs), arguments);
}

inline RunResult Finished(QProcess& child) {
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardError())};
}

inline RunResult RunPellok3(QStringList arguments) {
    QProcess child;
    StartPellok3(child, std::move(arguments));
    return Finished(child);
}

}  // namespace pellok::test
