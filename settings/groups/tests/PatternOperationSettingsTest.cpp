/*
 * Checks the settings groups of the pattern operations. The row tables give key, value name and
 * default, kOperationGroups joins them to the getters and setters, and one test passes each group
 * to expectKeyTable. Two more tests look at string keys read through the integer getters and at
 * SetDefaultCompressSeparateParameters, which puts single keys back to their default in both the
 * cache and the store.
 */
#include "settings/groups/PatternOperationSettings.h"

#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

constexpr IntRow kBackIntarsiaRows[] = {{0, u"Width", 16}, {1, u"Height", 16}, {2, u"Keep", 1}};
// Keys 1 to 28 are four runs of seven, so a key is the start of its run plus the number in the
// name less 1: LColor3 is 15 + 2 = 17. The Narrowing defaults equal their own number, while the
// other rows start at 0.
constexpr IntRow kShapeSettingRows[] = {
    {0, u"Select", 0},     {1, u"Narrowing1", 1}, {2, u"Narrowing2", 2}, {3, u"Narrowing3", 3},
    {4, u"Narrowing4", 4}, {5, u"Narrowing5", 5}, {6, u"Narrowing6", 6}, {7, u"Narrowing7", 7},
    {8, u"Hide1", 0},      {9, u"Hide2", 0},      {10, u"Hide3", 0},     {11, u"Hide4", 0},
    {12, u"Hide5", 0},     {13, u"Hide6", 0},     {14, u"Hide7", 0},     {15, u"LColor1", 0},
    {16, u"LColor2", 0},   {17, u"LColor3", 0},   {18, u"LColor4", 0},   {19, u"LColor5", 0},
    {20, u"LColor6", 0},   {21, u"LColor7", 0},   {22, u"RColor1", 0},   {23, u"RColor2", 0},
    {24, u"RColor3", 0},   {25, u"RColor4", 0},   {26, u"RColor5", 0},   {27, u"RColor6", 0},
    {28, u"RColor7", 0},   {29, u"Extending", 0}};
// The names from Value11 on carry two digits, a group from 1 to 4 and a place from 1 to 5. The key
// is 13 + 5 * (group - 1) + (place - 1), so Value45 is 13 + 15 + 4 = 32. Their default is -1,
// since 0 would be a value like any other.
constexpr IntRow kCompressSeparateRows[] = {
    {0, u"Action", 0},    {1, u"Func1", 0},     {2, u"Func2", 0},     {3, u"Func3", 0},
    {4, u"Func4", 0},     {5, u"Type1", 0},     {6, u"Type2", 0},     {7, u"Type3", 0},
    {8, u"Type4", 0},     {9, u"Except1", 0},   {10, u"Except2", 0},  {11, u"Except3", 0},
    {12, u"Except4", 0},  {13, u"Value11", -1}, {14, u"Value12", -1}, {15, u"Value13", -1},
    {16, u"Value14", -1}, {17, u"Value15", -1}, {18, u"Value21", -1}, {19, u"Value22", -1},
    {20, u"Value23", -1}, {21, u"Value24", -1}, {22, u"Value25", -1}, {23, u"Value31", -1},
    {24, u"Value32", -1}, {25, u"Value33", -1}, {26, u"Value34", -1}, {27, u"Value35", -1},
    {28, u"Value41", -1}, {29, u"Value42", -1}, {30, u"Value43", -1}, {31, u"Value44", -1},
    {32, u"Value45", -1}};
constexpr IntRow kNarrowingSplitRows[] = {{0, u"Part", 1}, {1, u"Original", 0}};
// Key 1 holds a string and is listed in kSlideDrawTexts, where its default is the text 0 and not
// an empty one.
constexpr IntRow kSlideDrawRows[] = {{0, u"Part", 0}, {2, u"Direction", 0}};
constexpr IntRow kFillJacquardViewRows[] = {{0, u"Left", 0}};

constexpr TextRow kNarrowingSplitTexts[] = {{2, u"Color", u""}};
constexpr TextRow kPartSplitTexts[] = {{0, u"Color", u""}};
constexpr TextRow kSlideDrawTexts[] = {{1, u"Color", u"0"}};

