/*
 * Runs a child process behind a modal dialog and turns its signals into one outcome. Error lines
 * go either to the view as progress or into the outcome as messages. The end signal goes through
 * RecordEnd and then accepts the view, which is what makes exec() return. Both connections are
 * made before the child starts.
 */
#include "flatmachine/compile/CompileProgramRun.h"

#include "flatmachine/compile/CompileProgressLine.h"
#include "flatmachine/compile/CompileProgressView.h"
#include "platform/process/ChildProcess.h"

namespace velmar {
namespace {

void RecordEnd(CompileRunOutcome& outcome, const platform::ChildEnd& end) {
    using Kind = platform::ChildEnd::Kind;
    using End = CompileRunOutcome::End;
    // Exit code 0 gives Compiled and 2 gives Failed with exitCode 2, while a crash is also Failed
    // but leaves exitCode at -1.
    switch (end.kind) {
        case Kind::Exited:
            outcome.end = end.exitCode == 0 ? End::Compiled : End::Failed;
            outcome.exitCode = end.exitCode;
            return;
        case Kind::Crashed:
            outcome.end = End::Failed;
            return;
        case Kind::Killed:
            outcome.end = End::Cancelled;
            return;
        case Kind::FailedToStart:
            outcome.end = End::NotStarted;
            outcome.startError = end.reason;
            return;
    }
}

}  // namespace

CompileRunOutcome RunCompileProgram(QWidget* parent, const QString& program,
                                    const QStringList& arguments,
                                    const QProcessEnvironment& environment) {
    // Declared before the view, so that a child still running when the view
    // has gone is killed and reaped last.
    platform::ChildProcess child;
    CompileProgressView view(parent);
    CompileRunOutcome outcome;
    // The view is the context object, so its destruction cuts the connection and the lambda cannot
    // run on locals that are gone.
    QObject::connect(&child, &platform::ChildProcess::errorLine, &view, [&](const QString& line) {
        if (const std::optional<int> percent = CompileProgressPercent(line)) {
            view.ShowProgress(*percent, line);
            return;
        }
        outcome.messages << line;
    });
    QObject::connect(&child, &platform::ChildProcess::ended, &view,
                     [&](const platform::ChildEnd& end) {
                         RecordEnd(outcome, end);
                         view.accept();
                     });

    child.start(program, arguments, environment);
    if (view.exec() == QDialog::Rejected) {
        child.kill();
        // Set after the kill, so a cancelled run reads Cancelled whatever end was recorded before;
        // messages gathered so far stay in the outcome.
        outcome.end = CompileRunOutcome::End::Cancelled;
    }
    return outcome;
}

}  // namespace velmar
