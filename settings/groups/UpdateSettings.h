#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

// Update: where the update server and the maker's support are reached. No
// host is set at first, so nothing is fetched until one is.

// The keys of the Update group; 0 and 2 to 5 are strings.
enum UpdateSettings : int {
    UpdateHost = 0,         // the update server's host name or address
    UpdatePort = 1,         // its port
    UpdateServicePage = 2,  // the address of the maker's service page
    // The support group numbers of the underwear, flat and silk-stocking kinds.
    UpdateSupportUnderwear = 3,
    UpdateSupportFlat = 4,
    UpdateSupportSilkStock = 5,
};

namespace prefsmith {

VEK_EXPORT extern const SettingsGroup updateGroup;

}  // namespace prefsmith

VEK_EXPORT int GetUpdateParameters(int key);
VEK_EXPORT void SetUpdateParameters(int key, int value);
VEK_EXPORT void GetUpdateStringParameters(int key, QString& value);
VEK_EXPORT void SetUpdateStringParameters(int key, const QString& value);
