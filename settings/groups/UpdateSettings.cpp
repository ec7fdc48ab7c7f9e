/*
 * Holds the name and default tables of the Update group and passes its integer and string
 * accessors on to the settings store; the caller has to pick the accessor that fits the key.
 */
#include "settings/groups/UpdateSettings.h"

#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

// Keys 3 to 5 are stored as SupportGroup1 to SupportGroup3, while their enumerators speak of
// underwear, flat and silk-stocking.
constexpr KeyName kUpdateNames[] = {
    {0, u"Host"},          {1, u"Port"},          {2, u"ServicePage"},
    {3, u"SupportGroup1"}, {4, u"SupportGroup2"}, {5, u"SupportGroup3"},
};
constexpr IntDefault kUpdateDefaults[] = {{1, 800}};
constexpr TextDefault kUpdateTexts[] = {{0, u""}, {2, u""}, {3, u""}, {4, u""}, {5, u""}};

}  // namespace

constexpr SettingsGroup updateGroup{u"Update", u"Update", kUpdateNames, kUpdateDefaults,
                                    kUpdateTexts};

}  // namespace prefsmith

int GetUpdateParameters(int key) {
    return prefsmith::readInt(prefsmith::updateGroup, key);
}

void SetUpdateParameters(int key, int value) {
    prefsmith::writeInt(prefsmith::updateGroup, key, value);
}

void GetUpdateStringParameters(int key, QString& value) {
    value = prefsmith::readString(prefsmith::updateGroup, key);
}

void SetUpdateStringParameters(int key, const QString& value) {
    prefsmith::writeString(prefsmith::updateGroup, key, value);
}
