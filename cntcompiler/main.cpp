#include "cntcompiler/BrandMode.h"
#include "cntcompiler/CompileProgressDlg.h"
#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ScreenPresence.h"
#include "cntcompiler/Usage.h"
#include "cntcompiler/routine/CompileRoutine.h"
#include "platform/fonts/ChineseFonts.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcessEnvironment>

#include <iostream>
#include <memory>

namespace {

enum ExitCode { CompiledExit = 0, FailedExit = 1, CancelledExit = 2 };

QStringList ArgumentWords(int argc, char* argv[]) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    return words;
}

std::optional<QString> AskForPattern() {
    const QString path = QFileDialog::getOpenFileName(nullptr, {}, {}, u"BITMAP FILE(*.BMP)"_qs);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

// A run without windows needs neither a screen nor fonts: a core application
// starts it, so that a quiet compile of a small pattern is not mostly start-up.
std::unique_ptr<QCoreApplication> MakeApplication(bool windows, int& argc, char* argv[]) {
    if (!windows) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    auto application = std::make_unique<QApplication>(argc, argv);
    platform::substituteChineseFonts();
    return application;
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
// written, so that the caller can tell a failure from a success.
int main(int argc, char* argv[]) {
    const QStringList words = ArgumentWords(argc, argv);
    const pellok::CompileSettings settings = pellok::ParseCommandLine(
        words, pellok::ChineseByEnvironment(QProcessEnvironment::systemEnvironment()));
    if (pellok::AsksForUsage(words)) {
        pellok::StreamMessages standardOutput(std::cout);
        pellok::ShowUsage(pellok::ProgramMessages(standardOutput, settings.chinese));
        return CompiledExit;
    }
    const bool windows = pellok::ShowsWindows(settings);
    const std::unique_ptr<QCoreApplication> application = MakeApplication(windows, argc, argv);
    QCoreApplication::setApplicationName(u"Pellok3"_qs);

    const std::unique_ptr<pellok::ProgressSink> progress =
        pellok::MakeProgressSink(windows, settings.chinese);
    const bool brandMode = pellok::BrandModeAtStart(settings);
    const std::unique_ptr<pellok::MessageSink> sink = pellok::MakeMessageSink(windows);
    const pellok::ProgramMessages messages(*sink, settings.chinese);

    pellok::CompileRoutine routine(
        {settings, brandMode, *progress, messages,
         windows ? pellok::PatternChooser(AskForPattern) : pellok::PatternChooser()});
    const pellok::CompileOutcome outcome = routine.Run();
    // Without windows no one was asked for the pattern that no FILE named:
    // the compile has failed for want of it.
    if (!windows && settings.file.isEmpty()) {
        pellok::StreamMessages standardError(std::cerr);
        pellok::ShowUsage(pellok::ProgramMessages(standardError, settings.chinese));
    }
    return ExitCodeOf(outcome);
}
