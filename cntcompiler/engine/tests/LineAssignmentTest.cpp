#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;
using test::Line;

// Colours of this test's own table entries.
constexpr std::uint8_t FrontColour = 201;  // coded and transfer bed 1
constexpr std::uint8_t BackColour = 202;   // coded and transfer bed 2
constexpr std::uint8_t PlainColour = 203;  // no bed
constexpr std::uint8_t RackLeft = 210;     // racked one needle to the left
constexpr std::uint8_t RackRight = 211;    // racked one needle to the right

class LineAssignmentTest : public test::EngineFixture {
protected:
    LineAssignmentTest() {
        auto& table = state.colourActions;
        table[FrontColour] = {};
        table[FrontColour].codedBed = 1;
        table[FrontColour].transferBed = 1;
        table[BackColour] = {};
        table[BackColour].codedBed = 2;
        table[BackColour].transferBed = 2;
        table[PlainColour] = {};
        for (const auto& [colour, side] : {std::pair{RackLeft, 'L'}, std::pair{RackRight, 'R'}}) {
            table[colour] = {};
            table[colour].rackKind = 1;
            table[colour].rackCode = 14;
            table[colour].rackSide = static_cast<std::uint8_t>(side);
        }
    }

    // Emits the line in a fresh assignment, as a builder does.
    bool Emit(int kind, const Bytes& colours, const Bytes& line, int width, int oneByOne = 0) {
        return assignment.EmitLine(kind, colours, width, line, oneByOne);
    }

    PatLineList& lines = engine.Lines();
    LineAssignment& assignment = engine.Assignment();
};

TEST(PackedLineTest, SetNibbleKeepsTheOtherNeedleOfTheByte) {
    Bytes line{0xAB, 0xCD};
    LineAssignment::SetNibble(line, 0, 3);
    LineAssignment::SetNibble(line, 3, 0);
    LineAssignment::SetNibble(line, 1, 0x1F);  // only the low 4 bits count
    LineAssignment::SetNibble(line, 4, 7);     // outside: nothing changes
    LineAssignment::SetNibble(line, -1, 7);
    EXPECT_EQ(line, (Bytes{0x3F, 0xC0}));
    EXPECT_EQ(PatLineList::GetNibble(line, 2), 0xC);

    EXPECT_TRUE(LineAssignment::IsAllZero(Bytes{0, 0, 5}, 2));
    EXPECT_FALSE(LineAssignment::IsAllZero(Bytes{0, 0, 5}, 3));
    EXPECT_TRUE(LineAssignment::IsAllZero(Bytes{}, 4));
}

// Lines of every length across the block steps pack as needle-by-needle
// nibbles do.
TEST(PackedLineTest, PackCodesPacksEachNeedlePairIntoItsByte) {
    for (std::size_t bytes = 0; bytes <= 40; ++bytes) {
        Bytes codes(2 * bytes);
        Bytes expected(bytes);
        for (std::size_t needle = 0; needle < codes.size(); ++needle) {
            codes[needle] = static_cast<std::uint8_t>((needle * 7 + bytes) % 16);
            LineAssignment::SetNibble(expected, static_cast<int>(needle), codes[needle]);
        }
        Bytes line(bytes, 0xEE);
        LineAssignment::PackCodes(codes, line);
        EXPECT_EQ(line, expected) << bytes;
    }
}

