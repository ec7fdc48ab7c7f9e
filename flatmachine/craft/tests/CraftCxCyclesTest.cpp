// The row cycles, the rules for sets of them and the expanded row order.
#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "flatmachine/craft/rows/CraftCxExpandOrder.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"

#include "flatmachine/tests/CraftCxRowFill.h"
#include "platform/journal/Journal.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmar::CraftCxCycles;
using velmar::CraftCxPartRows;
using velmar::CraftCxRowMessage;
using velmar::PartLeftBody;
using velmar::tagCraftCxCycle;

// The left body with `rows` rows, whose cycles go through the real messages.
struct Piece {
    // Cycles name rows by number from 1, so the piece needs its rows before a cycle is added; the
    // tests give just enough rows for the highest end they use.
    explicit Piece(int rows) { parts.Rows(PartLeftBody).ResetRows(rows); }
    // Goes through the rows of the part, not straight to the cycle list, so the set rules apply
    // and a false result means the cycle was refused.
    bool Add(int start, int end, int times) {
        return parts.Rows(PartLeftBody).AddCycle(start, end, times);
    }
    // Returns the row numbers in knitting order. The count call in the loop condition runs before
    // the first index is read, so the order is expanded with the current cycles; an order that
    // overflows counts 0 and gives an empty vector.
    std::vector<int> Order() {
        auto& order = parts.Order(PartLeftBody);
        std::vector<int> numbers;
        for (int i = 0; i < order.GetExpandRowCount(parts.Cycles()); ++i)
            numbers.push_back(order.GetExpandRowIndex(i) + 1);
        return numbers;
    }
    CraftCxPartRows parts;
};

// Pins the stored layout as well as the round trip. The start row is the third value, behind two
// four-byte ones, so its low byte 2 stands at offset 8.
TEST(CraftCxCycles, RecordHas32Bytes) {
    const tagCraftCxCycle cycle{1, 0, 2, 5, 3, {}};
    const QByteArray bytes = cycle.ToBytes();
    ASSERT_EQ(bytes.size(), 32);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(tagCraftCxCycle::FromBytes(bytes), cycle);
}

TEST(CraftCxCycles, ExpandedOrderRepeatsNestedRunsInEveryCopy) {
    Piece piece(6);
    // Rows 2 to 4 three times put 9 entries between row 1 and rows 5 and 6, 12 in all.
    ASSERT_TRUE(piece.Add(2, 4, 3));
    EXPECT_EQ(piece.Order(), (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6}));
    // The inner run is repeated inside each copy of the outer one: 2 3 4 becomes 2 3 4 3 4, so
    // three copies of 5 plus rows 1, 5 and 6 give 18 entries.
    ASSERT_TRUE(piece.Add(3, 4, 2));
    EXPECT_EQ(piece.Order(),
              (std::vector<int>{1, 2, 3, 4, 3, 4, 2, 3, 4, 3, 4, 2, 3, 4, 3, 4, 5, 6}));
}

TEST(CraftCxCycles, TheLongerOfTwoCyclesWithOneStartComesFirst) {
    // Both orders of adding must give the same expansion, so the nesting may not depend on which
    // cycle was entered first.
    for (const bool shortFirst : {false, true}) {
        Piece piece(10);
        if (shortFirst) {
            ASSERT_TRUE(piece.Add(1, 5, 2));
        }
        ASSERT_TRUE(piece.Add(1, 10, 3));
        if (!shortFirst) {
            ASSERT_TRUE(piece.Add(1, 5, 2));
        }
        // (1, 10) three times, each copy with 1 to 5 twice: 15 rows a copy.
        EXPECT_EQ(piece.Order().size(), 45u) << shortFirst;
    }
}

TEST(CraftCxCycles, AnOrderOf4096SlotsOverflows) {
    // 2 + 2 × (times − 1) slots: 4095 with times 2047, 4097 with 2048.
    Piece piece(3);
    // Rows 1 and 2 give 4094 entries and row 3 one more, which still fits.
    ASSERT_TRUE(piece.Add(1, 2, 2047));
    EXPECT_EQ(piece.Order().size(), 4095u);

    // The journal may already hold this message from earlier work. Noting its size first lets the
    // check look only at what this expansion appends.
    const qsizetype journalBefore = vektest::readFile(platform::journalFilePath()).size();
    // Adding succeeds although the result is too long: the set rules look at the runs, and the
    // length shows only when the order is expanded.
    ASSERT_TRUE(piece.Add(1, 2, 2048));
    // Overflow is reported as a count of 0, not as a cut-off order, so a caller must not take 0
    // for a part without rows.
    EXPECT_EQ(piece.parts.Order(PartLeftBody).GetExpandRowCount(piece.parts.Cycles()), 0);
    EXPECT_TRUE(vektest::readFile(platform::journalFilePath())
                    .mid(journalBefore)
                    .contains("GetExpandRowCount err."));
}

