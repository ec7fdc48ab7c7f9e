/*
 * Checks that the settings of the drawing tools read the right defaults and are stored under the
 * right registry names. The row tables give key, value name and default; kToolGroups joins each
 * table to its group, getter and setter, and one test passes them all to expectKeyTable. The other
 * tests cover what a table cannot show: keys without a name, keys sharing a name, a string key
 * read as an integer, and the Shadow lookup of name and value. Read values are cached, so
 * StopPrefsmith is called wherever a test needs the next read to come from the registry.
 */
#include "settings/groups/DrawingToolSettings.h"

#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// The tools' keys as installed systems have them stored.
constexpr IntRow kDrawRows[] = {
    {13, u"Selection", 2},         {17, u"SingleCopy", 1},      {18, u"LineCopy", 0},
    {19, u"MatrixCopy", 0},        {21, u"Mirror", 0},          {22, u"Mirror", 0},
    {32, u"InsertRowNumber", 1},   {33, u"InsertRowNumber", 1}, {34, u"InsertColNumber", 1},
    {35, u"InsertColNumber", 1},   {36, u"DeleteRowNumber", 1}, {37, u"DeleteColNumber", 1},
    {38, u"BorderNumber", 1},      {39, u"BorderNumber", 1},    {40, u"BorderNumber", 1},
    {41, u"BorderNumber", 1},      {42, u"BorderNumber", 1},    {51, u"DeleteOnHide", 1},
    {52, u"EnabledEmbed", 0},      {53, u"HideRange", 0},       {54, u"SelectionColor", 0xFFFFFF},
    {55, u"InsertEqualDelete", 1}, {56, u"CopyFuncLine", 0},    {57, u"PastePoint", 1}};
constexpr IntRow kMoveRows[] = {{0, u"UpDown", 1}, {1, u"LeftRight", 1}};
constexpr IntRow kRotateRows[] = {{0, u"Direction", 0}, {1, u"Original", 3}, {2, u"Angle", 90},
                                  {3, u"Clear", 1},     {4, u"Rect", 0},     {5, u"NotShow", 0}};
constexpr IntRow kMatrixCopyRows[] = {{0, u"Direction", 1}, {1, u"Horz", 2}, {2, u"Vert", 2}};
constexpr IntRow kLineCopyRows[] = {{0, u"Direction", 0}, {1, u"Angle", 0}, {2, u"Number", 1}};
constexpr IntRow kLineRows[] = {{0, u"Lock", 0}, {1, u"Angle", 0}, {2, u"Unlock", 1}};
constexpr IntRow kMirrorCopyRows[] = {{0, u"Direction", 1}, {1, u"Interval", 0}};
constexpr IntRow kBatchCopyRows[] = {{0, u"Number", 10}, {1, u"Times", 0}};
constexpr IntRow kRectRows[] = {
    {0, u"Height", 10}, {1, u"Width", 10}, {2, u"Center", 0}, {3, u"Concentric", 0}};
constexpr IntRow kFillRows[] = {
    {0, u"ByColor", 1},   {1, u"Connect", 1},           {2, u"Zero", 1},
    {3, u"Direction", 6}, {4, u"EnableBorderColor", 0}, {5, u"BorderColor", 0}};
constexpr IntRow kAirBrushRows[] = {{0, u"Radius", 10}, {1, u"Density", 10}};
constexpr IntRow kRubberRows[] = {{0, u"Radius", 3}};
constexpr IntRow kBorderRows[] = {{0, u"Outer", 1}, {1, u"CurrentPlace", 1}};
constexpr IntRow kFillOneCircleRows[] = {{0, u"Row", 1}, {1, u"Width", 1}, {2, u"Color", 1}};
constexpr IntRow kSelectionRows[] = {{0, u"Cut", 0}, {1, u"Horz", 0}, {2, u"Vert", 0}};
constexpr IntRow kPenBrushLineRows[] = {
    {0, u"Style", 0}, {1, u"Fill", 3}, {2, u"Blank", 3}, {3, u"Size", 1}, {4, u"Transparency", 1}};