TEST(PackedLineTest, FirstNeedlesListEachCodeOnceInNeedleOrder) {
    using First = std::vector<std::pair<int, int>>;  // code, needle
    const auto firsts = [](const Bytes& line, int width) {
        First found;
        for (const auto [code, needle] : PatLineList::FirstNeedles(line, width)) {
            found.emplace_back(code, needle);
        }
        return found;
    };
    const Bytes line = Line({3, 3, 0, 5, 3, 5, 0, 3, 9});
    EXPECT_EQ(firsts(line, 9), (First{{3, 0}, {5, 3}, {9, 8}}));
    EXPECT_EQ(firsts(line, 8), (First{{3, 0}, {5, 3}}));
    EXPECT_EQ(firsts(Line({0, 7, 7, 0, 0, 7}), 6), (First{{7, 1}}));
    EXPECT_EQ(firsts(line, 40), firsts(line, 9));  // needles beyond the line hold no code
    EXPECT_TRUE(firsts(line, 0).empty());
    // Bytes from all over 0 to 255, one of them met twice, two 64 apart.
    EXPECT_EQ(firsts(Line({15, 14, 15, 14, 1, 2, 5, 2, 12, 0, 9, 3}), 12),
              (First{{15, 0}, {14, 1}, {1, 4}, {2, 5}, {5, 6}, {12, 8}, {9, 10}, {3, 11}}));

    // Long lines of runs and short repeats, with a code that comes late.
    const auto repeated = [](const Bytes& unit, std::size_t needles, std::size_t late,
                             std::uint8_t lateCode) {
        Bytes codes(needles);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            codes[i] = unit[i % unit.size()];
        }
        codes[late] = lateCode;
        return cntfile::EncodePatLine(codes);
    };
    EXPECT_EQ(firsts(repeated({1, 1, 2, 2, 3, 3}, 64, 50, 9), 64),
              (First{{1, 0}, {2, 2}, {3, 4}, {9, 50}}));
    EXPECT_EQ(firsts(repeated({4}, 120, 101, 6), 120), (First{{4, 0}, {6, 101}}));
    EXPECT_EQ(firsts(repeated({0, 5, 5}, 96, 95, 7), 95), (First{{5, 1}}));
}

TEST_F(LineAssignmentTest, RackOffsetFollowsKindCodeAndSide) {
    struct Case {
        std::uint8_t kind;
        std::uint8_t code;
        char side;
        int offset;
    };
    const Case cases[] = {
        {1, 13, 'L', -1}, {1, 15, 'L', 0}, {0, 2, 'L', 0}, {2, 2, 'R', 7},
        {1, 12, 'R', 2},  {1, 2, 'X', 0},  {3, 2, 'R', 0},
    };
    for (const auto& c : cases) {
        auto& action = state.colourActions[100];
        action.rackKind = c.kind;
        action.rackCode = c.code;
        action.rackSide = static_cast<std::uint8_t>(c.side);
        EXPECT_EQ(assignment.GetRackOffset(100), c.offset)
            << int{c.kind} << " " << int{c.code} << " " << c.side;
        EXPECT_EQ(assignment.GetRackOffset(100 + 256), c.offset);
    }
}

TEST_F(LineAssignmentTest, EmitWritesTheLineToPatAndListAndAssignsIt) {
    const Bytes colours(5, FrontColour);
    const Bytes line = Line({0, 1, 1, 0, 2});  // three bytes for five needles

    ASSERT_TRUE(Emit(linekind::CodedBed, colours, line, 5));

    const QByteArray& written = WrittenPat();
    EXPECT_EQ(Bytes(written.begin(), written.end()), line);
    EXPECT_EQ(state.patLineCount, 1);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_TRUE(std::ranges::equal(lines.Line(1), line));
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).frontKnitMask, 0x0006);

    // A line without a code is skipped altogether.
    ASSERT_TRUE(Emit(linekind::CodedBed, colours, Line({0, 0, 0, 0, 0}), 5));
    EXPECT_EQ(WrittenPat().size(), 3);
    EXPECT_EQ(state.patLineCount, 1);
}

