// The ribbing patterns of every kind and side, and the row transforms that
// turn them into one-bed, transfer and mask rows.
#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace {

using velmar::RibbingCodes;
using CodeList = std::vector<int>;

// "8 10 9" as codes; "" or "-" as none.
CodeList CodesOf(const QString& text) {
    // The blanks around the slash in "8 / 8 8" leave empty words after the split; SkipEmptyParts
    // drops them, where toInt would turn each into a code of 0.
    CodeList codes;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word != u"-"_qs) {
            codes.push_back(word.toInt());
        }
    }
    return codes;
}

struct Triple {
    CodeList left;
    CodeList cycle;
    CodeList right;
    bool operator==(const Triple&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Triple& triple) {
    const auto put = [&out](const CodeList& codes) {
        for (const int code : codes) {
            out << ' ' << code;
        }
    };
    put(triple.left);
    out << " |";
    put(triple.cycle);
    out << " |";
    put(triple.right);
    return out;
}

// What both calls give, checked against each other: the lengths of one, the
// codes of the other, whose bytes behind each length are 0.
Triple RibbingOf(int kind, int side) {
    int left = -1;
    int cycle = -1;
    int right = -1;
    velmar::GetRibbingCycle(kind, side, left, cycle, right);
    RibbingCodes leftCodes;
    RibbingCodes cycleCodes;
    RibbingCodes rightCodes;
    for (RibbingCodes* codes : {&leftCodes, &cycleCodes, &rightCodes}) {
        // 0xEE is neither a code of the table nor the 0 of a cleared byte, so a byte that
        // GetRibbingPattern leaves alone stays recognisable.
        codes->fill(0xEE);
    }
    velmar::GetRibbingPattern(kind, side, leftCodes, cycleCodes, rightCodes);
    const auto take = [](const RibbingCodes& codes, int length) {
        // For kind 2, side 0 the left length is 2, so the bytes from index 2 on must be 0; a
        // length too short for its codes would leave a non-zero byte here and fail.
        for (std::size_t k = static_cast<std::size_t>(length); k < velmar::kRibbingCodes; ++k) {
            EXPECT_EQ(codes[k], 0) << "behind the length, at " << k;
        }
        // The array is longer than the cleared part, and its seventh byte must keep the fill, so a
        // call that clears the whole array fails here.
        EXPECT_EQ(codes[6], 0xEE) << "only 6 codes are cleared";
        return CodeList(codes.begin(), codes.begin() + length);
    };
    return {take(leftCodes, left), take(cycleCodes, cycle), take(rightCodes, right)};
}

// A side from 0 to 5 picks the edges set around the cycles. For kind 1 with two cycles, side 1
// gives 8 | 8 9 8 9 | 8 8, a line with two 8s at either end, and side 4 gives 9 9 | 8 9 8 9 | 9,
// with two 9s at either end. Kind 7 has the same edges around a cycle of 10.
TEST(RibbingTable, EveryKindAndSideGivesItsEdgesAndCycle) {
    const struct {
        int kind;
        const char* cycle;
        std::array<const char*, 6> sides;  // "left / right"
    } kinds[] = {
        {1, "8 9", {"- / 8", "8 / 8 8", "8 8 / 8 8 8", "9 / -", "9 9 / 9", "9 9 9 / 9 9"}},
        {2, "8 10 9", {"10 9 / 8", "- / 8 8", "8 / 8 8 8", "9 / 8 10", "9 9 / -", "9 9 9 / 9"}},
        {3, "8 8 9 9", {"8 9 9 / 8", "- / 8 8", "8 / 8 8 8", "9 / 8 8 9", "9 9 / -", "9 9 9 / 9"}},
        {4,
         "8 8 10 9 9",
         {"10 9 9 / 8", "8 10 9 9 / 8 8", "- / 8 8 8", "9 / 8 8 10", "9 9 / 8 8 10 9",
          "9 9 9 / -"}},
        {5,
         "8 8 8 9 9 9",
         {"8 9 9 9 / 8", "8 8 9 9 9 / 8 8", "- / 8 8 8", "9 / 8 8 8 9", "9 9 / 8 8 8 9 9",
          "9 9 9 / -"}},
        {6, "8 9", {"- / 8", "8 / 8 8", "8 8 / 8 8 8", "9 / -", "9 9 / 9", "9 9 9 / 9 9"}},
        {7, "10", {"- / 8", "8 / 8 8", "8 8 / 8 8 8", "9 / -", "9 9 / 9", "9 9 9 / 9 9"}},
        {8, "8", {"- / -", "- / -", "- / -", "- / -", "- / -", "- / -"}},
        {9,
         "10 9",
         {"- / 10", "10 / 10 10", "10 10 / 10 10 10", "9 / -", "9 9 / 9", "9 9 9 / 9 9"}},
    };
    for (const auto& kind : kinds) {
        for (int side = 0; side < 6; ++side) {
            SCOPED_TRACE(testing::Message() << "kind " << kind.kind << " side " << side);
            const QStringList edges =
                QString::fromLatin1(kind.sides[static_cast<std::size_t>(side)]).split(u'/');
            ASSERT_EQ(edges.size(), 2);
            EXPECT_EQ(RibbingOf(kind.kind, side),
                      (Triple{CodesOf(edges[0]), CodesOf(kind.cycle), CodesOf(edges[1])}));
        }
        // A side outside 0 to 5 costs the ribbing its edges but not its cycle: kind 2 with side 6
        // is still 8 10 9, with both edge lengths 0.
        for (const int noSide : {6, -1, 7}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind.kind << " side " << noSide);
            EXPECT_EQ(RibbingOf(kind.kind, noSide), (Triple{{}, CodesOf(kind.cycle), {}}));
        }
    }
    // An unknown kind falls back to a cycle of the single code 10 without edges, for valid and
    // invalid sides alike, so its cycle length is 1 and not 0.
    for (const int noKind : {0, -1, 10, 255}) {
        for (const int side : {-1, 0, 4, 6}) {
            SCOPED_TRACE(testing::Message() << "kind " << noKind << " side " << side);
            EXPECT_EQ(RibbingOf(noKind, side), (Triple{{}, {10}, {}}));
        }
    }
}

