/*
 * Checks the Main and Hint groups: the full key table, and the defaults that are worked out rather
 * than fixed. Those depend on the locale (Language), on the icon mode in Main key 69
 * (SketchkitWidth and the hint scale) and on the stored Velmar machine kind (ViewCntWidth).
 * Computed integers stay in the cache once read, so tests put the values they depend on into the
 * registry first and restart or stop the store to have them worked out again. The language, being
 * a string, is worked out at each read.
 */
#include "settings/groups/MainSettings.h"

#include "platform/registry/Registry.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsWorkspace.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdint>
#include <optional>
#include <variant>

namespace {

const QString kMainKey = u"Software\\Morvalt VEK\\Settings"_qs;
const QString kHintKey = u"Software\\Morvalt VEK\\Settings\\Hint"_qs;
const QString kVelmarKey = u"Software\\Morvalt VEK\\Settings\\Velmar"_qs;

// A settings store over a fresh file, in an English locale.
class MainSettingsTest : public StartedStore {
protected:
    MainSettingsTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~MainSettingsTest() override { QLocale::setDefault(m_savedLocale); }

    QString mainLanguage() {
        QString value;
        GetMainStringParameters(5, value);
        return value;
    }

private:
    // A default-constructed QLocale takes the current default locale, and members are built before
    // the constructor body runs. So this holds the locale from before the switch to English, and
    // the destructor can put it back for later tests.
    QLocale m_savedLocale;
};

// The type held in defaultValue also chooses the accessors: an int goes through the integer
// functions of the row's group, a string through those of Main. A string row with hint set would
// therefore be read from the wrong group; the Hint rows below are all integers.
struct KeyRow {
    bool hint;
    int key;
    QStringView name;
    std::variant<int, QStringView> defaultValue;
};

// Every key of both groups on an empty store, in an English locale, with Main
// key 69 = 0 and the machine kind at its default (2 systems).
const KeyRow kKeys[] = {
    {false, 0, u"ApplicationLook", 0},
    {false, 1, u"SkinImagePath", u""},
    {false, 2, u"SkinImageType", 1},
    {false, 3, u"SkinImageBright", 0},
    {false, 4, u"SkinImageColor", static_cast<int>(0xFF000000u)},
    {false, 5, u"Language", u"English"},
    {false, 6, u"Mirror", 0},
    {false, 7, u"Function", 1},
    {false, 8, u"Select", 0},
    {false, 9, u"Sketchkit", 0},
    {false, 10, u"WorkSpace", 1},
    {false, 11, u"ColorSpace", 0},
    {false, 12, u"DisplayCross", 1},
    {false, 13, u"BigGrid", 10},
    {false, 14, u"SmallGridColor", 0x908070},
    {false, 15, u"BigGridColor", 0xFFFFFF},
    {false, 16, u"CrossColor", 0xC0C0C0},
    {false, 17, u"MiddleColor", 255},
    {false, 18, u"AutoSave", 0},
    {false, 19, u"ClearClipboard", 0},
    {false, 20, u"Calculator", 1},
    {false, 21, u"TemplateHintSize", 16},
    {false, 22, u"SketchkitWidth", 120},
    {false, 23, u"WorkSpaceWidth", 420},
    {false, 24, u"NavigationWidth", 300},
    {false, 25, u"ViewListWidth", 150},
    {false, 26, u"ViewCntWidth", 420},
    {false, 27, u"WorkParamWidth", 200},
    {false, 28, u"UndoNumber", 25},
    {false, 29, u"SketchkitAlign", 0},
    {false, 30, u"WorkSpaceAlign", 1},
    {false, 31, u"SeclectionMode", 1},
    {false, 32, u"CurvenMode", 0},
    {false, 33, u"WheelMode", 1},
    {false, 34, u"FringeScroll", 1},
    {false, 35, u"ColorNumber", 0},
    {false, 36, u"ColorAlign", 0},
    {false, 37, u"HelperTopic", 1},
    {false, 38, u"NewVersion", 0},
    {false, 39, u"TempPath", u""},
    {false, 40, u"ParamVer", 0},
    {false, 41, u"DataVer", u""},
    {false, 42, u"HelperVer", 0},
    {false, 43, u"VekPath", u""},
    {false, 44, u"ImportPath", u""},
    {false, 45, u"TemplatePath", u""},
    {false, 46, u"CXCPath", u""},
    {false, 47, u"CXPPath", u""},
    {false, 48, u"CGWPath", u""},
    {false, 49, u"CGPPath", u""},
    {false, 50, u"CBGPath", u""},
    {false, 51, u"OtherCraftPath", u""},
    {false, 52, u"YnsPath", u""},
    {false, 53, u"TpfPath", u""},
    {false, 54, u"ChangePath", u""},
    {false, 55, u"ComparePath", u""},
    {false, 56, u"GCSPath", u""},
    {false, 57, u"CFGPath", u""},
    {false, 58, u"RCSPath", u""},
    {false, 59, u"COPPath", u""},
    {false, 60, u"SHSPath", u""},
    {false, 61, u"UpdatePDF", 1},
    {false, 62, u"AuxSensitive", 50},
    {false, 63, u"AuxDirection", 0},
    {false, 64, u"GridSize", 5},
    {false, 65, u"CursorDir", 0},
    {false, 66, u"LongName", 0},
    {false, 67, u"User", u""},
    {false, 68, u"Pellok", u""},
    {false, 69, u"Icon", 0},
    {false, 70, u"SplitterWidth", 6},
    {false, 71, u"Debug", 0},
    {false, 72, u"", 0},
    {true, 0, u"Display", 1},
    {true, 1, u"Scale", 18},
    {true, 2, u"Grid", 1},
    {true, 3, u"Middle", 1},
    {true, 4, u"Symmetry", 0},
    {true, 5, u"", 0},
};

// For integer rows only, as it picks just between the two integer getters.
int readKey(const KeyRow& row) {
    return row.hint ? GetHintParameters(row.key) : GetMainParameters(row.key);
}

// Computed defaults depend on other keys, so every default is read before anything is written.
TEST_F(MainSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    for (const KeyRow& row : kKeys) {
        SCOPED_TRACE(testing::Message() << (row.hint ? "Hint " : "Main ") << row.key);
        const prefsmith::SettingsGroup& group =
            row.hint ? prefsmith::hintGroup : prefsmith::mainGroup;
        EXPECT_EQ(prefsmith::keyName(group, row.key), row.name.toString());
        if (const int* number = std::get_if<int>(&row.defaultValue)) {
            EXPECT_EQ(readKey(row), *number);
        } else {
            QString value;
            GetMainStringParameters(row.key, value);
            EXPECT_EQ(value, std::get<QStringView>(row.defaultValue).toString());
        }
    }
    // Looked at after the whole pass, so a default that any of the reads had stored in either
    // group would show up here.
    EXPECT_TRUE(registry().valueNames(kMainKey).isEmpty());
    EXPECT_FALSE(registry().keyExists(kHintKey));

    for (const KeyRow& row : kKeys) {
        SCOPED_TRACE(testing::Message() << (row.hint ? "Hint " : "Main ") << row.key);
        const QString& registryKey = row.hint ? kHintKey : kMainKey;
        if (const int* number = std::get_if<int>(&row.defaultValue)) {
            // One more than the default, so a setter without effect is noticed. SkinImageColor
            // shows the signed case: 0xFF000000 is -16777216 as an int, and the -16777215 written
            // is stored as 0xFF000001. Icon turns from 0 to 1 in this pass, which does no harm
            // because each row is compared only with its own written value.
            const int written = *number + 1;
            if (row.hint) {
                SetHintParameters(row.key, written);
            } else {
                SetMainParameters(row.key, written);
            }
            EXPECT_EQ(registry().readDword(registryKey, row.name.toString()).value,
                      static_cast<std::uint32_t>(written));
            EXPECT_EQ(readKey(row), written);
        } else {
            const QString written = u"D:\\Muster\\图案 "_qs + row.name.toString();
            SetMainStringParameters(row.key, written);
            EXPECT_EQ(registry().readString(registryKey, row.name.toString()).value, written);
        }
    }
}

TEST_F(MainSettingsTest, LanguageDefaultFollowsTheLocaleAtEveryReadUntilOneIsStored) {
    // The language decides, not the country: Spanish in Mexico gives Spain and Bengali in India
    // gives Bengal. Norwegian and German have no entry of their own and fall back to English.
    const struct {
        QLocale locale;
        QStringView language;
    } cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), u"Russia"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), u"Chinese"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), u"Arab"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), u"Portugal"},
        {QLocale(QLocale::Spanish, QLocale::Mexico), u"Spain"},
        {QLocale(QLocale::Bengali, QLocale::India), u"Bengal"},
        {QLocale(QLocale::Vietnamese), u"Vietnam"},
        {QLocale(QLocale::NorwegianBokmal), u"English"},
        {QLocale(QLocale::German), u"English"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.locale.name().toStdString());
        QLocale::setDefault(entry.locale);
        EXPECT_EQ(mainLanguage(), entry.language.toString());
    }
    EXPECT_FALSE(registry().readString(kMainKey, u"Language"_qs).found());

    // A stored language wins over the locale, so the switch to Russian that follows must not
    // change the answer.
    SetMainStringParameters(5, u"Japan"_qs);
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(mainLanguage(), u"Japan"_qs);
}

