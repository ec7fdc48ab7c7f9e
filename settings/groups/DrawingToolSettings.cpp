/*
 * Binds each drawing tool to one settings group and gives callers plain get and set functions for
 * it. A group joins a table that names its keys with a table of starting values, plus a table of
 * starting texts where some keys hold strings. A call passes its group and the caller's key to the
 * shared store functions, which do the reading and writing, so no function here holds a value or
 * checks a key itself. Key numbers have meaning only within their group: key 0 is a direction in
 * Rotate and a radius in Rubber.
 */
#include "settings/groups/DrawingToolSettings.h"

#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

// The keys have gaps, so entries are matched by their number and not by their place in the table.
// Several keys repeat a name on purpose: 21 and 22 are both Mirror, and 38 to 42 are all
// BorderNumber.
constexpr KeyName kDrawNames[] = {
    {13, u"Selection"},         {17, u"SingleCopy"},      {18, u"LineCopy"},
    {19, u"MatrixCopy"},        {21, u"Mirror"},          {22, u"Mirror"},
    {32, u"InsertRowNumber"},   {33, u"InsertRowNumber"}, {34, u"InsertColNumber"},
    {35, u"InsertColNumber"},   {36, u"DeleteRowNumber"}, {37, u"DeleteColNumber"},
    {38, u"BorderNumber"},      {39, u"BorderNumber"},    {40, u"BorderNumber"},
    {41, u"BorderNumber"},      {42, u"BorderNumber"},    {51, u"DeleteOnHide"},
    {52, u"EnabledEmbed"},      {53, u"HideRange"},       {54, u"SelectionColor"},
    {55, u"InsertEqualDelete"}, {56, u"CopyFuncLine"},    {57, u"PastePoint"}};
// Keys that share a name also share a default here, as 32 and 33 both start at 1; with different
// defaults, one setting would start with two values. The rows with 0, such as 18, 52 and 56, are
// needed because an unlisted Draw key starts at 1. The mark colour of key 54 starts as white.
constexpr IntDefault kDrawDefaults[] = {
    {13, 2}, {17, 1}, {18, 0}, {19, 0}, {21, 0},        {22, 0}, {32, 1}, {33, 1},
    {34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 1},        {39, 1}, {40, 1}, {41, 1},
    {42, 1}, {51, 1}, {52, 0}, {53, 0}, {54, 0xFFFFFF}, {55, 1}, {56, 0}, {57, 1}};

constexpr KeyName kMoveNames[] = {{0, u"UpDown"}, {1, u"LeftRight"}};
// Both rows are needed, since without them the two keys would fall back to 0.
constexpr IntDefault kMoveDefaults[] = {{0, 1}, {1, 1}};

constexpr KeyName kRotateNames[] = {{0, u"Direction"}, {1, u"Original"}, {2, u"Angle"},
                                    {3, u"Clear"},     {4, u"Rect"},     {5, u"NotShow"}};
// Only keys 1, 2 and 3 differ from the fallback of 0: Original starts at 3, Angle at 90 and Clear
// at 1.
constexpr IntDefault kRotateDefaults[] = {{0, 0}, {1, 3}, {2, 90}, {3, 1}, {4, 0}, {5, 0}};

constexpr KeyName kMatrixCopyNames[] = {{0, u"Direction"}, {1, u"Horz"}, {2, u"Vert"}};
// Horz and Vert both start at 2, so leaving out either row would turn that count into 0.
constexpr IntDefault kMatrixCopyDefaults[] = {{0, 1}, {1, 2}, {2, 2}};

constexpr KeyName kLineCopyNames[] = {{0, u"Direction"}, {1, u"Angle"}, {2, u"Number"}};
// Number starts at 1; Direction and Angle merely spell out the fallback of 0.
constexpr IntDefault kLineCopyDefaults[] = {{0, 0}, {1, 0}, {2, 1}};

constexpr KeyName kLineNames[] = {{0, u"Lock"}, {1, u"Angle"}, {2, u"Unlock"}};
// Lock and Unlock are two separate keys with opposite defaults, 0 and 1, and SetLineParameters
// takes one key per call.
constexpr IntDefault kLineDefaults[] = {{0, 0}, {1, 0}, {2, 1}};

