#pragma once

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <utility>

// The compile program started as the plug-in starts it, without windows.
namespace pellok::test {

struct RunResult {
    int exitCode = -1;
    QString messages;  // standard error: messages and progress lines
    QString output;    // standard output
};

// Started with exactly these arguments, in this environment.
inline void StartPellok3In(QProcess& child, const QProcessEnvironment& environment,
                           const QStringList& arguments) {
    child.setProcessEnvironment(environment);
    child.start(QDir(vektest::programFolder()).filePath(u"pellok3"_qs), arguments);
}

// The test's environment without the variables that name a language, so
// that a run without a LANGUAGE word speaks the program's default.
inline QProcessEnvironment Pellok3Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : {u"LANGUAGE"_qs, u"LC_ALL"_qs, u"LC_MESSAGES"_qs, u"LANG"_qs}) {
        environment.remove(variable);
    }
    return environment;
}

// As the plug-in starts it: without windows.
inline void StartPellok3(QProcess& child, QStringList arguments) {
    arguments << u"QUIET=1"_qs;
    StartPellok3In(child, Pellok3Environment(), arguments);
}

inline RunResult Finished(QProcess& child) {
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardError()),
            QString::fromUtf8(child.readAllStandardOutput())};
}

inline RunResult RunPellok3In(const QProcessEnvironment& environment,
                              const QStringList& arguments) {
    QProcess child;
    StartPellok3In(child, environment, arguments);
    return Finished(child);
}

inline RunResult RunPellok3(QStringList arguments) {
    QProcess child;
    StartPellok3(child, std::move(arguments));
    return Finished(child);
}

}  // namespace pellok::test
