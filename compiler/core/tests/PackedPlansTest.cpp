/*
 * Checks the packed plan line, which holds two four-bit needle codes to a byte, and the row tests
 * that read it. The first tests call the free functions on plain vectors: codes are set and read
 * singly, unpacked to a byte a needle, mapped through a table, or listed by leftmost needle. The
 * later ones run on a core, where plans are copied into the page list's PAT lines, a system's
 * needle range is found from its select words, and stitch colours are compared by the moves they
 * make.
 */
#include "compiler/core/PlanCodes.h"
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Front;

using compile::GetNeedleCode;
using compile::SetNeedleCode;
using compiletest::CompileFailure;
using compiletest::Failed;

using compiletest::KnitWidth;

// Serves the tests that need a core; gtest builds a new fixture object for each, so PAT lines
// emitted in one are gone in the next. The tests on bare vectors form the suite PackedPlan,
// without the s, because gtest does not let TEST and TEST_F share a suite name.
class PackedPlans : public testing::Test, public compiletest::KnitRowCore {
protected:
    PackedPlans() : KnitRowCore(KnitWidth, 2) {}
};

// An even needle is the upper half of its byte and an odd needle the lower half. Needle 1 is
// written twice, 5 and then 3: the old code must be cleared first, since merging the bits would
// leave 7, and needle 0 must still read 0xA.
TEST(PackedPlan, EachNeedleKeepsTheOtherNeedleOfItsByte) {
    std::vector<std::uint8_t> plan{0x00, 0x00};
    SetNeedleCode(plan, 0, 0xA);
    SetNeedleCode(plan, 1, 0x5);
    SetNeedleCode(plan, 3, 0xF);
    SetNeedleCode(plan, 1, 0x3);
    SetNeedleCode(plan, 2, 0x0);
    EXPECT_EQ(plan, (std::vector<std::uint8_t>{0xA3, 0x0F}));
    EXPECT_EQ(GetNeedleCode(plan, 0), 0xA);
    EXPECT_EQ(GetNeedleCode(plan, 1), 0x3);
    EXPECT_EQ(GetNeedleCode(plan, 3), 0xF);
    EXPECT_EQ(GetNeedleCode(plan, 4), 0) << "past the line";
}

// Unpacking reads each needle as GetNeedleCode does, whatever the runs of
// the line, with the codes not taken as 0, and zeroes the needles past it;
// for lines of whole sixteen-byte steps, of steps and some bytes after
// them, and of fewer bytes than a step; and for a line of one byte between
// its first and its last, as an area's is, of two codes or of one, and
// one whose one byte stops a byte before its last.
TEST(PackedPlan, CodesUnpackANeedleAByte) {
    std::vector<std::uint8_t> mixed(40, 0x33);
    // Bytes 8 to 23 run from 56 (0x38) to 161 (0xA1), which puts changing codes between two long
    // runs of code 3.
    for (std::size_t pair = 8; pair < 24; ++pair) {
        mixed[pair] = static_cast<std::uint8_t>(pair * 7);
    }
    mixed[30] = 0x13;
    std::vector<std::uint8_t> area(40, 0x32);
    area.front() = 0x03;
    area.back() = 0x20;
    std::vector<std::uint8_t> areaOfOneCode = area;
    std::fill(areaOfOneCode.begin() + 1, areaOfOneCode.end() - 1, 0x33);
    std::vector<std::uint8_t> areaStoppingEarly = area;
    areaStoppingEarly[38] = 0x33;
    // Bit n of the mask takes code n, so this one is 0xFFDD.
    const std::uint16_t allBut1And5 = 0xFFFF & ~(1U << 5) & ~(1U << 1);
    for (const std::vector<std::uint8_t>& line : {mixed, area, areaOfOneCode, areaStoppingEarly}) {
        for (const std::uint16_t taken :
             {allBut1And5, std::uint16_t{1U << 3}, std::uint16_t{0xFFFF}, std::uint16_t{0x0001}}) {
            for (const std::size_t needles : {std::size_t{80}, std::size_t{67}, std::size_t{90},
                                              std::size_t{21}, std::size_t{19}}) {
                // 0xEE is no four-bit code, so a needle left unwritten shows up. The lines hold 80
                // needles: with 90 the last ten must be zeroed, and 67, 21 and 19 end in the
                // middle of a byte.
                std::vector<std::uint8_t> codes(needles, 0xEE);
                compile::UnpackNeedleCodes(line, taken, codes);
                for (std::size_t needle = 0; needle < needles; ++needle) {
                    const std::uint8_t code = GetNeedleCode(line, needle);
                    // The shift binds tighter than the mask, so this reads bit `code` of `taken`.
                    // Code 0 gives 0 whether it is taken or not.
                    EXPECT_EQ(codes[needle], (taken >> code & 1U) != 0 ? code : 0)
                        << "line of " << int{line[1]} << ", taken " << taken << ", " << needles
                        << " needles, needle " << needle;
                }
            }
        }
    }
}

