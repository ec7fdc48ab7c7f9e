/*
 * Runs two checks over finished CNT pages, each giving nothing when the pages pass.
 * FindNeedleCollision needs the PAT file as well, because a page only names its lines and the
 * codes it selects, while the needles stand in the lines. FindPatLineJump compares the line
 * numbers of successive pages and needs the CNT file alone.
 */
#include "cntcompiler/routine/PageChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace pellok::pagechecks {
namespace {

using cntfile::PatLine;
using cntfile::tagPellokCntPage;

constexpr std::size_t PageChecksWidth = 12;
// A selection word has one bit per code, so code 1 is bit 1.
constexpr std::uint16_t PageChecksCode1 = 1u << 1;

// Line 1 holds code 1 at needle 5, line 2 code `code` at needle `back`.
cntfile::Bytes TwoLines(std::size_t back, std::uint8_t code = 1) {
    std::vector<PatLine> lines(2, PatLine(PageChecksWidth, 0));
    lines[0][5] = 1;
    lines[1][back] = code;
    return *cntfile::WritePatFile(PageChecksWidth, lines);
}

// Slot 1 of a page knitting line 1 on the front and line 2 on the back.
tagPellokCntPage Racked(std::uint8_t rocking, std::uint8_t racking,
                        std::uint16_t backSelection = PageChecksCode1) {
    tagPellokCntPage page;
    page.rockingBoard = rocking;
    page.racking = racking;
    page.systems[0].front = {.patLine = 1, .selectWord0 = PageChecksCode1};
    page.systems[0].back = {.patLine = 2, .selectWord1 = backSelection};
    page.knitRow = {17, 18, 19};
    return page;
}

// Racking shifts the back needle that a front needle faces: front 5 faces 5 + 2 = 7 to the right
// and 5 - 2 = 3 to the left. The reported column is the front needle counted from 1, hence 6 both
// times, and the row is the first of the page's knit rows.
TEST(PageChecks, FacingNeedlesThatBothActCollideOnRackedPagesOnly) {
    struct Case {
        const char* name;
        std::size_t backNeedle;
        std::uint8_t backCode;
        tagPellokCntPage page;
        std::optional<int> column;
    };
    tagPellokCntPage frontOnly = Racked(0x81, 2);
    frontOnly.systems[0].back.patLine = 0;
    const Case cases[] = {
        {"racked right by 2: front 5 faces back 7", 7, 1, Racked(0x81, 2), 6},
        {"racked left by 2: front 5 faces back 3", 3, 1, Racked(0xC1, 2), 6},
        {"racked left by 2: back 7 is not faced", 7, 1, Racked(0xC1, 2), std::nullopt},
        {"a page not racked in mode 1", 7, 1, Racked(0x82, 2), std::nullopt},
        {"a selection of bit 15 only", 7, 15, Racked(0x81, 2, 0x8000), std::nullopt},
        {"a system with a line on one bed only", 7, 1, frontOnly, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cntfile::CntFile cnt;
        cnt.pages = {tagPellokCntPage{}, c.page};
        const cntfile::Bytes pat = TwoLines(c.backNeedle, c.backCode);
        const std::optional<Collision> found =
            FindNeedleCollision(*cntfile::WriteCntFile(cnt), *cntfile::PatFileView::Of(pat));
        // Stopping here on a mismatch keeps the column below from being read when none is
        // expected.
        ASSERT_EQ(found.has_value(), c.column.has_value());
        if (found) {
            EXPECT_EQ(found->column, *c.column);
            EXPECT_EQ(found->row, 17);
        }
    }
}

// The two lines sit on different systems and beds, so the check has to gather a page's lines from
// both.
tagPellokCntPage Naming(std::uint16_t low, std::uint16_t high, std::uint16_t row) {
    tagPellokCntPage page;
    page.systems[0].front.patLine = low;
    page.systems[1].back.patLine = high;
    page.knitRow = {row, 0, 0};
    return page;
}

TEST(PageChecks, PatLinesAdvanceInSmallSteps) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> lines;  // per page; {0, 0} names none
        std::optional<int> row;
    };
    const Case cases[] = {
        {"1-2, 2-4, 5-11", {{1, 2}, {2, 4}, {5, 11}}, std::nullopt},
        {"an empty page in between", {{1, 2}, {0, 0}, {3, 4}}, std::nullopt},
        {"5-12 after 2-4 spans too many", {{1, 2}, {2, 4}, {5, 12}}, 3},
        {"6 after 2-4 skips a line", {{1, 2}, {2, 4}, {6, 7}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cntfile::CntFile cnt;
        // Pages are numbered from 1 through their knit row, so an expected 3 means the third page.
        std::uint16_t row = 1;
        for (const auto& [low, high] : c.lines) {
            cnt.pages.push_back(
                Naming(static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high), row++));
        }
        EXPECT_EQ(FindPatLineJump(*cntfile::WriteCntFile(cnt)), c.row);
    }
}

}  // namespace
}  // namespace pellok::pagechecks