TEST_F(MainSettingsTest, IconModeSetsWidthAndScaleDefaultsWhichAreCachedLikeStoredValues) {
    // Written straight to the registry before the test reads any key, so the first read of the
    // icon mode finds 1 and the computed defaults become 24 and 170 instead of 18 and 120.
    ASSERT_TRUE(registry().writeValue(kMainKey, u"Icon"_qs, 1u));
    workspace().SetRegistryBase(u"Elsewhere"_qs);
    // The scale is read first, so the icon mode is read from inside the Hint group.
    EXPECT_EQ(GetHintParameters(1), 24);
    EXPECT_EQ(GetMainParameters(22), 170);
    EXPECT_EQ(workspace().GetRegistryBase(), u"Elsewhere"_qs);

    // Changing the mode does not refresh defaults already worked out from it: width and scale keep
    // their cached 170 and 24. Neither is in the file, as the two found() checks show.
    SetMainParameters(69, 0);
    EXPECT_EQ(GetMainParameters(22), 170);
    EXPECT_EQ(GetHintParameters(1), 24);
    EXPECT_FALSE(registry().readDword(kMainKey, u"SketchkitWidth"_qs).found());
    EXPECT_FALSE(registry().readDword(kHintKey, u"Scale"_qs).found());

    // With the cache gone both defaults are worked out again, now from the stored icon mode 0.
    StopPrefsmith();
    EXPECT_EQ(GetMainParameters(22), 120);
    EXPECT_EQ(GetHintParameters(1), 18);
}

