/*
 * Turns the first entry of the platform's list of removable volumes into a folder path to which a
 * file name can be appended.
 */
#include "utility/files/RemovableDrive.h"

#include "platform/volumes/RemovableVolumes.h"

#include <vector>

namespace handykit {

bool GetUDrive(QString& drive) {
    const std::vector<platform::RemovableVolume> volumes = platform::removableVolumes();
    if (volumes.empty()) {
        return false;
    }
    const QString& root = volumes.front().mountPoint;
    drive = root.endsWith(u'/') ? root : root + u'/';
    return true;
}

}  // namespace handykit
