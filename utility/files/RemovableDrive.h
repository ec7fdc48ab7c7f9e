#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <optional>
#include <span>

struct MountedVolume {
    QString rootPath;
    bool removable = false;
};

// The root path of the first removable volume, ending in '/'.
VEK_EXPORT std::optional<QString> firstRemovableRoot(std::span<const MountedVolume> volumes);

// True when the block device (a partition or a whole disk, such as /dev/sdb1)
// is marked removable in the kernel's block device folder `sysBlock`.
VEK_EXPORT bool isRemovableDevice(const QString& device,
                                  const QString& sysBlock = QStringLiteral("/sys/class/block"));

// The root path of the first mounted removable volume, ending in '/'. False,
// `drive` unchanged, when none is mounted.
VEK_EXPORT bool GetUDrive(QString& drive);