constexpr IntRow kPenBrushRectRows[] = {{0, u"Style", 0},        {1, u"IsMesh", 0},
                                        {2, u"Fill", 3},         {3, u"Blank", 3},
                                        {4, u"Transparency", 1}, {5, u"NormalMesh", 1},
                                        {6, u"SymmetryHorz", 0}, {7, u"SymmetryVert", 0}};
// Keys 1 and 8 are absent because they hold strings and stand in kTextStringRows. The FontMask
// default is above the largest int, and braces refuse a narrowing constant, so the cast is needed;
// the row then holds -402653169, which has the same 32 bits.
constexpr IntRow kTextRows[] = {
    {0, u"Output", 0},     {2, u"FontSize", 4},     {3, u"FontMask", static_cast<int>(0xE800000Fu)},
    {4, u"FontEffect", 0}, {5, u"FontHeight", 240}, {6, u"FontCharSet", 0},
    {7, u"FontPitch", 34}};
// Key 16 is not here because it holds a string; it is the single row of kInsertRowColStringRows.
constexpr IntRow kInsertRowColRows[] = {{0, u"Mode", 0},
                                        {1, u"PassNumber", 1},
                                        {2, u"InsertNumber", 1},
                                        {3, u"IncrementInsert", 0},
                                        {4, u"IncrementPass", 0},
                                        {5, u"ColStart", 0},
                                        {6, u"ColEnd", 0},
                                        {7, u"RowStart", 0},
                                        {8, u"RowEnd", 0},
                                        {9, u"InsertLocalSplit", 0},
                                        {10, u"InsertSplitFuncLine", 0},
                                        {11, u"InsertUseClipData", 0},
                                        {12, u"InsertFillAvailabData", 0},
                                        {13, u"DeleteColorID", 0},
                                        {14, u"DeleteUseColorID", 0},
                                        {15, u"InsertColorID", 0}};
// Keys 5 to 29 are five blocks of five, one for each number at the end of the names. Block n
// starts at 5 * n, so CheckShadow3 is 15 and OverrideColor5 is 25 + 4 = 29.
constexpr IntRow kShadowRows[] = {
    {0, u"Needles", 0},         {1, u"Interval", 0},        {2, u"Type", 0},
    {3, u"IntervalRow", 0},     {4, u"Selection", 0},       {5, u"CheckShadow1", 0},
    {6, u"BaseColor1", 0},      {7, u"ShadowColor1", 0},    {8, u"CheckOverride1", 0},
    {9, u"OverrideColor1", 0},  {10, u"CheckShadow2", 0},   {11, u"BaseColor2", 0},
    {12, u"ShadowColor2", 0},   {13, u"CheckOverride2", 0}, {14, u"OverrideColor2", 0},
    {15, u"CheckShadow3", 0},   {16, u"BaseColor3", 0},     {17, u"ShadowColor3", 0},
    {18, u"CheckOverride3", 0}, {19, u"OverrideColor3", 0}, {20, u"CheckShadow4", 0},
    {21, u"BaseColor4", 0},     {22, u"ShadowColor4", 0},   {23, u"CheckOverride4", 0},
    {24, u"OverrideColor4", 0}, {25, u"CheckShadow5", 0},   {26, u"BaseColor5", 0},
    {27, u"ShadowColor5", 0},   {28, u"CheckOverride5", 0}, {29, u"OverrideColor5", 0}};

// These rows fill the gaps at 1 and 8 in kTextRows, so the two tables together give keys 0 to 8
// without overlap.
constexpr TextRow kTextStringRows[] = {{1, u"FontName", u"Arial"}, {8, u"String", u""}};
constexpr TextRow kInsertRowColStringRows[] = {{16, u"InsertColors", u""}};

// A key that none of the tables lists, the highest listed one being 57. It probes how a group
// treats a key without a name, so it has to stay outside the tables when keys are added.
constexpr int kUnlistedToolKeys[] = {1000};

