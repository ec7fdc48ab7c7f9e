/*
 * Ties five settings groups, four for kinds of machine and one for the pattern editor, to plain
 * get and set functions. Each group joins a table of key names with a table of starting values,
 * and each function passes its group and the caller's key on to the shared store functions. The
 * groups reuse names under different key numbers, so a key is valid only with the functions of its
 * own group.
 */
#include "settings/groups/MachineKindSettings.h"

#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

// ShapeHeight is key 0 here but key 1 in SilkStock, Gloves and Circular, where ShapeWidth comes
// first.
constexpr KeyName kUnderwareNames[] = {{0, u"ShapeHeight"}};
constexpr IntDefault kUnderwareDefaults[] = {{0, 1000}};

constexpr KeyName kSilkStockNames[] = {{0, u"ShapeWidth"},  {1, u"ShapeHeight"},
                                       {2, u"ShapeSelect"}, {3, u"FileCfg"},
                                       {4, u"FileCfgPath"}, {5, u"DisCompress"}};
// Keys 3 and 4 are missing because they hold texts; their defaults are in the next table.
constexpr IntDefault kSilkStockDefaults[] = {{0, 400}, {1, 400}, {2, 1}, {5, 0}};
constexpr TextDefault kSilkStockTexts[] = {{3, u""}, {4, u""}};

constexpr KeyName kGlovesNames[] = {{0, u"ShapeWidth"},
                                    {1, u"ShapeHeight"},
                                    {2, u"ShapeSelect"},
                                    {3, u"PatternType1"},
                                    {4, u"PatternType2"},
                                    {5, u"PatternType3"},
                                    {6, u"PatternNeedle"},
                                    {7, u"SimulateKnitIcon"},
                                    {8, u"SimulateKnitYarnColor"},
                                    {9, u"SimulateKnitCircleFore"},
                                    {10, u"SimulateKnitCircleOld"},
                                    {11, u"SimulateKnitKick"},
                                    {12, u"SimulateKnitHorz"},
                                    {13, u"SimulateKnitVert"},
                                    {14, u"SimulateKnitSelected"},
                                    {15, u"SimulateKnitStop1"},
                                    {16, u"SimulateKnitStop2"},
                                    {17, u"SimulateKnitLeft"},
                                    {18, u"SimulateKnitTop"},
                                    {19, u"SimulateKnitWidth"},
                                    {20, u"SimulateKnitHeight"},
                                    {21, u"SimulateKnitDisplayOld"},
                                    {22, u"SimulateKnitBackground"},
                                    {23, u"TuckDistance"},
                                    {24, u"TuckInterval"},
                                    {25, u"CheckKnitTuck"},
                                    {26, u"AutoIgnoreTuck"}};
// Lists all keys from 0 to 26 without a gap, in the order of the names. A new key needs a row here
// only if it should start at something other than 0, but listing it keeps the two tables easy to
// compare.
constexpr IntDefault kGlovesDefaults[] = {
    {0, 200},  {1, 200},       {2, 2},         {3, 0},         {4, 0},         {5, 0},  {6, 7},
    {7, 0},    {8, 0},         {9, 0xFFFF},    {10, 0x808080}, {11, 0xFF0000}, {12, 5}, {13, 1},
    {14, 255}, {15, 0xFFFFFF}, {16, 0xD0E040}, {17, 0},        {18, 0},        {19, 0}, {20, 0},
    {21, 1},   {22, 0},        {23, 4},        {24, 3},        {25, 1},        {26, 0}};

constexpr KeyName kCircularNames[] = {{0, u"ShapeWidth"},   {1, u"ShapeHeight"},
                                      {2, u"ShapeSelect"},  {3, u"TuckDistance"},
                                      {4, u"TuckInterval"}, {5, u"AutoPackagePage"}};
// TuckDistance and TuckInterval are keys 3 and 4 here, starting at 1 and 2. In Gloves the same
// names are keys 23 and 24, starting at 4 and 3.
constexpr IntDefault kCircularDefaults[] = {{0, 1024}, {1, 1024}, {2, 2}, {3, 1}, {4, 2}, {5, 1}};

constexpr KeyName kPatternEditorNames[] = {{0, u"Width"}, {1, u"Height"}, {2, u"Place"}};
constexpr IntDefault kPatternEditorDefaults[] = {{0, 4}, {1, 4}, {2, 0}};

}  // namespace

constexpr SettingsGroup underwareGroup{u"Underware", u"Underware", kUnderwareNames,
                                       kUnderwareDefaults};
// The fifth value adds the starting texts; the other four groups have number keys only.
constexpr SettingsGroup silkStockGroup{u"SilkStock", u"SilkStock", kSilkStockNames,
                                       kSilkStockDefaults, kSilkStockTexts};
constexpr SettingsGroup glovesGroup{u"Gloves", u"Gloves", kGlovesNames, kGlovesDefaults};
constexpr SettingsGroup circularGroup{u"Circular", u"Circular", kCircularNames, kCircularDefaults};
constexpr SettingsGroup patternEditorGroup{u"PatternEditor", u"PatternEditor", kPatternEditorNames,
                                           kPatternEditorDefaults};

}  // namespace prefsmith

using prefsmith::circularGroup;
using prefsmith::glovesGroup;
using prefsmith::patternEditorGroup;
using prefsmith::silkStockGroup;
using prefsmith::underwareGroup;

// The store functions are called without their namespace and without a using line for them. The
// compiler finds them through the group argument, whose type belongs to prefsmith.
int GetUnderwareParameters(int key) {
    return readInt(underwareGroup, key);
}
void SetUnderwareParameters(int key, int value) {
    writeInt(underwareGroup, key, value);
}

// For the number keys 0, 1, 2 and 5; the other two are read as strings below.
int GetSilkStockParameters(int key) {
    return readInt(silkStockGroup, key);
}
void SetSilkStockParameters(int key, int value) {
    writeInt(silkStockGroup, key, value);
}
// Overwrites the caller's string with the setting, so its earlier content does not serve as a
// default.
void GetSilkStockStringParameters(int key, QString& value) {
    value = readString(silkStockGroup, key);
}
void SetSilkStockStringParameters(int key, const QString& value) {
    writeString(silkStockGroup, key, value);
}

int GetGlovesParameters(int key) {
    return readInt(glovesGroup, key);
}
void SetGlovesParameters(int key, int value) {
    writeInt(glovesGroup, key, value);
}

int GetCircularParameters(int key) {
    return readInt(circularGroup, key);
}
void SetCircularParameters(int key, int value) {
    writeInt(circularGroup, key, value);
}

int GetPatternEditorParameters(int key) {
    return readInt(patternEditorGroup, key);
}
void SetPatternEditorParameters(int key, int value) {
    writeInt(patternEditorGroup, key, value);
}
