#include "cntcompiler/tests/IntarsiaPattern.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

// Intarsia rows compiled by the program: the lines and pages of each area
// or carrier list.
namespace pellok::test {
namespace {

constexpr std::uint8_t Pellok3IntarsiaTransfer = 20;  // knits on the front, then goes to the back

// Ten jersey needles: carrier 3 on needles 0 to 4, carrier 5 on 5 to 9.
IntarsiaPattern TwoAreas(char side) {
    IntarsiaPattern pattern(10, 1, 1);
    pattern.Area(0, 0, 4, 3).Area(0, 5, 9, 5).Stand(3, side).Stand(5, side);
    return pattern;
}

TEST_F(Pellok3Intarsia, AreasAreKnittedFromWhereTheCarriageStarts) {
    struct Case {
        const char* name;
        char side;
        int page;  // of the areas
        PatLine first;
        PatLine second;
        std::uint16_t firstCarrier;  // the carrier word of the first area's system
    };
    const Case cases[] = {
        // Scanned from the right: 5 first, coming in with a tuck on needle 4.
        {.name = "carriers on the left, an odd page",
         .side = 'L',
         .page = 1,
         .first = {0, 0, 0, 0, 4, 1, 1, 1, 1, 1},
         .second = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
         .firstCarrier = 1U << 4 << 8 | 0x80},
        // The list turns and one page is written: 3 first, tucking needle 5.
        {.name = "carriers on the right, an odd page",
         .side = 'R',
         .page = 2,
         .first = {1, 1, 1, 1, 1, 4, 0, 0, 0, 0},
         .second = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
         .firstCarrier = 1U << 2 << 8 | 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled compiled = Compile(TwoAreas(c.side));
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(compiled.SystemLine(c.page, 1), c.first);
        EXPECT_EQ(compiled.SystemLine(c.page, 2), c.second);
        EXPECT_EQ(compiled.Page(c.page).carrierWord[0], c.firstCarrier);
        for (int page = 1; page < c.page; ++page) {
            EXPECT_EQ(compiled.Page(page).systems[0].front.patLine, 0);
        }
        EXPECT_EQ(compiled.pat->lines.size(), 2u + ClosingLines);
    }
}

// Carrier 3 knits two runs about carrier 5's, and the needles at one end
// have no stitch: each carrier comes in at its first coloured needle from
// where the carriage starts, whichever of its runs holds it.
TEST_F(Pellok3Intarsia, AnAreaOfSeveralRunsIsEnteredAtItsFirstColouredNeedle) {
    struct Case {
        const char* name;
        char side;
        std::uint32_t split;  // carrier 5 knits needles split to split + 3
        std::uint32_t bare;   // with the needle after it, no stitch
        int page;
        PatLine first;
        PatLine second;
    };
    const Case cases[] = {
        // From the left: 3 enters at needle 6 with a tuck on 5, and 5 has
        // no tuck on needle 1, which knits nothing.
        {.name = "from the left",
         .side = 'L',
         .split = 2,
         .bare = 0,
         .page = 1,
         .first = {0, 0, 0, 0, 0, 4, 1, 1, 1, 1},
         .second = {0, 0, 1, 1, 1, 1, 0, 0, 0, 0}},
        // From the right, after the list turns: 5 has no tuck on needle 8,
        // and 3 enters at needle 3 with a tuck on 4.
        {.name = "from the right",
         .side = 'R',
         .split = 4,
         .bare = 8,
         .page = 2,
         .first = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0},
         .second = {1, 1, 1, 1, 4, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second row keeps the needles without a stitch inside the width.
        IntarsiaPattern pattern(10, 2, 1);
        for (const std::uint32_t row : {0U, 1U}) {
            pattern.Area(row, 0, 9, 3).Area(row, c.split, c.split + 3, 5);
        }
        pattern.Stand(3, c.side).Stand(5, c.side);
        pattern.knit.Set(c.bare, 0, 0).Set(c.bare + 1, 0, 0);
        const Compiled compiled = Compile(pattern);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(compiled.SystemLine(c.page, 1), c.first);
        EXPECT_EQ(compiled.SystemLine(c.page, 2), c.second);
    }
}

// A first area knitting on both beds asks whether the pending pass still
// transfers; on the fresh page of a new area row it does not, and the list
// keeps its order.
TEST_F(Pellok3Intarsia, AFirstAreaOnBothBedsKeepsTheListOnAFreshPage) {
    IntarsiaPattern pattern = TwoAreas('L');
    pattern.knit.Set(7, 0, 3);  // knits front and back in carrier 5's area
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    EXPECT_EQ(compiled.SystemLine(1, 1), (PatLine{0, 0, 0, 0, 4, 1, 1, 3, 1, 1}));
    EXPECT_EQ(compiled.Page(1).carrierWord[0], 1U << 4 << 8 | 0x80);
    EXPECT_EQ(compiled.Page(1).bothBedsMark, 0x81);
}

TEST_F(Pellok3Intarsia, ADoublingCarrierKnitsBesideItsCarrier) {
    IntarsiaPattern pattern = TwoAreas('L');
    pattern.Stand(6, 'L').Stand(7, 'L');
    // Record 1: carrier 5 doubled by 6, then by 7 (the first byte wins).
    pattern.records = QByteArray("\x56\x57", 2).leftJustified(256, '\0');
    pattern.options.Set(56, 0, 1);
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    EXPECT_EQ(compiled.Page(1).carrierWord[0], (1U << 4 | 1U << 5) << 8 | 0x80);
    EXPECT_EQ(compiled.Page(1).carrierWord[1], 1U << 2 << 8 | 0x80);
}

TEST_F(Pellok3Intarsia, AnAreaBesideATransferIsFinishedRightAfterItsPass) {
    struct Case {
        const char* name;
        std::uint32_t transferNeedle;
        QStringList words;
        bool early;
    };
    const Case cases[] = {
        {.name = "within the safety distance of the first area",
         .transferNeedle = 6,
         .words = {u"INTARSIASAFE=3"_qs},
         .early = true},
        {.name = "without a safety distance", .transferNeedle = 6, .words = {}, .early = false},
        // The first area is safe; the last one is never finished early.
        {.name = "in the last area",
         .transferNeedle = 2,
         .words = {u"INTARSIASAFE=3"_qs},
         .early = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntarsiaPattern pattern = TwoAreas('L');
        pattern.knit.Set(c.transferNeedle, 0, Pellok3IntarsiaTransfer);
        const Compiled compiled = Compile(pattern, c.words);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        // Line 0 is carrier 5's area and carrier 3's follows; the transfer
        // line comes between them or after both.
        const auto& lines = compiled.pat->lines;
        ASSERT_EQ(lines.size(), 3u + ClosingLines);
        const std::size_t transfer = c.early ? 1 : 2;
        EXPECT_NE(lines[transfer][c.transferNeedle], 0);
        EXPECT_EQ(std::ranges::count(lines[transfer], 0), 9);
        // Carrier 3's area line.
        EXPECT_NE(lines[3 - transfer][0], 0);
        EXPECT_EQ(lines[3 - transfer][9], 0);
    }
}

TEST_F(Pellok3Intarsia, CarrierListRowsDescribeEveryRunOfTheirCarriers) {
    IntarsiaPattern pattern(8, 2, 3);
    pattern.Area(0, 0, 3, 2).Area(0, 4, 7, 4).Stand(2, 'L').Stand(4, 'L');
    // The second row's carriers stand on the left too: it shares the page.
    pattern.Area(1, 0, 3, 3).Area(1, 4, 7, 5).Stand(3, 'L').Stand(5, 'L');
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    const auto& page = compiled.Page(1);
    EXPECT_EQ(page.intarsia, cntfile::tagPellokCntPage::IntarsiaYtx);
    EXPECT_NE(page.systems[0].front.patLine, 0);
    EXPECT_NE(page.systems[1].front.patLine, 0);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {
        {0xC8, 0x00}, {0x88, 0x03}, {0xD0, 0x04}, {0x90, 0x07}, {0x00, 0x00},
        {0xCC, 0x00}, {0x8C, 0x03}, {0xD4, 0x04}, {0x94, 0x07},
    };
    for (std::size_t entry = 0; entry < std::size(expected); ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(compiled.Position(page.ytxIndex, entry), expected[entry]);
    }
}

TEST_F(Pellok3Intarsia, APageShareSwitchStartsTheRowOnAPageOfItsOwn) {
    constexpr int PageShareColumn = 65;
    IntarsiaPattern pattern(8, 2, 3);
    pattern.Area(0, 0, 3, 2).Area(0, 4, 7, 4).Stand(2, 'L').Stand(4, 'L');
    pattern.Area(1, 0, 3, 3).Area(1, 4, 7, 5).Stand(3, 'L').Stand(5, 'L');
    pattern.options.Set(PageShareColumn, 1, 1);
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    // Written after the first row, then once more to start from the left.
    EXPECT_EQ(compiled.Page(1).systems[1].front.patLine, 0);
    EXPECT_EQ(compiled.Page(2).systems[0].front.patLine, 0);
    // Its list holds its own four entries only (the page writer moves a
    // list by the system order that column 65 also sets).
    const auto& page = compiled.Page(3);
    std::vector<std::uint8_t> firsts;
    for (std::size_t entry = 0; entry < cntfile::CarrierPositions; ++entry) {
        if (const auto first = compiled.Position(page.ytxIndex, entry).first; first != 0) {
            firsts.push_back(first);
        }
    }
    EXPECT_EQ(firsts, (std::vector<std::uint8_t>{0xCC, 0x8C, 0xD4, 0x94}));
}

TEST_F(Pellok3Intarsia, APositionBeyondNeedle1023IsRefused) {
    IntarsiaPattern pattern(1030, 1, 3);
    pattern.Area(0, 0, 1029, 3).Stand(3, 'L');
    const Compiled compiled = Compile(pattern);
    EXPECT_EQ(compiled.run.exitCode, 1);
    EXPECT_TRUE(compiled.run.messages.contains(
        u"(1 row) an intarsia carrier position needs a needle from 1024 on!"_qs))
        << compiled.run.messages.toStdString();
}

TEST_F(Pellok3Intarsia, CarriersOnTheRightEnterEachRunAtItsRightEnd) {
    IntarsiaPattern pattern(8, 1, 3);
    pattern.Area(0, 0, 3, 2).Area(0, 4, 7, 4).Stand(2, 'R').Stand(4, 'R');
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    const auto& page = compiled.Page(2);  // page 1 is written empty first
    EXPECT_EQ(page.intarsia, cntfile::tagPellokCntPage::IntarsiaYtx);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {
        {0xD0, 0x07}, {0x90, 0x04}, {0xC8, 0x03}, {0x88, 0x00}};
    for (std::size_t entry = 0; entry < std::size(expected); ++entry) {
        EXPECT_EQ(compiled.Position(page.ytxIndex, entry), expected[entry]);
    }
}

// Twelve needles of block row: carrier 3 on 0 to 3, 5 on 4 to 7, 7 on 8 to
// 11, all from the left. On the odd page the blocks are 7, 5 and 3 from the
// right: 7 and 3 knit in pass A, 5 between them in pass B.
IntarsiaPattern ThreeBlocks() {
    IntarsiaPattern pattern(12, 1, 2);
    pattern.Area(0, 0, 3, 3).Area(0, 4, 7, 5).Area(0, 8, 11, 7);
    pattern.Stand(3, 'L').Stand(5, 'L').Stand(7, 'L');
    return pattern;
}

TEST_F(Pellok3Intarsia, BlockRowsKnitEachGroupAsTwoPasses) {
    constexpr int SafetyColumn = 10;
    constexpr int LinkShiftColumn = 22;
    // Codes of the carrier-list line: links of colour 244 take code 6,
    // colour 19 where a link moved out takes 15.
    const PatLine passB{0, 0, 0, 6, 1, 1, 1, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::uint8_t safety;  // option column 10
        bool linkShift;
        int page;  // of the group holding carriers 3 and 5
        PatLine passA;
    };
    const Case cases[] = {
        // On the first row pass A's link into carrier 5's area moves out.
        {.name = "one group",
         .safety = 3,
         .linkShift = true,
         .page = 1,
         .passA = {1, 1, 1, 1, 0, 0, 6, 15, 1, 1, 1, 1}},
        {.name = "without the link shift",
         .safety = 3,
         .linkShift = false,
         .page = 1,
         .passA = {1, 1, 1, 1, 0, 0, 0, 6, 1, 1, 1, 1}},
        // Carrier 5's block is narrower than the default distance of 10:
        // carrier 7 knits alone, and two pages later the next group.
        {.name = "a narrow block between closes the group",
         .safety = 0,
         .linkShift = true,
         .page = 3,
         .passA = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntarsiaPattern pattern = ThreeBlocks();
        pattern.options.Set(SafetyColumn, 0, c.safety).Set(LinkShiftColumn, 0, c.linkShift ? 0 : 1);
        const Compiled compiled = Compile(pattern);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(compiled.SystemLine(c.page, 1), c.passA);
        EXPECT_EQ(compiled.SystemLine(c.page, 2), passB);
        EXPECT_EQ(compiled.Page(c.page).carrierWord[1], 1U << 4 << 8 | 0x80);
        EXPECT_EQ(compiled.Page(c.page).intarsia, cntfile::tagPellokCntPage::IntarsiaYtx);
        if (c.page == 3) {
            EXPECT_EQ(compiled.SystemLine(1, 1), (PatLine{0, 0, 0, 0, 0, 0, 6, 15, 1, 1, 1, 1}));
            EXPECT_EQ(compiled.Page(2).systems[0].front.patLine, 0);
        }
    }
}

TEST_F(Pellok3Intarsia, AnEvenBlockCountKnitsTheLaterBlocksInPassA) {
    IntarsiaPattern pattern(12, 1, 2);
    pattern.Area(0, 0, 5, 3).Area(0, 6, 11, 5).Stand(3, 'L').Stand(5, 'L');
    pattern.options.Set(10, 0, 3);
    const Compiled compiled = Compile(pattern);
    ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
    // Carrier 5's block is found first, from the right; carrier 3 knits in pass A.
    EXPECT_EQ(compiled.Page(1).carrierWord[0], 1U << 2 << 8 | 0x80);
    EXPECT_EQ(compiled.Page(1).carrierWord[1], 1U << 4 << 8 | 0x80);
}

TEST_F(Pellok3Intarsia, RowsThatCannotBeKnittedFailWithTheirMessage) {
    struct Case {
        const char* name;
        int subKind;
        void (*spoil)(IntarsiaPattern&);
        QString message;
    };
    const Case cases[] = {
        {.name = "an area carrier without a side",
         .subKind = 1,
         .spoil = [](IntarsiaPattern& p) { p.Area(0, 0, 2, 6); },
         .message = u"1 row yarn error!"_qs},
        {.name = "a carrier above 15",
         .subKind = 1,
         .spoil = [](IntarsiaPattern& p) { p.Area(0, 0, 2, 16).Stand(16, 'L'); },
         .message = u"(1 row) intarsia carrier 16 is above 15!"_qs},
        {.name = "a list's carriers on two sides",
         .subKind = 3,
         .spoil = [](IntarsiaPattern& p) { p.Stand(5, 'R'); },
         .message = u"1 row yarn error"_qs},
        {.name = "more carrier positions than a list holds",
         .subKind = 3,
         .spoil =
             [](IntarsiaPattern& p) {
                 for (std::uint32_t x = 0; x < 11; ++x) {
                     p.Area(0, x, x, static_cast<std::uint8_t>(x % 2 == 0 ? 3 : 5));
                 }
             },
         .message = u"(1 row) more than 20 intarsia carrier positions!"_qs},
        // Listed in columns 83 to 88, every needle of carriers 3 and 5 is a block.
        {.name = "more blocks than a row may have",
         .subKind = 2,
         .spoil = [](IntarsiaPattern& p) { p.options.Set(89, 0, 1).Set(83, 0, 5).Set(84, 0, 3); },
         .message = u"(1 row) more than 8 intarsia blocks!"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntarsiaPattern pattern(12, 1, c.subKind);
        pattern.Area(0, 0, 5, 3).Area(0, 6, 11, 5).Stand(3, 'L').Stand(5, 'L');
        c.spoil(pattern);
        const Compiled compiled = Compile(pattern);
        EXPECT_EQ(compiled.run.exitCode, 1);
        EXPECT_TRUE(compiled.run.messages.contains(c.message))
            << compiled.run.messages.toStdString();
    }
}

// Eight jersey needles in an intarsia view that names no carrier.
TEST_F(Pellok3Intarsia, RowsWhoseStitchesHaveNoCarrierFail) {
    struct Case {
        const char* name;
        int subKind;
        QString message;
    };
    const Case cases[] = {
        // No pass knits the stitches, and the file set would hold no page.
        {.name = "areas", .subKind = 1, .message = u"no CNT page was written!"_qs},
        {.name = "blocks", .subKind = 2, .message = u"no CNT page was written!"_qs},
        // The carrier list's one pass would knit them without yarn.
        {.name = "a carrier list", .subKind = 3, .message = u"1 row yarn error\n"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled compiled = Compile(IntarsiaPattern(8, 1, c.subKind));
        EXPECT_EQ(compiled.run.exitCode, 1);
        EXPECT_TRUE(compiled.run.messages.contains(c.message))
            << compiled.run.messages.toStdString();
        EXPECT_FALSE(compiled.run.messages.contains(u"CNT rows:"_qs));
        EXPECT_FALSE(compiled.cntLeft);
    }
}

// Carrier 3 on needles 0 to 3 of eight jersey needles, in both rows.
TEST_F(Pellok3Intarsia, StitchesWithoutACarrierAreLeftOutWithOneWarning) {
    const QString warning =
        u"warning! 1 row: stitches without an intarsia carrier are not knitted!"_qs;
    constexpr std::uint8_t Racked = 21;  // knits, then moves one pitch
    constexpr int MoveClearColumn = 12;
    struct Case {
        const char* name;
        int subKind;
        bool wholeRow;    // carrier 3 on every needle
        bool rackedRest;  // needles 4 to 7 racked colours that the rows clear
        bool warned;
    };
    const Case cases[] = {
        {.name = "areas", .subKind = 1, .wholeRow = false, .rackedRest = false, .warned = true},
        {.name = "blocks", .subKind = 2, .wholeRow = false, .rackedRest = false, .warned = true},
        {.name = "a carrier on every needle",
         .subKind = 1,
         .wholeRow = true,
         .rackedRest = false,
         .warned = false},
        {.name = "racked colours cleared from the stitches",
         .subKind = 1,
         .wholeRow = false,
         .rackedRest = true,
         .warned = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntarsiaPattern pattern(8, 2, c.subKind);
        for (std::uint32_t row = 0; row < 2; ++row) {
            pattern.Area(row, 0, c.wholeRow ? 7 : 3, 3);
            if (c.rackedRest) {
                for (std::uint32_t x = 4; x < 8; ++x) {
                    pattern.knit.Set(x, row, Racked);
                }
                pattern.options.Set(MoveClearColumn, row, 1);
            }
        }
        pattern.Stand(3, 'L');
        const Compiled compiled = Compile(pattern);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(compiled.run.messages.count(warning), c.warned ? 1 : 0)
            << compiled.run.messages.toStdString();
        if (c.wholeRow || c.rackedRest) {
            continue;
        }
        // The passes knit carrier 3's needles only.
        const auto& lines = compiled.pat->lines;
        ASSERT_GT(lines.size(), ClosingLines);
        for (std::size_t line = 0; line + ClosingLines < lines.size(); ++line) {
            EXPECT_EQ(std::count(lines[line].begin() + 4, lines[line].end(), 0), 4) << line;
        }
    }
}

}  // namespace
}  // namespace pellok::test
