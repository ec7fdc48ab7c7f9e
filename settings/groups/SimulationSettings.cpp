/*
 * Ties three groups of integer settings, SimulateKnit, ShimaConvert and StollConvert, to the
 * settings store. Each group is a constant built from a key-to-name table and a key-to-default
 * table. The global functions pass that constant with the caller's key to the store's shared read
 * and write functions, so no values are kept here. A new key needs a row in both tables of its
 * group.
 */
#include "settings/groups/SimulationSettings.h"

#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

constexpr KeyName kSimulateKnitNames[] = {
    {SimulateKnitIcon, u"Icon"},
    {SimulateKnitYarnColor, u"YarnColor"},
    {SimulateKnitFrontRocking, u"FrontRocking"},
    {SimulateKnitCircleFore, u"CircleFore"},
    {SimulateKnitCircleOld, u"CircleOld"},
    {SimulateKnitTransfer, u"Transfer"},
    {SimulateKnitKick, u"Kick"},
    {SimulateKnitHorz, u"Horz"},
    {SimulateKnitVert, u"Vert"},
    {SimulateKnitSelected, u"Selected"},
    {SimulateKnitError, u"Error"},
    {SimulateKnitStop1, u"Stop1"},
    {SimulateKnitStop2, u"Stop2"},
    {SimulateKnitStop3, u"Stop3"},
    {SimulateKnitRocking, u"Rocking"},
    {SimulateKnitOverlap, u"Overlap"},
    {SimulateKnitPressure, u"Pressure"},
    {SimulateKnitAdd, u"Add"},
    {SimulateKnitLeft, u"Left"},
    {SimulateKnitTop, u"Top"},
    {SimulateKnitWidth, u"Width"},
    {SimulateKnitHeight, u"Height"},
    {SimulateKnitDisplayOld, u"DisplayOld"},
    {SimulateKnitBackground, u"Background"},
    {SimulateKnitYarnStop, u"YarnStop"},
    {SimulateKnitYarnStopFix, u"YarnStopFix"},
    {SimulateKnitDisplayYarnStop, u"DisplayYarnStop"},
};
// Colours are 0x00BBGGRR, so red sits in the low byte: Selected, 255 or 0x0000FF, is pure red,
// Kick, 0xFF0000, is pure blue, and Transfer, 0x8CFF, has red FF, green 8C and no blue. A colour
// copied from a web-style RRGGBB value must have its outer bytes swapped first.
constexpr IntDefault kSimulateKnitDefaults[] = {
    {SimulateKnitIcon, 0},
    {SimulateKnitYarnColor, 0},
    {SimulateKnitFrontRocking, 1},
    {SimulateKnitCircleFore, 0xFFFF},
    {SimulateKnitCircleOld, 0x808080},
    {SimulateKnitTransfer, 0x8CFF},
    {SimulateKnitKick, 0xFF0000},
    {SimulateKnitHorz, 5},
    {SimulateKnitVert, 1},
    {SimulateKnitSelected, 255},
    {SimulateKnitError, 0xFFFF00},
    {SimulateKnitStop1, 0xFFFFFF},
    {SimulateKnitStop2, 0xD0E040},
    {SimulateKnitStop3, 0x32CD9A},
    {SimulateKnitRocking, 0x808000},
    {SimulateKnitOverlap, 0xEE82EE},
    {SimulateKnitPressure, 0x9AFA00},
    {SimulateKnitAdd, 0x2D52A0},
    {SimulateKnitLeft, 0},
    {SimulateKnitTop, 0},
    {SimulateKnitWidth, 0},
    {SimulateKnitHeight, 0},
    {SimulateKnitDisplayOld, 1},
    {SimulateKnitBackground, 0},
    {SimulateKnitYarnStop, 0},
    {SimulateKnitYarnStopFix, 5},
    {SimulateKnitDisplayYarnStop, 0},
};

// ShimaConvertSettings has enumerators for keys 0 to 5 only, so the rows go by number and callers
// reach keys 6 to 13 as plain integers. The spelling ReplacYarn18 is the key's stored name;
// changing it would cut the key off from values already stored.
constexpr KeyName kShimaConvertNames[] = {
    {0, u"EnableYarn18"},   {1, u"FilterEmptyRow"}, {2, u"CheckYarnPosition"},
    {3, u"ReplacYarn18"},   {4, u"BoardType"},      {5, u"PrintYarnInfo"},
    {6, u"Color"},          {7, u"Pull"},           {8, u"FrontFall"},
    {9, u"BackRevolution"}, {10, u"Rubbishs"},      {11, u"Ribbings"},
    {12, u"Ribbing"},       {13, u"Package"}};
constexpr IntDefault kShimaConvertDefaults[] = {{0, 0},   {1, 0},   {2, 1},  {3, 0},  {4, 0},
                                                {5, 0},   {6, 1},   {7, 1},  {8, 1},  {9, 1},
                                                {10, 40}, {11, 10}, {12, 0}, {13, -1}};

constexpr KeyName kStollConvertNames[] = {{0, u"YarnMask"}, {1, u"AutoYarn"}, {2, u"YarnPos"}};
constexpr IntDefault kStollConvertDefaults[] = {{0, 0}, {1, 1}, {2, 1}};

}  // namespace

// A namespace-scope constexpr object is normally local to its source file. The extern declaration
// in the included header comes first and gives these groups external linkage, which other files
// need to refer to them.
constexpr SettingsGroup simulateKnitGroup{u"SimulateKnit", u"SimulateKnit", kSimulateKnitNames,
                                          kSimulateKnitDefaults};
constexpr SettingsGroup shimaConvertGroup{u"ShimaConvert", u"ShimaConvert", kShimaConvertNames,
                                          kShimaConvertDefaults};
constexpr SettingsGroup stollConvertGroup{u"StollConvert", u"StollConvert", kStollConvertNames,
                                          kStollConvertDefaults};

}  // namespace prefsmith

using prefsmith::shimaConvertGroup;
using prefsmith::simulateKnitGroup;
using prefsmith::stollConvertGroup;

// The store functions are called without prefsmith:: and are found through the namespace of their
// group argument.
int GetSimulateKnitParameters(int key) {
    return readInt(simulateKnitGroup, key);
}
void SetSimulateKnitParameters(int key, int value) {
    writeInt(simulateKnitGroup, key, value);
}
bool GetSimulateKnitParametersPair(int key, QString& name, int& value) {
    return readPair(simulateKnitGroup, key, name, value);
}
void SetDefaultSimulateKnitParameters(int key) {
    writeDefault(simulateKnitGroup, key);
}

int GetShimaConvertParameters(int key) {
    return readInt(shimaConvertGroup, key);
}
void SetShimaConvertParameters(int key, int value) {
    writeInt(shimaConvertGroup, key, value);
}

int GetStollConvertParameters(int key) {
    return readInt(stollConvertGroup, key);
}
void SetStollConvertParameters(int key, int value) {
    writeInt(stollConvertGroup, key, value);
}
