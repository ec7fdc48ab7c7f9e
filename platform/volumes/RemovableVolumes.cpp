/*
 * Lists the mounted volumes whose block device the kernel marks as removable. Callers go through
 * one process-wide source, which starts as the mount table and can be exchanged; the mount table
 * filters Qt's volume list through isRemovableDevice, which reads the flag from sysfs.
 */
#include "platform/volumes/RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {
namespace {

// Qt lists the mounted volumes in the order of the kernel's mount table.
class MountTable : public VolumeSource {
public:
    std::vector<RemovableVolume> removableVolumes() override {
        std::vector<RemovableVolume> volumes;
        for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
            if (storage.isValid() && storage.isReady() &&
                isRemovableDevice(QString::fromLocal8Bit(storage.device()))) {
                volumes.push_back({storage.name(), storage.rootPath()});
            }
        }
        return volumes;
    }
};

// Built at the first call, and handed out by reference so that installVolumeSource can exchange
// the pointer itself.
std::unique_ptr<VolumeSource>& installedSource() {
    static std::unique_ptr<VolumeSource> source = std::make_unique<MountTable>();
    return source;
}

}  // namespace

std::vector<RemovableVolume> removableVolumes() {
    return installedSource()->removableVolumes();
}

std::unique_ptr<VolumeSource> installVolumeSource(std::unique_ptr<VolumeSource> source) {
    if (!source) {
        source = std::make_unique<MountTable>();
    }
    // After the swap `source` holds the former one, so the caller receives its ownership.
    installedSource().swap(source);
    return source;
}

bool isRemovableDevice(const QString& device, const QString& sysBlock) {
    // Resolves links to the real device node; a path that does not exist gives an empty result,
    // and the name is then taken from the path as given.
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
    // For sdb1 the folder ends in sdb/sdb1 and holds "partition", so the flag is read from sdb; a
    // whole disk's folder is used as it is.
    if (folder.exists(QStringLiteral("partition"))) {
        folder.cdUp();
    }
    QFile flag(folder.filePath(QStringLiteral("removable")));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

}  // namespace platform
