/*
 * Describes the program-wide options and the pointer hint's options as constant tables of key,
 * stored name and default, which short accessors pass to the settings store with a key. Some
 * defaults are functions, since they depend on the icon mode, the machine type or the locale. The
 * icon mode (MainIconMode) ties the two groups together: it decides a default pane width, the
 * default hint scale and the limit in CheckHintScale, which therefore has to run after a new mode
 * has been written.
 */
#include "settings/groups/MainSettings.h"

#include "settings/pages/PropertyMachineType.h"
#include "settings/store/SettingsStore.h"

#include <QLocale>

#include <algorithm>

namespace prefsmith {
namespace {

// Reads Main while a default of Main or Hint is being worked out. This ends because MainIconMode
// has no computed default; giving it one that calls this function would recurse without end.
bool bigIcons() {
    return GetMainParameters(MainIconMode) != 0;
}

// The default QLocale follows the system locale unless the program has set
// another one with QLocale::setDefault.
QString languageOfLocale() {
    // Only the language counts, not the country, so a Brazilian Portuguese locale also gives
    // "Portugal". A language without a case, German for one, gives "English".
    switch (QLocale().language()) {
        case QLocale::Arabic:
            return u"Arab"_qs;
        case QLocale::Chinese:
            return u"Chinese"_qs;
        case QLocale::Spanish:
            return u"Spain"_qs;
        case QLocale::Italian:
            return u"Italy"_qs;
        case QLocale::Japanese:
            return u"Japan"_qs;
        case QLocale::Korean:
            return u"Korean"_qs;
        case QLocale::Portuguese:
            return u"Portugal"_qs;
        case QLocale::Russian:
            return u"Russia"_qs;
        case QLocale::Turkish:
            return u"Turkey"_qs;
        case QLocale::Indonesian:
            return u"Indonesia"_qs;
        case QLocale::Vietnamese:
            return u"Vietnam"_qs;
        case QLocale::Bengali:
            return u"Bengal"_qs;
        default:
            return u"English"_qs;
    }
}

int sketchkitWidth() {
    return bigIcons() ? 170 : 120;
}

// Grows with the machine: two systems make 420, three make 630.
int viewCntWidth() {
    return 210 * prefsmith::CPropertyMachineType::GetSystemNumber();
}

int hintScale() {
    return bigIcons() ? 24 : 18;
}

// These spellings are the names of the stored values. Correcting one would make the program look
// under another name and miss what users have already saved.
constexpr KeyName kMainNames[] = {
    {0, u"ApplicationLook"},  {1, u"SkinImagePath"},
    {2, u"SkinImageType"},    {3, u"SkinImageBright"},
    {4, u"SkinImageColor"},   {5, u"Language"},
    {6, u"Mirror"},           {7, u"Function"},
    {8, u"Select"},           {9, u"Sketchkit"},
    {10, u"WorkSpace"},       {11, u"ColorSpace"},
    {12, u"DisplayCross"},    {13, u"BigGrid"},
    {14, u"SmallGridColor"},  {15, u"BigGridColor"},
    {16, u"CrossColor"},      {17, u"MiddleColor"},
    {18, u"AutoSave"},        {19, u"ClearClipboard"},
    {20, u"Calculator"},      {21, u"TemplateHintSize"},
    {22, u"SketchkitWidth"},  {23, u"WorkSpaceWidth"},
    {24, u"NavigationWidth"}, {25, u"ViewListWidth"},
    {26, u"ViewCntWidth"},    {27, u"WorkParamWidth"},
    {28, u"UndoNumber"},      {29, u"SketchkitAlign"},
    {30, u"WorkSpaceAlign"},  {31, u"SeclectionMode"},
    {32, u"CurvenMode"},      {33, u"WheelMode"},
    {34, u"FringeScroll"},    {35, u"ColorNumber"},
    {36, u"ColorAlign"},      {37, u"HelperTopic"},
    {38, u"NewVersion"},      {39, u"TempPath"},
    {40, u"ParamVer"},        {41, u"DataVer"},
    {42, u"HelperVer"},       {43, u"VekPath"},
    {44, u"ImportPath"},      {45, u"TemplatePath"},
    {46, u"CXCPath"},         {47, u"CXPPath"},
    {48, u"CGWPath"},         {49, u"CGPPath"},
    {50, u"CBGPath"},         {51, u"OtherCraftPath"},
    {52, u"YnsPath"},         {53, u"TpfPath"},
    {54, u"ChangePath"},      {55, u"ComparePath"},
    {56, u"GCSPath"},         {57, u"CFGPath"},
    {58, u"RCSPath"},         {59, u"COPPath"},
    {60, u"SHSPath"},         {61, u"UpdatePDF"},
    {62, u"AuxSensitive"},    {63, u"AuxDirection"},
    {64, u"GridSize"},        {65, u"CursorDir"},
    {66, u"LongName"},        {67, u"User"},
    {68, u"Pellok"},          {69, u"Icon"},
    {70, u"SplitterWidth"},   {71, u"Debug"},
};

// Keys not listed here (the zero defaults and the string keys) take the fallback 0.
constexpr IntDefault kMainDefaults[] = {
    {2, 1},
    {4, static_cast<int>(0xFF000000u)},
    {7, 1},
    {10, 1},
    {12, 1},
    {13, 10},
    {14, 0x908070},
    {15, 0xFFFFFF},
    {16, 0xC0C0C0},
    {17, 255},
    {20, 1},
    {21, 16},
    {22, 0, sketchkitWidth},
    {23, 420},
    {24, 300},
    {25, 150},
    {26, 0, viewCntWidth},
    {27, 200},
    {28, 25},
    {30, 1},
    {31, 1},
    {33, 1},
    {34, 1},
    {37, 1},
    {61, 1},
    {62, 50},
    {64, 5},
    {70, 6},
};

constexpr TextDefault kMainTexts[] = {
    {5, {}, languageOfLocale},
};

constexpr KeyName kHintNames[] = {
    {0, u"Display"}, {1, u"Scale"}, {2, u"Grid"}, {3, u"Middle"}, {4, u"Symmetry"},
};

// HintSymmetry has no row and so falls back to 0. The scale is computed, as its default follows a
// key of the Main group: 24 with big icons, 18 with small ones.
constexpr IntDefault kHintDefaults[] = {
    {0, 1},
    {HintScale, 0, hintScale},
    {2, 1},
    {3, 1},
};

}  // namespace

// The empty first member places these values in "Settings" itself, while Hint names a group below
// it.
const SettingsGroup mainGroup{{}, u"Main", kMainNames, kMainDefaults, kMainTexts};
const SettingsGroup hintGroup{u"Hint", u"Hint", kHintNames, kHintDefaults};

}  // namespace prefsmith