// Above the highest key of these tables, 32, so no group has a name for it.
constexpr int kUnlistedOperationKeys[] = {40};

// PartSplit has no integer keys, so an empty list takes the place of its rows; its one key, 0, is
// in the string table. Groups with string rows write out the 0 before them to keep the fields in
// position.
const GroupUnderTest kOperationGroups[] = {
    {u"BackIntarsia", prefsmith::backIntarsiaGroup, kBackIntarsiaRows, GetBackIntarsiaParameters,
     SetBackIntarsiaParameters, kUnlistedOperationKeys},
    {u"ShapeSetting", prefsmith::shapeSettingGroup, kShapeSettingRows, GetShapeSettingParameters,
     SetShapeSettingParameters, kUnlistedOperationKeys},
    {u"CompressSeparate", prefsmith::compressSeparateGroup, kCompressSeparateRows,
     GetCompressSeparateParameters, SetCompressSeparateParameters, kUnlistedOperationKeys},
    {u"NarrowingSplit", prefsmith::narrowingSplitGroup, kNarrowingSplitRows,
     GetNarrowingSplitParameters, SetNarrowingSplitParameters, kUnlistedOperationKeys, 0,
     kNarrowingSplitTexts, GetNarrowingSplitStringParameters, SetNarrowingSplitStringParameters},
    {u"PartSplit",
     prefsmith::partSplitGroup,
     {},
     GetPartSplitParameters,
     SetPartSplitParameters,
     kUnlistedOperationKeys,
     0,
     kPartSplitTexts,
     GetPartSplitStringParameters,
     SetPartSplitStringParameters},
    {u"SlideDraw", prefsmith::slideDrawGroup, kSlideDrawRows, GetSlideDrawParameters,
     SetSlideDrawParameters, kUnlistedOperationKeys, 0, kSlideDrawTexts,
     GetSlideDrawStringParameters, SetSlideDrawStringParameters},
    {u"FillJacquardView", prefsmith::fillJacquardViewGroup, kFillJacquardViewRows,
     GetFillJacquardViewParameters, SetFillJacquardViewParameters, kUnlistedOperationKeys},
};

using PatternOperationSettingsTest = StartedStore;

TEST_F(PatternOperationSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    for (const GroupUnderTest& operation : kOperationGroups) {
        expectKeyTable(operation);
    }
}

TEST_F(PatternOperationSettingsTest, AColourStringKeyReadAsAnIntegerGivesZero) {
    QString colours;
    GetSlideDrawStringParameters(1, colours);
    EXPECT_EQ(colours, u"0"_qs);
    EXPECT_EQ(GetSlideDrawParameters(1), 0);

    // The text could be read as a number, yet the integer getter gives 0 and not 5.
    SetPartSplitStringParameters(0, u"5"_qs);
    EXPECT_EQ(GetPartSplitParameters(0), 0);
}

TEST_F(PatternOperationSettingsTest, ResettingTheValuesPutsNoValueBackInStoreAndCache) {
    for (int key = 13; key <= 32; ++key) {
        SetCompressSeparateParameters(key, 7);
    }
    // Key 1 lies outside the range that is reset, so its 3 must still be there at the end.
    SetCompressSeparateParameters(1, 3);
    for (int key = 13; key <= 32; ++key) {
        SetDefaultCompressSeparateParameters(key);
        // Checked without a restart, so the cached 7 must have been replaced as well as the stored
        // one.
        EXPECT_EQ(GetCompressSeparateParameters(key), -1) << key;
    }
    // Drops the cache, so the reads below show what the store itself holds.
    StopPrefsmith();
    const QString key = groupKey(u"CompressSeparate"_qs);
    for (const IntRow& row : kCompressSeparateRows) {
        const int expected = row.key == 1 ? 3 : row.defaultValue;
        EXPECT_EQ(GetCompressSeparateParameters(row.key), expected) << row.key;
    }
    // The registry value is an unsigned 32-bit number, in which -1 appears as 0xFFFFFFFF. Finding
    // it shows that the reset writes the default and does not remove the value.
    EXPECT_EQ(registry().readDword(key, u"Value11"_qs).value, 0xFFFFFFFFu);
}

}  // namespace
