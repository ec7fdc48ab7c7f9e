#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// A mounted volume that can be taken out of the machine, such as a USB stick.
struct RemovableVolume {
    // The file system's label; empty when it has none.
    QString label;
    // The folder the volume is mounted on.
    QString mountPoint;

    friend bool operator==(const RemovableVolume&, const RemovableVolume&) = default;
};

// Where the list of removable volumes comes from: the system's mount table in
// a running program; tests install a list of their own, backed by folders.
class VEK_EXPORT VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // The removable volumes mounted now, in mount order.
    virtual std::vector<RemovableVolume> removableVolumes() = 0;
};

// A fixed list, for tests.
class VEK_EXPORT FixedVolumeSource : public VolumeSource {
public:
    explicit FixedVolumeSource(std::vector<RemovableVolume> volumes)
        : m_volumes(std::move(volumes)) {}
    std::vector<RemovableVolume> removableVolumes() override { return m_volumes; }

private:
    std::vector<RemovableVolume> m_volumes;
};

// The removable volumes mounted now, in mount order, from the installed source.
VEK_EXPORT std::vector<RemovableVolume> removableVolumes();

// Installs `source` for the whole process and returns the one it replaces;
// none brings back the system's mount table.
VEK_EXPORT std::unique_ptr<VolumeSource> installVolumeSource(std::unique_ptr<VolumeSource> source);

// True when the block device (a partition or a whole disk, such as /dev/sdb1)
// is marked removable in the kernel's block device folder `sysBlock`.
VEK_EXPORT bool isRemovableDevice(const QString& device,
                                  const QString& sysBlock = QStringLiteral("/sys/class/block"));

}  // namespace platform