TEST(RibbingTable, AFullRibbingLineIsTheLeftEdgeTheCyclesAndTheRightEdge) {
    // Kind 2 ("ribbing 2x1"), front 1: 2 + 3 x 3 + 1 needles.
    QImage image = vektest::canvasFromText({"000000000000", "000000000000"});
    // The line reads 10 9, then 8 10 9 three times, then 8, with 'a' for 10. The last argument of
    // RibbingEdgePattern makes no difference to it.
    velmar::FillRectEdgePattern(velmar::LockedCanvas::Of(image), {0, 0, 12, 1},
                                velmar::RibbingEdgePattern(2, 0, true));
    velmar::FillRectEdgePattern(velmar::LockedCanvas::Of(image), {0, 1, 12, 2},
                                velmar::RibbingEdgePattern(2, 0, false));
    EXPECT_EQ(vektest::textOfCanvas(image), (vektest::TextRows{"a98a98a98a98", "a98a98a98a98"}));
    // Kind 3, side 4 has the left edge 9 9 and no right edge. The other 10 cells take two full
    // cycles and the first two codes of a third: 99 8899 8899 88.
    velmar::FillRectEdgePattern(velmar::LockedCanvas::Of(image), {0, 1, 12, 2},
                                velmar::RibbingEdgePattern(3, 4, false));
    EXPECT_EQ(vektest::textOfCanvas(image)[1], "998899889988");
}

