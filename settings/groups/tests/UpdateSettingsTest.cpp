/*
 * Checks that the update settings read their defaults and are stored under their names, with one
 * number and five texts sharing the key range 0 to 5.
 */
#include "settings/groups/UpdateSettings.h"

#include "settings/tests/StartedStore.h"

namespace {

constexpr IntRow kUpdateRows[] = {{1, u"Port", 800}};
constexpr TextRow kUpdateTexts[] = {{0, u"Host", u""},
                                    {2, u"ServicePage", u""},
                                    {3, u"SupportGroup1", u""},
                                    {4, u"SupportGroup2", u""},
                                    {5, u"SupportGroup3", u""}};
// 6 is the first number after the last text key, so neither table claims it.
constexpr int kUnlistedUpdateKeys[] = {6};

using UpdateSettingsTest = StartedStore;

TEST_F(UpdateSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    expectKeyTable({u"Update", prefsmith::updateGroup, kUpdateRows, GetUpdateParameters,
                    SetUpdateParameters, kUnlistedUpdateKeys, 0, kUpdateTexts,
                    GetUpdateStringParameters, SetUpdateStringParameters});
}

}  // namespace