constexpr KeyName kMirrorCopyNames[] = {{0, u"Direction"}, {1, u"Interval"}};
// Direction starts at 1 but Interval at 0, so a first mirror copy reads no interval.
constexpr IntDefault kMirrorCopyDefaults[] = {{0, 1}, {1, 0}};

constexpr KeyName kBatchCopyNames[] = {{0, u"Number"}, {1, u"Times"}};
// The two counts start differently: Number at 10, Times at 0.
constexpr IntDefault kBatchCopyDefaults[] = {{0, 10}, {1, 0}};

constexpr KeyName kRectNames[] = {
    {0, u"Height"}, {1, u"Width"}, {2, u"Center"}, {3, u"Concentric"}};
// Height comes before Width in the key order, the reverse of the width-first order common
// elsewhere. Both start at 10, so swapped keys do not show until one of them is changed.
constexpr IntDefault kRectDefaults[] = {{0, 10}, {1, 10}, {2, 0}, {3, 0}};

constexpr KeyName kFillNames[] = {
    {0, u"ByColor"},   {1, u"Connect"},           {2, u"Zero"},
    {3, u"Direction"}, {4, u"EnableBorderColor"}, {5, u"BorderColor"}};
// EnableBorderColor and BorderColor are separate keys that both start at 0, so a BorderColor of 0
// does not by itself tell whether a border colour is enabled. Direction starts at 6, not at the
// fallback.
constexpr IntDefault kFillDefaults[] = {{0, 1}, {1, 1}, {2, 1}, {3, 6}, {4, 0}, {5, 0}};

constexpr KeyName kAirBrushNames[] = {{0, u"Radius"}, {1, u"Density"}};
constexpr IntDefault kAirBrushDefaults[] = {{0, 10}, {1, 10}};

constexpr KeyName kRubberNames[] = {{0, u"Radius"}};
// The radius starts at 3 here but at 10 in AirBrush; the two tools share the name Radius, not the
// value.
constexpr IntDefault kRubberDefaults[] = {{0, 3}};

constexpr KeyName kBorderNames[] = {{0, u"Outer"}, {1, u"CurrentPlace"}};
constexpr IntDefault kBorderDefaults[] = {{0, 1}, {1, 1}};

constexpr KeyName kFillOneCircleNames[] = {{0, u"Row"}, {1, u"Width"}, {2, u"Color"}};
// All three keys start at 1, including Color, which would be 0 without its row.
constexpr IntDefault kFillOneCircleDefaults[] = {{0, 1}, {1, 1}, {2, 1}};

constexpr KeyName kSelectionNames[] = {{0, u"Cut"}, {1, u"Horz"}, {2, u"Vert"}};
// These rows equal the fallback of 0, so they state the defaults without changing what is read.
// Shadow has the same kind of defaults and leaves its table empty.
constexpr IntDefault kSelectionDefaults[] = {{0, 0}, {1, 0}, {2, 0}};

constexpr KeyName kPenBrushLineNames[] = {
    {0, u"Style"}, {1, u"Fill"}, {2, u"Blank"}, {3, u"Size"}, {4, u"Transparency"}};
// Fill and Blank both start at 3, while Size and Transparency start at 1.
constexpr IntDefault kPenBrushLineDefaults[] = {{0, 0}, {1, 3}, {2, 3}, {3, 1}, {4, 1}};

// IsMesh takes key 1 here, which moves Fill to 2 and Blank to 3, while PenBrushLine has them at 1
// and 2. Transparency is key 4 in both groups, so code shared by the two tools must still map the
// other keys.
constexpr KeyName kPenBrushRectNames[] = {
    {0, u"Style"},        {1, u"IsMesh"},     {2, u"Fill"},         {3, u"Blank"},
    {4, u"Transparency"}, {5, u"NormalMesh"}, {6, u"SymmetryHorz"}, {7, u"SymmetryVert"}};
constexpr IntDefault kPenBrushRectDefaults[] = {{0, 0}, {1, 0}, {2, 3}, {3, 3},
                                                {4, 1}, {5, 1}, {6, 0}, {7, 0}};

// Text: keys 1 and 8 are strings.
constexpr KeyName kTextNames[] = {{0, u"Output"},      {1, u"FontName"},   {2, u"FontSize"},
                                  {3, u"FontMask"},    {4, u"FontEffect"}, {5, u"FontHeight"},
                                  {6, u"FontCharSet"}, {7, u"FontPitch"},  {8, u"String"}};
