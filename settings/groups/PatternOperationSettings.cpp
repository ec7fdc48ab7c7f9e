/*
 * Stores the options of seven pattern operations, one settings group for each. A group joins a
 * table of key names to tables of integer and text defaults, and the accessors at the end only add
 * the group to the key before they call the store. A key number therefore has a meaning only
 * within its group, and callers choose between the integer and the string accessors by key, as
 * nothing here checks the kind.
 */
#include "settings/groups/PatternOperationSettings.h"

#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

constexpr KeyName kBackIntarsiaNames[] = {{0, u"Width"}, {1, u"Height"}, {2, u"Keep"}};
constexpr IntDefault kBackIntarsiaDefaults[] = {{0, 16}, {1, 16}, {2, 1}};

// ShapeSetting: seven narrowing entries of four keys (narrowing, hide, left
// colour, right colour) between "Select" and "Extending".
constexpr KeyName kShapeSettingNames[] = {
    {0, u"Select"},     {1, u"Narrowing1"}, {2, u"Narrowing2"}, {3, u"Narrowing3"},
    {4, u"Narrowing4"}, {5, u"Narrowing5"}, {6, u"Narrowing6"}, {7, u"Narrowing7"},
    {8, u"Hide1"},      {9, u"Hide2"},      {10, u"Hide3"},     {11, u"Hide4"},
    {12, u"Hide5"},     {13, u"Hide6"},     {14, u"Hide7"},     {15, u"LColor1"},
    {16, u"LColor2"},   {17, u"LColor3"},   {18, u"LColor4"},   {19, u"LColor5"},
    {20, u"LColor6"},   {21, u"LColor7"},   {22, u"RColor1"},   {23, u"RColor2"},
    {24, u"RColor3"},   {25, u"RColor4"},   {26, u"RColor5"},   {27, u"RColor6"},
    {28, u"RColor7"},   {29, u"Extending"}};
// Every narrowing defaults to its entry's number; the other keys take the fallback 0.
constexpr IntDefault kShapeSettingDefaults[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4},
                                                {5, 5}, {6, 6}, {7, 7}};

// CompressSeparate: four function entries, each a function, a type, an
// exception and five values.
constexpr KeyName kCompressSeparateNames[] = {
    {0, u"Action"},   {1, u"Func1"},    {2, u"Func2"},    {3, u"Func3"},    {4, u"Func4"},
    {5, u"Type1"},    {6, u"Type2"},    {7, u"Type3"},    {8, u"Type4"},    {9, u"Except1"},
    {10, u"Except2"}, {11, u"Except3"}, {12, u"Except4"}, {13, u"Value11"}, {14, u"Value12"},
    {15, u"Value13"}, {16, u"Value14"}, {17, u"Value15"}, {18, u"Value21"}, {19, u"Value22"},
    {20, u"Value23"}, {21, u"Value24"}, {22, u"Value25"}, {23, u"Value31"}, {24, u"Value32"},
    {25, u"Value33"}, {26, u"Value34"}, {27, u"Value35"}, {28, u"Value41"}, {29, u"Value42"},
    {30, u"Value43"}, {31, u"Value44"}, {32, u"Value45"}};
// Keys 0 to 12 take the fallback 0.
constexpr IntDefault kCompressSeparateDefaults[] = {
    {13, -1}, {14, -1}, {15, -1}, {16, -1}, {17, -1}, {18, -1}, {19, -1},
    {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, -1}, {25, -1}, {26, -1},
    {27, -1}, {28, -1}, {29, -1}, {30, -1}, {31, -1}, {32, -1}};

constexpr KeyName kNarrowingSplitNames[] = {{0, u"Part"}, {1, u"Original"}, {2, u"Color"}};
constexpr IntDefault kNarrowingSplitDefaults[] = {{0, 1}, {1, 0}};
// Color has its default here and not among the integers because key 2 is a string; a new key needs
// its row in the table of its own kind.
constexpr TextDefault kNarrowingSplitTexts[] = {{2, u""}};

constexpr KeyName kPartSplitNames[] = {{0, u"Color"}};
constexpr TextDefault kPartSplitTexts[] = {{0, u""}};

constexpr KeyName kSlideDrawNames[] = {{0, u"Part"}, {1, u"Color"}, {2, u"Direction"}};
constexpr IntDefault kSlideDrawDefaults[] = {{0, 0}, {2, 0}};
// The default is the text "0" and not an empty one, so a caller that reads the colours before any
// are stored still gets one character.
constexpr TextDefault kSlideDrawTexts[] = {{1, u"0"}};

constexpr KeyName kFillJacquardViewNames[] = {{0, u"Left"}};
// An explicit 0 has the same effect as leaving the row out, since 0 is the fallback.
constexpr IntDefault kFillJacquardViewDefaults[] = {{0, 0}};

}  // namespace

// The header declares these groups extern, and that earlier declaration is what lets other files
// link to them: constexpr alone would make each one private to this file.
constexpr SettingsGroup backIntarsiaGroup{u"BackIntarsia", u"BackIntarsia", kBackIntarsiaNames,
                                          kBackIntarsiaDefaults};
