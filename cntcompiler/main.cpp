#include "cntcompiler/BrandMode.h"
#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/IgnoredWords.h"
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ProgramWindows.h"
#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/ScreenPresence.h"
#include "cntcompiler/Usage.h"
#include "cntcompiler/routine/CompileRoutine.h"
#include "platform/folders/FolderRules.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <iostream>
#include <memory>

namespace {

constexpr pellok::MessagePair WindowsMissing{"无法加载窗口模块, 编译不显示窗口: %s",
                                             "cannot load the window module, compiling without "
                                             "windows: %s"};

enum ExitCode { CompiledExit = 0, FailedExit = 1, CancelledExit = 2 };

QStringList ArgumentWords(int argc, char* argv[]) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    return words;
}

// The windows module when this run shows windows. A module that cannot be
// loaded is said in `notes`, and the compile goes on without windows.
pellok::ProgramWindows* WindowsOfRun(const pellok::CompileSettings& settings,
                                     const pellok::ProgramMessages& notes) {
    if (!pellok::ShowsWindows(settings)) {
        return nullptr;
    }
    QString failure;
    pellok::ProgramWindows* windows =
        pellok::LoadProgramWindows(platform::programFolder(), failure);
    if (windows == nullptr) {
        notes.Show(WindowsMissing, {failure});
    }
    return windows;
}

// Asked at a terminal: without a LANGUAGE word the answer takes the
// language of the environment.
int AnswerHelp(const QStringList& words) {
    const bool chinese =
        pellok::ParseCommandLine(
            words, pellok::ChineseByEnvironment(QProcessEnvironment::systemEnvironment()))
            .chinese;
    pellok::StreamMessages standardOutput(std::cout);
    pellok::ShowUsage(pellok::ProgramMessages(standardOutput, chinese));
    return CompiledExit;
}

int ExitCodeOf(pellok::CompileOutcome outcome) {
    switch (outcome) {
        case pellok::CompileOutcome::Succeeded:
            return CompiledExit;
        case pellok::CompileOutcome::Cancelled:
            return CancelledExit;
        case pellok::CompileOutcome::Failed:
            break;
    }
    return FailedExit;
}

}  // namespace

// One compile per run: the exit code is 0 only when the machine files were
// written, so that the caller can tell a failure from a success. A compile
// without a LANGUAGE word speaks Chinese: the plug-in names the language only
// when it is another one. Words that set nothing are named on standard error
// before anything else, windows or not.
int main(int argc, char* argv[]) {
    const QStringList words = ArgumentWords(argc, argv);
    if (pellok::AsksForUsage(words)) {
        return AnswerHelp(words);
    }
    const pellok::CommandLine commandLine = pellok::ReadCommandLine(words);
    const pellok::CompileSettings& settings = commandLine.settings;
    pellok::StreamMessages standardError(std::cerr);
    const pellok::ProgramMessages notes(standardError, settings.chinese);
    pellok::ShowIgnoredWords(commandLine.ignored, notes);
    pellok::ProgramWindows* const windows = WindowsOfRun(settings, notes);
    const std::unique_ptr<QCoreApplication> application =
        windows != nullptr ? windows->MakeApplication(argc, argv, settings.chinese)
                           : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(u"Pellok3"_qs);

    const std::unique_ptr<pellok::ProgressSink> progress =
        windows != nullptr ? windows->MakeProgress(settings.chinese)
                           : std::make_unique<pellok::StreamProgress>(std::cerr, settings.chinese);
    const bool brandMode = pellok::BrandModeAtStart(settings);
    const std::unique_ptr<pellok::MessageSink> sink =
        windows != nullptr ? windows->MakeMessages()
                           : std::make_unique<pellok::StreamMessages>(std::cerr);
    const pellok::ProgramMessages messages(*sink, settings.chinese);

    pellok::CompileRoutine routine(
        {settings, brandMode, *progress, messages,
         windows != nullptr ? pellok::PatternChooser([windows] { return windows->AskForPattern(); })
                            : pellok::PatternChooser()});
    const pellok::CompileOutcome outcome = routine.Run();
    // Without windows no one was asked for the pattern that no FILE named:
    // the compile has failed for want of it.
    if (windows == nullptr && settings.file.isEmpty()) {
        pellok::ShowUsage(notes);
    }
    return ExitCodeOf(outcome);
}
