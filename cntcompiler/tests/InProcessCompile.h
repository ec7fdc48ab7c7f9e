#pragma once

#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/routine/CompileRoutine.h"

#include <QStringList>

#include <sstream>
#include <string>

// The compile routine run in this process, as the program runs it for these
// command-line words, with progress and messages written to a log.
namespace pellok::test {

struct InProcessResult {
    bool succeeded = false;
    std::string log;
};

inline InProcessResult CompileInProcess(const QStringList& words) {
    const CompileSettings settings = ParseCommandLine(words);
    std::ostringstream log;
    StreamProgress progress(log, settings.chinese);
    StreamMessages sink(log);
    const ProgramMessages messages(sink, settings.chinese);
    CompileRoutine routine({settings, false, progress, messages, {}});
    const bool succeeded = routine.Run() == CompileOutcome::Succeeded;
    return {succeeded, log.str()};
}

}  // namespace pellok::test
