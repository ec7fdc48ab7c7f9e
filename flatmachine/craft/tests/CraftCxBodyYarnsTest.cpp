// The carrier and direction of each body line: Yarn5 and Yarn3 taking turns
// below the top zone, Yarn5 alone from the top on, the direction bit's flips.
#include "flatmachine/craft/generator/CraftCxBodyYarns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmar::CraftCxBodyYarns;
using Carrier = CraftCxBodyYarns::Carrier;

// Carriers as letters, '5' and '3', of `lines` lines from row 0 up; the
// direction bits after each line as '0' and '1'.
struct Knitted {
    std::string carriers;
    std::string directions;
};

Knitted Knit(const CraftCxBodyYarns::Rules& rules, int lines) {
    CraftCxBodyYarns yarns(rules);
    Knitted knitted;
    for (int row = 0; row < lines; ++row) {
        const CraftCxBodyYarns::Line line = yarns.NextLine(row, 4);
        knitted.carriers += line.carrier == Carrier::Yarn5 ? '5' : '3';
        knitted.directions += yarns.Direction() ? '1' : '0';
    }
    return knitted;
}

TEST(CraftCxBodyYarns, CarriersTakeTurnsBelowTheTopAndYarn5KnitsTheTop) {
    const struct {
        const char* name;
        CraftCxBodyYarns::Rules rules;
        const char* carriers;
    } cases[] = {
        {"pairs of lines without yarn cross", {.yarnCross = false, .topZone = 100}, "55335533"},
        {"line by line with yarn cross", {.yarnCross = true, .topZone = 100}, "53535353"},
        {"the top zone from row 4", {.yarnCross = false, .topZone = 4}, "55335555"},
        {"one yarn", {.oneYarn = true, .yarnCross = false, .topZone = 100}, "55555555"},
        {"a single-system machine", {.singleSystem = true, .topZone = 100}, "55555555"},
        {"the right half likewise",
         {.right = true, .yarnCross = false, .topZone = 100},
         "55335533"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Knit(c.rules, 8).carriers, c.carriers);
    }
}

TEST(CraftCxBodyYarns, DirectionFlipsByEachHalfsRules) {
    const struct {
        const char* name;
        CraftCxBodyYarns::Rules rules;
        const char* directions;
    } cases[] = {
        // Below the top the left half flips on odd lines, the right on even
        // ones; Yarn2Position swaps them.
        {"left", {.topZone = 100}, "11001100"},
        {"right", {.right = true, .topZone = 100}, "01100110"},
        {"left with Yarn2Position", {.yarn2Position = true, .topZone = 100}, "01100110"},
        {"every line in the top zone",
         {.neckParts = true, .wholePiece = false, .topZone = 0},
         "10101010"},
        {"a single-system machine", {.singleSystem = true, .topZone = 100}, "10101010"},
        // The right half's last line below its neck takes direction 1; the
        // lines above it flip on from there.
        {"right with one yarn at its neck",
         {.right = true,
          .oneYarn = true,
          .neckParts = true,
          .wholePiece = false,
          .topZone = 100,
          .neckStart = 4},
         "10110101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Knit(c.rules, 8).directions, c.directions);
    }
}

TEST(CraftCxBodyYarns, EnteringTheTopReleasesAPendingYarn3LineKnittedInDirection1) {
    // Lines 1 to 4 below the top: Yarn5, Yarn3 (direction 1), Yarn5, Yarn3.
    // The top begins at row 4; line 5 is odd, line 6 enters the top.
    CraftCxBodyYarns yarns({.yarnCross = true, .topZone = 4});
    std::vector<CraftCxBodyYarns::Line> lines;
    for (int row = 0; row < 6; ++row) {
        lines.push_back(yarns.NextLine(row, 10 + row));
    }
    EXPECT_EQ(yarns.Yarn3Row(), 3);
    EXPECT_EQ(yarns.Yarn3Width(), 13);
    EXPECT_FALSE(lines[4].entersTop);
    ASSERT_TRUE(lines[5].entersTop);
    // The Yarn3 line of row 3 knitted in direction 0: nothing is released.
    EXPECT_FALSE(lines[5].releasedYarn3Row.has_value());
    EXPECT_TRUE(yarns.InTop());

    // With the top from row 7 the last Yarn3 line, row 5, knitted in
    // direction 1: line 8 gives it to Yarn5 and the Yarn3 row drops by 2.
    CraftCxBodyYarns released({.yarnCross = true, .topZone = 7});
    std::vector<CraftCxBodyYarns::Line> top;
    for (int row = 0; row < 8; ++row) {
        top.push_back(released.NextLine(row, 10));
    }
    ASSERT_TRUE(top[7].entersTop);
    ASSERT_TRUE(top[7].releasedYarn3Row.has_value());
    EXPECT_EQ(*top[7].releasedYarn3Row, 5);
    EXPECT_EQ(released.Yarn3Row(), 3);
    EXPECT_EQ(top[7].carrier, Carrier::Yarn5);
}

TEST(CraftCxBodyYarns, RemembersTheDirectionEachLineKnittedIn) {
    CraftCxBodyYarns yarns({.right = true, .topZone = 100});
    for (int row = 0; row < 3; ++row) {
        yarns.NextLine(row, 4);
    }
    EXPECT_FALSE(yarns.DirectionOfLine(0));
    EXPECT_FALSE(yarns.DirectionOfLine(1));
    EXPECT_TRUE(yarns.DirectionOfLine(2));
    EXPECT_FALSE(yarns.DirectionOfLine(3));
    EXPECT_FALSE(yarns.DirectionOfLine(-1));
}

}  // namespace