// Stored lines wait until a mebibyte of them has gathered or the rows are
// done, then reach the file in the order they were stored, across the blocks
// the list keeps them in. A line changed later reaches the file as stored.
TEST_F(LineAssignmentTest, StoredLinesReachThePatFileInOrderAMebibyteAtATime) {
    constexpr int Width = 6000;   // 3000 bytes a line: the 350th fills a mebibyte
    constexpr int Lines = 1600;   // in three blocks of the list
    constexpr int Changed = 710;  // changed before it is sent
    QByteArray expected;
    for (int number = 1; number <= Lines; ++number) {
        const Bytes line(Width / 2, static_cast<std::uint8_t>(number));
        ASSERT_EQ(assignment.StoreLine(line, Width), number);
        expected.append(reinterpret_cast<const char*>(line.data()),
                        static_cast<qsizetype>(line.size()));
        if (number < 350) {
            ASSERT_EQ(pat.size(), 0) << number;
        }
        if (number == Changed + 1) {
            lines.MutableLine(Changed)[0] = 0xEE;
        }
    }
    EXPECT_EQ(WrittenPat(), expected);
    EXPECT_EQ(lines.Count(), Lines);
    EXPECT_EQ(lines.Line(Changed)[0], 0xEE);
    EXPECT_EQ(lines.Line(Changed)[1], static_cast<std::uint8_t>(Changed));
}

TEST_F(LineAssignmentTest, LinesFailWhenThePatFileRefusesThem) {
    const Bytes colours(4, FrontColour);
    EXPECT_FALSE(Emit(linekind::CodedBed, colours, Line({1, 0}), 4));  // shorter than the width

    QByteArray readOnly;
    QBuffer refusing{&readOnly};
    ASSERT_TRUE(refusing.open(QIODevice::ReadOnly));
    state.patFile = &refusing;
    EXPECT_TRUE(Emit(linekind::CodedBed, colours, Line({1, 0, 0, 0}), 4));
    EXPECT_FALSE(assignment.WriteStoredLines());
    // Once the file has refused lines, the next line that fills a mebibyte
    // fails.
    constexpr int Width = 8192;
    for (int line = 1; line < 256; ++line) {
        ASSERT_NE(assignment.StoreLine(Bytes(Width / 2, 1), Width), 0) << line;
    }
    EXPECT_EQ(assignment.StoreLine(Bytes(Width / 2, 1), Width), 0);

    state.patFile = nullptr;
    EXPECT_FALSE(Emit(linekind::CodedBed, colours, Line({1, 0, 0, 0}), 4));
}

TEST_F(LineAssignmentTest, TheLineKindAndTheLeftmostColourChooseTheHalf) {
    enum Expect { None, Front, Back };
    struct Case {
        int kind;
        std::uint8_t colour;
        std::uint8_t code;
        Expect half;
    };
    const Case cases[] = {
        {linekind::CodedBed, FrontColour, 3, Front},
        {linekind::CodedBed, BackColour, 3, Back},
        {linekind::CodedBed, PlainColour, 3, None},
        {linekind::Transfer, BackColour, 6, Back},
        {linekind::Transfer, PlainColour, 6, None},
        {linekind::RackKind, PlainColour, 4, Front},
        {linekind::RackKind, PlainColour, 13, Front},
        {linekind::RackKind, PlainColour, 5, Back},
        {linekind::BedChange, PlainColour, 14, Back},
        {linekind::RackKind, PlainColour, 6, None},
        {1, FrontColour, 3, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << int{c.code});
        NextRowRequest(state.rowRequest, Row, 0);
        const Bytes colours(4, c.colour);
        int hint = 2;  // kept when nothing is assigned; else not system 1

        const auto result =
            assignment.AssignLineToSystems(c.kind, colours, 4, Line({0, c.code, 0, 0}), 7, hint);

        const auto bit = static_cast<std::uint16_t>(1u << c.code);
        const auto& taken = System(2);
        if (c.half == None) {
            EXPECT_EQ(result, AssignResult::NothingAssigned);
            EXPECT_EQ(hint, 2);
            EXPECT_EQ(taken.frontLine, 0);
            continue;
        }
        EXPECT_EQ(result, AssignResult::Assigned);
        EXPECT_EQ(hint, 2);
        EXPECT_EQ(taken.frontKnitMask, c.half == Front ? bit : 0);
        EXPECT_EQ(taken.backKnitMask, c.half == Back ? bit : 0);
        EXPECT_EQ(c.half == Front ? taken.frontState : taken.backState, 2);
        EXPECT_EQ(taken.frontLine, 7);
        EXPECT_EQ(taken.backLine, 7);
        EXPECT_EQ(state.rowRequest.noRacking[1], c.kind == linekind::BedChange ? 1 : 0);
    }
}