TEST(CraftCxCycles, SetsOfCycles) {
    struct Case {
        tagCraftCxCycle a;
        tagCraftCxCycle b;
        bool valid;
    };
    // Every case uses the same part and times, so only the two runs decide the result.
    const auto c = [](int s, int e) { return tagCraftCxCycle{1, 1, s, e, 2, {}}; };
    // Two runs may lie apart or one inside the other, even with a shared start or end. Refused are
    // a partial overlap, a single common row such as 5 in (2, 5) and (5, 8), the same run twice,
    // and a start behind its end.
    const Case cases[] = {
        {c(2, 5), c(5, 8), false}, {c(2, 5), c(6, 8), true},  {c(2, 8), c(3, 5), true},
        {c(2, 8), c(2, 5), true},  {c(3, 8), c(5, 8), true},  {c(2, 6), c(4, 8), false},
        {c(2, 5), c(2, 5), false}, {c(5, 2), c(6, 8), false},
    };
    for (const Case& k : cases) {
        CraftCxCycles cycles(0);
        cycles.SetCycle(k.a, -1);
        // An empty record between the two must neither fail the check nor keep it from comparing
        // its neighbours.
        cycles.SetCycle(tagCraftCxCycle{}, -1);
        cycles.SetCycle(k.b, -1);
        // A row limit of 0 sets no limit here: runs ending at row 8 still pass.
        EXPECT_EQ(cycles.CheckCycles(true, true, 0), k.valid)
            << k.a.StartRows << "-" << k.a.EndRows << " with " << k.b.StartRows << "-"
            << k.b.EndRows;
        EXPECT_TRUE(cycles.CheckCycles(false, true, 0));  // another part
    }
    // The limit is the last row allowed, inclusive: a run ending at 9 fails with 8 and passes with
    // 9.
    CraftCxCycles limited(0);
    limited.SetCycle(c(2, 9), -1);
    EXPECT_FALSE(limited.CheckCycles(true, true, 8));
    EXPECT_TRUE(limited.CheckCycles(true, true, 9));
}

TEST(CraftCxCycles, ARefusedCycleLeavesNothingBehind) {
    Piece piece(10);
    ASSERT_TRUE(piece.Add(2, 5, 2));
    // Row 5 would belong to both runs without one holding the other.
    EXPECT_FALSE(piece.Add(5, 8, 2));
    // This refers to the live list, so the checks after the next Add see its changes. The list
    // keeps six places, and the refused cycle must not occupy the second.
    const auto& rows = piece.parts.Cycles().Rows();
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[1].IsEmpty());
    // Had this been stored as a new cycle, the set would hold one run twice, which the rules
    // refuse.
    ASSERT_TRUE(piece.Add(2, 5, 4));  // same run: only its times change
    EXPECT_EQ(rows[0].CycleTimes, 4);
    EXPECT_TRUE(rows[1].IsEmpty());
}

TEST(CraftCxCycles, CyclesFollowTheRowsOfTheirPart) {
    Piece piece(10);
    ASSERT_TRUE(piece.Add(2, 4, 2));
    ASSERT_TRUE(piece.Add(4, 8, 2) == false);
    ASSERT_TRUE(piece.Add(6, 8, 2));
    ASSERT_TRUE(piece.Add(1, 4, 2));  // shares its end with (2, 4)
    // The neck cycle covers the same row numbers as left body rows, so a shift that forgot to
    // compare the part would show up here.
    piece.parts.Cycles().SetCycle(tagCraftCxCycle{0, 1, 4, 6, 2, {}}, -1);  // left neck

    auto& rows = piece.parts.Rows(PartLeftBody);
    // Both cycles that end on the deleted row, (2, 4) and (1, 4), vanish. The one behind it moves
    // up from (6, 8) to (5, 7), and the neck keeps (4, 6).
    rows.DeleteRows({3});  // number 4
    std::vector<std::array<int, 4>> left;
    for (const auto& c : piece.parts.Cycles().Rows())
        if (!c.IsEmpty())
            left.push_back({c.Body, c.StartRows, c.EndRows, c.CycleTimes});
    EXPECT_EQ(left, (std::vector<std::array<int, 4>>{{1, 5, 7, 2}, {0, 4, 6, 2}}));

    // A row inserted in front pushes the remaining left body cycle down again, from start 5 to 6.
    rows.InsertBefore(0);
    EXPECT_EQ(piece.parts.Cycles().Rows()[0].StartRows, 6);
    // Clearing the rows empties the cycles of this part only; the neck cycle in the last place
    // stays.
    rows.ClearAll();
    EXPECT_TRUE(piece.parts.Cycles().Rows()[0].IsEmpty());
    EXPECT_FALSE(piece.parts.Cycles().Rows().back().IsEmpty());
}

