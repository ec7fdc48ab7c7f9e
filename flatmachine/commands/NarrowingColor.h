#pragma once

#include "flatmachine/commands/NarrowingTable.h"

#include <QImage>

#include <cstdint>

// Writing the colours of a narrowing run into the rows that the split made
// room for, and the filters of allowed racking distances.
namespace velmar::narrowing {

// Racking distances that replace those of the moves of kinds 3, 4 and 5 of
// a colour's entry; 0 keeps the table's.
struct MoveDistances {
    int kind3 = 0;
    int kind4 = 0;
    int kind5 = 0;
};

// Writes one run of narrowing colour `colour`, columns `start` to `end`
// (exclusive), whose knit row is `row` of the new knit and function-line
// bitmaps: the entry's base stitch over the run on `row`, and the colour of
// each kind of `map` on that kind's rows above it, moved by the distances of
// the moves below it (to higher columns in direction 1, to lower ones in
// direction 0; cells that would leave the bitmap are dropped). The rows of
// kinds 1, 2 and 6 lose their inserted-row mark (3,1). Nothing for a colour
// the table lacks or a negative column.
void GenNarrowingColor(QImage& knit, QImage& funcLine, int row, const RowKindMap& map,
                       std::uint8_t colour, int start, int end, MoveDistances distances = {});

// The colour of row kind `kind` of `entry` over the run, on the rows `map`
// gives that kind; with count 2 the run's cells alternate between its two
// rows, from the run's left end in direction 1 and its right end in
// direction 0. Nothing for a null entry.
void GenNarrowingColor(QImage& knit, int row, const RowKindMap& map, const NarrowingEntry* entry,
                       int kind, int start, int end);

// Distance masks: bit d - 1 allows a racking of d needles. Each narrows
// `mask` by the moves of `colour`'s entry and leaves it alone for a colour
// the table lacks.
// By the kind-3 move (else the kind-5 one, unless kind 5 is in `map`).
void OptimizeMC1(const RowKindMap& map, std::uint8_t colour, std::uint8_t& mask);
// By the kind-4 move and those beside it; empty without a kind-4 move.
void OptimizeMC2(std::uint8_t colour, std::uint8_t& mask);
// By the kind-5 move (else the kind-3 one, unless kind 3 is in `map`).
void OptimizeMC3(const RowKindMap& map, std::uint8_t colour, std::uint8_t& mask);

}  // namespace velmar::narrowing
