#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmar {

// How one run of the compile program ended.
struct CompileRunOutcome {
    enum class End {
        Compiled,    // it exited normally with code 0
        Failed,      // it exited with another code, or crashed
        Cancelled,   // the user cancelled it, and it was killed
        NotStarted,  // it could not be started; startError says why
    };

    End end = End::NotStarted;
    int exitCode = -1;     // the program's exit code when it exited
    QStringList messages;  // its message lines, in order, without the progress lines
    QString startError;    // why it did not start
};

// Starts `program` (a full path) with `arguments` in `environment`, never
// through a shell, and shows the modal progress view over `parent` until the
// program has ended. The event loop keeps running all the while, so every
// window repaints. Cancelling the view kills the program; it is reaped
// before the call returns.
CompileRunOutcome RunCompileProgram(QWidget* parent, const QString& program,
                                    const QStringList& arguments,
                                    const QProcessEnvironment& environment);

}  // namespace velmar
