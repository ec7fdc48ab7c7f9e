/*
 * Checks the settings store with a made-up group of six keys, comparing what the store returns,
 * what the registry file holds and what a fresh process reads. In the fixture, startProcess()
 * reloads the file with nothing cached, while StopPrefsmith() alone drops the cache and leaves
 * reads working through the same workspace. Writes made through registry() go past the cache, so
 * some tests use them to make file and cache differ.
 */
#include "settings/store/SettingsStore.h"

#include "platform/registry/Registry.h"
#include "settings/store/SettingsWorkspace.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using prefsmith::SettingsGroup;

// Each call gives a new number, 41 after a reset and then 42, so a repeated calculation shows in
// the value as well as in the count.
int g_computedCalls = 0;
int countedDefault() {
    return 40 + ++g_computedCalls;
}

// Keys 3 and 4 share one name, hence one stored value, but their defaults, 11 and 12, tell them
// apart.
constexpr prefsmith::KeyName kNames[] = {{0, u"Width"}, {1, u"Colour"}, {2, u"Title"},
                                         {3, u"Twin"},  {4, u"Twin"},   {5, u"Computed"}};
constexpr prefsmith::IntDefault kDefaults[] = {
    {0, 7}, {1, 0x908070}, {3, 11}, {4, 12}, {5, 0, countedDefault}};
constexpr prefsmith::TextDefault kTexts[] = {{2, u"untitled"}};

constexpr SettingsGroup kGroup{u"Probe", u"Probe", kNames, kDefaults, kTexts, 3};
// Without a registry name the group's values lie directly in Settings rather than in a sub-key;
// Main is then only its cache name.
constexpr SettingsGroup kMainLike{{}, u"Main", kNames, kDefaults, kTexts};

const QString kGroupKey = u"Software\\Morvalt VEK\\Settings\\Probe"_qs;

using SettingsStoreTest = StartedStore;

TEST_F(SettingsStoreTest, AReadGivesTheDefaultAndNeverWrites) {
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);
    EXPECT_EQ(prefsmith::readInt(kGroup, 1), 0x908070);
    EXPECT_EQ(prefsmith::readInt(kGroup, 99), 3);  // unlisted: the group's fallback
    EXPECT_EQ(prefsmith::readString(kGroup, 2), u"untitled"_qs);
    EXPECT_EQ(prefsmith::readString(kGroup, 0), u""_qs);
    EXPECT_FALSE(registry().keyExists(kGroupKey));
}

TEST_F(SettingsStoreTest, WritesReachTheFileUnderTheKeyNameAndANewProcessReadsThem) {
    prefsmith::writeInt(kGroup, 0, -5);
    prefsmith::writeString(kGroup, 2, u"图案"_qs);
    prefsmith::writeInt(kMainLike, 1, 0x123456);
    // The registry keeps the bits of the int, so -5 is stored as 0xFFFFFFFB and must still read
    // back as -5 below.
    EXPECT_EQ(registry().readDword(kGroupKey, u"Width"_qs).value, static_cast<std::uint32_t>(-5));
    EXPECT_EQ(registry().readDword(u"Software\\Morvalt VEK\\Settings"_qs, u"Colour"_qs).value,
              0x123456u);

    startProcess();
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), -5);
    EXPECT_EQ(prefsmith::readString(kGroup, 2), u"图案"_qs);
    EXPECT_EQ(prefsmith::readInt(kMainLike, 1), 0x123456);
}

TEST_F(SettingsStoreTest, CachedIntegersHideOutsideEditsUntilStopButStringsAreReadFresh) {
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);
    {
        platform::Registry outside(storePath());
        ASSERT_TRUE(outside.writeValue(kGroupKey, u"Width"_qs, 9u));
    }
    // The assignment replaces the registry in place, so the workspace's reference to it stays
    // good. The store's cache is untouched, which is why Width still reads 7 although the file now
    // holds 9.
    registry() = platform::Registry(storePath());  // the file as another process left it
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);
    ASSERT_TRUE(registry().writeValue(kGroupKey, u"Title"_qs, u"fresh"_qs));
    EXPECT_EQ(prefsmith::readString(kGroup, 2), u"fresh"_qs);

    StopPrefsmith();
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 9);
}

