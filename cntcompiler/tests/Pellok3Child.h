#pragma once

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The compile program started as the plug-in starts it, without windows.
namespace pellok::test {

struct RunResult {
    int exitCode = -1;
    QString messages;  // standard error: messages and progress lines
    QString output;    // standard output
};

// Started with exactly these arguments, in this environment.
inline RunResult RunPellok3In(const QProcessEnvironment& environment,
                              const QStringList& arguments) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QDir(vektest::programFolder()).filePath(u"pellok3"_qs), arguments);
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardError()),
            QString::fromUtf8(child.readAllStandardOutput())};
}

inline RunResult RunPellok3(QStringList arguments) {
    arguments << u"QUIET=1"_qs;
    return RunPellok3In(QProcessEnvironment::systemEnvironment(), arguments);
}

}  // namespace pellok::test
