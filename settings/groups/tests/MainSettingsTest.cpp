/*
 * Checks the Main and Hint settings, above all the defaults that are computed and not fixed. The
 * language default follows the locale, some widths and the hint scale follow the icon mode, and
 * the view count width follows the machine kind. The tests prepare the registry directly, read
 * through the getters and then look at the registry again to see what was stored. Computed widths
 * and scales are cached after the first read, so inputs must be in place before it, and a restart
 * is needed to see a new result.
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

namespace {

// Paths of the two groups, for reading and writing the registry directly, past the getters and
// their cache.
const QString kMainKey = u"Software\\Morvalt VEK\\Settings"_qs;
const QString kHintKey = u"Software\\Morvalt VEK\\Settings\\Hint"_qs;

// A settings store over a fresh file, in an English locale.
class MainSettingsTest : public StartedStore {
protected:
    // The language default depends on Qt's default locale. Without this line the English expected
    // in the tables would hold or fail with the machine running the tests.
    MainSettingsTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    ~MainSettingsTest() override { QLocale::setDefault(m_savedLocale); }

    QString mainLanguage() {
        QString value;
        GetMainStringParameters(MainLanguage, value);
        return value;
    }

private:
    // A QLocale built without arguments takes the current default locale. Members are initialised
    // before the constructor body runs, so this holds the locale from before the switch to
    // English.
    QLocale m_savedLocale;
};

// Every key of both groups on an empty store, in an English locale, with Main
// key 69 = 0 and the machine kind at its default (2 systems).
constexpr IntRow kMainRows[] = {
    {0, u"ApplicationLook", 0},
    {2, u"SkinImageType", 1},
    {3, u"SkinImageBright", 0},
    {4, u"SkinImageColor", static_cast<int>(0xFF000000u)},
    {6, u"Mirror", 0},
    {7, u"Function", 1},
    {8, u"Select", 0},
    {9, u"Sketchkit", 0},
    {10, u"WorkSpace", 1},
    {11, u"ColorSpace", 0},
    {12, u"DisplayCross", 1},
    {13, u"BigGrid", 10},
    {14, u"SmallGridColor", 0x908070},
    {15, u"BigGridColor", 0xFFFFFF},
    {16, u"CrossColor", 0xC0C0C0},
    {17, u"MiddleColor", 255},
    {18, u"AutoSave", 0},
    {19, u"ClearClipboard", 0},
    {20, u"Calculator", 1},
    {21, u"TemplateHintSize", 16},
    {22, u"SketchkitWidth", 120},
    {23, u"WorkSpaceWidth", 420},
    {24, u"NavigationWidth", 300},
    {25, u"ViewListWidth", 150},
    {26, u"ViewCntWidth", 420},
    {27, u"WorkParamWidth", 200},
    {28, u"UndoNumber", 25},
    {29, u"SketchkitAlign", 0},
    {30, u"WorkSpaceAlign", 1},
    {31, u"SeclectionMode", 1},
    {32, u"CurvenMode", 0},
    {33, u"WheelMode", 1},
    {34, u"FringeScroll", 1},
    {35, u"ColorNumber", 0},
    {36, u"ColorAlign", 0},
    {37, u"HelperTopic", 1},
    {38, u"NewVersion", 0},
    {40, u"ParamVer", 0},
    {42, u"HelperVer", 0},
    {61, u"UpdatePDF", 1},
    {62, u"AuxSensitive", 50},
    {63, u"AuxDirection", 0},
    {64, u"GridSize", 5},
    {65, u"CursorDir", 0},
    {66, u"LongName", 0},
    {69, u"Icon", 0},
    {70, u"SplitterWidth", 6},
    {71, u"Debug", 0},
};
// These rows fill the gaps in kMainRows; together the two tables cover keys 0 to 71 once each.
// Language is the one string here with a default that is not empty.
constexpr TextRow kMainTexts[] = {
    {1, u"SkinImagePath", u""},   {5, u"Language", u"English"}, {39, u"TempPath", u""},
    {41, u"DataVer", u""},        {43, u"VekPath", u""},        {44, u"ImportPath", u""},
    {45, u"TemplatePath", u""},   {46, u"CXCPath", u""},        {47, u"CXPPath", u""},
    {48, u"CGWPath", u""},        {49, u"CGPPath", u""},        {50, u"CBGPath", u""},
    {51, u"OtherCraftPath", u""}, {52, u"YnsPath", u""},        {53, u"TpfPath", u""},
    {54, u"ChangePath", u""},     {55, u"ComparePath", u""},    {56, u"GCSPath", u""},
    {57, u"CFGPath", u""},        {58, u"RCSPath", u""},        {59, u"COPPath", u""},
    {60, u"SHSPath", u""},        {67, u"User", u""},           {68, u"Pellok", u""},
};
constexpr IntRow kHintRows[] = {
    {0, u"Display", 1}, {1, u"Scale", 18}, {2, u"Grid", 1}, {3, u"Middle", 1}, {4, u"Symmetry", 0},
};
// The first key past the two Main tables, whose last is 71.
constexpr int kMainUnnamed[] = {72};
// The first key past kHintRows, whose last is 4.
constexpr int kHintUnnamed[] = {5};

// Computed defaults depend on other keys, so every default is read before anything is written.
TEST_F(MainSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    const GroupUnderTest mainTable{u"Main",
                                   prefsmith::mainGroup,
                                   kMainRows,
                                   GetMainParameters,
                                   SetMainParameters,
                                   kMainUnnamed,
                                   0,
                                   kMainTexts,
                                   GetMainStringParameters,
                                   SetMainStringParameters,
                                   true};
    const GroupUnderTest hintTable{u"Hint",           prefsmith::hintGroup, kHintRows,
                                   GetHintParameters, SetHintParameters,    kHintUnnamed};
    // Hint is read before Main is written because its Scale follows Main's Icon: 18 with Icon at
    // 0, but 24 with Icon at 1.
    expectDefaults(mainTable);
    expectDefaults(hintTable);
    expectStored(mainTable);
    expectStored(hintTable);
}

TEST_F(MainSettingsTest, LanguageDefaultFollowsTheLocaleAtEveryReadUntilOneIsStored) {
    // The language decides here, not the territory: Chinese in Taiwan gives Chinese, and
    // Portuguese in Brazil gives Portugal. Norwegian and German stand for languages without a name
    // of their own, which fall back to English.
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
    // There is no restart between the cases. The answer changes with the locale on a running
    // store, so this default is not cached, unlike the widths in the next test.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.locale.name().toStdString());
        QLocale::setDefault(entry.locale);
        EXPECT_EQ(mainLanguage(), entry.language.toString());
    }
    // Had a read stored its default, the first locale's language would have stuck for the later
    // ones.
    EXPECT_FALSE(registry().readString(kMainKey, u"Language"_qs).found());

    // A stored language wins over the locale: under a Russian locale the answer is Japan, not
    // Russia.
    SetMainStringParameters(MainLanguage, u"Japan"_qs);
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(mainLanguage(), u"Japan"_qs);
}

TEST_F(MainSettingsTest, IconModeSetsWidthAndScaleDefaultsWhichAreCachedLikeStoredValues) {
    // Icon goes straight into the registry before anything has read it, so the first read finds 1
    // there and not a cached 0.
    ASSERT_TRUE(registry().writeValue(kMainKey, u"Icon"_qs, 1u));
    // A marker for the check below: working out a default reads another key, and the registry base
    // must be the same afterwards.
    workspace().SetRegistryBase(u"Elsewhere"_qs);
    // The scale is read first, so the icon mode is read from inside the Hint group.
    EXPECT_EQ(GetHintParameters(HintScale), 24);
    EXPECT_EQ(GetMainParameters(MainSketchkitWidth), 170);
    EXPECT_EQ(workspace().GetRegistryBase(), u"Elsewhere"_qs);

    // A new mode does not recompute what was already read. Both values were cached by the reads
    // above and stay at 170 and 24 until the restart.
    SetMainParameters(MainIconMode, 0);
    EXPECT_EQ(GetMainParameters(MainSketchkitWidth), 170);
    EXPECT_EQ(GetHintParameters(HintScale), 24);
    // The computed defaults are held in the cache alone and were not written, which is why the
    // restart below can give other values.
    EXPECT_FALSE(registry().readDword(kMainKey, u"SketchkitWidth"_qs).found());
    EXPECT_FALSE(registry().readDword(kHintKey, u"Scale"_qs).found());

    StopPrefsmith();
    EXPECT_EQ(GetMainParameters(MainSketchkitWidth), 120);
    EXPECT_EQ(GetHintParameters(HintScale), 18);
}

TEST_F(MainSettingsTest, ViewCountWidthIsWorthTwoHundredTenPerSystemOfTheStoredMachine) {
    // The kinds 0 to 4 stand for 2, 1, 3, 4 and 2 systems, so kind 2 gives 210 * 3 = 630.
    const struct {
        std::uint32_t kind;
        int width;
    } cases[] = {{0, 420}, {1, 210}, {2, 630}, {3, 840}, {4, 420}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.kind);
        // Each case needs a new start, because the width is cached by its first read and would be
        // given again for the next kind.
        startProcess(vektest::scratchFolder() + u"registry.json"_qs);
        ASSERT_TRUE(registry().writeValue(kVelmarKey, u"System"_qs, entry.kind));
        EXPECT_EQ(GetMainParameters(MainViewCntWidth), entry.width);
        EXPECT_FALSE(registry().readDword(kMainKey, u"ViewCntWidth"_qs).found());
    }
}

TEST_F(MainSettingsTest, IconSizeFollowsModeAndLargeFlag) {
    // The mode counts as zero or not zero: 0 gives 16 or 20, while 1, 7 and -1 use the pair 24 and
    // 32.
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
    // The limit is the default scale of the icon mode, 18 for mode 0 and 24 for mode 1. A stored
    // 19 is therefore cut to 18 in mode 0 but kept in mode 1. A scale equal to the limit stays,
    // and smaller ones, 0 included, are not raised.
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
        // The last case expects no Scale in the registry, so nothing stored by the earlier cases
        // may be left over.
        startProcess(vektest::scratchFolder() + u"registry.json"_qs);
        ASSERT_TRUE(registry().writeValue(kMainKey, u"Icon"_qs,
                                          static_cast<std::uint32_t>(entry.iconMode)));
        if (entry.stored) {
            ASSERT_TRUE(registry().writeValue(kHintKey, u"Scale"_qs,
                                              static_cast<std::uint32_t>(*entry.stored)));
        }
        CheckHintScale();
        // Reads the registry directly, because the getter would give a default even when nothing
        // is stored.
        const auto stored = registry().readDword(kHintKey, u"Scale"_qs);
        EXPECT_EQ(stored.found(), entry.after.has_value());
        if (entry.after) {
            EXPECT_EQ(static_cast<int>(stored.value), *entry.after);
            // The getter must agree with the registry, so no old scale may be left in the cache
            // after a correction.
            EXPECT_EQ(GetHintParameters(HintScale), *entry.after);
        }
    }
}

}  // namespace
