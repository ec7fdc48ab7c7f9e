/*
 * Holds the table of narrowing colours and works out which inserted rows a knit row needs.
 * GetNarrowingRow is called for the colours of a row and gathers their kinds in a RowKindMap, with
 * colours that make two moves in a row recorded as double moves. MergeNarrowingRow then breaks
 * those up into kinds 3, 4 and 5 and lets kinds share rows where it can. Only after that do
 * GetNarrowingRows and GetNarrowingRowIndex give the number of rows and the place of each kind.
 */
#include "flatmachine/commands/NarrowingTable.h"

#include <algorithm>

namespace velmar::narrowing {
namespace {

// clang-format off
constexpr std::array<NarrowingEntry, 92> kNarrowingTable{{
    // code, base stitch, direction, kinds 1 to 6
    {20, 1, 1, {100, 0, 0, 0, 0, 0}},
    {30, 1, 1, {110, 0, 0, 0, 0, 0}},
    {40, 2, 1, {110, 0, 0, 0, 0, 0}},
    {50, 2, 1, {100, 0, 0, 0, 0, 0}},
    {21, 1, 0, {0, 0, 0, 21, 0, 0}},
    {22, 1, 0, {0, 0, 0, 22, 0, 0}},
    {23, 1, 0, {0, 0, 0, 23, 0, 0}},
    {24, 1, 0, {0, 0, 0, 24, 0, 0}},
    {25, 1, 0, {0, 0, 0, 25, 0, 0}},
    {26, 1, 0, {0, 0, 0, 26, 0, 0}},
    {27, 1, 0, {0, 0, 0, 27, 0, 0}},
    {31, 1, 1, {0, 0, 31, 0, 0, 0}},
    {32, 1, 1, {0, 0, 32, 0, 0, 0}},
    {33, 1, 1, {0, 0, 33, 0, 0, 0}},
    {34, 1, 1, {0, 0, 34, 0, 0, 0}},
    {35, 1, 1, {0, 0, 35, 0, 0, 0}},
    {36, 1, 1, {0, 0, 36, 0, 0, 0}},
    {37, 1, 1, {0, 0, 37, 0, 0, 0}},
    {41, 2, 0, {0, 0, 41, 0, 0, 0}},
    {42, 2, 0, {0, 0, 42, 0, 0, 0}},
    {43, 2, 0, {0, 0, 43, 0, 0, 0}},
    {44, 2, 0, {0, 0, 44, 0, 0, 0}},
    {45, 2, 0, {0, 0, 45, 0, 0, 0}},
    {46, 2, 0, {0, 0, 46, 0, 0, 0}},
    {47, 2, 0, {0, 0, 47, 0, 0, 0}},
    {51, 2, 1, {0, 0, 0, 51, 0, 0}},
    {52, 2, 1, {0, 0, 0, 52, 0, 0}},
    {53, 2, 1, {0, 0, 0, 53, 0, 0}},
    {54, 2, 1, {0, 0, 0, 54, 0, 0}},
    {55, 2, 1, {0, 0, 0, 55, 0, 0}},
    {56, 2, 1, {0, 0, 0, 56, 0, 0}},
    {57, 2, 1, {0, 0, 0, 57, 0, 0}},
    {60, 1, 1, {100, 110, 0, 0, 0, 0}},
    {80, 2, 1, {110, 100, 0, 0, 0, 0}},
    {61, 1, 0, {100, 0, 0, 0, 41, 0}},
    {62, 1, 0, {0, 0, 0, 21, 41, 0}},
    {63, 1, 0, {0, 0, 0, 22, 41, 0}},
    {64, 1, 0, {0, 0, 0, 22, 42, 0}},
    {65, 1, 0, {0, 0, 0, 23, 42, 0}},
    {66, 1, 0, {0, 0, 0, 23, 43, 0}},
    {67, 1, 0, {0, 0, 0, 24, 43, 0}},
    {68, 3, 1, {100, 0, 0, 0, 0, 0}},
    {69, 3, 1, {110, 0, 0, 0, 0, 0}},
    {71, 1, 1, {100, 0, 0, 51, 0, 0}},
    {72, 1, 1, {0, 0, 31, 51, 0, 0}},
    {73, 1, 1, {0, 0, 31, 52, 0, 0}},
    {74, 1, 1, {0, 0, 32, 52, 0, 0}},
    {75, 1, 1, {0, 0, 32, 53, 0, 0}},
    {76, 1, 1, {0, 0, 33, 53, 0, 0}},
    {77, 1, 1, {0, 0, 33, 54, 0, 0}},
    {81, 2, 0, {110, 0, 0, 21, 0, 0}},
    {82, 2, 0, {0, 0, 41, 21, 0, 0}},
    {83, 2, 0, {0, 0, 41, 22, 0, 0}},
    {84, 2, 0, {0, 0, 42, 22, 0, 0}},
    {85, 2, 0, {0, 0, 42, 23, 0, 0}},
    {86, 2, 0, {0, 0, 43, 23, 0, 0}},
    {87, 2, 0, {0, 0, 43, 24, 0, 0}},
    {91, 2, 1, {110, 0, 0, 0, 31, 0}},
    {92, 2, 1, {0, 0, 0, 51, 31, 0}},
    {93, 2, 1, {0, 0, 0, 52, 31, 0}},
    {94, 2, 1, {0, 0, 0, 52, 32, 0}},
    {95, 2, 1, {0, 0, 0, 53, 32, 0}},
    {96, 2, 1, {0, 0, 0, 53, 33, 0}},
    {97, 2, 1, {0, 0, 0, 54, 33, 0}},
    {88, 1, 1, {0, 0, 31, 0, 0, 110}},
    {89, 1, 1, {0, 0, 31, 51, 0, 0}},
    {98, 1, 1, {0, 0, 31, 52, 0, 0}},
    {99, 1, 1, {0, 0, 32, 52, 0, 0}},
    {231, 1, 1, {0, 0, 32, 53, 0, 0}},
    {232, 1, 1, {0, 0, 33, 53, 0, 0}},
    {233, 1, 1, {0, 0, 33, 54, 0, 0}},
    {101, 1, 0, {0, 0, 0, 21, 0, 110}},
    {102, 1, 0, {0, 0, 0, 21, 41, 0}},
    {103, 1, 0, {0, 0, 0, 22, 41, 0}},
    {104, 1, 0, {0, 0, 0, 22, 42, 0}},
    {228, 1, 0, {0, 0, 0, 23, 42, 0}},
    {229, 1, 0, {0, 0, 0, 23, 43, 0}},
    {230, 1, 0, {0, 0, 0, 24, 43, 0}},
    {105, 2, 1, {0, 0, 0, 51, 0, 100}},
    {106, 2, 1, {0, 0, 0, 51, 31, 0}},
    {107, 2, 1, {0, 0, 0, 52, 31, 0}},
    {108, 2, 1, {0, 0, 0, 52, 32, 0}},
    {237, 2, 1, {0, 0, 0, 53, 32, 0}},
    {238, 2, 1, {0, 0, 0, 53, 33, 0}},
    {239, 2, 1, {0, 0, 0, 54, 33, 0}},
    {109, 2, 0, {0, 0, 41, 0, 0, 100}},
    {113, 2, 0, {0, 0, 41, 21, 0, 0}},
    {114, 2, 0, {0, 0, 41, 22, 0, 0}},
    {115, 2, 0, {0, 0, 42, 22, 0, 0}},
    {234, 2, 0, {0, 0, 42, 23, 0, 0}},
    {235, 2, 0, {0, 0, 43, 23, 0, 0}},
    {236, 2, 0, {0, 0, 43, 24, 0, 0}},
}};
// clang-format on

// Colour -> 1 + its row of the table, 0 for none; every code occurs once.
constexpr std::array<std::uint8_t, 256> kRowOfColour = [] {
    std::array<std::uint8_t, 256> rows{};
    for (std::size_t row = 0; row < kNarrowingTable.size(); ++row) {
        // Storing row + 1 keeps 0 free for colours without an entry: code 20 in row 0 is stored as
        // 1. The 92 rows fit a byte.
        rows[kNarrowingTable[row].code] = static_cast<std::uint8_t>(row + 1);
    }
    return rows;
}();

// Records `kind`; a kind keeps the larger count asked for.
void Record(RowKindMap& map, int kind, std::uint8_t count) {
    // A count of 2 never falls back to 1, so the order in which the colours of a row are recorded
    // makes no difference.
    if (!map.Has(kind) || (map.Count(kind) == 1 && count == 2)) {
        map.Set(kind, count);
    }
}

// Adds `count` to the rows of `kind`: a second, different count means two.
void MergeInto(RowKindMap& map, int kind, std::uint8_t count) {
    if (!map.Has(kind)) {
        map.Set(kind, count);
    } else if (map.Count(kind) != count) {
        // Counts are 1 or 2, so two different ones are 1 and 2, and the larger is needed.
        map.Set(kind, 2);
    }
}

// Lets kind `from` share the rows of kind `into`.
void Fold(RowKindMap& map, int from, int into) {
    // `into` must have rows already; otherwise the counts would differ and a single row would
    // become two. The callers test for it or have just merged it in.
    const std::uint8_t count = map.Count(from);
    map.Remove(from);
    if (map.Count(into) != count) {
        map.Set(into, 2);
    }
}

// Kinds 7 and 8 together: kind 4 is shared by both moves.
void ResolveBothDoubleMoves(RowKindMap& map) {
    // Both counts are read before the kinds are removed, as they are handed on to kinds 3, 4 and 5
    // below.
    const std::uint8_t move34 = map.Count(kDoubleMove34);
    const std::uint8_t move45 = map.Count(kDoubleMove45);
    map.Remove(kDoubleMove34);
    map.Remove(kDoubleMove45);
    MergeInto(map, 3, move34);
    if (!map.Has(4)) {
        // One set of kind-4 rows serves both double moves, so the larger count is enough.
        map.Set(4, std::max(move34, move45));
    } else if (move34 != map.Count(4) && move45 != map.Count(4)) {
        map.Set(4, 2);
    }
    MergeInto(map, 5, move45);
}

// A double move alone: both its moves get rows, and a single move of the
// third move kind shares the rows of one of them.
struct DoubleMove {
    int kind;
    int first;
    int second;
    int lone;
    int loneInto;
};

// For kDoubleMove34 with count 1 beside a kind 5 with count 2, kinds 3 and 4 first get one row
// each; folding kind 5 into kind 3 then raises kind 3 to two, which makes three rows in all.
void ResolveDoubleMove(RowKindMap& map, DoubleMove move) {
    const std::uint8_t count = map.Count(move.kind);
    map.Remove(move.kind);
    MergeInto(map, move.first, count);
    MergeInto(map, move.second, count);
    if (map.Has(move.lone)) {
        Fold(map, move.lone, move.loneInto);
    }
}

}  // namespace

// The pointer leads into the constant table and stays valid for the whole run of the program;
// callers have to test it for null.
const NarrowingEntry* FindNarrowingEntry(std::uint8_t colour) {
    const std::uint8_t row = kRowOfColour[colour];
    return row == 0 ? nullptr : &kNarrowingTable[row - 1u];
}

void GetNarrowingRow(RowKindMap& map, std::uint8_t colour, bool two) {
    const NarrowingEntry* entry = FindNarrowingEntry(colour);
    if (entry == nullptr) {
        return;
    }
    const std::uint8_t count = two ? 2 : 1;
    // The names run two ahead of the kinds: b3 is the colour of kind 1 and b8 that of kind 6.
    const auto [b3, b4, b5, b6, b7, b8] = entry->kindColours;
    if (b3 != 0) {
        Record(map, 1, count);
    }
    if (b4 != 0) {
        Record(map, 2, count);
    }
    // A pair of moves is recorded as one double move and not as two single ones: colour 72 with 31
    // and 51 gives kDoubleMove34, colour 62 with 21 and 41 gives kDoubleMove45. No entry has all
    // three moves, so a colour sets at most one of the two.
    if (b5 != 0 && b6 != 0) {
        Record(map, kDoubleMove34, count);
    }
    if (b6 != 0 && b7 != 0) {
        Record(map, kDoubleMove45, count);
    }
    if (b5 != 0 && b6 == 0) {
        Record(map, 3, count);
    }
    // Kind 4 counts as single only with neither neighbour, since it can pair with both kind 3 and
    // kind 5.
    if (b6 != 0 && b5 == 0 && b7 == 0) {
        Record(map, 4, count);
    }
    if (b7 != 0 && b6 == 0) {
        Record(map, 5, count);
    }
    // Kind 6 is independent of the moves: colour 88 records both kind 3 and kind 6.
    if (b8 != 0) {
        Record(map, 6, count);
    }
}

// Meant to run once all colours of the row are recorded, as the sharing depends on which kinds are
// present together.
void MergeNarrowingRow(RowKindMap& map) {
    // Kind 6's rows can take the moves of kind 2 too.
    if (map.Has(2) && map.Has(6)) {
        Fold(map, 2, 6);
    }
    if (map.Has(kDoubleMove34) && map.Has(kDoubleMove45)) {
        ResolveBothDoubleMoves(map);
    } else if (map.Has(kDoubleMove34)) {
        ResolveDoubleMove(
            map, {.kind = kDoubleMove34, .first = 3, .second = 4, .lone = 5, .loneInto = 3});
    } else if (map.Has(kDoubleMove45)) {
        ResolveDoubleMove(
            map, {.kind = kDoubleMove45, .first = 4, .second = 5, .lone = 3, .loneInto = 5});
    } else if (map.Has(3) && map.Has(5) && !map.Has(4)) {
        // Without kind 4 between them, kinds 3 and 5 can use the same rows: one row for kind 3 and
        // two for kind 5 become two rows under kind 3. If kind 4 has rows, both keep their own.
        Fold(map, 5, 3);
    }
}

// Double moves have to be resolved before this, so that their rows are counted under kinds 3, 4
// and 5.
int GetNarrowingRows(const RowKindMap& map) {
    int rows = 0;
    for (int kind = 1; kind <= kInsertedKinds; ++kind) {
        rows += map.Count(kind);
    }
    return rows;
}

KindRows GetNarrowingRowIndex(const RowKindMap& map, int kind) {
    // Follows the folds of MergeNarrowingRow: kind 2 only ever moves into kind 6, while kinds 3
    // and 5 can each take in the other. The last two tests cannot undo one another, as each
    // switches only to a kind that has rows.
    if (kind == 2 && !map.Has(2) && map.Has(6)) {
        kind = 6;
    }
    if (kind == 3 && !map.Has(3) && map.Has(5)) {
        kind = 5;
    }
    if (kind == 5 && !map.Has(5) && map.Has(3)) {
        kind = 3;
    }
    // The kinds are stacked by number, the lowest next to the knit row. With counts of 1, 2 and 1
    // for kinds 1, 3 and 4, kind 4 has 3 rows below it.
    std::uint8_t rowsBelow = 0;
    for (int below = 1; below < kind; ++below) {
        rowsBelow = static_cast<std::uint8_t>(rowsBelow + map.Count(below));
    }
    // The returned kind may differ from the one asked for, and a count of 0 means that it has no
    // rows, which callers have to test before using rowsBelow.
    return {.kind = kind, .rowsBelow = rowsBelow, .count = map.Count(kind)};
}

}  // namespace velmar::narrowing
