#include "utility/files/RemovableDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <vector>

std::optional<QString> firstRemovableRoot(std::span<const MountedVolume> volumes) {
    for (const MountedVolume& volume : volumes) {
        if (volume.removable) {
            return volume.rootPath.endsWith(u'/') ? volume.rootPath : volume.rootPath + u'/';
        }
    }
    return std::nullopt;
}

bool isRemovableDevice(const QString& device, const QString& sysBlock) {
    const QString canonical = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(canonical.isEmpty() ? device : canonical).fileName();
    if (name.isEmpty()) {
        return false;
    }
    // A partition's folder lies inside its disk's, which carries the flag.
    const QString deviceFolder = QFileInfo(QDir(sysBlock).filePath(name)).canonicalFilePath();
    if (deviceFolder.isEmpty()) {
        return false;
    }
    QDir folder(deviceFolder);
    if (folder.exists(QStringLiteral("partition"))) {
        folder.cdUp();
    }
    QFile flag(folder.filePath(QStringLiteral("removable")));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

bool GetUDrive(QString& drive) {
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid() && storage.isReady()) {
            volumes.push_back(
                {storage.rootPath(), isRemovableDevice(QString::fromLocal8Bit(storage.device()))});
        }
    }
    const std::optional<QString> root = firstRemovableRoot(volumes);
    if (!root) {
        return false;
    }
    drive = *root;
    return true;
}