// For entry n from 1 to 7 the keys are n, 7 + n, 14 + n and 21 + n: entry 3 uses 3, 10, 17 and 24.
// Renumbering a single key would break this step of seven.
constexpr SettingsGroup shapeSettingGroup{u"ShapeSetting", u"ShapeSetting", kShapeSettingNames,
                                          kShapeSettingDefaults};
// For function n from 1 to 4 the function, type and exception are keys n, 4 + n and 8 + n, and
// value v from 1 to 5 is key 7 + 5n + v. Value 2 of function 3 is thus 7 + 15 + 2 = 24, "Value32".
constexpr SettingsGroup compressSeparateGroup{u"CompressSeparate", u"CompressSeparate",
                                              kCompressSeparateNames, kCompressSeparateDefaults};
constexpr SettingsGroup narrowingSplitGroup{u"NarrowingSplit", u"NarrowingSplit",
                                            kNarrowingSplitNames, kNarrowingSplitDefaults,
                                            kNarrowingSplitTexts};
// The empty braces hold the place of the integer defaults; without them the text table would land
// in that member.
constexpr SettingsGroup partSplitGroup{
    u"PartSplit", u"PartSplit", kPartSplitNames, {}, kPartSplitTexts};
constexpr SettingsGroup slideDrawGroup{u"SlideDraw", u"SlideDraw", kSlideDrawNames,
                                       kSlideDrawDefaults, kSlideDrawTexts};
constexpr SettingsGroup fillJacquardViewGroup{u"FillJacquardView", u"FillJacquardView",
                                              kFillJacquardViewNames, kFillJacquardViewDefaults};

}  // namespace prefsmith

using prefsmith::readInt;
using prefsmith::readString;
using prefsmith::writeDefault;
using prefsmith::writeInt;
using prefsmith::writeString;

int GetBackIntarsiaParameters(int key) {
    return readInt(prefsmith::backIntarsiaGroup, key);
}
void SetBackIntarsiaParameters(int key, int value) {
    writeInt(prefsmith::backIntarsiaGroup, key, value);
}

// While nothing is stored, keys 1 to 7 give their own numbers and the other keys give 0.
int GetShapeSettingParameters(int key) {
    return readInt(prefsmith::shapeSettingGroup, key);
}
void SetShapeSettingParameters(int key, int value) {
    writeInt(prefsmith::shapeSettingGroup, key, value);
}

int GetCompressSeparateParameters(int key) {
    return readInt(prefsmith::compressSeparateGroup, key);
}
void SetCompressSeparateParameters(int key, int value) {
    writeInt(prefsmith::compressSeparateGroup, key, value);
}
// Puts back a single key, with the value taken from the group's defaults: key 20 goes to -1, key 3
// to the fallback 0. A full reset takes one call for each key from 0 to 32.
void SetDefaultCompressSeparateParameters(int key) {
    writeDefault(prefsmith::compressSeparateGroup, key);
}

int GetNarrowingSplitParameters(int key) {
    return readInt(prefsmith::narrowingSplitGroup, key);
}
void SetNarrowingSplitParameters(int key, int value) {
    writeInt(prefsmith::narrowingSplitGroup, key, value);
}
// Meant for key 2; Part and Original go through the integer pair.
void GetNarrowingSplitStringParameters(int key, QString& value) {
    value = readString(prefsmith::narrowingSplitGroup, key);
}
void SetNarrowingSplitStringParameters(int key, const QString& value) {
    writeString(prefsmith::narrowingSplitGroup, key, value);
}

int GetPartSplitParameters(int key) {
    return readInt(prefsmith::partSplitGroup, key);
}
void SetPartSplitParameters(int key, int value) {
    writeInt(prefsmith::partSplitGroup, key, value);
}
// Color is the group's sole key, so 0 is the key to pass here.
void GetPartSplitStringParameters(int key, QString& value) {
    value = readString(prefsmith::partSplitGroup, key);
}
void SetPartSplitStringParameters(int key, const QString& value) {
    writeString(prefsmith::partSplitGroup, key, value);
}

int GetSlideDrawParameters(int key) {
    return readInt(prefsmith::slideDrawGroup, key);
}
void SetSlideDrawParameters(int key, int value) {
    writeInt(prefsmith::slideDrawGroup, key, value);
}
// Replaces what value held, so one QString can be reused for several reads.
void GetSlideDrawStringParameters(int key, QString& value) {
    value = readString(prefsmith::slideDrawGroup, key);
}
void SetSlideDrawStringParameters(int key, const QString& value) {
    writeString(prefsmith::slideDrawGroup, key, value);
}

int GetFillJacquardViewParameters(int key) {
    return readInt(prefsmith::fillJacquardViewGroup, key);
}
void SetFillJacquardViewParameters(int key, int value) {
    writeInt(prefsmith::fillJacquardViewGroup, key, value);
}
