#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compile::tagPrmData;
using compiletest::CompileFailure;
using compiletest::Failed;
using compiletest::KnitRowCore;

constexpr std::uint32_t kEconomyBlocksWidth = 6;

// A core on a one-system machine whose pages the tests fill and emit as the
// row handlers would, with the driver's economy step for each row.
class EconomyCore {
public:
    EconomyCore() : kr(kEconomyBlocksWidth, 1) { m_line = kr.Emit(kr.Plan("111111")); }

    // Function line 1 items 1 and 2 of rows `first` to `last`.
    void Mark(std::uint32_t first, std::uint32_t last, std::uint8_t economy1,
              std::uint8_t economy2 = 0) {
        for (std::uint32_t row = first; row <= last; ++row) {
            kr.Func(row, 1, 1, economy1);
            kr.Func(row, 1, 2, economy2);
        }
    }
    // The driver's step before row `row` is prepared.
    Failed Check(std::uint32_t row) {
        kr.core->State().SetCurrentRow(row);
        return CompileFailure([&] {
            kr.core->Economy().ClearEconomyEndPending();
            kr.core->CheckEconomy1Row();
            kr.core->CheckEconomy2Row();
            if (kr.core->Economy().GetEconomyEndPending()) {
                kr.core->EmitPage(false);
            }
        });
    }
    // The row knits on the current page, which then holds a front PAT line.
    void Knit() { kr.Page().SetPatLine(1, true, m_line); }
    // The row fills the current page and `pages` - 1 more; the last stays
    // open.
    void KnitPages(int pages) {
        Knit();
        for (int page = 1; page < pages; ++page) {
            kr.core->EmitPage(false);
            Knit();
        }
    }
    std::uint16_t PageNo() const { return kr.core->Pages().PageNo(); }
    const std::vector<tagPrmData>& Blocks() { return kr.core->Economy().PrmList(); }

    KnitRowCore kr;

private:
    std::uint16_t m_line = 0;
};

// Code `code` naming the canvas row `row`.
Failed EconomyBlocksRowError(std::uint32_t code, std::uint32_t row) {
    return {code, {static_cast<int>(row + 1)}};
}

TEST(EconomyBlocks, ABlockIsRecordedFromItsOddFirstToItsEvenLastPage) {
    EconomyCore economy;
    economy.Mark(1, 2, 5);
    ASSERT_EQ(economy.Check(0), Failed{});
    economy.KnitPages(2);  // row 0 on pages 1 and 2
    ASSERT_EQ(economy.Check(1), Failed{});
    EXPECT_EQ(economy.PageNo(), 3);  // the used page 2 was emitted
    EXPECT_FALSE(economy.kr.core->Economy().GetEconomyEndPending());
    economy.KnitPages(2);  // row 1 on pages 3 and 4
    ASSERT_EQ(economy.Check(2), Failed{});
    EXPECT_TRUE(economy.Blocks().empty());
    economy.KnitPages(3);  // row 2 on pages 4 to 6
    ASSERT_EQ(economy.Check(3), Failed{});

    EXPECT_EQ(economy.Blocks(), (std::vector<tagPrmData>{{3, 6, 5, 0}}));
    EXPECT_TRUE(economy.kr.core->Economy().GetEconomyEndPending());
    EXPECT_EQ(economy.PageNo(), 7);  // the driver closed the block's last page

    // Rows without a value leave the list as it is.
    economy.KnitPages(2);
    ASSERT_EQ(economy.Check(4), Failed{});
    EXPECT_EQ(economy.Blocks().size(), 1U);
    EXPECT_FALSE(economy.kr.core->Economy().GetEconomyEndPending());
}

TEST(EconomyBlocks, AnEmptyOddPageTakesTheBlockWithoutAnEmit) {
    EconomyCore economy;
    economy.Mark(0, 0, 4, 9);
    ASSERT_EQ(economy.Check(0), Failed{});
    EXPECT_TRUE(economy.kr.core->Pages().Emitted().empty());
    economy.KnitPages(2);
    ASSERT_EQ(economy.Check(1), Failed{});
    // Both levels started and ended together: level 1 is recorded first.
    EXPECT_EQ(economy.Blocks(), (std::vector<tagPrmData>{{1, 2, 4, 0}, {1, 2, 9, 1}}));
}

