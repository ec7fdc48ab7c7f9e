#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ProgressSink.h"

#include <QString>

#include <memory>
#include <optional>

class QCoreApplication;

namespace pellok {

// What a run that shows windows has beyond a quiet one: the widget
// application, the progress window, message boxes and the dialog that asks
// for the pattern. They live in a module beside the program, loaded only for
// such a run, so that a quiet compile maps neither Qt's widgets nor the font
// libraries and starts in half the time.
class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // The widget application, with the Chinese font families substituted
    // and Qt's own texts (the OK button, the file dialog) in the run's language.
    virtual std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[],
                                                              bool chinese) = 0;
    virtual std::unique_ptr<ProgressSink> MakeProgress(bool chinese) = 0;
    virtual std::unique_ptr<MessageSink> MakeMessages() = 0;
    // The bitmap the user picks; none when the dialog is cancelled.
    virtual std::optional<QString> AskForPattern() = 0;
};

// The module's file name and the name of its one export, a function
// (`WindowsEntry`) that hands out the module's ProgramWindows.
inline constexpr char kWindowsModule[] = "pellok3_windows.so";
inline constexpr char kWindowsEntry[] = "pellok3_windows";
using WindowsEntry = ProgramWindows* (*)();

// The windows module of `folder`, loaded for the rest of the process; null
// when it cannot be loaded, and `failure` then says why.
ProgramWindows* LoadProgramWindows(const QString& folder, QString& failure);

}  // namespace pellok
