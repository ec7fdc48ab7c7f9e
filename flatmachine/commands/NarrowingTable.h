#pragma once

#include <array>
#include <cstdint>

// The narrowing table: for each narrowing colour, the base stitch it leaves
// on its own row and the colours of the rows inserted above it, one row kind
// each; and the row-kind maps that say which rows one knit row needs.
namespace velmar::narrowing {

// One row of the table, laid out as the table's nine bytes.
struct NarrowingEntry {
    std::uint8_t code;        // the narrowing colour
    std::uint8_t baseStitch;  // written over the narrowing cells on their own row
    std::uint8_t direction;   // 1: inserted cells move to higher columns, 0: to lower ones
    // The colour of the row of kind k at [k - 1], 0 for none. Those of kinds
    // 3, 4 and 5 are moves whose last decimal digit is their distance in
    // needles.
    std::array<std::uint8_t, 6> kindColours;

    std::uint8_t KindColour(int kind) const {
        return kindColours[static_cast<std::size_t>(kind - 1)];
    }
};

// The entry of a narrowing colour; null for a colour the table lacks.
const NarrowingEntry* FindNarrowingEntry(std::uint8_t colour);

// The racking distance of a move colour: its last decimal digit.
inline std::uint8_t MoveDistance(std::uint8_t colour) {
    return static_cast<std::uint8_t>(colour % 10);
}

// Row kinds 1 to 6 are the inserted rows, stacked upward in that order above
// the knit row; kind k carries the colour of KindColour(k). Kinds 7 (kinds
// 3 and 4 at once) and 8 (kinds 4 and 5 at once) are resolved by
// MergeNarrowingRow.
inline constexpr int kInsertedKinds = 6;
inline constexpr int kDoubleMove34 = 7;
inline constexpr int kDoubleMove45 = 8;

// Row kind -> row count (1, or 2 when neighbouring cells of a run go to
// alternate rows) for one knit row; a count of 0 is a kind not recorded.
class RowKindMap {
public:
    bool Has(int kind) const { return Count(kind) != 0; }
    std::uint8_t Count(int kind) const { return m_counts[static_cast<std::size_t>(kind)]; }
    void Set(int kind, std::uint8_t count) { m_counts[static_cast<std::size_t>(kind)] = count; }
    void Remove(int kind) { Set(kind, 0); }

private:
    std::array<std::uint8_t, kDoubleMove45 + 1> m_counts{};
};

// Records the row kinds that `colour` needs, each with count 2 when `two`
// (a run whose cells go to alternate rows), else 1; a kind already recorded
// keeps the larger count. A colour the table lacks records nothing.
void GetNarrowingRow(RowKindMap& map, std::uint8_t colour, bool two);
// Resolves kinds 7 and 8 into kinds 3, 4 and 5 and lets kinds that can
// share rows do so; a kind asked for with two different counts gets 2.
void MergeNarrowingRow(RowKindMap& map);
// The rows that the merged map inserts: the counts of kinds 1 to 6.
int GetNarrowingRows(const RowKindMap& map);

// Where the rows of one kind lie above the knit row: after `rowsBelow`
// inserted rows, `count` of them (0 when the kind has none). A kind that the
// merge moved into another (2 into 6, 5 into 3, or 3 into 5) answers for
// the kind it went into.
struct KindRows {
    int kind;
    std::uint8_t rowsBelow;
    std::uint8_t count;
};
KindRows GetNarrowingRowIndex(const RowKindMap& map, int kind);

}  // namespace velmar::narrowing
