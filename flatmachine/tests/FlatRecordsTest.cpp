/*
 * Checks the limits put on two kinds of input: compile options below their lowest allowed value
 * are raised to it, and octal text must hold a number that fits 32 bits.
 */
#include "flatmachine/FlatRecords.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace velmar;

TEST(FlatRecords, ClampingBringsTuckAndYarnFollowIntoRange) {
    compile::tagMachineCompileParameter parameter;
    parameter[compile::OptionJacquardTuckInterval] = 0;
    parameter[compile::OptionJacquardTuckNumber] = -3;
    parameter[compile::OptionAutoYarnFollow] = -1;
    parameter[compile::OptionJacquardTuckDistance] = -7;
    ClampCompileParameter(parameter);
    EXPECT_EQ(parameter[compile::OptionJacquardTuckInterval], 1);
    EXPECT_EQ(parameter[compile::OptionJacquardTuckNumber], 1);
    EXPECT_EQ(parameter[compile::OptionAutoYarnFollow], 0);
    // Clamping leaves the distance alone, so a negative one survives.
    EXPECT_EQ(parameter[compile::OptionJacquardTuckDistance], -7);

    parameter[compile::OptionJacquardTuckNumber] = 4;
    ClampCompileParameter(parameter);
    EXPECT_EQ(parameter[compile::OptionJacquardTuckNumber], 4);
}

TEST(FlatRecords, OctalFieldsAreReadWithinTheirBytes) {
    const auto read = [](std::string_view text) {
        return ReadOctalField(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    // Octal 644 is 6 x 64 + 4 x 8 + 4 = 420; the leading blanks and zeros add nothing.
    EXPECT_EQ(read("  0000644"), 420u);
    EXPECT_EQ(read("\t17 tail"), 15u);
    EXPECT_EQ(read("644\0"
                   "777"),
              420u);
    // Eleven octal digits can exceed 32 bits: 37777777777 is 2^32 - 1 and still fits, while
    // 40000000000 is 2^32 and gives no value.
    EXPECT_EQ(read("37777777777"), 0xFFFFFFFFu);
    EXPECT_EQ(read("40000000000"), std::nullopt);
    EXPECT_EQ(read("   "), std::nullopt);
    EXPECT_EQ(read("89"), std::nullopt);
    EXPECT_EQ(read(""), std::nullopt);
}