// The fields go by position. The number after the unlisted keys is what an unnamed key reads on an
// empty store: 1 for Draw, 0 where it is left out. Text and InsertRowCol have to spell out that 0
// because their string rows, string getter and string setter come after it.
const GroupUnderTest kToolGroups[] = {
    {u"Draw", prefsmith::drawGroup, kDrawRows, GetDrawParameters, SetDrawParameters,
     kUnlistedToolKeys, 1},
    {u"Move", prefsmith::moveGroup, kMoveRows, GetMoveParameters, SetMoveParameters,
     kUnlistedToolKeys},
    {u"Rotate", prefsmith::rotateGroup, kRotateRows, GetRotateParameters, SetRotateParameters,
     kUnlistedToolKeys},
    {u"MatrixCopy", prefsmith::matrixCopyGroup, kMatrixCopyRows, GetMatrixCopyParameters,
     SetMatrixCopyParameters, kUnlistedToolKeys},
    {u"LineCopy", prefsmith::lineCopyGroup, kLineCopyRows, GetLineCopyParameters,
     SetLineCopyParameters, kUnlistedToolKeys},
    {u"Line", prefsmith::lineGroup, kLineRows, GetLineParameters, SetLineParameters,
     kUnlistedToolKeys},
    {u"MirrorCopy", prefsmith::mirrorCopyGroup, kMirrorCopyRows, GetMirrorCopyParameters,
     SetMirrorCopyParameters, kUnlistedToolKeys},
    {u"BatchCopy", prefsmith::batchCopyGroup, kBatchCopyRows, GetBatchCopyParameters,
     SetBatchCopyParameters, kUnlistedToolKeys},
    {u"Rect", prefsmith::rectGroup, kRectRows, GetRectParameters, SetRectParameters,
     kUnlistedToolKeys},
    {u"Fill", prefsmith::fillGroup, kFillRows, GetFillParameters, SetFillParameters,
     kUnlistedToolKeys},
    {u"AirBrush", prefsmith::airBrushGroup, kAirBrushRows, GetAirBrushParameters,
     SetAirBrushParameters, kUnlistedToolKeys},
    {u"Rubber", prefsmith::rubberGroup, kRubberRows, GetRubberParameters, SetRubberParameters,
     kUnlistedToolKeys},
    {u"Border", prefsmith::borderGroup, kBorderRows, GetBorderParameters, SetBorderParameters,
     kUnlistedToolKeys},
    {u"FillOneCircle", prefsmith::fillOneCircleGroup, kFillOneCircleRows,
     GetFillOneCircleParameters, SetFillOneCircleParameters, kUnlistedToolKeys},
    {u"Selection", prefsmith::selectionGroup, kSelectionRows, GetSelectionParameters,
     SetSelectionParameters, kUnlistedToolKeys},
    {u"PenBrushLine", prefsmith::penBrushLineGroup, kPenBrushLineRows, GetPenBrushLineParameters,
     SetPenBrushLineParameters, kUnlistedToolKeys},
    {u"PenBrushRect", prefsmith::penBrushRectGroup, kPenBrushRectRows, GetPenBrushRectParameters,
     SetPenBrushRectParameters, kUnlistedToolKeys},
    {u"Text", prefsmith::textGroup, kTextRows, GetTextParameters, SetTextParameters,
     kUnlistedToolKeys, 0, kTextStringRows, GetTextStringParameters, SetTextStringParameters},
    {u"InsertRowCol", prefsmith::insertRowColGroup, kInsertRowColRows, GetInsertRowColParameters,
     SetInsertRowColParameters, kUnlistedToolKeys, 0, kInsertRowColStringRows,
     GetInsertRowColStringParameters, SetInsertRowColStringParameters},
    {u"Shadow", prefsmith::shadowGroup, kShadowRows, GetShadowParameters, SetShadowParameters,
     kUnlistedToolKeys},
};

using DrawingToolSettingsTest = StartedStore;

// All defaults of a tool are read before its writes: keys sharing a name
// would otherwise read each other's writes.
TEST_F(DrawingToolSettingsTest, EveryKeyOfEveryToolReadsItsDefaultAndIsStoredUnderItsName) {
    for (const GroupUnderTest& tool : kToolGroups) {
        expectKeyTable(tool);
    }
}

TEST_F(DrawingToolSettingsTest, AStringKeyReadAsAnIntegerHasNoIntegerDefault) {
    QString font;
    GetTextStringParameters(1, font);
    EXPECT_EQ(font, u"Arial"_qs);
    // Key 1 is FontName. Although the string getter has just read it, the integer getter answers 0
    // and makes nothing out of the text.
    EXPECT_EQ(GetTextParameters(1), 0);
}

