#include "cntcompiler/ProgramWindows.h"

#include <QDir>
#include <QLibrary>

namespace pellok {

ProgramWindows* LoadProgramWindows(const QString& folder, QString& failure) {
    // Never unloaded: the application and the windows it makes live until exit.
    QLibrary module(QDir(folder).filePath(QString::fromLatin1(kWindowsModule)));
    if (!module.load()) {
        failure = module.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<WindowsEntry>(module.resolve(kWindowsEntry));
    if (entry == nullptr) {
        failure = module.errorString();
        return nullptr;
    }
    return entry();
}

}  // namespace pellok