TEST_F(LineAssignmentTest, CodesOfOneLineShareTheSystemAndEachCodeIsPlacedOnce) {
    state.hiddenRows = 1;
    // Code 3 first meets a back colour, code 2 a front one; the later code 3
    // at a front colour does not move it; code 5 starts at a colour without bed.
    const Bytes colours{BackColour, FrontColour, FrontColour, PlainColour, FrontColour};
    int hint = 0;

    const auto result = assignment.AssignLineToSystems(linekind::CodedBed, colours, 5,
                                                       Line({3, 2, 3, 5, 5}), 4, hint);

    EXPECT_EQ(result, AssignResult::Assigned);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(System(1).backKnitMask, 0x0008);
    EXPECT_EQ(System(1).frontKnitMask, 0x0004);
    EXPECT_EQ(System(1).sourceRow, Row);
    EXPECT_EQ(System(1).shownRow, Row - 1);
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(LineAssignmentTest, LinesFillTheSystemsInTurnAndAFullPassIsWrittenFirst) {
    const Bytes colours(4, FrontColour);
    for (std::uint8_t code = 1; code <= 4; ++code) {
        Bytes coded = Line({0, 0, 0, 0});
        LineAssignment::SetNibble(coded, code - 1, code);
        ASSERT_TRUE(Emit(linekind::CodedBed, colours, coded, 4));
    }

    ASSERT_EQ(PagesWritten(), 1);
    EXPECT_EQ(state.pageNumber, 2);
    const auto page = Page(1);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(page.systems[slot].front.patLine, slot + 1);
        EXPECT_EQ(page.systems[slot].front.selectWord0, 1u << (slot + 1));
    }
    EXPECT_EQ(System(1).frontLine, 4);
    EXPECT_EQ(System(1).frontKnitMask, 0x0010);
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(LineAssignmentTest, TheHintKeepsTheNextLineOffEarlierSystems) {
    struct Case {
        int hint;
        int system;
    };
    for (const auto& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.hint);
        NextRowRequest(state.rowRequest, Row, 0);
        int hint = c.hint;
        ASSERT_EQ(assignment.AssignLineToSystems(linekind::CodedBed, Bytes(2, FrontColour), 2,
                                                 Line({1, 0}), 9, hint),
                  AssignResult::Assigned);
        EXPECT_EQ(hint, c.system);
        EXPECT_EQ(System(c.system).frontLine, 9);
    }
    EXPECT_EQ(PagesWritten(), 0);
}

