#pragma once

#include "flatmachine/commands/NarrowingTable.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Writing the colours of a narrowing run into the rows that the split made
// room for, and the filters of allowed racking distances.
namespace velmar::narrowing {

// Racking distances that replace those of the moves of kinds 3, 4 and 5 of
// a colour's entry; 0 keeps the table's.
struct MoveDistances {
    int kind3 = 0;
    int kind4 = 0;
    int kind5 = 0;

    friend bool operator==(const MoveDistances&, const MoveDistances&) = default;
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

// A maximal stretch of cells of one narrowing colour in a knit row.
struct NarrowingRun {
    std::uint8_t colour;
    int start;
    int end;  // exclusive
};

// The rows that the split made room for above one knit row, looked up once
// for all the runs of that row: a row of a long pattern may hold hundreds.
class NarrowingRows {
public:
    NarrowingRows(QImage& knit, QImage& funcLine, int row, const RowKindMap& map);

    // One run of the row, as GenNarrowingColor writes it.
    void Write(std::uint8_t colour, int start, int end, MoveDistances distances);
    // Each of `runs`, its columns less `left`, with the table's distances:
    // a row may hold hundreds of runs, written here in one call.
    void Write(std::span<const NarrowingRun> runs, int left);

private:
    // What both forms of Write do for one run, inlined into each.
    void WriteRun(std::uint8_t colour, int start, int end, MoveDistances distances);
    // The colour of row kind `kind`, one of the prepared colour's kinds, over
    // the run, on the rows the map gives that kind; with count 2 the run's
    // cells alternate between its two rows, from the run's left end in
    // direction 1 and its right end in direction 0.
    struct PreparedColour;
    void WriteKind(const PreparedColour& prepared, int kind, int start, int end);
    // The same for every kind of a run of the one cell at `column`: most
    // narrowing runs are one cell, hundreds to a row.
    void WriteCell(const PreparedColour& prepared, int column);
    // Every run of the row clears the same marks: the first run does.
    void ClearPlainRowMarks();

    // A colour's entry with the distances applied and the racking below each
    // kind, kept for the runs of the same colour that follow.
    // Where a run of one cell puts the cell of a kind: on the kind's first
    // row, `offset` columns along.
    struct CellMove {
        std::uint8_t* row;
        int offset;
        std::uint8_t colour;
    };
    struct PreparedColour {
        std::uint8_t colour;
        MoveDistances distances;
        NarrowingEntry entry;
        std::array<int, kInsertedKinds + 1> shifts;  // by kind, from 1
        // The kinds with a colour of the entry and rows in the map, and
        // their cells of a one-cell run.
        std::array<std::uint8_t, kInsertedKinds> kinds;
        std::array<CellMove, kInsertedKinds> cellMoves;
        int kindCount;
    };
    // Prepares a colour that is not the one prepared last; null for a
    // colour the table lacks.
    const PreparedColour* Prepare(std::uint8_t colour, MoveDistances distances);

    struct KindCells {
        KindRows rows;
        std::array<std::uint8_t*, 2> cells;  // its first and its alternate row
    };

    QImage& m_funcLine;
    int m_row;
    int m_width;
    std::uint8_t* m_knitRow;
    RowKindMap m_map;
    std::array<KindCells, kInsertedKinds + 1> m_kinds{};  // by kind, from 1
    std::optional<PreparedColour> m_prepared;
    bool m_marksCleared = false;
};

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