// Mapping gives each needle its code's entry, on the sixteen-byte steps and
// on the bytes after them; a byte past the codes maps to 0.
TEST(PackedPlan, CodesMapThroughTheirTable) {
    std::array<std::uint8_t, 16> table{};
    table[0] = 9;
    table[3] = 1;
    table[7] = 4;
    table[15] = 1;
    for (const std::size_t needles : {std::size_t{5}, std::size_t{16}, std::size_t{45}}) {
        std::vector<std::uint8_t> codes(needles);
        for (std::size_t needle = 0; needle < needles; ++needle) {
            // Runs through the values 0 to 16; needle 10 gets 50 % 17 = 16, the first value past
            // the table. A lookup by the low four bits alone would give it table[0], which is 9,
            // instead of 0.
            codes[needle] = static_cast<std::uint8_t>(needle * 5 % 17);
        }
        // The low four bits of 0x23 are 3, whose entry is 1, so the expected 0 shows that the
        // upper bits count too.
        codes.back() = 0x23;
        std::vector<std::uint8_t> mapped(needles, 0xEE);
        compile::MapNeedleCodes(codes, table, mapped);
        for (std::size_t needle = 0; needle < needles; ++needle) {
            const std::uint8_t code = codes[needle];
            EXPECT_EQ(mapped[needle], code < 16 ? table[code] : 0)
                << needles << " needles, needle " << needle;
        }
    }
}

