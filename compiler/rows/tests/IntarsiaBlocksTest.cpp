/*
 * Checks how IntarsiaRows judges whole rows: which needles a row's colours span, whether a row
 * counts as marker-only, special-only or narrow, and where a block of intarsia rows ends. The
 * first tests hand colour lists or a small pattern straight to the queries. The block tests share
 * BlockEnd, which prepares one intarsia row; a test may then change the pattern before it calls
 * Search, which returns the answer together with the row reached.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using compile::IntarsiaRows;
using compile::NeedleSpan;

// Needles 6 and 7 stay free beside the areas on needles 0 to 5, so a row can knit there without
// touching them.
constexpr std::uint32_t IntarsiaBlocksWidth = 8;
constexpr std::uint32_t IntarsiaBlocksRow = 2;
constexpr std::uint8_t IntarsiaBlocksIntarsia = 81;

// Gives the spans a form that EXPECT_EQ can compare with literal needle numbers; an empty span
// stays empty.
std::optional<std::pair<std::uint32_t, std::uint32_t>> Pair(std::optional<NeedleSpan> span) {
    if (!span) {
        return std::nullopt;
    }
    return std::pair{span->first, span->last};
}

TEST(IntarsiaBlocks, TheColourRangesOfARow) {
    using Range = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    // Colours 3 and 5 on needles 3 and 5 bound the knit range, and the 0 between them does not
    // split it. The wider range also takes code 16, so it runs from needle 1 to 6; 0, 254 and 255
    // extend neither.
    const std::vector<std::uint8_t> row{0, 16, 254, 3, 0, 5, 16, 255};
    EXPECT_EQ(Pair(IntarsiaRows::GetKnitColorRange(row)), (Range{{3, 5}}));
    EXPECT_EQ(Pair(IntarsiaRows::GetColorRange(row)), (Range{{1, 6}}));
    const std::vector<std::uint8_t> plain{0, 16, 253, 255};
    EXPECT_EQ(Pair(IntarsiaRows::GetKnitColorRange(plain)), Range{});
    EXPECT_EQ(Pair(IntarsiaRows::GetColorRange(plain)), (Range{{1, 1}}));
}

TEST(IntarsiaBlocks, PlainSpecialAndMarkerRows) {
    compiletest::KnitRowCore engine(IntarsiaBlocksWidth, 1);
    const IntarsiaRows& intarsia = engine.core->Intarsia();
    // With the flag set, 255 passes beside 0 and 16 but 254 does not. With it clear, 254 can pass
    // too, as long as the span is short enough.
    EXPECT_TRUE(intarsia.IsMarkerOnlyRow(std::vector<std::uint8_t>{0, 16, 255}, true));
    EXPECT_FALSE(intarsia.IsMarkerOnlyRow(std::vector<std::uint8_t>{0, 16, 254}, true));
    EXPECT_TRUE(IntarsiaRows::IsSpecialOnlyRow(std::vector<std::uint8_t>{0, 15, 189, 250, 255}));
    EXPECT_FALSE(IntarsiaRows::IsSpecialOnlyRow(std::vector<std::uint8_t>{0, 16}));

    // Markers pass only while they span fewer needles than the option asks.
    const std::vector<std::uint8_t> markers{16, 243, 0, 254, 16};
    // Codes 243 and 254 sit on needles 1 and 3, a span of 3 needles: 3 is below 4 and passes, but
    // is not below 3.
    engine.Option(compile::OptionIntarsiaInMinPin, 4);
    EXPECT_TRUE(intarsia.IsMarkerOnlyRow(markers, false));
    engine.Option(compile::OptionIntarsiaInMinPin, 3);
    EXPECT_FALSE(intarsia.IsMarkerOnlyRow(markers, false));
    EXPECT_FALSE(intarsia.IsMarkerOnlyRow(std::vector<std::uint8_t>{16, 3}, false));
}

TEST(IntarsiaBlocks, NarrowRows) {
    compiletest::KnitRowCore engine(IntarsiaBlocksWidth, 1);
    engine.pattern.Knit(0, {1, 1, 1, 1});
    engine.pattern.Knit(1, {16, 1, 1, 1, 16, 254});
    engine.pattern.Knit(2, {1, 1, 1, 1});
    // Row 2 has the same four knit needles as row 0, which is not narrow, so this entry alone
    // makes it count as narrow. Row 3 gets no colours at all.
    engine.Func(2, 3, 1, 1);
    EXPECT_FALSE(engine.core->Intarsia().IsNarrowRow(0));
    EXPECT_TRUE(engine.core->Intarsia().IsNarrowRow(1));
    EXPECT_TRUE(engine.core->Intarsia().IsNarrowRow(2));
    EXPECT_TRUE(engine.core->Intarsia().IsNarrowRow(3));
}

// An intarsia row at `IntarsiaBlocksRow` over needles 0 to 5, searched from the row above.
class BlockEnd : public compiletest::KnitRowCore {
public:
    // Later changes to the pattern still count: tests overwrite the mode and colours after
    // construction, and the search result follows them.
    BlockEnd() : KnitRowCore(IntarsiaBlocksWidth, 1) {
        pattern.Knit(IntarsiaBlocksRow, {1, 1, 1, 2, 2, 2});
        Func(IntarsiaBlocksRow, 14, 1, IntarsiaBlocksIntarsia);
        core->CheckEndPoint();
        StartAt(IntarsiaBlocksRow);
    }

    // The answer and the row the search stopped on.
    std::pair<bool, std::uint32_t> Search(std::uint32_t from = IntarsiaBlocksRow + 1) {
        std::uint32_t row = from;
        // The call moves `row` forward, so it has to finish before the pair is built.
        const bool end = core->Intarsia().IsIntarsiaBlockEnd(row);
        return {end, row};
    }
};

TEST(IntarsiaBlocks, TheBlockGoesOnIntoRowsOfTheSameFamily) {
    struct Case {
        std::uint8_t mode;
        std::uint8_t nextMode;
        bool end;
    };
    for (const Case& c :
         {Case{IntarsiaBlocksIntarsia, IntarsiaBlocksIntarsia, false}, Case{21, 31, false},
          Case{121, 172, false}, Case{IntarsiaBlocksIntarsia, 21, true}, Case{21, 121, true},
          Case{91, IntarsiaBlocksIntarsia, true}}) {
        BlockEnd engine;
        engine.Func(IntarsiaBlocksRow, 14, 1, c.mode);
        // This row knits four needles but has no mode entry, so the search passes it and stops on
        // the next row that has one, two rows further on.
        engine.pattern.Knit(IntarsiaBlocksRow + 1, {1, 1, 1, 1});
        engine.Func(IntarsiaBlocksRow + 3, 14, 1, c.nextMode);
        EXPECT_EQ(engine.Search(), std::pair(c.end, IntarsiaBlocksRow + 3))
            << int{c.mode} << " " << int{c.nextMode};
    }
}

TEST(IntarsiaBlocks, AYarnPageOrTableAlsoStopsTheSearch) {
    for (const std::uint32_t item : {2U, 3U}) {
        BlockEnd engine;
        // Item 1, the mode, is not set on this row; item 2 or 3 alone is enough to stop there and
        // end the block.
        engine.Func(IntarsiaBlocksRow + 2, 14, item, 1);
        EXPECT_EQ(engine.Search(), std::pair(true, IntarsiaBlocksRow + 2));
    }
}

TEST(IntarsiaBlocks, AMarkedRowOverTheAreasEndsTheBlock) {
    struct Case {
        std::vector<std::uint8_t> colours;
        bool skipped;
        bool end;
    };
    // In the first case colour 3 covers needles 2 to 5, inside the areas and four needles wide.
    // The others show what keeps a marked row from ending the block.
    const std::vector<Case> cases{
        {{0, 0, 3, 3, 3, 3}, false, true},
        {{0, 0, 0, 0, 0, 0, 3, 3}, false, false},      // beside the areas
        {{16, 16, 16, 16, 16, 16}, false, false},      // plain
        {{15, 15, 189, 189, 250, 250}, false, false},  // special only
        {{3, 3, 3}, false, false},                     // narrow
        {{3, 3, 3, 3, 3, 3}, true, false},             // passed over
    };
    for (const Case& c : cases) {
        BlockEnd engine;
        engine.pattern.Knit(IntarsiaBlocksRow + 1, c.colours);
        engine.Func(IntarsiaBlocksRow + 1, 15, 1, 1);
        engine.Func(IntarsiaBlocksRow + 1, 3, 1, c.skipped ? 1 : 0);
        // A row of the same mode follows, so a marked row that does not count leads to false here
        // instead of a search that runs out of rows.
        engine.Func(IntarsiaBlocksRow + 2, 14, 1, IntarsiaBlocksIntarsia);
        EXPECT_EQ(engine.Search().first, c.end) << testing::PrintToString(c.colours);
    }
}

TEST(IntarsiaBlocks, TheLastRowsEndTheBlock) {
    BlockEnd engine;
    // Without a later mode entry the search stops on the row count itself. A start beyond that
    // count also ends the block, and the row stays as given.
    EXPECT_EQ(engine.Search(), std::pair(true, engine.core->State().m_nRows));
    EXPECT_EQ(engine.Search(engine.core->State().m_nRows + 2),
              std::pair(true, engine.core->State().m_nRows + 2));
}

TEST(IntarsiaBlocks, ARowWithoutColoursIsAPatternError) {
    BlockEnd engine;
    engine.pattern.Knit(IntarsiaBlocksRow, {0, 16, 0, 255, 254, 0});
    EXPECT_TRUE(engine.Search().first);  // 16 counts when nothing else does
    engine.pattern.Knit(IntarsiaBlocksRow, {0, 0, 0, 255, 254, 0});
    // The message counts rows from 1, so row 2 is reported as 3. Codes 254 and 255 do not save the
    // row from being colourless.
    EXPECT_EQ(compiletest::CompileFailure([&] { engine.Search(); }),
              (compiletest::Failed{44, {int{IntarsiaBlocksRow} + 1, 1}}));
}

}  // namespace