// The needle, times and other kind of each row of a left body of `rows`.
struct Shaped : Piece {
    using Row = velmartest::CraftRow;
    // Starts with no rows and lets the helper fill them, so the part holds just what the test
    // lists.
    explicit Shaped(std::initializer_list<Row> rows) : Piece(0) {
        velmartest::FillCraftRows(parts.Rows(PartLeftBody), rows);
    }
    velmar::CraftCxExpandOrder& order() { return parts.Order(PartLeftBody); }
};

TEST(CraftCxCycles, NeedlesAtAHeight) {
    Shaped piece({{1, -1, 2}, {2, -2, 1}, {0.5, 3, 2}});  // 2+2, 4, 1+1 rows: 10
    // With `top` false the height counts from the start of the piece, with true down from its end:
    // in 10 rows, 2 from the top is height 8, so both ask for the same place.
    auto needles = [&](int rows, bool top) {
        return piece.order().GetNeedlesAtRow(piece.parts.Cycles(), rows, top);
    };
    EXPECT_EQ(needles(0, false), 0);
    // Only the first step, which ends at row 2, lies below row 3.
    EXPECT_EQ(needles(3, false), -1);
    EXPECT_EQ(needles(8, false), -2);  // the step ending at 8 is not below it
    EXPECT_EQ(needles(9, false), -4);
    EXPECT_EQ(needles(10, true), 0);
    EXPECT_EQ(needles(2, true), -2);
    EXPECT_EQ(needles(1, true), -4);
    // A height beyond the piece gives 0, not the sum of all steps.
    EXPECT_EQ(needles(11, false), 0);
}

TEST(CraftCxCycles, RestEmptyAndSameKnit) {
    Shaped piece({{1, 0, 1}, {1, 0, 1}, {0, 0, 1}, {0.4, 0, 1}});
    auto& order = piece.order();
    // The queries below take a slot but no cycles, so they rely on the order expanded by this
    // call.
    ASSERT_EQ(order.GetExpandRowCount(piece.parts.Cycles()), 4);
    EXPECT_FALSE(order.IsRestEmpty(0));
    // The slots after 1 have 0 and 0.4 revolutions. Neither knits a row, so the rest counts as
    // empty although rows are still listed.
    EXPECT_TRUE(order.IsRestEmpty(1));
    EXPECT_TRUE(order.IsSameKnitAsNext(0));
    EXPECT_FALSE(order.IsSameKnitAsNext(1));
    // Slots run from 0 to 3 here; the one past the end gives no row.
    EXPECT_FALSE(order.GetExpandRow(4));
}

TEST(CraftCxCycles, ClipAndCottonRows) {
    using velmar::OtherClip;
    using velmar::OtherCottonYarn;
    using velmar::OtherMark;
    struct Case {
        std::initializer_list<Shaped::Row> rows;
        bool clips;
        bool cottons;
    };
    // The clip check refuses a clip row with two times, one with a needle change, and two clip
    // rows in succession. The cotton check refuses a cotton row followed by a plain widening by 1
    // or by another cotton row, but accepts a narrowing or a marked row after it.
    const Case cases[] = {
        {{{1, -1, 1}, {1, 0, 1, OtherClip}}, true, true},
        {{{1, 0, 2, OtherClip}}, false, true},
        {{{1, 1, 1, OtherClip}}, false, true},
        {{{1, 0, 1, OtherClip}, {1, 0, 1, OtherClip}}, false, true},
        {{{1, 2, 1}, {1, 0, 1, OtherCottonYarn}, {1, -1, 3}}, true, true},
        {{{1, 0, 1, OtherCottonYarn}, {1, 1, 1}}, true, false},
        {{{1, 0, 1, OtherCottonYarn}, {1, 4, 1, OtherMark}}, true, true},
        {{{1, 0, 1, OtherCottonYarn}, {1, 0, 1, OtherCottonYarn}}, true, false},
    };
    int n = 0;
    for (const Case& k : cases) {
        Shaped piece(k.rows);
        // Both checks run on every case, which shows that neither one reports the other's fault.
        EXPECT_EQ(piece.order().CheckClipRows(piece.parts.Cycles()), k.clips) << n;
        EXPECT_EQ(piece.order().CheckCottonRows(piece.parts.Cycles()), k.cottons) << n;
        ++n;
    }
}

}  // namespace
