/*
 * Answers questions about yarn and colour numbers from fixed tables and a little arithmetic. Two
 * functions convert between carriers and colours, two compare yarns by their group of eight, and
 * two look up a colour's partner. A colour without a partner comes back unchanged, so callers can
 * pass any colour. Nothing here keeps state, and the tables are built at compile time.
 */
#include "compiler/assist/CompileAssist.h"

#include <algorithm>
#include <array>

namespace compile {
namespace {

// Also holds pairs of yarn groups in NotLeftGroups, where the values are not colours.
struct ColorPair {
    std::uint8_t first;
    std::uint8_t second;
};

// The groups (a / 8, b / 8) for which IsYarnLeft answers false.
constexpr std::array<ColorPair, 6> NotLeftGroups{{
    {1, 0},
    {1, 2},
    {1, 3},
    {2, 0},
    {3, 0},
    {3, 2},
}};

// 1x1 conversion: colour, partner.
constexpr std::array<ColorPair, 40> OneByOnePartners{{
    {21, 22},   {22, 24},   {23, 26},   {31, 32},   {32, 34},   {33, 36},   {41, 42},   {42, 44},
    {43, 46},   {51, 52},   {52, 54},   {53, 56},   {61, 62},   {62, 64},   {63, 66},   {71, 72},
    {72, 74},   {73, 76},   {81, 82},   {82, 84},   {83, 86},   {88, 89},   {89, 99},   {91, 92},
    {92, 94},   {93, 96},   {98, 232},  {101, 102}, {102, 104}, {103, 229}, {105, 106}, {106, 108},
    {107, 238}, {109, 113}, {113, 115}, {114, 235}, {191, 192}, {192, 194}, {195, 196}, {196, 198},
}};

// Front and back counterparts. No colour stands in two pairs, so the order
// of the search does not change an answer.
constexpr std::array<ColorPair, 68> FrontBackPairs{{
    {1, 2},     {4, 5},     {6, 7},     {8, 9},     {11, 12},   {15, 17},   {20, 40},   {21, 51},
    {22, 52},   {23, 53},   {24, 54},   {25, 55},   {26, 56},   {27, 57},   {30, 50},   {31, 41},
    {32, 42},   {33, 43},   {34, 44},   {35, 45},   {36, 46},   {37, 47},   {60, 80},   {70, 90},
    {61, 91},   {62, 92},   {63, 93},   {64, 94},   {65, 95},   {66, 96},   {67, 97},   {71, 81},
    {72, 82},   {73, 83},   {74, 84},   {75, 85},   {76, 86},   {77, 87},   {68, 69},   {78, 79},
    {88, 109},  {89, 113},  {98, 114},  {99, 115},  {231, 234}, {232, 235}, {233, 236}, {101, 105},
    {102, 106}, {103, 107}, {104, 108}, {228, 237}, {229, 238}, {230, 239}, {100, 110}, {111, 112},
    {116, 119}, {117, 118}, {184, 185}, {186, 187}, {188, 189}, {191, 195}, {192, 196}, {193, 197},
    {194, 198}, {244, 245}, {246, 247}, {250, 251},
}};

// Has to equal kNotACarrier, the value the header names for this answer.
constexpr std::uint8_t NoYarn = 255;
constexpr std::uint8_t YarnsPerColorDecade = 8;

}  // namespace

std::uint8_t CCompileAssist::Yarn2ColorNo(std::uint8_t yarn) {
    if (yarn == 0) {
        return 0;
    }
    // Subtracting 1 first keeps the eighth yarn of a group in its own ten: 8 stays 8, 9 becomes 9
    // + 2 = 11 and 32 becomes 32 + 6 = 38.
    return static_cast<std::uint8_t>(yarn + 2 * ((yarn - 1) / YarnsPerColorDecade));
}

std::uint8_t CCompileAssist::Color2YarnNo(std::uint8_t colour) {
    // Colour 0 has unit 0 and would otherwise be answered with NoYarn.
    if (colour == 0) {
        return 0;
    }
    const int decade = colour / 10;
    const int unit = colour % 10;
    // Units 0 and 9 belong to no carrier, so 9, 10 and 19 are refused, as is everything from 40
    // up.
    if (decade > 3 || unit < 1 || unit > YarnsPerColorDecade) {
        return NoYarn;
    }
    // Takes back the two numbers skipped per ten: 25 gives 25 - 4 = 21.
    return static_cast<std::uint8_t>(colour - 2 * decade);
}

bool CCompileAssist::IsYarnLeft(std::uint8_t a, std::uint8_t b) {
    // These groups start at multiples of 8, so yarn 8 falls into group 1 here, while Yarn2ColorNo
    // counts it with yarns 1 to 7.
    const auto groupA = static_cast<std::uint8_t>(a / 8);
    const auto groupB = static_cast<std::uint8_t>(b / 8);
    return std::ranges::none_of(NotLeftGroups, [&](const ColorPair& groups) {
        return groups.first == groupA && groups.second == groupB;
    });
}

bool CCompileAssist::IsYarnRight(std::uint8_t a, std::uint8_t b) {
    // The plain negation, not IsYarnLeft with swapped arguments. Two yarns of one group count as
    // left, so neither is right of the other.
    return !IsYarnLeft(a, b);
}

std::uint8_t CCompileAssist::Get1x1ConversionColor(std::uint8_t colour) {
    // Searches the first column and takes one step: 21 becomes 22, not 24, although 22 has a
    // partner too.
    const auto* pair = std::ranges::find(OneByOnePartners, colour, &ColorPair::first);
    return pair != OneByOnePartners.end() ? pair->second : colour;
}

std::uint8_t CCompileAssist::GetF2BColor(std::uint8_t colour) {
    // Matches either column, so 1 gives 2 and 2 gives 1, and applying the function twice returns
    // the original colour.
    for (const ColorPair& pair : FrontBackPairs) {
        if (pair.first == colour) {
            return pair.second;
        }
        if (pair.second == colour) {
            return pair.first;
        }
    }
    return colour;
}

bool CCompileAssist::IsUserMicroColor(std::uint8_t colour) {
    return colour >= FirstUserMicroColor && colour <= LastUserMicroColor;
}

bool CCompileAssist::IsFixedPackageColor(std::uint8_t colour) {
    return colour >= FirstFixedPackageColor && colour <= LastFixedPackageColor;
}

}  // namespace compile