// Keys 1 and 8 are left out because their defaults are texts and stand in the table below. The
// mask 0xE800000F is too large for a signed 32-bit int, and braces refuse such a narrowing, hence
// the cast. It keeps the bits but reads as -402653169, so test it by its bits and not by its size
// or sign.
constexpr IntDefault kTextDefaults[] = {
    {0, 0}, {2, 4}, {3, static_cast<int>(0xE800000Fu)}, {4, 0}, {5, 240}, {6, 0}, {7, 34}};
constexpr TextDefault kTextTexts[] = {{1, u"Arial"}, {8, u""}};

// InsertRowCol: key 16 is a string.
constexpr KeyName kInsertRowColNames[] = {{0, u"Mode"},
                                          {1, u"PassNumber"},
                                          {2, u"InsertNumber"},
                                          {3, u"IncrementInsert"},
                                          {4, u"IncrementPass"},
                                          {5, u"ColStart"},
                                          {6, u"ColEnd"},
                                          {7, u"RowStart"},
                                          {8, u"RowEnd"},
                                          {9, u"InsertLocalSplit"},
                                          {10, u"InsertSplitFuncLine"},
                                          {11, u"InsertUseClipData"},
                                          {12, u"InsertFillAvailabData"},
                                          {13, u"DeleteColorID"},
                                          {14, u"DeleteUseColorID"},
                                          {15, u"InsertColorID"},
                                          {16, u"InsertColors"}};
// Covers the number keys 0 to 15; key 16 has its default in the text table. PassNumber and
// InsertNumber start at 1, every other number at 0.
constexpr IntDefault kInsertRowColDefaults[] = {{0, 0},  {1, 1},  {2, 1},  {3, 0}, {4, 0},  {5, 0},
                                                {6, 0},  {7, 0},  {8, 0},  {9, 0}, {10, 0}, {11, 0},
                                                {12, 0}, {13, 0}, {14, 0}, {15, 0}};
constexpr TextDefault kInsertRowColTexts[] = {{16, u""}};

// Shadow: five entries of five keys follow the first five keys. Every default
// is the fallback 0.
constexpr KeyName kShadowNames[] = {
    {0, u"Needles"},         {1, u"Interval"},        {2, u"Type"},
    {3, u"IntervalRow"},     {4, u"Selection"},       {5, u"CheckShadow1"},
    {6, u"BaseColor1"},      {7, u"ShadowColor1"},    {8, u"CheckOverride1"},
    {9, u"OverrideColor1"},  {10, u"CheckShadow2"},   {11, u"BaseColor2"},
    {12, u"ShadowColor2"},   {13, u"CheckOverride2"}, {14, u"OverrideColor2"},
    {15, u"CheckShadow3"},   {16, u"BaseColor3"},     {17, u"ShadowColor3"},
    {18, u"CheckOverride3"}, {19, u"OverrideColor3"}, {20, u"CheckShadow4"},
    {21, u"BaseColor4"},     {22, u"ShadowColor4"},   {23, u"CheckOverride4"},
    {24, u"OverrideColor4"}, {25, u"CheckShadow5"},   {26, u"BaseColor5"},
    {27, u"ShadowColor5"},   {28, u"CheckOverride5"}, {29, u"OverrideColor5"},
};

}  // namespace

// Unlisted keys default to 1 in Draw, to 0 everywhere else.
constexpr SettingsGroup drawGroup{u"Draw", u"Draw", kDrawNames, kDrawDefaults, {}, 1};
// A constexpr object at namespace scope is normally private to its source file. The extern
// declarations in the included header are what let other files link to these groups, so a new
// group needs one there too. Groups that end after the defaults table have no text keys and use
// the fallback of 0.
constexpr SettingsGroup moveGroup{u"Move", u"Move", kMoveNames, kMoveDefaults};
constexpr SettingsGroup rotateGroup{u"Rotate", u"Rotate", kRotateNames, kRotateDefaults};
constexpr SettingsGroup matrixCopyGroup{u"MatrixCopy", u"MatrixCopy", kMatrixCopyNames,
                                        kMatrixCopyDefaults};