TEST_F(LineAssignmentTest, WithTheArrangementFlagASecondLineStartsANewPage) {
    state.arrangementFlag = 1;
    const Bytes colours(2, FrontColour);
    ASSERT_TRUE(Emit(linekind::CodedBed, colours, Line({1, 0}), 2));
    ASSERT_TRUE(Emit(linekind::CodedBed, colours, Line({0, 2}), 2));

    ASSERT_EQ(PagesWritten(), 1);
    EXPECT_EQ(Page(1).systems[0].front.patLine, 1);
    EXPECT_EQ(System(1).frontLine, 2);
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(LineAssignmentTest, ARefusedPageWriteStopsTheAssignment) {
    QByteArray readOnly;
    QBuffer refusing{&readOnly};
    ASSERT_TRUE(refusing.open(QIODevice::ReadOnly));
    state.cntFile = &refusing;
    for (int s = 1; s <= 3; ++s) {
        Occupy(s, static_cast<std::uint16_t>(20 + s));
    }
    const Bytes colours(4, FrontColour);
    int hint = 0;
    EXPECT_EQ(
        assignment.AssignLineToSystems(linekind::CodedBed, colours, 4, Line({1, 0, 0, 0}), 9, hint),
        AssignResult::PageWriteFailed);
    EXPECT_FALSE(Emit(linekind::CodedBed, colours, Line({1, 0, 0, 0}), 4));
    EXPECT_FALSE(Emit(linekind::CodedBed, colours, Line({1, 1, 0, 0}), 4, 1));

    // The split closes the page after its first selection under the arrangement flag.
    NextRowRequest(state.rowRequest, Row, 0);
    state.arrangementFlag = 1;
    EXPECT_FALSE(Emit(linekind::CodedBed, colours, Line({1, 1, 0, 0}), 4, 1));
}

TEST_F(LineAssignmentTest, PredictPageForecastsWhetherAPendingSystemIsFree) {
    struct Case {
        const char* name;
        int hint;
        int arrangement;
        int occupied;  // systems 1..n hold line 20 + s
        bool bothBedsOnTwo;
        bool racked;
        int page;
    };
    const Case cases[] = {
        {"free pass", 0, 0, 0, false, false, 5},
        {"hint 2 skips system 1", 2, 0, 0, false, false, 5},
        {"racked pass", 0, 0, 0, false, true, 6},
        {"systems 1 and 2 taken", 0, 0, 2, false, false, 5},
        {"all taken", 0, 0, 3, false, false, 6},
        {"hint 1 with system 1 taken", 1, 0, 1, false, false, 6},
        {"arrangement, system 1 taken", 0, 1, 1, false, false, 6},
        {"arrangement ignores the hint", 3, 1, 0, false, false, 5},
        // System 1 stays free but may not join a system that knits on both beds.
        {"system 2 knits both beds", 0, 0, 0, true, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        state.pageNumber = 5;
        state.arrangementFlag = c.arrangement;
        state.rowRequest.passRack = c.racked ? 3 : 0;
        for (int s = 1; s <= c.occupied; ++s) {
            Occupy(s, static_cast<std::uint16_t>(20 + s));
        }
        if (c.bothBedsOnTwo) {
            System(2).frontLine = 22;
            System(2).frontState = 2;
            System(2).backState = 2;
            System(2).frontKnitMask = 0x0006;
            System(2).backKnitMask = 0x0004;
        }
        const auto before = state.rowRequest.systems;

        EXPECT_EQ(assignment.PredictPage(9, c.hint), c.page);
        EXPECT_EQ(state.rowRequest.systems[0].frontLine, before[0].frontLine);
        EXPECT_EQ(state.pageNumber, 5);
    }
    // A line already in system 1 is taken there again.
    NextRowRequest(state.rowRequest, Row, 0);
    for (int s = 1; s <= 3; ++s) {
        Occupy(s, static_cast<std::uint16_t>(8 + s));
    }
    EXPECT_EQ(assignment.PredictPage(9, 0), 5);
}

TEST_F(LineAssignmentTest, AnUntouchingLineIsAssignedWholeOneByOne) {
    const Bytes colours(4, PlainColour);
    ASSERT_TRUE(Emit(linekind::RackKind, colours, Line({4, 0, 0, 5}), 4, 1));

    EXPECT_EQ(System(1).frontKnitMask, 1u << 4);
    EXPECT_EQ(System(1).backKnitMask, 1u << 5);
    EXPECT_EQ(System(2).frontLine, 0);
}

TEST_F(LineAssignmentTest, ATouchingCodedLineSplitsByNeedleParityFromTheForecastPage) {
    struct Case {
        const char* name;
        int pageNumber;
        bool fullPass;  // the forecast moves to the next page
        int oneByOne;
        std::uint16_t firstMask;   // system 1 of the page the first selection lands on
        std::uint16_t secondMask;  // the system after it
    };
    // Codes 1 and 2 on needles 1 and 2: the leftmost coded needle is odd, the rightmost even.
    const Case cases[] = {
        {"odd page starts left", 3, false, 1, 1u << 1, 1u << 2},
        {"even page starts right", 4, false, 1, 1u << 2, 1u << 1},
        {"full odd pass forecasts an even page", 3, true, 1, 1u << 2, 1u << 1},
        {"any other value gives the whole line second", 3, false, 2, 1u << 1, 0x0006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        state.pageNumber = c.pageNumber;
        for (int s = 1; c.fullPass && s <= 3; ++s) {
            Occupy(s, static_cast<std::uint16_t>(20 + s));
        }
        const Bytes colours(4, FrontColour);

        ASSERT_TRUE(assignment.AssignSplitLine(linekind::CodedBed, colours, 4, Line({0, 1, 2, 0}),
                                               9, c.oneByOne));

        EXPECT_EQ(System(1).frontLine, 9);
        EXPECT_EQ(System(1).frontKnitMask, c.firstMask);
        EXPECT_EQ(System(2).frontLine, 9);
        EXPECT_EQ(System(2).frontKnitMask, c.secondMask);
    }
}

TEST_F(LineAssignmentTest, TheArrangementFlagWritesThePageAfterTheFirstSelection) {
    state.arrangementFlag = 1;
    ASSERT_TRUE(Emit(linekind::CodedBed, Bytes(4, FrontColour), Line({0, 1, 2, 0}), 4, 1));

    ASSERT_EQ(PagesWritten(), 1);
    EXPECT_EQ(Page(1).systems[0].front.selectWord0, 1u << 1);
    EXPECT_EQ(System(1).frontKnitMask, 1u << 2);
    EXPECT_EQ(System(1).frontLine, 1);
}

TEST_F(LineAssignmentTest, ATouchingRackedLineSplitsByColourGroupAndRunCode) {
    struct Case {
        const char* name;
        Bytes colours;
        Bytes line;
        std::uint16_t firstMask;
        std::uint16_t secondMask;
    };
    const Case cases[] = {
        // Targets 1..3 of needles 2..4; the run code comes from the rightmost member.
        {"left side",
         {0, 0, RackLeft, RackLeft, RackLeft},
         Line({0, 4, 4, 13, 0}),
         1u << 13,
         1u << 4},
        // Targets 1..3 of needles 0..2; the run code comes from the first one.
        {"right side",
         {RackRight, RackRight, RackRight, 0, 0},
         Line({0, 4, 4, 13, 0}),
         1u << 4,
         1u << 13},
        // The left colours are a group of their own with their own run code.
        {"sides do not mix",
         {RackRight, 0, RackLeft, RackLeft},
         Line({0, 4, 13, 0}),
         (1u << 4) | (1u << 13),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextRowRequest(state.rowRequest, Row, 0);
        const int width = static_cast<int>(c.colours.size());

        ASSERT_TRUE(assignment.AssignSplitLine(linekind::RackKind, c.colours, width, c.line, 9, 1));

        EXPECT_EQ(System(1).frontKnitMask, c.firstMask);
        EXPECT_EQ(System(2).frontKnitMask, c.secondMask);
        EXPECT_EQ(System(3).frontLine, 0);
    }
}

TEST_F(LineAssignmentTest, TransferSplitHintAfterSystemThreeDependsOnFbTransfer) {
    // One transfer colour over four needles: the run code 1 of needle 0 takes
    // needles 0 and 1 first; needles 2 and 3 (code 2) follow.
    const Bytes colours(4, FrontColour);
    for (const bool fbTransfer : {false, true}) {
        SCOPED_TRACE(fbTransfer);
        settings.fbTransfer = fbTransfer;
        cnt.clear();
        cntDevice.seek(0);
        NextRowRequest(state.rowRequest, Row, 0);
        Occupy(1, 21);
        Occupy(2, 22);

        ASSERT_TRUE(
            assignment.AssignSplitLine(linekind::Transfer, colours, 4, Line({1, 1, 2, 2}), 9, 1));

        if (fbTransfer) {
            // The rotated hint 1 is dropped, so system 3 takes the second selection too.
            EXPECT_EQ(PagesWritten(), 0);
            EXPECT_EQ(System(3).frontKnitMask, 0x0006);
        } else {
            ASSERT_EQ(PagesWritten(), 1);
            EXPECT_EQ(Page(1).systems[2].front.selectWord0, 1u << 1);
            EXPECT_EQ(System(1).frontKnitMask, 1u << 2);
            EXPECT_EQ(System(1).frontLine, 9);
        }
    }
}

}  // namespace
}  // namespace pellok