int GetMainParameters(int key) {
    return prefsmith::readInt(prefsmith::mainGroup, key);
}

void SetMainParameters(int key, int value) {
    prefsmith::writeInt(prefsmith::mainGroup, key, value);
}

// The kind of key is not checked here: the caller has to use this pair for the string keys and the
// integer pair for the others.
void GetMainStringParameters(int key, QString& value) {
    value = prefsmith::readString(prefsmith::mainGroup, key);
}

void SetMainStringParameters(int key, const QString& value) {
    prefsmith::writeString(prefsmith::mainGroup, key, value);
}

int GetHintParameters(int key) {
    return prefsmith::readInt(prefsmith::hintGroup, key);
}

void SetHintParameters(int key, int value) {
    prefsmith::writeInt(prefsmith::hintGroup, key, value);
}

// Mode 0 gives 16 or 20 pixels, any other value 24 or 32, the same split as in bigIcons.
int GetMainIconSize(int iconMode, bool large) {
    if (iconMode == 0) {
        return large ? 20 : 16;
    }
    return large ? 32 : 24;
}

// Matters when the mode goes from big to small icons: a stored 24 is then above the limit min(18,
// 20) = 18 and becomes 18. A stored 12 is below it and stays.
void CheckHintScale() {
    const int scale = GetHintParameters(HintScale);
    if (scale == 0) {
        return;
    }
    const int defaultScale = prefsmith::intDefault(prefsmith::hintGroup, HintScale);
    // Neither above the default nor above the large icon size of the mode.
    const int limit =
        std::min(defaultScale, GetMainIconSize(GetMainParameters(MainIconMode), true));
    if (scale > limit) {
        SetHintParameters(HintScale, defaultScale);
    }
}