constexpr SettingsGroup lineCopyGroup{u"LineCopy", u"LineCopy", kLineCopyNames, kLineCopyDefaults};
constexpr SettingsGroup lineGroup{u"Line", u"Line", kLineNames, kLineDefaults};
constexpr SettingsGroup mirrorCopyGroup{u"MirrorCopy", u"MirrorCopy", kMirrorCopyNames,
                                        kMirrorCopyDefaults};
constexpr SettingsGroup batchCopyGroup{u"BatchCopy", u"BatchCopy", kBatchCopyNames,
                                       kBatchCopyDefaults};
constexpr SettingsGroup rectGroup{u"Rect", u"Rect", kRectNames, kRectDefaults};
constexpr SettingsGroup fillGroup{u"Fill", u"Fill", kFillNames, kFillDefaults};
constexpr SettingsGroup airBrushGroup{u"AirBrush", u"AirBrush", kAirBrushNames, kAirBrushDefaults};
constexpr SettingsGroup rubberGroup{u"Rubber", u"Rubber", kRubberNames, kRubberDefaults};
constexpr SettingsGroup borderGroup{u"Border", u"Border", kBorderNames, kBorderDefaults};
constexpr SettingsGroup fillOneCircleGroup{u"FillOneCircle", u"FillOneCircle", kFillOneCircleNames,
                                           kFillOneCircleDefaults};
constexpr SettingsGroup selectionGroup{u"Selection", u"Selection", kSelectionNames,
                                       kSelectionDefaults};
constexpr SettingsGroup penBrushLineGroup{u"PenBrushLine", u"PenBrushLine", kPenBrushLineNames,
                                          kPenBrushLineDefaults};
constexpr SettingsGroup penBrushRectGroup{u"PenBrushRect", u"PenBrushRect", kPenBrushRectNames,
                                          kPenBrushRectDefaults};
// The fifth value is the table of starting texts. Draw passes empty braces in this place only to
// reach the sixth value, its fallback of 1.
constexpr SettingsGroup textGroup{u"Text", u"Text", kTextNames, kTextDefaults, kTextTexts};
constexpr SettingsGroup insertRowColGroup{u"InsertRowCol", u"InsertRowCol", kInsertRowColNames,
                                          kInsertRowColDefaults, kInsertRowColTexts};
// The empty braces stand for the defaults table, so every key starts at 0. Entry n of the five
// starts at key 5 * n: the third starts at 15, which makes its base colour key 16 and its override
// colour key 19.
constexpr SettingsGroup shadowGroup{u"Shadow", u"Shadow", kShadowNames, {}};

}  // namespace prefsmith

using prefsmith::readInt;
using prefsmith::readPair;
using prefsmith::readString;
using prefsmith::writeInt;
using prefsmith::writeString;

// A key in neither table, such as 20, starts at 1 here, while the other getters in this file give
// 0 for an unknown key's default. Do not take 1 as proof that a key exists.
int GetDrawParameters(int key) {
    return readInt(prefsmith::drawGroup, key);
}
// Writes the one key given. Changing a setting with numbered keys takes a call for each, so a new
// border number means five calls, for keys 38 to 42.
void SetDrawParameters(int key, int value) {
    writeInt(prefsmith::drawGroup, key, value);
}

int GetMoveParameters(int key) {
    return readInt(prefsmith::moveGroup, key);
}
void SetMoveParameters(int key, int value) {
    writeInt(prefsmith::moveGroup, key, value);
}

int GetRotateParameters(int key) {
    return readInt(prefsmith::rotateGroup, key);
}
void SetRotateParameters(int key, int value) {
    writeInt(prefsmith::rotateGroup, key, value);
}

int GetMatrixCopyParameters(int key) {
    return readInt(prefsmith::matrixCopyGroup, key);
}
void SetMatrixCopyParameters(int key, int value) {
    writeInt(prefsmith::matrixCopyGroup, key, value);
}

int GetLineCopyParameters(int key) {
    return readInt(prefsmith::lineCopyGroup, key);
}
void SetLineCopyParameters(int key, int value) {
    writeInt(prefsmith::lineCopyGroup, key, value);
}

int GetLineParameters(int key) {
    return readInt(prefsmith::lineGroup, key);
}
void SetLineParameters(int key, int value) {
    writeInt(prefsmith::lineGroup, key, value);
}