TEST(EconomyBlocks, AdjacentBlocksCloseAndOpenOnOneRow) {
    EconomyCore economy;
    economy.Mark(0, 1, 5);
    economy.Mark(2, 3, 7);
    ASSERT_EQ(economy.Check(0), Failed{});
    economy.KnitPages(2);
    ASSERT_EQ(economy.Check(1), Failed{});
    ASSERT_EQ(economy.Check(2), Failed{});
    EXPECT_EQ(economy.Blocks(), (std::vector<tagPrmData>{{1, 2, 5, 0}}));
    // The next block started on the fresh page, so nothing is pending.
    EXPECT_FALSE(economy.kr.core->Economy().GetEconomyEndPending());
    EXPECT_EQ(economy.PageNo(), 3);
    economy.KnitPages(4);
    ASSERT_EQ(economy.Check(4), Failed{});
    EXPECT_EQ(economy.Blocks(), (std::vector<tagPrmData>{{1, 2, 5, 0}, {3, 6, 7, 0}}));
}

TEST(EconomyBlocks, BlocksBreakingThePageOrYarnRulesStopTheCompile) {
    struct Case {
        const char* name;
        int level;
        bool startOnEvenPage = false;
        bool endOnOddPage = false;
        bool moveAYarn = false;
        bool adjacentBlock = false;  // another value follows the block
        std::uint32_t code;
        std::uint32_t row;
    };
    const Case cases[] = {
        {.name = "start page", .level = 1, .startOnEvenPage = true, .code = 8, .row = 1},
        {.name = "start page", .level = 2, .startOnEvenPage = true, .code = 11, .row = 1},
        {.name = "end page", .level = 1, .endOnOddPage = true, .code = 9, .row = 2},
        {.name = "end page", .level = 2, .endOnOddPage = true, .code = 13, .row = 2},
        {.name = "end page before the next block",
         .level = 1,
         .endOnOddPage = true,
         .adjacentBlock = true,
         .code = 9,
         .row = 2},
        {.name = "cycle", .level = 1, .moveAYarn = true, .code = 10, .row = 2},
        {.name = "cycle", .level = 2, .moveAYarn = true, .code = 14, .row = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " level " << c.level);
        EconomyCore economy;
        const auto mark = [&](std::uint32_t row, std::uint8_t value) {
            economy.Mark(row, row, c.level == 1 ? value : 0, c.level == 2 ? value : 0);
        };
        mark(1, 5);
        mark(2, c.adjacentBlock ? 6 : 0);
        economy.kr.core->Yarns().YarnSides()[2] = 1;
        ASSERT_EQ(economy.Check(0), Failed{});
        economy.KnitPages(c.startOnEvenPage ? 1 : 2);
        const Failed started = economy.Check(1);
        if (c.startOnEvenPage) {
            EXPECT_EQ(started, EconomyBlocksRowError(c.code, c.row));
            continue;
        }
        ASSERT_EQ(started, Failed{});
        economy.KnitPages(c.endOnOddPage ? 1 : 2);
        if (c.moveAYarn) {
            economy.kr.core->Yarns().YarnSides()[2] = 2;
        }
        EXPECT_EQ(economy.Check(2), EconomyBlocksRowError(c.code, c.row));
        EXPECT_TRUE(economy.Blocks().empty());
    }
}

TEST(EconomyBlocks, AnEconomy2BlockLiesWithinTheRowsOfOneEconomy1Block) {
    struct Case {
        const char* name;
        std::uint32_t economy1Last;  // economy(1) block over rows 0 to this
        std::uint32_t economy2First;
        std::uint32_t economy2Last;
        Failed failure;
    };
    const Case cases[] = {
        {.name = "same rows",
         .economy1Last = 3,
         .economy2First = 0,
         .economy2Last = 3,
         .failure = {}},
        {.name = "starts later",
         .economy1Last = 3,
         .economy2First = 1,
         .economy2Last = 3,
         .failure = EconomyBlocksRowError(12, 1)},
        {.name = "ends earlier",
         .economy1Last = 3,
         .economy2First = 0,
         .economy2Last = 1,
         .failure = EconomyBlocksRowError(12, 2)},
        {.name = "ends one row earlier",
         .economy1Last = 3,
         .economy2First = 0,
         .economy2Last = 2,
         .failure = EconomyBlocksRowError(12, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EconomyCore economy;
        for (std::uint32_t row = 0; row <= c.economy1Last; ++row) {
            const bool inner = row >= c.economy2First && row <= c.economy2Last;
            economy.Mark(row, row, 5, inner ? 3 : 0);
        }
        Failed failure;
        for (std::uint32_t row = 0; row <= c.economy1Last + 1 && failure == Failed{}; ++row) {
            failure = economy.Check(row);
            economy.KnitPages(row == 0 ? 2 : 1);  // the rows fill pages 1 and 2
        }
        EXPECT_EQ(failure, c.failure);
        if (c.failure == Failed{}) {
            EXPECT_EQ(economy.Blocks(), (std::vector<tagPrmData>{{1, 2, 5, 0}, {1, 2, 3, 1}}));
        }
    }
}

}  // namespace
