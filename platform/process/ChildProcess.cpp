/*
 * Runs a child through QProcess and reports its standard error and its end as signals. Output
 * passes through m_errorLines, which keeps an unfinished line between reads. An exit arrives in
 * onFinished and a failed start in failStart, and both lead to `ended`.
 */
#include "platform/process/ChildProcess.h"

#include <QDir>
#include <QMetaObject>

namespace platform {

ChildProcess::ChildProcess(QObject* parent) : QObject(parent) {
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardError, this, &ChildProcess::readErrorLines);
    connect(&m_process, &QProcess::finished, this, &ChildProcess::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &ChildProcess::onError);
}

ChildProcess::~ChildProcess() {
    // Cut off first, so that the kill below does not call slots and emit signals from an object
    // being destroyed.
    disconnect(&m_process, nullptr, this, nullptr);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits without a time limit, so the child is reaped before m_process goes.
        m_process.waitForFinished(-1);
    }
}

void ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment) {
    if (!QDir::isAbsolutePath(program)) {
        failStart(QStringLiteral("not a full path: %1").arg(program));
        return;
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(program, arguments, QIODevice::ReadOnly);
}

bool ChildProcess::isRunning() const {
    return m_process.state() != QProcess::NotRunning;
}

void ChildProcess::kill() {
    if (!isRunning()) {
        return;
    }
    // Set before the signal is sent, so that onFinished can tell this end from a crash.
    m_killed = true;
    m_process.kill();
}

void ChildProcess::readErrorLines() {
    for (const QString& line : m_errorLines.feed(m_process.readAllStandardError())) {
        emit errorLine(line);
    }
}

void ChildProcess::onFinished(int exitCode, QProcess::ExitStatus status) {
    // Output may still be unread when the child ends. It has to go through the line splitter
    // before finish() takes the unended last line.
    readErrorLines();
    if (const std::optional<QString> last = m_errorLines.finish()) {
        emit errorLine(*last);
    }
    // A child that exits by itself before the kill reaches it still reports Exited, with its code.
    if (status == QProcess::NormalExit) {
        emit ended({.kind = ChildEnd::Kind::Exited, .exitCode = exitCode});
        return;
    }
    emit ended({.kind = m_killed ? ChildEnd::Kind::Killed : ChildEnd::Kind::Crashed});
}

void ChildProcess::onError(QProcess::ProcessError error) {
    // Other errors are passed over: a crash, for one, also brings `finished`, and handling both
    // would emit `ended` twice.
    if (error == QProcess::FailedToStart) {
        failStart(m_process.errorString());
    }
}

// Queued, so that a start that fails at once reports as one that fails later.
void ChildProcess::failStart(const QString& reason) {
    // With `this` as the context, Qt drops the queued call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, reason] { emit ended({.kind = ChildEnd::Kind::FailedToStart, .reason = reason}); },
        Qt::QueuedConnection);
}

}  // namespace platform