int GetMirrorCopyParameters(int key) {
    return readInt(prefsmith::mirrorCopyGroup, key);
}
void SetMirrorCopyParameters(int key, int value) {
    writeInt(prefsmith::mirrorCopyGroup, key, value);
}

int GetBatchCopyParameters(int key) {
    return readInt(prefsmith::batchCopyGroup, key);
}
void SetBatchCopyParameters(int key, int value) {
    writeInt(prefsmith::batchCopyGroup, key, value);
}

int GetRectParameters(int key) {
    return readInt(prefsmith::rectGroup, key);
}
void SetRectParameters(int key, int value) {
    writeInt(prefsmith::rectGroup, key, value);
}

int GetFillParameters(int key) {
    return readInt(prefsmith::fillGroup, key);
}
void SetFillParameters(int key, int value) {
    writeInt(prefsmith::fillGroup, key, value);
}

int GetAirBrushParameters(int key) {
    return readInt(prefsmith::airBrushGroup, key);
}
void SetAirBrushParameters(int key, int value) {
    writeInt(prefsmith::airBrushGroup, key, value);
}

int GetRubberParameters(int key) {
    return readInt(prefsmith::rubberGroup, key);
}
void SetRubberParameters(int key, int value) {
    writeInt(prefsmith::rubberGroup, key, value);
}

int GetBorderParameters(int key) {
    return readInt(prefsmith::borderGroup, key);
}
void SetBorderParameters(int key, int value) {
    writeInt(prefsmith::borderGroup, key, value);
}

int GetFillOneCircleParameters(int key) {
    return readInt(prefsmith::fillOneCircleGroup, key);
}
void SetFillOneCircleParameters(int key, int value) {
    writeInt(prefsmith::fillOneCircleGroup, key, value);
}

int GetSelectionParameters(int key) {
    return readInt(prefsmith::selectionGroup, key);
}
void SetSelectionParameters(int key, int value) {
    writeInt(prefsmith::selectionGroup, key, value);
}

int GetPenBrushLineParameters(int key) {
    return readInt(prefsmith::penBrushLineGroup, key);
}
void SetPenBrushLineParameters(int key, int value) {
    writeInt(prefsmith::penBrushLineGroup, key, value);
}

int GetPenBrushRectParameters(int key) {
    return readInt(prefsmith::penBrushRectGroup, key);
}
void SetPenBrushRectParameters(int key, int value) {
    writeInt(prefsmith::penBrushRectGroup, key, value);
}

// Meant for the number keys 0 and 2 to 7. The font name and the text go through the string
// functions below, which use the same group and key numbers.
int GetTextParameters(int key) {
    return readInt(prefsmith::textGroup, key);
}
void SetTextParameters(int key, int value) {
    writeInt(prefsmith::textGroup, key, value);
}
// The result replaces whatever the caller's string held, so a fallback text placed in it
// beforehand is lost.
void GetTextStringParameters(int key, QString& value) {
    value = readString(prefsmith::textGroup, key);
}
void SetTextStringParameters(int key, const QString& value) {
    writeString(prefsmith::textGroup, key, value);
}

int GetInsertRowColParameters(int key) {
    return readInt(prefsmith::insertRowColGroup, key);
}
void SetInsertRowColParameters(int key, int value) {
    writeInt(prefsmith::insertRowColGroup, key, value);
}
// Key 16 is the group's only text key. As with the Text getter, the old content of the caller's
// string is overwritten.
void GetInsertRowColStringParameters(int key, QString& value) {
    value = readString(prefsmith::insertRowColGroup, key);
}
void SetInsertRowColStringParameters(int key, const QString& value) {
    writeString(prefsmith::insertRowColGroup, key, value);
}

int GetShadowParameters(int key) {
    return readInt(prefsmith::shadowGroup, key);
}
void SetShadowParameters(int key, int value) {
    writeInt(prefsmith::shadowGroup, key, value);
}
// Hands back the name together with the value, so a caller can save all settings by walking keys 0
// to 29. Key 30 has no name and gives false; check the result before using the value.
bool GetShadowParametersPair(int key, QString& name, int& value) {
    return readPair(prefsmith::shadowGroup, key, name, value);
}