// Entries come in needle order, and code 0 is not listed. In the first plan the needles read 1 1 1
// 1 1 2 1 2 3 1, so code 2 is reported at needle 5 and its second place at 7 is passed over.
TEST(PackedPlan, EachCodeOnceAtItsLeftmostNeedle) {
    struct Case {
        std::vector<std::uint8_t> plan;
        std::uint32_t width;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
    };
    const Case cases[] = {
        {{0x11, 0x11, 0x12, 0x12, 0x31}, 10, {{0, 1}, {5, 2}, {8, 3}}},
        {{0x00, 0x01, 0x01, 0x10}, 8, {{3, 1}}},
        // A width that ends inside a byte leaves its second needle out.
        {{0x45}, 1, {{0, 4}}},
        {{0x04, 0x56}, 3, {{1, 4}, {2, 5}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
        for (const compile::PlanCode& entry : compile::PlanCodes(c.plan, c.width)) {
            codes.emplace_back(entry.needle, entry.code);
        }
        EXPECT_EQ(codes, c.codes) << c.width;
    }
}

// The range takes in `from` and leaves out `to`, and needles are reported by their place in the
// line, not in the range. An empty range gives nothing, and one that runs past the plan, as 1 to 9
// over a single byte, ends with the plan's needles.
TEST(PackedPlan, CodesOverARangeOfNeedlesAreReadThereOnly) {
    struct Case {
        std::vector<std::uint8_t> plan;
        std::size_t from;
        std::size_t to;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
    };
    const Case cases[] = {
        // Odd ends: the first needle is the second of its byte, the last the
        // first of its byte.
        {{0x12, 0x34, 0x56}, 1, 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {{0x11, 0x12}, 2, 4, {{2, 1}, {3, 2}}},
        {{0x12, 0x34}, 3, 3, {}},
        {{0x12}, 1, 9, {{1, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
        for (const compile::PlanCode& entry : compile::PlanCodes(c.plan, c.from, c.to)) {
            codes.emplace_back(entry.needle, entry.code);
        }
        EXPECT_EQ(codes, c.codes) << c.from << " to " << c.to;
    }
}

// The needles read 1 1 1 2 3 0, so code 1 takes the colour of needle 0 and code 2 that of needle
// 3. The colours may be shorter than the plan; a needle beyond them reports colour 0.
TEST(PackedPlan, EachCodeCarriesTheColourOfItsLeftmostNeedle) {
    const std::vector<std::uint8_t> plan{0x11, 0x12, 0x30};
    const std::vector<std::uint8_t> colours{7, 8, 9, 10};
    std::vector<std::pair<std::uint32_t, std::uint8_t>> found;
    for (const compile::PlanCode& entry : compile::PlanCodes(plan, 6, colours)) {
        found.emplace_back(entry.needle, entry.colour);
    }
    // Code 3 stands at needle 4, past the colours.
    EXPECT_EQ(found,
              (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0, 7}, {3, 10}, {4, 0}}));
}

TEST_F(PackedPlans, APlanCopyTakesTheLineLengthAndTheNextNumber) {
    std::vector<std::uint8_t> plan = Plan("12.4");
    const std::uint16_t first = Emit(plan);
    // Changing the buffer between the two copies shows that the first line has its own storage,
    // and that the second call adds a line with the next number.
    plan[0] = 0xFF;
    EXPECT_EQ(Emit(plan), first + 1);
    ASSERT_EQ(core->Pages().PatLines().size(), 2u);
    EXPECT_EQ(core->Pages().PatLines()[0].size(), core->State().m_nPlanBytes);
    EXPECT_EQ(PlainLine(core->Pages().PatLines()[0]), Plan("12.4"))
        << "a copy, not the caller's buffer";

    // A null plan is ignored: no line is added and nothing fails.
    core->Planner().EmitPlanCopy(nullptr);
    EXPECT_EQ(core->Pages().PatLines().size(), 2u);
}

TEST_F(PackedPlans, NoPlanCopyPastTheLinesAPageCanNumber) {
    // Fills the list to 65535 lines, the highest number sixteen bits can hold. The next copy must
    // fail before it appends, so that the list keeps its size.
    core->Pages().PatLines().resize(0xFFFF, compile::PatLine(core->State().m_nPlanBytes, 0));
    const std::vector<std::uint8_t> plan = Plan("1");
    EXPECT_EQ(CompileFailure([&] { core->Planner().EmitPlanCopy(plan.data()); }),
              (Failed{1, {0xFFFF}}));
    EXPECT_EQ(core->Pages().PatLines().size(), 0xFFFFu);
}

// Both beds share one PAT line, so only the select words can make their ranges differ. Codes 1 and
// 3 are selected through different words of the front bed, and the range spans both: code 1 starts
// at needle 2 and code 3 stands at needle 8.
TEST_F(PackedPlans, TheRangeOfASystemIsThatOfTheCodesItsBedSelects) {
    const std::uint16_t line = Emit(Plan("..1122..3.4."));
    compile::tagCntDataPage& page = Page();
    page.SetPatLine(1, Front, line);
    page.SetPatLine(1, Back, line);
    const auto range = [&](bool front, std::int32_t first, std::int32_t last) {
        core->RowActions().GetPlanRangeOfSystem(page, 1, front, first, last);
        return std::pair{first, last};
    };
    // First above last is the empty range to start from: the first needle found lowers one end and
    // raises the other. A system that selects nothing leaves it as it was.
    const std::pair<std::int32_t, std::int32_t> untouched{KnitWidth, -1};
    EXPECT_EQ(range(Front, KnitWidth, -1), untouched) << "no select word";

    page.SetSelectWord(1, Front, 1, 1U << 1);
    page.SetSelectWord(1, Front, 0, 1U << 3);
    EXPECT_EQ(range(Front, KnitWidth, -1), (std::pair{2, 8})) << "codes 1 and 3, not 2 or 4";
    // The range passed in is kept as a minimum: 5 falls to 2, while 10 stays although the last
    // selected needle is 8. Ranges of several systems can thus be gathered in one pair of
    // variables.
    EXPECT_EQ(range(Front, 5, 10), (std::pair{2, 10})) << "it only widens";
    EXPECT_EQ(range(Back, KnitWidth, -1), untouched) << "the other bed selects nothing";
}

// A stitch colour with the answers expected of the four tests. Codes 3 and 8 and the pair 4 or 6
// are asked for separately, so one colour may answer to several, as 186 does with 4 and 8.
struct StitchCodeCase {
    std::uint8_t colour;
    bool code3;
    bool code8;
    bool code4or6;
    bool primary;
};

TEST_F(PackedPlans, StitchCodeTestsReadBothBedsOfTheColour) {
    const StitchCodeCase cases[] = {
        {1, false, false, false, true},    // below 18
        {20, false, false, false, false},  // a plain knit move
        {70, false, false, false, true},   // special class
        {111, true, false, false, true},   // 3 in front
        {112, true, false, false, true},   // 3 on the back
        {185, false, true, false, true},   // 8 in front
        {186, false, true, true, true},    // 4 and 8
        {189, false, false, true, true},   // 4 on the back
        {244, false, false, true, true},   // 6 in front
        {21, false, false, false, false},
    };
    for (const StitchCodeCase& c : cases) {
        EXPECT_EQ(core->Planner().HasStitchCode3(c.colour), c.code3) << int{c.colour};
        EXPECT_EQ(core->Planner().HasStitchCode8(c.colour), c.code8) << int{c.colour};
        EXPECT_EQ(core->Planner().HasStitchCode4or6(c.colour), c.code4or6) << int{c.colour};
        EXPECT_EQ(core->Planner().IsPrimaryStitchColor(c.colour), c.primary) << int{c.colour};
    }
}

// Two colours and whether each comparison finds them the same move. The order matters, as b is the
// colour that has to move.
struct MovePairCase {
    std::uint8_t a;
    std::uint8_t b;
    bool column4;
    bool column3;
    bool column7;
};

// The comparisons do not follow from one another: 18 and 20 agree for column 3 by their bed-move
// class but not for column 4, and 60 and 88 agree only for column 7.
TEST_F(PackedPlans, MoveComparisonsAskTheSecondColourToMove) {
    const MovePairCase cases[] = {
        {21, 101, true, true, false},   // side 1, amount 13, direction 1 both
        {21, 22, false, false, false},  // amounts 13 and 11
        {21, 31, false, false, false},  // directions 1 and 2, amounts 13 and 14
        {18, 20, false, true, false},   // bed-move class 1 both
        {20, 30, false, false, false},  // bed-move classes 1 and 2
        {18, 21, false, false, false},  // no class on b: side equal, amounts differ
        {20, 1, false, false, false},   // b does not move
        {60, 88, false, false, true},   // second move class 2 both
        {60, 80, false, false, false},  // second move classes 2 and 1
    };
    for (const MovePairCase& c : cases) {
        EXPECT_EQ(core->Planner().IsSameColumn4Move(c.a, c.b), c.column4)
            << int{c.a} << "/" << int{c.b};
        EXPECT_EQ(core->Planner().IsSameColumn3Move(c.a, c.b), c.column3)
            << int{c.a} << "/" << int{c.b};
        EXPECT_EQ(core->Planner().IsSameColumn7Class(c.a, c.b), c.column7)
            << int{c.a} << "/" << int{c.b};
    }
}

// A row of colours by needle, with 0 for no stitch, and the answers for the whole row. The pair
// tests need moving colours side by side; the shared test needs two different colours of one move,
// at any distance.
struct PassCase {
    const char* name;
    std::vector<std::uint8_t> colours;
    bool column4Pair;
    bool column3Pair;
    bool shared;
};

TEST_F(PackedPlans, PassTestsLookAtTheNeedlesOfThePattern) {
    // Needles 11 to 13 would make both a column 4 pair (21 beside 21) and a shared move (21 and
    // 101) if they were counted, so the tests must stop at the pattern's width and not at the end
    // of the vector.
    const std::vector<std::uint8_t> beyond{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 21, 101};
    const PassCase cases[] = {
        {"one move colour on many needles", {21, 21, 0, 21, 21, 21}, true, false, false},
        {"two colours of one move", {21, 0, 5, 101}, false, false, true},
        {"moves of other amounts", {21, 22, 23}, true, false, false},
        {"bed moves of one class", {18, 0, 20}, false, false, true},
        {"bed moves side by side", {20, 30}, false, true, false},
        {"a move and plain stitches", {21, 1, 2, 3, 1}, false, false, false},
        {"pairs past the pattern's needles", beyond, false, false, false},
    };
    for (const PassCase& c : cases) {
        EXPECT_EQ(core->Planner().HasAdjacentColumn4Pair(c.colours), c.column4Pair) << c.name;
        EXPECT_EQ(core->Planner().HasAdjacentColumn3Pair(c.colours), c.column3Pair) << c.name;
        EXPECT_EQ(core->Planner().HasSharedMoveColors(c.colours), c.shared) << c.name;
    }
}

}  // namespace
