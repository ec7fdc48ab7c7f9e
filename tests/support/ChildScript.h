#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/types.h>

namespace vektest {

// A small child program for process tests: an executable shell script with
// `body` under "#!/bin/sh", in a fresh scratch folder. Its full path.
inline QString writeChildScript(const QByteArray& body) {
    const QString path = scratchFolder() + u"child.sh"_qs;
    writeFile(path, "#!/bin/sh\n" + body + '\n');
    EXPECT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
    return path;
}

// A child that writes its process id into `pidFile`, tells "ready" on
// standard error and then sleeps for 30 seconds as that same process.
inline QString writeSleepingChild(const QString& pidFile) {
    return writeChildScript("echo $$ > '" + QFile::encodeName(pidFile) +
                            "'\necho ready >&2\nexec sleep 30");
}

// The process id a sleeping child wrote; no value before it wrote one.
inline std::optional<pid_t> writtenPid(const QString& pidFile) {
    bool ok = false;
    const int pid = readFile(pidFile).trimmed().toInt(&ok);
    return ok && pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// Whether no process has this id any more: not even a zombie waiting to be reaped.
inline bool processGone(pid_t pid) {
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

}  // namespace vektest