TEST_F(SettingsStoreTest, SetDefaultWritesTheDefaultToFileAndCache) {
    prefsmith::writeInt(kGroup, 0, 100);
    prefsmith::writeDefault(kGroup, 0);
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);
    EXPECT_EQ(registry().readDword(kGroupKey, u"Width"_qs).value, 7u);
}

TEST_F(SettingsStoreTest, AComputedDefaultIsWorkedOutAtTheReadAndThenCached) {
    g_computedCalls = 0;
    EXPECT_EQ(prefsmith::readInt(kGroup, 5), 41);
    EXPECT_EQ(prefsmith::readInt(kGroup, 5), 41);
    EXPECT_EQ(g_computedCalls, 1);
}

TEST_F(SettingsStoreTest, KeysSharingANameShareTheStoredValueButNotTheCache) {
    EXPECT_EQ(prefsmith::readInt(kGroup, 4), 12);
    // The write puts 30 under Twin and into the cache entry of key 3. Key 4 was cached as 12 by
    // the read above and keeps that until StopPrefsmith() empties the cache.
    prefsmith::writeInt(kGroup, 3, 30);
    EXPECT_EQ(prefsmith::readInt(kGroup, 3), 30);
    EXPECT_EQ(prefsmith::readInt(kGroup, 4), 12);
    StopPrefsmith();
    EXPECT_EQ(prefsmith::readInt(kGroup, 4), 30);
}

TEST_F(SettingsStoreTest, PairsNameTheKeyAndRefuseKeysWithoutName) {
    QString name;
    int value = -1;
    EXPECT_TRUE(prefsmith::readPair(kGroup, 1, name, value));
    EXPECT_EQ(name, u"Colour"_qs);
    EXPECT_EQ(value, 0x908070);

    value = -1;
    EXPECT_FALSE(prefsmith::readPair(kGroup, 42, name, value));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(value, -1);
}

TEST_F(SettingsStoreTest, EveryOperationLeavesTheRegistryBaseAsItFoundIt) {
    workspace().SetRegistryBase(u"Elsewhere"_qs);
    prefsmith::readInt(kGroup, 0);
    prefsmith::writeInt(kMainLike, 0, 1);
    prefsmith::readString(kGroup, 2);
    prefsmith::writeDefault(kGroup, 5);
    EXPECT_EQ(workspace().GetRegistryBase(), u"Elsewhere"_qs);

    SetSettingsRegistry(nullptr);
    EXPECT_EQ(workspace().GetRegistryBase(), u"Settings"_qs);
    SetSettingsRegistry(u""_qs);
    EXPECT_EQ(workspace().GetRegistryBase(), u"Settings\\"_qs);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheCacheWithWhatTheFileHolds) {
    prefsmith::writeInt(kGroup, 0, 8);
    // A settings folder that is a plain file cannot take the new file.
    const QString blocked = vektest::scratchFolder() + u"file"_qs;
    vektest::writeFile(blocked, "not a folder");
    registry() = platform::Registry(blocked + u"/registry.json"_qs);
    // Without this the 8 written above would still be cached, and the last read could not show
    // that the failed 9 was dropped.
    StopPrefsmith();
    prefsmith::writeInt(kGroup, 0, 9);
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);  // nothing stored there: the default
}

TEST_F(SettingsStoreTest, ADamagedFileIsReportedOnceAndKeptAside) {
    vektest::writeFile(storePath(), "{ damaged");
    startProcess();
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    const QString copy = registry().loadReport().damagedCopy;
    EXPECT_TRUE(vektest::presenter().boxes()[0].text.contains(copy));
    EXPECT_EQ(vektest::readFile(copy), "{ damaged");
    EXPECT_EQ(prefsmith::readInt(kGroup, 0), 7);

    // The first start set the damaged file aside, so the second has nothing to report and the
    // count stays at one.
    startProcess();
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
}

}  // namespace
