/*
 * Checks how machine kinds, system counts and display names convert into one another, for values
 * passed in and for the kind held in the settings. The static getters are called through two
 * helpers that return the name; storeKind plants a kind and drops the loaded settings, so that the
 * next getter reads the file. The tests also hold the getters to reading alone: they must neither
 * create the key nor correct an unknown kind.
 */
#include "settings/pages/PropertyMachineType.h"

#include "language/LanguageHelper.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The output starts as "stale", so a getter that leaves it untouched shows up as a wrong name
// instead of an empty one.
QString systemName(int kind) {
    QString name = u"stale"_qs;
    prefsmith::CPropertyMachineType::GetSystemName(name, kind);
    return name;
}

QString systemName4(int systems) {
    QString name = u"stale"_qs;
    prefsmith::CPropertyMachineType::GetSystemName4(name, systems);
    return name;
}

class PropertyMachineTypeTest : public StartedStore {
protected:
    // The kind as another process left it in the settings file.
    void storeKind(int kind) {
        // Kinds are stored as 32-bit unsigned values, so -1 goes in as 4294967295.
        ASSERT_TRUE(
            registry().writeValue(kVelmarKey, u"System"_qs, static_cast<std::uint32_t>(kind)));
        // Drops the settings held in memory; without it the getters could go on answering from the
        // kind loaded earlier.
        StopPrefsmith();
    }
};

TEST_F(PropertyMachineTypeTest, GivenKindsAndCountsConvertByTheTableAndNothingIsWritten) {
    struct KindCase {
        int kind;
        int systems;
        QString name;
    };
    // A passed kind outside 0 to 4 counts one system but is named "System 2". The negative sample
    // is -2 because -1 asks for the stored kind.
    const KindCase kinds[] = {
        {0, 2, u"System 2"_qs}, {1, 1, u"System 1+1"_qs}, {2, 3, u"System 3"_qs},
        {3, 4, u"System 4"_qs}, {4, 2, u"System 2+2"_qs}, {5, 1, u"System 2"_qs},
        {7, 1, u"System 2"_qs}, {9, 1, u"System 2"_qs},   {-2, 1, u"System 2"_qs}};
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(prefsmith::CPropertyMachineType::GetSystemNumber(c.kind), c.systems);
        EXPECT_EQ(systemName(c.kind), c.name);
    }

    struct CountCase {
        int systems;
        int kind;
        QString name;
    };
    // A count of 2 always maps back to "System 2", never to "System 2+2".
    const CountCase counts[] = {{2, 0, u"System 2"_qs}, {3, 2, u"System 3"_qs},
                                {4, 3, u"System 4"_qs}, {1, 1, u"System 1"_qs},
                                {5, 1, u"System 1"_qs}, {0, 1, u"System 1"_qs},
                                {-1, 1, u"System 2"_qs}};  // -1 names the stored kind's count
    for (const CountCase& c : counts) {
        SCOPED_TRACE(c.systems);
        EXPECT_EQ(prefsmith::CPropertyMachineType::GetSystem(c.systems), c.kind);
        EXPECT_EQ(systemName4(c.systems), c.name);
    }
    // The whole table ran without creating the settings key.
    EXPECT_FALSE(registry().keyExists(kVelmarKey));
}

TEST_F(PropertyMachineTypeTest, TheStoredKindIsReadAndAnUnknownOneNeverRepaired) {
    struct StoredCase {
        std::optional<int> stored;
        int systems;
        QString name;
        QString name4;
    };
    // The case without a stored kind must come first, because each later one leaves a value in the
    // file. Names by kind and by count differ where the count loses detail: kind 4 is "System
    // 2+2", but its count of 2 gives "System 2".
    const StoredCase cases[] = {
        {std::nullopt, 2, u"System 2"_qs, u"System 2"_qs},
        {0, 2, u"System 2"_qs, u"System 2"_qs},
        {1, 1, u"System 1+1"_qs, u"System 1"_qs},
        {2, 3, u"System 3"_qs, u"System 3"_qs},
        {3, 4, u"System 4"_qs, u"System 4"_qs},
        {4, 2, u"System 2+2"_qs, u"System 2"_qs},
        // Unknown kinds read as "System 1+1", one system, whichever getter asks.
        {5, 1, u"System 1+1"_qs, u"System 1"_qs},
        {7, 1, u"System 1+1"_qs, u"System 1"_qs},
        {-1, 1, u"System 1+1"_qs, u"System 1"_qs}};
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.stored.has_value() ? std::to_string(*c.stored) : std::string("none"));
        if (c.stored) {
            storeKind(*c.stored);
        }
        EXPECT_EQ(prefsmith::CPropertyMachineType::GetSystemNumber(), c.systems);
        EXPECT_EQ(systemName(-1), c.name);
        EXPECT_EQ(systemName4(-1), c.name4);
        // A kind passed in is converted by itself, whatever is stored.
        EXPECT_EQ(prefsmith::CPropertyMachineType::GetSystemNumber(7), 1);

        // Read past the getters: the raw value must still be the one planted, even for 5, 7 and
        // -1, and must still be absent if none was.
        const auto held = registry().readDword(kVelmarKey, u"System"_qs);
        if (c.stored) {
            EXPECT_EQ(held.value, static_cast<std::uint32_t>(*c.stored));
        } else {
            EXPECT_FALSE(held.found());
        }
        // Forces another load, which shows that the result does not depend on what the first reads
        // left in memory.
        StopPrefsmith();
        EXPECT_EQ(prefsmith::CPropertyMachineType::GetSystemNumber(),
                  c.systems);  // from the file again
    }
}

TEST_F(PropertyMachineTypeTest, NamesComeTranslatedFromTheShippedDictionary) {
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_EQ(CLanguageHelper::GetCurLanguage(), u"Chinese"_qs);
    EXPECT_EQ(systemName(0), u"系统2"_qs);
    EXPECT_EQ(systemName(1), u"系统1+1"_qs);
    EXPECT_EQ(systemName(2), u"系统3"_qs);
    EXPECT_EQ(systemName(3), u"系统4"_qs);
    EXPECT_EQ(systemName(4), u"系统2+2"_qs);
    EXPECT_EQ(systemName4(5), u"系统1"_qs);
    // storeKind stops the settings but not the language manager, so the fallback name for an
    // unknown kind is still translated.
    storeKind(7);
    EXPECT_EQ(systemName(-1), u"系统1+1"_qs);
    // The text contains a line break and two placeholders, so this checks that the dictionary
    // matches such a key and returns both placeholders and the break intact.
    EXPECT_EQ(CLanguageHelper::GetLangString(u"The brand marker %1 could not be removed:\n%2"_qs),
              u"无法删除品牌标记文件 %1：\n%2"_qs);
    // No message box appeared while the dictionary was loaded and used.
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    CLanguageHelper::StopLanguageManager();
}

}  // namespace
