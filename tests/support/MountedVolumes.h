/*
 * Replaces the source of removable volumes with a fixed list for one scope, then puts the earlier
 * source back.
 */
#pragma once

#include "platform/volumes/RemovableVolumes.h"

#include <memory>
#include <utility>
#include <vector>

namespace vektest {

// Installs `volumes` as the mounted removable volumes while it lives.
class MountedVolumes {
public:
    explicit MountedVolumes(std::vector<platform::RemovableVolume> volumes)
        : m_before(platform::installVolumeSource(
              std::make_unique<platform::FixedVolumeSource>(std::move(volumes)))) {}
    // Nested guards have to end in reverse order, since each puts back the source it replaced.
    ~MountedVolumes() { platform::installVolumeSource(std::move(m_before)); }
    MountedVolumes(const MountedVolumes&) = delete;
    MountedVolumes& operator=(const MountedVolumes&) = delete;

private:
    std::unique_ptr<platform::VolumeSource> m_before;
};

}  // namespace vektest