TEST_F(DrawingToolSettingsTest, UnnamedKeysShareTheGroupsUnnamedValueWithDrawFallingBackToOne) {
    EXPECT_EQ(GetDrawParameters(0), 1);
    // Four samples from the gaps in kDrawRows, and 58, the first key past its last row.
    for (const int unlisted : {14, 20, 43, 50, 58}) {
        EXPECT_EQ(GetDrawParameters(unlisted), 1) << unlisted;
    }
    // Move lists just keys 0 and 1, so 7 is unnamed as well. Its 0 shows that the fallback of 1 is
    // particular to Draw.
    EXPECT_EQ(GetMoveParameters(7), 0);
    // Reading a default does not write it: after the reads above the registry still has no Draw
    // key.
    EXPECT_FALSE(registry().keyExists(groupKey(u"Draw"_qs)));

    // An unnamed key can be written too. The number goes to the value with the empty name, a
    // single slot that the unnamed Draw keys share.
    SetDrawParameters(50, 4);
    EXPECT_EQ(registry().readDword(groupKey(u"Draw"_qs), u""_qs).value, 4u);
    // Keys 0 and 14 were read above and are cached as 1. Stopping drops the cache, so the next
    // reads reach the registry and find the 4 written through key 50.
    StopPrefsmith();
    EXPECT_EQ(GetDrawParameters(0), 4);
    EXPECT_EQ(GetDrawParameters(14), 4);
}

TEST_F(DrawingToolSettingsTest, DrawKeysSharingANameShareTheStoredValueButAreCachedApart) {
    // Each inner list holds the keys that have one name in kDrawRows: Mirror, InsertRowNumber,
    // InsertColNumber and BorderNumber.
    const std::vector<std::vector<int>> sets = {{21, 22}, {32, 33}, {34, 35}, {38, 39, 40, 41, 42}};
    for (const std::vector<int>& keys : sets) {
        SCOPED_TRACE(keys.front());
        std::vector<int> cached;
        for (const int key : keys) {
            // Every key has to be read before the write below, so that it has its own cached copy.
            // A key read for the first time afterwards would find the new 3 in the registry.
            cached.push_back(GetDrawParameters(key));
        }
        // 3 differs from the defaults of these keys, 0 for Mirror and 1 for the others, so it
        // cannot be mistaken for one.
        SetDrawParameters(keys.front(), 3);
        // Starts at 1 because index 0 is the key just written. After 38 is set to 3, for example,
        // keys 39 to 42 still read their cached 1.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            EXPECT_EQ(GetDrawParameters(keys[i]), cached[i]);
        }
    }

    // Without the cache, keys of one name read the same stored value, so 39 now gives the 3
    // written through 38.
    StopPrefsmith();
    for (const std::vector<int>& keys : sets) {
        for (const int key : keys) {
            EXPECT_EQ(GetDrawParameters(key), 3) << key;
        }
    }
}

TEST_F(DrawingToolSettingsTest, ShadowPairsNameEveryKeyWithItsValueAndRefuseOthers) {
    // Two keys get something other than their default of 0, so the loop below can tell a value
    // that was looked up from a constant 0.
    SetShadowParameters(7, 0x0000FF);
    SetShadowParameters(29, 1);
    StopPrefsmith();

    for (const IntRow& row : kShadowRows) {
        QString name;
        // Starts at -1, which no row expects, so a call that reports success but leaves the value
        // alone is caught.
        int value = -1;
        EXPECT_TRUE(GetShadowParametersPair(row.key, name, value)) << row.key;
        EXPECT_EQ(name, row.name);
        const int stored = row.key == 7 ? 0x0000FF : (row.key == 29 ? 1 : 0);
        EXPECT_EQ(value, stored) << row.key;
    }

    // Both outputs start with contents that can be recognised, because a refused key treats them
    // differently: the name is emptied, while the value stays as it was. Key 30 is the first one
    // past the table.
    QString name = u"old"_qs;
    int value = -1;
    EXPECT_FALSE(GetShadowParametersPair(30, name, value));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(value, -1);
}

}  // namespace
