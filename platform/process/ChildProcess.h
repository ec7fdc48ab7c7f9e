#pragma once

#include "platform/process/Utf8Lines.h"
#include "platform/support/Export.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

// How a child program ended.
struct ChildEnd {
    enum class Kind {
        Exited,         // it ended on its own; exitCode holds its code
        FailedToStart,  // it never ran; reason says why
        Crashed,        // a signal ended it that kill() did not send
        Killed,         // kill() ended it
    };

    Kind kind = Kind::Exited;
    int exitCode = -1;
    QString reason{};
};

// One child program, started directly (never through a shell) and followed
// through the event loop. Standard input reads nothing and standard output is
// discarded; standard error arrives line by line.
class VEK_EXPORT ChildProcess final : public QObject {
    Q_OBJECT

public:
    explicit ChildProcess(QObject* parent = nullptr);
    // Kills and reaps a child that still runs; `ended` is not emitted then.
    ~ChildProcess() override;

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program`, which must be a full path (the search path is never
    // consulted), with `arguments`, each of which reaches the child as one
    // word. An object starts one child in its life. `ended` follows once,
    // always from the event loop, failed starts included.
    void start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment =
                   QProcessEnvironment(QProcessEnvironment::InheritFromParent));

    bool isRunning() const;
    // Sends SIGKILL to the child this object started, and to no other
    // process; `ended` then reports Killed. Nothing happens when none runs.
    void kill();

signals:
    // One line of the child's standard error, without its line end; the text
    // after the last line end comes as a last line before `ended`.
    void errorLine(const QString& line);
    void ended(const platform::ChildEnd& end);

private:
    void readErrorLines();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void failStart(const QString& reason);

    QProcess m_process;
    Utf8Lines m_errorLines;
    bool m_killed = false;
};

}  // namespace platform
