#include "platform/folders/Folders.h"

#include "platform/archive/ArchiveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>

namespace platform {
namespace {

const QString kVendorFolder = QStringLiteral("Morvalt VEK");

QString withSeparator(QString path) {
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    return path;
}

// $override (when given), else $xdgVariable/Morvalt VEK, else ~/fallback/Morvalt VEK.
QString userFolder(const char* override, const char* xdgVariable, const QString& fallback) {
    QString folder = override != nullptr ? qEnvironmentVariable(override) : QString();
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable(xdgVariable);
        if (base.isEmpty()) {
            base = QDir::homePath() + u'/' + fallback;
        }
        folder = withSeparator(base) + kVendorFolder;
    }
    QDir().mkpath(folder);
    return withSeparator(folder);
}

}  // namespace

QString userConfigFolder() {
    return userFolder("VEK_CONFIG_DIR", "XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString userDataFolder() {
    return userFolder("VEK_DATA_DIR", "XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString userStateFolder() {
    return userFolder(nullptr, "XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString modulePath(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString moduleFolder(const void* address) {
    const QString path = modulePath(address);
    return path.isEmpty() ? QString() : withSeparator(QFileInfo(path).absolutePath());
}

QString programFolder() {
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return program.isEmpty() ? QString() : withSeparator(QFileInfo(program).absolutePath());
}

QString seedUserFile(const QString& shippedFolder, const QString& fileName, QString* error) {
    const QString copy = userDataFolder() + fileName;
    if (QFileInfo::exists(copy)) {
        return copy;
    }
    QFile shipped(withSeparator(shippedFolder) + fileName);
    if (!shipped.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("cannot read %1: %2").arg(shipped.fileName(), shipped.errorString());
        return {};
    }
    const QByteArray bytes = shipped.readAll();
    if (shipped.error() != QFileDevice::NoError || !writeFileAtomically(copy, bytes)) {
        *error = QStringLiteral("cannot write %1").arg(copy);
        return {};
    }
    return copy;
}

}  // namespace platform
