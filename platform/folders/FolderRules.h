#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The folders the suite reads and writes. Each folder path ends in '/'.
//
// Settings:        $VEK_CONFIG_DIR, else $XDG_CONFIG_HOME/Morvalt VEK/
// Per-user data:   $VEK_DATA_DIR,   else $XDG_DATA_HOME/Morvalt VEK/
// Logs:            $XDG_STATE_HOME/Morvalt VEK/
// The folders are created on first use.
//
// Header only, so that the compile program, which links no library of ours,
// finds every file in the same folder as the editor does.
namespace platform {

inline QString withSeparator(QString path) {
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    return path;
}

namespace detail {

// $override (when given), else $xdgVariable/Morvalt VEK, else ~/fallback/Morvalt VEK.
inline QString userFolder(const char* override, const char* xdgVariable, const QString& fallback) {
    QString folder = override != nullptr ? qEnvironmentVariable(override) : QString();
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable(xdgVariable);
        if (base.isEmpty()) {
            base = QDir::homePath() + u'/' + fallback;
        }
        folder = withSeparator(base) + QStringLiteral("Morvalt VEK");
    }
    QDir().mkpath(folder);
    return withSeparator(folder);
}

}  // namespace detail

inline QString userConfigFolder() {
    return detail::userFolder("VEK_CONFIG_DIR", "XDG_CONFIG_HOME", QStringLiteral(".config"));
}

inline QString userDataFolder() {
    return detail::userFolder("VEK_DATA_DIR", "XDG_DATA_HOME", QStringLiteral(".local/share"));
}

inline QString userStateFolder() {
    return detail::userFolder(nullptr, "XDG_STATE_HOME", QStringLiteral(".local/state"));
}

// The folder of the running program's executable file (whatever module asks).
// Empty when the executable cannot be found.
inline QString programFolder() {
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return program.isEmpty() ? QString() : withSeparator(QFileInfo(program).absolutePath());
}

}  // namespace platform
