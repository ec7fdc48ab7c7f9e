/*
 * Pins down the table that InitColorActions builds and the answers ColourActionQueries gives about
 * it. ListedColours holds the expected rows as raw bytes; ExpectedTable expands them to 256 rows
 * and applies the tuck connection changes, and the first test compares the result with the built
 * table. The tests that follow check relations between rows, such as needle counts, rack code
 * parity and racking of cable colours, so a wrong number in the list itself can also show up. The
 * query tests use a fixture that builds the table without tuck connection and asks about colours
 * whose rows appear in the list.
 */
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/ColourActions.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellok {
namespace {

using ActionBytes = std::array<std::uint8_t, 10>;

// One expected row. The colour is stored with its bytes because the list has gaps, for example
// from 120 to 183, so a position in the list is not a colour number.
struct ListedColour {
    int colour;
    // Must follow the member order of tagCntColorAction, since the comparison is made on the
    // object's raw bytes. Adding, moving or widening a member there means reworking these rows.
    ActionBytes bytes;
};

// Every colour that does something, one by one; all others are ten zero bytes.
// clang-format off
// {colour, {codedBed, frontAction, backAction, transferBed, moveBed, rackCode, rackSide,
//  rackKind, passGroup, isStitch}}
constexpr ListedColour ListedColours[] = {
    {1, {0, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
    {2, {0, 0, 1, 0, 0, 0, 0, 0, 2, 1}},
    {3, {0, 1, 1, 0, 0, 0, 0, 0, 3, 1}},
    {4, {0, 4, 0, 0, 0, 0, 0, 0, 0, 1}},
    {5, {0, 0, 4, 0, 0, 0, 0, 0, 0, 1}},
    {6, {0, 1, 4, 0, 0, 0, 0, 0, 3, 1}},
    {7, {0, 4, 1, 0, 0, 0, 0, 0, 3, 1}},
    {8, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
    {9, {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {10, {0, 1, 1, 0, 0, 0, 0, 0, 0, 1}},
    {11, {0, 5, 0, 0, 0, 0, 0, 0, 1, 1}},
    {12, {0, 0, 5, 0, 0, 0, 0, 0, 2, 1}},
    {13, {0, 5, 5, 0, 0, 0, 0, 0, 3, 1}},
    {14, {0, 4, 4, 0, 0, 0, 0, 0, 0, 1}},
    {15, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {16, {0, 1, 0, 0, 0, 0, 0, 0, 12, 1}},
    {17, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {18, {0, 1, 0, 1, 1, 1, 1, 0, 5, 1}},
    {19, {0, 1, 0, 1, 1, 1, 1, 0, 5, 1}},
    {20, {0, 1, 0, 1, 0, 15, 0, 0, 0, 1}},
    {21, {0, 1, 0, 0, 1, 13, 'L', 0, 4, 1}},
    {22, {0, 1, 0, 0, 1, 11, 'L', 0, 4, 1}},
    {23, {0, 1, 0, 0, 1, 9, 'L', 0, 4, 1}},
    {24, {0, 1, 0, 0, 1, 7, 'L', 0, 4, 1}},
    {25, {0, 1, 0, 0, 1, 5, 'L', 0, 4, 1}},
    {26, {0, 1, 0, 0, 1, 3, 'L', 0, 4, 1}},
    {27, {0, 1, 0, 0, 1, 1, 'L', 0, 4, 1}},
    {28, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {29, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {30, {0, 1, 0, 2, 0, 15, 0, 0, 0, 1}},
    {31, {0, 1, 0, 0, 1, 14, 'R', 0, 4, 1}},
    {32, {0, 1, 0, 0, 1, 12, 'R', 0, 4, 1}},
    {33, {0, 1, 0, 0, 1, 10, 'R', 0, 4, 1}},
    {34, {0, 1, 0, 0, 1, 8, 'R', 0, 4, 1}},
    {35, {0, 1, 0, 0, 1, 6, 'R', 0, 4, 1}},
    {36, {0, 1, 0, 0, 1, 4, 'R', 0, 4, 1}},
    {37, {0, 1, 0, 0, 1, 2, 'R', 0, 4, 1}},
    {38, {0, 1, 0, 1, 1, 1, 1, 0, 5, 1}},
    {39, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {40, {0, 0, 1, 2, 0, 15, 0, 0, 0, 1}},
    {41, {0, 0, 1, 0, 2, 14, 'L', 0, 5, 1}},
    {42, {0, 0, 1, 0, 2, 12, 'L', 0, 5, 1}},
    {43, {0, 0, 1, 0, 2, 10, 'L', 0, 5, 1}},
    {44, {0, 0, 1, 0, 2, 8, 'L', 0, 5, 1}},
    {45, {0, 0, 1, 0, 2, 6, 'L', 0, 5, 1}},
    {46, {0, 0, 1, 0, 2, 4, 'L', 0, 5, 1}},
    {47, {0, 0, 1, 0, 2, 2, 'L', 0, 5, 1}},
    {48, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {49, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {50, {0, 0, 1, 1, 0, 15, 0, 0, 0, 1}},
    {51, {0, 0, 1, 0, 2, 13, 'R', 0, 5, 1}},
    {52, {0, 0, 1, 0, 2, 11, 'R', 0, 5, 1}},
    {53, {0, 0, 1, 0, 2, 9, 'R', 0, 5, 1}},
    {54, {0, 0, 1, 0, 2, 7, 'R', 0, 5, 1}},
    {55, {0, 0, 1, 0, 2, 5, 'R', 0, 5, 1}},
    {56, {0, 0, 1, 0, 2, 3, 'R', 0, 5, 1}},
    {57, {0, 0, 1, 0, 2, 1, 'R', 0, 5, 1}},
    {58, {0, 1, 0, 1, 1, 1, 1, 0, 5, 1}},
    {59, {0, 1, 0, 1, 1, 1, 1, 0, 6, 1}},
    {60, {0, 1, 0, 1, 0, 15, 0, 2, 8, 1}},
    {61, {0, 1, 0, 1, 2, 14, 'L', 0, 6, 1}},
    {62, {0, 1, 0, 1, 2, 12, 'L', 0, 6, 1}},
    {63, {0, 1, 0, 1, 2, 10, 'L', 0, 6, 1}},
    {64, {0, 1, 0, 1, 2, 8, 'L', 0, 6, 1}},
    {65, {0, 1, 0, 1, 2, 6, 'L', 0, 6, 1}},
    {66, {0, 1, 0, 1, 2, 4, 'L', 0, 6, 1}},
    {67, {0, 1, 0, 1, 2, 2, 'L', 0, 6, 1}},
    {68, {0, 1, 1, 1, 0, 15, 0, 0, 0, 1}},
    {69, {0, 1, 1, 2, 0, 15, 0, 0, 0, 1}},
    {70, {2, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
    {71, {0, 1, 0, 1, 2, 13, 'R', 0, 6, 1}},
    {72, {0, 1, 0, 1, 2, 11, 'R', 0, 6, 1}},
    {73, {0, 1, 0, 1, 2, 9, 'R', 0, 6, 1}},
    {74, {0, 1, 0, 1, 2, 7, 'R', 0, 6, 1}},
    {75, {0, 1, 0, 1, 2, 5, 'R', 0, 6, 1}},
    {76, {0, 1, 0, 1, 2, 3, 'R', 0, 6, 1}},
    {77, {0, 1, 0, 1, 2, 1, 'R', 0, 6, 1}},
    {78, {1, 1, 1, 0, 0, 0, 0, 0, 3, 1}},
    {79, {2, 1, 1, 0, 0, 0, 0, 0, 3, 1}},
    {80, {0, 0, 1, 2, 0, 15, 0, 1, 9, 1}},
    {81, {0, 0, 1, 2, 1, 13, 'L', 0, 7, 1}},
    {82, {0, 0, 1, 2, 1, 11, 'L', 0, 7, 1}},
    {83, {0, 0, 1, 2, 1, 9, 'L', 0, 7, 1}},
    {84, {0, 0, 1, 2, 1, 7, 'L', 0, 7, 1}},
    {85, {0, 0, 1, 2, 1, 5, 'L', 0, 7, 1}},
    {86, {0, 0, 1, 2, 1, 3, 'L', 0, 7, 1}},
    {87, {0, 0, 1, 2, 1, 1, 'L', 0, 7, 1}},
    {88, {0, 1, 0, 0, 1, 14, 'R', 2, 6, 1}},
    {89, {0, 1, 0, 0, 1, 12, 'R', 2, 6, 1}},
    {90, {1, 0, 1, 0, 0, 0, 0, 0, 2, 1}},
    {91, {0, 0, 1, 2, 1, 14, 'R', 0, 7, 1}},
    {92, {0, 0, 1, 2, 1, 12, 'R', 0, 7, 1}},
    {93, {0, 0, 1, 2, 1, 10, 'R', 0, 7, 1}},
    {94, {0, 0, 1, 2, 1, 8, 'R', 0, 7, 1}},
    {95, {0, 0, 1, 2, 1, 6, 'R', 0, 7, 1}},
    {96, {0, 0, 1, 2, 1, 4, 'R', 0, 7, 1}},
    {97, {0, 0, 1, 2, 1, 2, 'R', 0, 7, 1}},
    {98, {0, 1, 0, 0, 1, 10, 'R', 2, 6, 1}},
    {99, {0, 1, 0, 0, 1, 8, 'R', 2, 6, 1}},
    {100, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {101, {0, 1, 0, 0, 1, 13, 'L', 2, 6, 1}},
    {102, {0, 1, 0, 0, 1, 11, 'L', 2, 6, 1}},
    {103, {0, 1, 0, 0, 1, 9, 'L', 2, 6, 1}},
    {104, {0, 1, 0, 0, 1, 7, 'L', 2, 6, 1}},
    {105, {0, 0, 1, 0, 2, 13, 'R', 1, 7, 1}},
    {106, {0, 0, 1, 0, 2, 11, 'R', 1, 7, 1}},
    {107, {0, 0, 1, 0, 2, 9, 'R', 1, 7, 1}},
    {108, {0, 0, 1, 0, 2, 7, 'R', 1, 7, 1}},
    {109, {0, 0, 1, 0, 2, 14, 'L', 1, 7, 1}},
    {110, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {111, {0, 3, 7, 0, 0, 0, 0, 0, 3, 1}},
    {112, {0, 7, 3, 0, 0, 0, 0, 0, 3, 1}},
    {113, {0, 0, 1, 0, 2, 12, 'L', 1, 7, 1}},
    {114, {0, 0, 1, 0, 2, 10, 'L', 1, 7, 1}},
    {115, {0, 0, 1, 0, 2, 8, 'L', 1, 7, 1}},
    {116, {0, 3, 7, 0, 2, 14, 'R', 0, 10, 1}},
    {117, {0, 3, 7, 0, 2, 13, 'L', 0, 10, 1}},
    {118, {0, 7, 3, 0, 1, 13, 'L', 0, 11, 1}},
    {119, {0, 7, 3, 0, 1, 14, 'R', 0, 11, 1}},
    {184, {0, 1, 8, 0, 0, 0, 0, 0, 1, 1}},
    {185, {0, 8, 1, 0, 0, 0, 0, 0, 2, 1}},
    {186, {0, 4, 8, 0, 0, 0, 0, 0, 0, 1}},
    {187, {0, 8, 4, 0, 0, 0, 0, 0, 0, 1}},
    {188, {0, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    {189, {0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
    {190, {0, 4, 4, 0, 0, 0, 0, 0, 0, 0}},
    {200, {0, 0, 0, 0, 2, 14, 'L', 0, 5, 0}},
    {201, {0, 0, 0, 0, 2, 12, 'L', 0, 5, 0}},
    {202, {0, 0, 0, 0, 2, 10, 'L', 0, 5, 0}},
    {203, {0, 0, 0, 0, 2, 8, 'L', 0, 5, 0}},
    {204, {0, 0, 0, 0, 2, 6, 'L', 0, 5, 0}},
    {205, {0, 0, 0, 0, 2, 4, 'L', 0, 5, 0}},
    {206, {0, 0, 0, 0, 2, 2, 'L', 0, 5, 0}},
    {207, {0, 0, 0, 0, 2, 13, 'R', 0, 5, 0}},
    {208, {0, 0, 0, 0, 2, 11, 'R', 0, 5, 0}},
    {209, {0, 0, 0, 0, 2, 9, 'R', 0, 5, 0}},
    {210, {0, 0, 0, 0, 2, 7, 'R', 0, 5, 0}},
    {211, {0, 0, 0, 0, 2, 5, 'R', 0, 5, 0}},
    {212, {0, 0, 0, 0, 2, 3, 'R', 0, 5, 0}},
    {213, {0, 0, 0, 0, 2, 1, 'R', 0, 5, 0}},
    {214, {0, 0, 0, 1, 2, 14, 'L', 0, 6, 0}},
    {215, {0, 0, 0, 1, 2, 12, 'L', 0, 6, 0}},
    {216, {0, 0, 0, 1, 2, 10, 'L', 0, 6, 0}},
    {217, {0, 0, 0, 1, 2, 8, 'L', 0, 6, 0}},
    {218, {0, 0, 0, 1, 2, 6, 'L', 0, 6, 0}},
    {219, {0, 0, 0, 1, 2, 4, 'L', 0, 6, 0}},
    {220, {0, 0, 0, 1, 2, 2, 'L', 0, 6, 0}},
    {221, {0, 0, 0, 1, 2, 13, 'R', 0, 6, 0}},
    {222, {0, 0, 0, 1, 2, 11, 'R', 0, 6, 0}},
    {223, {0, 0, 0, 1, 2, 9, 'R', 0, 6, 0}},
    {224, {0, 0, 0, 1, 2, 7, 'R', 0, 6, 0}},
    {225, {0, 0, 0, 1, 2, 5, 'R', 0, 6, 0}},
    {226, {0, 0, 0, 1, 2, 3, 'R', 0, 6, 0}},
    {227, {0, 0, 0, 1, 2, 1, 'R', 0, 6, 0}},
    {228, {0, 1, 0, 0, 1, 5, 'L', 2, 6, 1}},
    {229, {0, 1, 0, 0, 1, 3, 'L', 2, 6, 1}},
    {230, {0, 1, 0, 0, 1, 1, 'L', 2, 6, 1}},
    {231, {0, 1, 0, 0, 1, 6, 'R', 2, 6, 1}},
    {232, {0, 1, 0, 0, 1, 4, 'R', 2, 6, 1}},
    {233, {0, 1, 0, 0, 1, 2, 'R', 2, 6, 1}},
    {234, {0, 0, 1, 0, 2, 6, 'L', 1, 7, 1}},
    {235, {0, 0, 1, 0, 2, 4, 'L', 1, 7, 1}},
    {236, {0, 0, 1, 0, 2, 2, 'L', 1, 7, 1}},
    {237, {0, 0, 1, 0, 2, 5, 'R', 1, 7, 1}},
    {238, {0, 0, 1, 0, 2, 3, 'R', 1, 7, 1}},
    {239, {0, 0, 1, 0, 2, 1, 'R', 1, 7, 1}},
    {244, {0, 6, 0, 0, 0, 0, 0, 0, 0, 1}},
    {245, {0, 0, 6, 0, 0, 0, 0, 0, 0, 1}},
    {246, {0, 1, 6, 0, 0, 0, 0, 0, 3, 1}},
    {247, {0, 6, 1, 0, 0, 0, 0, 0, 3, 1}},
    {248, {0, 6, 6, 0, 0, 0, 0, 0, 0, 1}},
    {249, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
    {250, {0, 1, 4, 0, 0, 0, 0, 0, 0, 0}},
    {251, {0, 4, 1, 0, 0, 0, 0, 0, 0, 0}},
    {253, {0, 0, 4, 0, 0, 0, 0, 0, 0, 1}},
    {255, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
};
// clang-format on

struct PassGroupChange {
    int colour;
    std::uint8_t passGroup;
};

// Pass groups that replace the listed ones when tuck connection is on. Colours 60 and 80 go from 8
// to 6 and from 9 to 7; the other six have group 0 in the list and gain 1, 2 or 3.
constexpr PassGroupChange TuckConnectionGroups[] = {
    {4, 1}, {5, 2}, {14, 3}, {60, 6}, {80, 7}, {244, 1}, {245, 2}, {248, 3},
};

// Builds the full expected table for one mode. The braces zero every row first, so a colour
// missing from the list is expected to be ten zero bytes, and an unwanted action on such a colour
// fails the comparison.
std::array<ActionBytes, 256> ExpectedTable(bool tuckConnection) {
    std::array<ActionBytes, 256> table{};
    for (const auto& listed : ListedColours) {
        table[static_cast<std::size_t>(listed.colour)] = listed.bytes;
    }
    // Has to run after the listed rows are copied, because that copy overwrites all ten bytes.
    // Index 8 is passGroup in the byte order given above the list.
    if (tuckConnection) {
        for (const auto& change : TuckConnectionGroups) {
            table[static_cast<std::size_t>(change.colour)][8] = change.passGroup;
        }
    }
    return table;
}

// Turns a rack code into a needle count. Codes come in pairs, and integer division gives both the
// same count: 14 and 13 give 1, 2 and 1 give 7, and 15 gives 0. A row with code 0 would give 8, so
// call this only for rows that have a rack code.
int NeedlesMoved(const tagCntColorAction& action) {
    return (16 - action.rackCode) / 2;
}

TEST(ColourActions, TableMatchesTheListedColoursByteForByte) {
    for (const bool tuckConnection : {false, true}) {
        SCOPED_TRACE(tuckConnection ? "with tuck connection" : "without tuck connection");
        const auto table = InitColorActions(tuckConnection);
        const auto expected = ExpectedTable(tuckConnection);
        for (std::size_t colour = 0; colour < table.size(); ++colour) {
            // bit_cast compiles only if both types have the same size, so this line also holds
            // tagCntColorAction to exactly ten bytes. The colour is added to the message because
            // the loop goes on after a mismatch.
            EXPECT_EQ(std::bit_cast<ActionBytes>(table[colour]), expected[colour])
                << "colour " << colour;
        }
    }
}

// Compares the two modes with each other instead of with the list, so it still holds the line if
// the list and the table were changed together.
TEST(ColourActions, TuckConnectionChangesOnlyEightPassGroups) {
    const auto plain = InitColorActions(false);
    const auto connected = InitColorActions(true);
    std::vector<int> changed;
    for (std::size_t colour = 0; colour < plain.size(); ++colour) {
        // Works on a copy of the connected row with the plain pass group put back. Whatever still
        // differs from the plain row is a change outside passGroup, which the mode must not make.
        auto withPlainGroup = connected[colour];
        withPlainGroup.passGroup = plain[colour].passGroup;
        EXPECT_EQ(withPlainGroup, plain[colour]) << "colour " << colour;
        if (connected[colour].passGroup != plain[colour].passGroup) {
            changed.push_back(static_cast<int>(colour));
        }
    }
    // The loop runs upwards, so the collected colours are in ascending order and the expected list
    // has to be as well.
    EXPECT_EQ(changed, (std::vector<int>{4, 5, 14, 60, 80, 244, 245, 248}));
    // These two rows already have a pass group without tuck connection, so the mode replaces a
    // value here where the other six rows start from 0.
    EXPECT_EQ(plain[60].passGroup, 8);
    EXPECT_EQ(plain[80].passGroup, 9);
}

// Each family lists its colours in order of rising needle count, so position 0 must move one
// needle and position 6 seven. The numbers need not be consecutive: 88, 89, 98, 99, 231, 232, 233
// carry codes 14, 12, 10, 8, 6, 4, 2, which give 1 to 7.
TEST(ColourActions, RackedFamiliesMoveOneToSevenNeedles) {
    const std::vector<std::vector<int>> families = {
        {21, 22, 23, 24, 25, 26, 27},        {31, 32, 33, 34, 35, 36, 37},
        {41, 42, 43, 44, 45, 46, 47},        {51, 52, 53, 54, 55, 56, 57},
        {61, 62, 63, 64, 65, 66, 67},        {71, 72, 73, 74, 75, 76, 77},
        {81, 82, 83, 84, 85, 86, 87},        {91, 92, 93, 94, 95, 96, 97},
        {200, 201, 202, 203, 204, 205, 206}, {207, 208, 209, 210, 211, 212, 213},
        {214, 215, 216, 217, 218, 219, 220}, {221, 222, 223, 224, 225, 226, 227},
        {88, 89, 98, 99, 231, 232, 233},     {101, 102, 103, 104, 228, 229, 230},
        {105, 106, 107, 108, 237, 238, 239}, {109, 113, 114, 115, 234, 235, 236},
    };
    const auto table = InitColorActions(false);
    for (const auto& family : families) {
        SCOPED_TRACE(family.front());
        for (std::size_t at = 0; at < family.size(); ++at) {
            const auto& action = table[static_cast<std::size_t>(family[at])];
            EXPECT_EQ(NeedlesMoved(action), static_cast<int>(at) + 1) << "colour " << family[at];
            // A family racks to one side only, so each member is held against its first colour.
            // The needle count alone would not notice a member with the opposite side.
            EXPECT_EQ(action.rackSide, table[static_cast<std::size_t>(family.front())].rackSide);
        }
    }
    EXPECT_EQ(NeedlesMoved(table[20]), 0);  // rack code 15: transfer without racking
}

// The crossing planner passes over rows without racking codes.
TEST(ColourActions, EveryCableColourRacks) {
    for (const bool tuckConnection : {false, true}) {
        const ColourActionTable table = InitColorActions(tuckConnection);
        for (const std::uint8_t colour : CableColours) {
            // The braces turn the byte into an int, so a failure prints the colour as a number and
            // not as a character.
            EXPECT_NE(table[colour].rackCode, 0) << int{colour};
        }
    }
}

// Complements the needle count test, which cannot tell code 13 from 14. With move bed 1, side L
// uses odd codes and R even ones; with move bed 2 it is the reverse. Colour 21 is bed 1, L, code
// 13, while colour 41 is bed 2, L, code 14.
TEST(ColourActions, RackCodeParityFollowsBedAndSide) {
    const auto table = InitColorActions(false);
    int racked = 0;
    for (std::size_t colour = 0; colour < table.size(); ++colour) {
        const auto& action = table[colour];
        // Leaves out rows without a lettered side: those that do not rack, transfers with code 15,
        // and rows such as 18 whose side is the number 1.
        if (action.rackSide != 'L' && action.rackSide != 'R') {
            continue;
        }
        ++racked;
        // Colours 116 and 117 have move bed 2 but codes 14 with R and 13 with L, which is the
        // pattern of move bed 1, so they are named as exceptions.
        const bool frontPattern = action.moveBed == 1 || colour == 116 || colour == 117;
        const bool oddCode = action.rackCode % 2 == 1;
        EXPECT_EQ(oddCode, frontPattern == (action.rackSide == 'L')) << "colour " << colour;
    }
    // Sixteen families of seven colours plus 116 to 119. Without this count the test would also
    // pass if the sides were lost and every row were skipped.
    EXPECT_EQ(racked, 116);
}

class ColourActionQueriesTest : public ::testing::Test {
protected:
    // Must stay declared before queries: members are initialised in declaration order, and queries
    // is constructed from this table.
    ColourActionTable table = InitColorActions(false);
    ColourActionQueries queries{table};
};

TEST_F(ColourActionQueriesTest, SingleColourQuestions) {
    struct Case {
        int colour;
        bool action3;
        bool action8;
        bool cable;
    };
    // Action 3 or 8 counts on either bed: 111 has 3 in front and 112 at the back, 187 has 8 in
    // front and 184 at the back. The last three entries set bit 8, for instance 0x100 | 111 = 367,
    // and must answer like their low byte.
    const Case cases[] = {
        {111, true, false, false},         {112, true, false, false},
        {116, true, false, false},         {184, false, true, false},
        {187, false, true, false},         {1, false, false, false},
        {18, false, false, true},          {59, false, false, true},
        {20, false, false, false},         {0, false, false, false},
        {0x100 | 111, true, false, false}, {0x100 | 185, false, true, false},
        {0x100 | 28, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(queries.HasAction3(c.colour), c.action3);
        EXPECT_EQ(queries.HasAction8(c.colour), c.action8);
        EXPECT_EQ(ColourActionQueries::IsCableColour(c.colour), c.cable);
    }
    // The cases above only sample colours; the total over all 256 catches a cable colour added or
    // dropped elsewhere.
    int cables = 0;
    for (int colour = 0; colour < 256; ++colour) {
        cables += ColourActionQueries::IsCableColour(colour) ? 1 : 0;
    }
    EXPECT_EQ(cables, 10);
}

TEST_F(ColourActionQueriesTest, PairComparisons) {
    using Compare = bool (ColourActionQueries::*)(int, int) const;
    struct Case {
        const char* name;
        Compare compare;
        int a;
        int b;
        bool expected;
    };
    // Zero is treated differently by the comparisons. Two colours that do not move count as the
    // same move, but two without a coded bed, transfer bed or rack kind do not match, even when a
    // colour is compared with itself. Colours 21 and 101 share bed 1, code 13 and side L, so their
    // moves match although their rack kinds are 0 and 2.
    const Case cases[] = {
        {"move: neither moves", &ColourActionQueries::SameMove, 1, 2, true},
        {"move: neighbours of a family", &ColourActionQueries::SameMove, 21, 22, false},
        {"move: two cable colours", &ColourActionQueries::SameMove, 18, 28, true},
        {"move: families that match", &ColourActionQueries::SameMove, 21, 101, true},
        {"move: high bits ignored", &ColourActionQueries::SameMove, 21, 0x300 | 21, true},
        {"coded: both none", &ColourActionQueries::SameCodedBed, 0, 0, false},
        {"coded: both front", &ColourActionQueries::SameCodedBed, 78, 90, true},
        {"coded: both back", &ColourActionQueries::SameCodedBed, 70, 79, true},
        {"coded: front and back", &ColourActionQueries::SameCodedBed, 78, 70, false},
        {"coded: only b coded", &ColourActionQueries::SameCodedBed, 1, 78, false},
        {"transfer: both front", &ColourActionQueries::SameTransferBed, 20, 18, true},
        {"transfer: both back", &ColourActionQueries::SameTransferBed, 30, 40, true},
        {"transfer: both none", &ColourActionQueries::SameTransferBed, 1, 1, false},
        {"transfer: front and back", &ColourActionQueries::SameTransferBed, 20, 30, false},
        {"kind: both front-knit", &ColourActionQueries::SameRackKind, 101, 228, true},
        {"kind: both back-knit", &ColourActionQueries::SameRackKind, 105, 234, true},
        {"kind: front and back", &ColourActionQueries::SameRackKind, 101, 105, false},
        {"kind: both none", &ColourActionQueries::SameRackKind, 21, 31, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((queries.*c.compare)(c.a, c.b), c.expected) << c.name;
    }
}

TEST_F(ColourActionQueriesTest, SameLineGroupPicksTheColumnByLineKind) {
    struct Case {
        int lineKind;
        int a;
        int b;
        bool expected;
    };
    // Pairs are asked under a matching and a non-matching line kind. Colours 78 and 90 share coded
    // bed 1 but have transfer bed 0, so they group on a coded line and not on a transfer line.
    const Case cases[] = {
        {linekind::CodedBed, 78, 90, true},   {linekind::Transfer, 78, 90, false},
        {linekind::Transfer, 20, 18, true},   {linekind::CodedBed, 20, 18, false},
        {linekind::RackKind, 101, 228, true}, {linekind::Transfer, 101, 228, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(queries.SameLineGroup(c.lineKind, c.a, c.b), c.expected)
            << c.lineKind << ": " << c.a << ", " << c.b;
    }
    // Any other line kind must group nothing, not even a colour with itself. The values -1 and 256
    // lie outside the range of a byte, so a kind cut down to eight bits could be mistaken for
    // another.
    for (const int otherKind : {1, 3, 5, -1, 256}) {
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                // ASSERT ends the test at the first failure; EXPECT could print up to 65536
                // messages for each kind.
                ASSERT_FALSE(queries.SameLineGroup(otherKind, a, b)) << otherKind;
            }
        }
    }
}

TEST_F(ColourActionQueriesTest, HasSharedRackMove) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> row;
        int count;
        bool expected;
    };
    // A match needs two different colours that rack, so six times 21 gives false, and 20, 68 and
    // 60 give false although all have transfer bed 1, because their code 15 moves nothing. Colours
    // 101 and 102 have codes 13 and 11 but share rack kind 2, and 61 and 71 share only transfer
    // bed 1. The last entries fix the bounds: count 2 hides the 101 in third place, 1000 must stop
    // at the end of the row, and a negative count or an empty row finds nothing.
    const Case cases[] = {
        {"one racked colour repeated", {21, 21, 21, 21, 21, 21}, 6, false},
        {"same rack kind", {101, 102}, 2, true},
        {"same move", {21, 101}, 2, true},
        {"same transfer bed", {61, 71}, 2, true},
        {"two cable colours", {18, 19}, 2, true},
        {"different moves, nothing shared", {1, 21, 1, 31, 21}, 5, false},
        {"transfers without racking", {20, 68, 60}, 3, false},
        {"repeats before the match", {101, 101, 0, 102}, 4, true},
        {"match beyond count", {21, 0, 101}, 2, false},
        {"count past the row", {101, 102}, 1000, true},
        {"negative count", {101, 102}, -1, false},
        {"empty row", {}, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(queries.HasSharedRackMove(c.row, c.count), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace pellok