TEST_F(MainSettingsTest, ViewCountWidthIsWorthTwoHundredTenPerSystemOfTheStoredMachine) {
    // Kinds 0 to 3 stand for 2, 1, 3 and 4 systems, so kind 2 gives 3 * 210 = 630. Kind 4, past
    // that range, gives the same 420 as kind 0.
    const struct {
        std::uint32_t kind;
        int width;
    } cases[] = {{0, 420}, {1, 210}, {2, 630}, {3, 840}, {4, 420}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.kind);
        // The restart empties the cache; otherwise the width worked out for the previous kind
        // would be returned again.
        startProcess(vektest::scratchFolder() + u"registry.json"_qs);
        ASSERT_TRUE(registry().writeValue(kVelmarKey, u"System"_qs, entry.kind));
        EXPECT_EQ(GetMainParameters(26), entry.width);
        EXPECT_FALSE(registry().readDword(kMainKey, u"ViewCntWidth"_qs).found());
    }
}

TEST_F(MainSettingsTest, IconSizeFollowsModeAndLargeFlag) {
    // Mode 0 gives 16, or 20 when large. The other modes tried, including 7 and the negative -1,
    // count as the big icon mode with 24 and 32.
    const struct {
        int mode;
        bool large;
        int size;
    } cases[] = {{0, false, 16}, {0, true, 20}, {1, false, 24}, {7, true, 32}, {-1, false, 24}};
    for (const auto& entry : cases) {
        EXPECT_EQ(GetMainIconSize(entry.mode, entry.large), entry.size)
            << entry.mode << " " << entry.large;
    }
}

TEST_F(MainSettingsTest, CheckHintScalePutsATooBigScaleBackToItsDefault) {
    // The limit is the scale's own default, 18 in icon mode 0 and 24 in mode 1, and only a value
    // above it is replaced. So 19 drops to 18 in mode 0 but stays in mode 1, and a value equal to
    // the limit stays as well. Nothing is raised: 0 remains 0.
    const struct {
        int iconMode;
        std::optional<int> stored;
        std::optional<int> after;  // what the file holds afterwards
    } cases[] = {
        {0, 40, 18},
        {0, 19, 18},
        {0, 18, 18},
        {0, 10, 10},
        {0, 0, 0},
        {1, 30, 24},
        {1, 24, 24},
        {1, 19, 19},
        {0, std::nullopt, std::nullopt},  // the default is fine: nothing written
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.iconMode << " " << entry.stored.value_or(-1));
        // Each case needs a store without the Scale of the one before; the last case expects none
        // to be found, not even after the check has run.
        startProcess(vektest::scratchFolder() + u"registry.json"_qs);
        ASSERT_TRUE(registry().writeValue(kMainKey, u"Icon"_qs,
                                          static_cast<std::uint32_t>(entry.iconMode)));
        if (entry.stored) {
            ASSERT_TRUE(registry().writeValue(kHintKey, u"Scale"_qs,
                                              static_cast<std::uint32_t>(*entry.stored)));
        }
        CheckHintScale();
        const auto stored = registry().readDword(kHintKey, u"Scale"_qs);
        EXPECT_EQ(stored.found(), entry.after.has_value());
        if (entry.after) {
            EXPECT_EQ(static_cast<int>(stored.value), *entry.after);
            // The getter has to agree with the file, so a correction that reached only one of
            // cache and file would fail.
            EXPECT_EQ(GetHintParameters(1), *entry.after);
        }
    }
}

}  // namespace