TEST(RibbingTable, KindAndSidePredicates) {
    for (int value = -2; value <= 11; ++value) {
        SCOPED_TRACE(value);
        // These four are the kinds whose cycle in the table above holds as many 8s as 9s: 8 9, 8 8
        // 9 9 and 8 8 8 9 9 9, with kind 6 repeating kind 1.
        EXPECT_EQ(velmar::IsBalancedRibbingKind(value),
                  value == 1 || value == 3 || value == 5 || value == 6);
        EXPECT_EQ(velmar::IsOutsideRange3To5(value), value < 3 || value > 5);
        // The repeat runs 1, 2, 3 for the sides 0 to 2 and again for 3 to 5: 4 % 3 + 1 is 2, the
        // two 9s that side 4 puts at either end for kind 1. Other values give 0.
        const int repeat = value >= 0 && value <= 5 ? value % 3 + 1 : 0;
        EXPECT_EQ(velmar::GetRibbingRepeat(value), repeat);
    }
}

using Transform = std::function<CodeList(CodeList)>;

// An in-place transform, run on a copy of the row.
template <typename F>
Transform InPlace(F transform) {
    return [transform](CodeList row) {
        std::vector<std::uint8_t> bytes(row.begin(), row.end());
        transform(std::span(bytes));
        return CodeList(bytes.begin(), bytes.end());
    };
}

// A transform into a target row, which starts out full of 0xEE.
template <typename F>
Transform IntoTarget(F transform) {
    return [transform](CodeList row) {
        const std::vector<std::uint8_t> source(row.begin(), row.end());
        // A cell the transform fails to write comes back as 238 and breaks the comparison, where a
        // target of zeros would hide a missing clear.
        std::vector<std::uint8_t> target(source.size(), 0xEE);
        transform(std::span<const std::uint8_t>(source), std::span(target));
        return CodeList(target.begin(), target.end());
    };
}

TEST(RibbingRows, TransformsRewriteEachCodeAsTheirRowKindNeeds) {
    using velmar::RibbingBedMode;
    // In these rows 8 is a front code, 9 a back code and 10 both beds. To the back, {10, 8, 9, 3}
    // becomes {9, 8, 9, 3} with BothToThisBed, while OnlyThisBed keeps the 9 and clears the rest,
    // the 3 included. RibbingRowToFront mirrors this.
    const auto toBack = [](RibbingBedMode mode) {
        return InPlace([mode](auto row) { velmar::RibbingRowToBack(row, mode); });
    };
    const auto toFront = [](RibbingBedMode mode) {
        return InPlace([mode](auto row) { velmar::RibbingRowToFront(row, mode); });
    };
    // 21 and 31 alternate over a run: {8, 8, 8} gives 21 31 21. The flag changes {8, 9} from 21 to
    // 31, yet an 8 before a 10 gets 21 even with the flag set. The cell before counts too: a last
    // 8 becomes 31 after a 0 but 21 after a 9.
    const auto frontTransfer = [](bool second) {
        return InPlace([second](auto row) { velmar::RibbingRowFrontTransfer(row, second); });
    };
    const auto backTransfer = [](bool second) {
        return InPlace([second](auto row) { velmar::RibbingRowBackTransfer(row, second); });
    };
    // One bed gives one value: 8 becomes 110 for the front, 9 becomes 100 for the back, and the
    // other cells become 0. A 10 is cleared too, so a cell of both beds is marked in neither of
    // these masks.
    const auto code100 = [](bool front) {
        return IntoTarget([front](auto source, auto target) {
            velmar::RibbingRowToCode100(source, target, front);
        });
    };
    // The count is a place within a run of moves: with 2, the run {61, 61, 61} becomes {8, 61, 0},
    // so the first turns into the bed's plain code, the second stays and the third is cleared. A
    // cell of another code ends the run, and counting starts again after it.
    const auto marks = [](int count, bool back) {
        return IntoTarget([count, back](auto source, auto target) {
            velmar::CopyRowMarkTransfers(source, target, count, back);
        });
    };
    // Clearing one bed turns a 10 into the code of the other bed instead of 0. In
    // RibbingRowToCode100Both the place in the row matters as well as the code: four 8s give 110
    // 100 100 110.
    const struct {
        const char* name;
        Transform transform;
        CodeList row;
        CodeList expected;
    } cases[] = {
        {"both beds to back", toBack(RibbingBedMode::BothToThisBed), {10, 8, 9, 3}, {9, 8, 9, 3}},
        {"only back", toBack(RibbingBedMode::OnlyThisBed), {10, 8, 9, 3}, {0, 0, 9, 0}},
        {"both beds to front, on back", toBack(RibbingBedMode::BothToOtherBed), {10, 9}, {8, 9}},
        {"both beds to front", toFront(RibbingBedMode::BothToThisBed), {10, 9}, {8, 9}},
        {"only front", toFront(RibbingBedMode::OnlyThisBed), {10, 8, 9}, {0, 8, 0}},
        {"both beds to back, on front", toFront(RibbingBedMode::BothToOtherBed), {10, 8}, {9, 8}},
        {"an unknown mode", toFront(static_cast<RibbingBedMode>(3)), {10, 8}, {10, 8}},
        {"front pairs", frontTransfer(false), {8, 8, 8}, {21, 31, 21}},
        {"a front code last after an empty one", frontTransfer(false), {0, 8}, {0, 31}},
        {"a front code last after a back one", frontTransfer(false), {9, 8}, {9, 21}},
        {"a front code before a back one", frontTransfer(false), {8, 9}, {21, 9}},
        {"the same, second code", frontTransfer(true), {8, 9}, {31, 9}},
        {"a lone front code", frontTransfer(true), {8}, {31}},
        {"before anything else", frontTransfer(true), {8, 10, 8, 8}, {21, 0, 21, 31}},
        {"both beds are cleared", frontTransfer(false), {10}, {0}},
        {"back pairs", backTransfer(false), {9, 9, 9}, {41, 51, 41}},
        {"a back code before a front one", backTransfer(true), {9, 8}, {51, 8}},
        {"a back code last after an empty one", backTransfer(false), {3, 9}, {0, 51}},
        {"front mask", code100(true), {8, 9, 10, 8}, {110, 0, 0, 110}},
        {"back mask", code100(false), {8, 9, 10, 9}, {0, 100, 0, 100}},
        {"both masks, front first",
         IntoTarget(
             [](auto source, auto target) { velmar::RibbingRowToCode100Both(source, target); }),
         {8, 8, 8, 8, 9, 10, 1},
         {110, 100, 100, 110, 100, 100, 0}},
        {"both masks, back first",
         IntoTarget([](auto source, auto target) { velmar::RibbingRowToMask(source, target); }),
         {9, 9, 9, 8, 10, 2},
         {100, 110, 100, 110, 110, 0}},
        {"clear front",
         InPlace([](auto row) { velmar::RibbingRowClearBed(row, true); }),
         {8, 9, 10, 1},
         {0, 9, 9, 1}},
        {"clear back",
         InPlace([](auto row) { velmar::RibbingRowClearBed(row, false); }),
         {8, 9, 10, 2},
         {8, 0, 8, 2}},
        {"a back bed row",
         InPlace([](auto row) { velmar::FillRowBedCode(row, true); }),
         {0, 8, 3},
         {9, 9, 9}},
        {"a front bed row",
         InPlace([](auto row) { velmar::FillRowBedCode(row, false); }),
         {0},
         {8}},
        {"empty to back moves",
         IntoTarget(
             [](auto source, auto target) { velmar::CopyRowFillEmpty(source, target, true); }),
         {0, 8, 0},
         {81, 8, 81}},
        {"empty to front moves",
         IntoTarget(
             [](auto source, auto target) { velmar::CopyRowFillEmpty(source, target, false); }),
         {0, 9},
         {61, 9}},
        {"every second move kept", marks(2, false), {61, 61, 61, 0, 61}, {8, 61, 0, 0, 8}},
        {"the first move kept", marks(1, false), {61, 61, 81, 61, 61}, {61, 0, 81, 61, 0}},
        {"no move kept", marks(0, false), {61, 61, 8, 61}, {0, 0, 8, 0}},
        {"back moves", marks(2, true), {81, 81, 81, 61}, {9, 81, 0, 61}},
        {"knit and ribbing swapped",
         InPlace([](auto row) { velmar::SwapKnitRibbingCodes(row); }),
         {1, 2, 3, 8, 9, 10, 0, 4, 11},
         {8, 9, 10, 1, 2, 3, 0, 4, 11}},
        {"an empty row", frontTransfer(true), {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.transform(test.row), test.expected);
    }
}

// The first position counts from 1, so that 0 can mean none: in {0, 8, 71, 0, 91} the 71 at index
// 2 gives 3. The count adds up the codes and not the cells they span, hence 2.
TEST(RibbingRows, TransferCodesAreCountedFromTheFirst) {
    const struct {
        std::vector<std::uint8_t> row;
        int first;
        int count;
    } cases[] = {
        {{0, 8, 71, 0, 91}, 3, 2},
        {{61, 81}, 1, 2},
        {{0, 8, 21, 31, 41, 51}, 0, 0},
        {{}, 0, 0},
    };
    for (const auto& test : cases) {
        int first = -1;
        int count = -1;
        velmar::FindTransferCodes(test.row, first, count);
        EXPECT_EQ(first, test.first);
        EXPECT_EQ(count, test.count);
    }
}

TEST(RibbingRows, MoveRunsAreMirroredAndRecodedOnTheLinesThatHoldThem) {
    // 61 is written 'P' here; the canvas alphabet has no such code.
    const auto canvasOf = [](const vektest::TextRows& rows, std::uint8_t code) {
        QImage image = vektest::canvasFromText(rows);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelIndex(x, y) == 201) {
                    image.setPixel(x, y, code);
                }
            }
        }
        return image;
    };
    QImage image = canvasOf({"100PP1", "112341", "10P0P1"}, 61);
    velmar::SwapRectTransferCodes(velmar::LockedCanvas::Of(image), {0, 0, 6, 3}, 1, 4, false);
    EXPECT_EQ(image.pixelIndex(1, 0), 71);
    EXPECT_EQ(image.pixelIndex(2, 0), 71);
    EXPECT_EQ(image.pixelIndex(3, 0), 0);
    EXPECT_EQ(image.pixelIndex(4, 0), 0);
    EXPECT_EQ(vektest::textOfCanvas(image)[1], "112341") << "no move code: not mirrored";
    EXPECT_EQ(image.pixelIndex(1, 2), 71);
    EXPECT_EQ(image.pixelIndex(3, 2), 71);
    EXPECT_EQ(image.pixelIndex(5, 2), 1) << "past the run";

    // Back moves only; a run past the canvas edge mirrors the cells it has.
    image = canvasOf({"0P00P"}, 81);
    image.setPixel(4, 0, 61);
    // The run from column 3 holds 0 and 61 here. The 81 in column 1 lies outside it and does not
    // count, so the line is left alone.
    velmar::SwapRectTransferCodes(velmar::LockedCanvas::Of(image), {0, 0, 5, 1}, 3, 9, true);
    EXPECT_EQ(image.pixelIndex(3, 0), 0);
    EXPECT_EQ(image.pixelIndex(4, 0), 61) << "61 is not a back move";
    // Now the run holds a back move and is mirrored whole: 81 61 becomes 61 81, and of these just
    // the 81 is recoded, to 91.
    image.setPixel(3, 0, 81);
    velmar::SwapRectTransferCodes(velmar::LockedCanvas::Of(image), {0, 0, 5, 1}, 3, 9, true);
    EXPECT_EQ(image.pixelIndex(3, 0), 61);
    EXPECT_EQ(image.pixelIndex(4, 0), 91);
    velmar::SwapRectTransferCodes(velmar::LockedCanvas::Of(image), {0, 0, 5, 1}, 0, 0, true);
    EXPECT_EQ(image.pixelIndex(1, 0), 81) << "a count of 0";
}

}  // namespace
