/*
 * Writes the cells of narrowing runs into a knit row and the rows inserted above it, and narrows
 * masks of racking distances. NarrowingRows looks up the rows of one knit row once; WriteRun then
 * takes each run, has its colour prepared from the table, fills the base stitch and puts every
 * kind's colour on its rows, shifted by the moves below. The colour prepared last is kept for the
 * runs that follow. The map has to be merged beforehand, as its rows are found through
 * GetNarrowingRowIndex.
 */
#include "flatmachine/commands/NarrowingColor.h"

#include "flatmachine/commands/CellBlocks.h"
#include "flatmachine/commands/CellRows.h"

#include <algorithm>
#include <initializer_list>

namespace velmar::narrowing {
namespace {

constexpr int kMoveKinds[] = {3, 4, 5};
// The kinds whose colours carry no racking: their rows knit like plain rows.
constexpr int kPlainKinds[] = {1, 2, 6};

// Replaces the last decimal digit and keeps the tens: 52 with distance 1 gives 51. A distance of
// 10 or more would carry into the tens.
std::uint8_t WithDistance(std::uint8_t colour, int distance) {
    return static_cast<std::uint8_t>(colour / 10 * 10 + distance);
}

bool KeepsTableDistances(const NarrowingEntry& entry, MoveDistances distances) {
    const auto keeps = [&entry](int kind, int distance) {
        return distance == 0 || distance == MoveDistance(entry.KindColour(kind));
    };
    return keeps(3, distances.kind3) && keeps(4, distances.kind4) && keeps(5, distances.kind5);
}

// The entry with the given distances, the other moves taking the one they
// replace so that the sum of the rackings stays.
NarrowingEntry WithDistances(NarrowingEntry entry, MoveDistances distances) {
    std::uint8_t& move3 = entry.kindColours[2];
    std::uint8_t& move4 = entry.kindColours[3];
    std::uint8_t& move5 = entry.kindColours[4];
    // Kind 4 is tried first, then 3, then 5, and only the first one asked for counts. With
    // distances 1 and 2 for kinds 3 and 4, a kind4 of 1 turns them into 2 and 1.
    if (distances.kind4 != 0) {
        if (move4 != 0) {
            const std::uint8_t replaced = MoveDistance(move4);
            move4 = WithDistance(move4, distances.kind4);
            if (move3 != 0) {
                move3 = WithDistance(move3, replaced);
            }
            if (move5 != 0) {
                move5 = WithDistance(move5, replaced);
            }
        }
    } else if (distances.kind3 != 0) {
        const std::uint8_t replaced = MoveDistance(move3);
        // A kind-3 move without a kind-4 move beside it has nothing to swap with and keeps the
        // table's distance. An equal distance must not swap either, or move 4 would lose its own.
        if (move3 != 0 && move4 != 0 && distances.kind3 != replaced) {
            move3 = WithDistance(move3, distances.kind3);
            move4 = WithDistance(move4, replaced);
        }
    } else {
        // Prepare calls this only if a non-zero distance differs from the table's, so with the
        // other two at 0 it is kind5 that is set.
        const std::uint8_t replaced = MoveDistance(move5);
        if (move5 != 0 && move4 != 0 && distances.kind5 != replaced) {
            move5 = WithDistance(move5, distances.kind5);
            move4 = WithDistance(move4, replaced);
        }
    }
    return entry;
}

// The racking that the moves below `kind` in `map` have made.
std::uint8_t ShiftBelow(const RowKindMap& map, const NarrowingEntry& entry, int kind) {
    std::uint8_t shift = 0;
    for (const int move : kMoveKinds) {
        // A move without rows in the map adds nothing, even if the entry has a colour for it.
        if (move < kind && map.Has(move)) {
            shift = static_cast<std::uint8_t>(shift + MoveDistance(entry.KindColour(move)));
        }
    }
    return shift;
}

// The mask keeps only the distances of `moves`; a move colour 0 has none.
void KeepDistancesOf(std::initializer_list<std::uint8_t> moves, std::uint8_t& mask) {
    unsigned allowed = 0;
    for (const std::uint8_t move : moves) {
        const int distance = MoveDistance(move);
        // Distances 1 and 3 allow bits 0 and 2, so a mask of 7 becomes 5. Testing for 0 avoids a
        // shift by -1.
        allowed |= distance == 0 ? 0u : 1u << (distance - 1);
    }
    mask = static_cast<std::uint8_t>(mask & allowed);
}

// The mask by the move of kind `outer` (3 or 5) and the kind-4 move beside
// it; without it, by the move of kind `other` unless that kind has rows in
// `map` already.
void OptimizeByOuterMove(const RowKindMap& map, std::uint8_t colour, int outer, int other,
                         std::uint8_t& mask) {
    const NarrowingEntry* entry = FindNarrowingEntry(colour);
    if (entry == nullptr) {
        return;
    }
    const std::uint8_t outerMove = entry->KindColour(outer);
    const std::uint8_t otherMove = entry->KindColour(other);
    if (outerMove != 0) {
        KeepDistancesOf({outerMove, entry->KindColour(4)}, mask);
    } else if (otherMove == 0 || map.Has(other)) {
        // Kind `other` uses the rows of `outer` only while it has none of its own, so otherwise
        // this colour leaves no distance allowed.
        mask = 0;
    } else {
        KeepDistancesOf({otherMove}, mask);
    }
}

}  // namespace

void GenNarrowingColor(QImage& knit, QImage& funcLine, int row, const RowKindMap& map,
                       std::uint8_t colour, int start, int end, MoveDistances distances) {
    NarrowingRows(knit, funcLine, row, map).Write(colour, start, end, distances);
}

// The map is copied, the bitmaps are not: the cell buffer of `knit` has to stay in place, and
// `funcLine` has to live, until the last Write.
NarrowingRows::NarrowingRows(QImage& knit, QImage& funcLine, int row, const RowKindMap& map)
    : m_funcLine(funcLine),
      m_row(row),
      m_width(knit.width()),
      m_knitRow(WritableRow(knit, row)),
      m_map(map) {
    for (int kind = 1; kind <= kInsertedKinds; ++kind) {
        KindCells& cells = m_kinds[static_cast<std::size_t>(kind)];
        cells.rows = GetNarrowingRowIndex(map, kind);
        if (cells.rows.count != 0) {
            // Row numbers fall going up: with 2 rows below it, a kind has its first row at row - 3
            // and its alternate one at row - 4. The second pointer goes unused when the count is
            // 1.
            cells.cells = {WritableRow(knit, row - (cells.rows.rowsBelow + 1)),
                           WritableRow(knit, row - (cells.rows.rowsBelow + 2))};
        }
    }
}

void NarrowingRows::Write(std::uint8_t colour, int start, int end, MoveDistances distances) {
    WriteRun(colour, start, end, distances);
}

void NarrowingRows::Write(std::span<const NarrowingRun> runs, int left) {
    for (const NarrowingRun& run : runs) {
        WriteRun(run.colour, run.start - left, run.end - left, {});
    }
}

[[gnu::always_inline]] inline void NarrowingRows::WriteRun(std::uint8_t colour, int start, int end,
                                                           MoveDistances distances) {
    // Such a run also leaves the marks uncleared, as does a colour the table lacks.
    if (start < 0 || end < 0) {
        return;
    }
    const bool prepared =
        m_prepared && m_prepared->colour == colour && m_prepared->distances == distances;
    const PreparedColour* colours = prepared ? &*m_prepared : Prepare(colour, distances);
    if (colours == nullptr) {
        return;
    }
    // Clipping comes before the length test: in a row of 10 cells, the run 9 to 12 becomes the
    // single cell 9. WriteCell relies on this, as it does not check `column` itself.
    end = std::min(end, m_width);
    if (end - start == 1) {
        WriteCell(*colours, start);
    } else {
        if (m_knitRow != nullptr && start < end) {
            cellblocks::FillCells(m_knitRow + start, static_cast<std::size_t>(end - start),
                                  colours->entry.baseStitch);
        }
        for (int i = 0; i < colours->kindCount; ++i) {
            WriteKind(*colours, colours->kinds[static_cast<std::size_t>(i)], start, end);
        }
    }
    if (!m_marksCleared) {
        ClearPlainRowMarks();
    }
}

const NarrowingRows::PreparedColour* NarrowingRows::Prepare(std::uint8_t colour,
                                                            MoveDistances distances) {
    const NarrowingEntry* found = FindNarrowingEntry(colour);
    if (found == nullptr) {
        return nullptr;
    }
    // There is one slot, so a pointer returned earlier must not be used after the next Prepare.
    PreparedColour& prepared = m_prepared.emplace(PreparedColour{
        .colour = colour,
        .distances = distances,
        .entry = KeepsTableDistances(*found, distances) ? *found : WithDistances(*found, distances),
        .shifts = {},
        .kinds = {},
        .cellMoves = {},
        .kindCount = 0});
    for (int kind = 1; kind <= kInsertedKinds; ++kind) {
        const KindRows& rows = m_kinds[static_cast<std::size_t>(kind)].rows;
        if (prepared.entry.KindColour(kind) == 0 || rows.count == 0) {
            continue;
        }
        // The shift goes by rows.kind because a kind that shares another's rows lies at that
        // kind's height: kind 5 on the rows of kind 3 has no move below it and gets 0.
        const int shift = ShiftBelow(m_map, prepared.entry, rows.kind);
        prepared.shifts[static_cast<std::size_t>(kind)] = shift;
        const auto index = static_cast<std::size_t>(prepared.kindCount++);
        prepared.kinds[index] = static_cast<std::uint8_t>(kind);
        prepared.cellMoves[index] = {.row = m_kinds[static_cast<std::size_t>(kind)].cells[0],
                                     .offset = prepared.entry.direction != 0 ? shift : -shift,
                                     .colour = prepared.entry.KindColour(kind)};
    }
    return &prepared;
}

// Gives the same cells as WriteKind does for a run of one: its only cell is the first, which
// belongs on the first row even when the kind has two.
void NarrowingRows::WriteCell(const PreparedColour& prepared, int column) {
    if (m_knitRow != nullptr) {
        m_knitRow[column] = prepared.entry.baseStitch;
    }
    for (int i = 0; i < prepared.kindCount; ++i) {
        const CellMove& move = prepared.cellMoves[static_cast<std::size_t>(i)];
        const int moved = column + move.offset;
        if (move.row != nullptr && moved >= 0 && moved < m_width) {
            move.row[moved] = move.colour;
        }
    }
}

void NarrowingRows::WriteKind(const PreparedColour& prepared, int kind, int start, int end) {
    const NarrowingEntry& entry = prepared.entry;
    const std::uint8_t colour = entry.KindColour(kind);
    const KindCells& kindCells = m_kinds[static_cast<std::size_t>(kind)];
    const int shift = prepared.shifts[static_cast<std::size_t>(kind)];
    // The run's cells move `shift` columns right in direction 1 and left in
    // direction 0; those that stay inside the row are columns low to high.
    const bool rising = entry.direction != 0;
    // In a row of 10 cells with shift 2, the run 7 to 10 keeps only column 9 in direction 1, and
    // the run 1 to 4 keeps columns 0 and 1 in direction 0.
    const int low = std::max(0, rising ? start + shift : start - shift);
    const int high = std::min(m_width, rising ? end + shift : end - shift);
    if (low >= high) {
        return;
    }
    if (kindCells.rows.count == 1) {
        if (std::uint8_t* cells = kindCells.cells[0]) {
            cellblocks::FillCells(cells + low, static_cast<std::size_t>(high - low), colour);
        }
        return;
    }
    // With two rows, the cell that the run's first cell (its left end in
    // direction 1, its right end in direction 0) moves to goes to the first
    // row, and every other cell from it to the second.
    const int first = rising ? start + shift : end - 1 - shift;
    for (int phase = 0; phase < 2; ++phase) {
        std::uint8_t* cells = kindCells.cells[static_cast<std::size_t>(phase)];
        if (cells == nullptr) {
            continue;
        }
        // The parity is counted from `first` even if that cell was cut off. The run 4 to 8 with
        // shift 1 in direction 0 covers columns 3 to 6 with first = 6, so phase 0 takes 4 and 6
        // and phase 1 takes 3 and 5.
        for (int x = low + ((low - first - phase) & 1); x < high; x += 2) {
            cells[x] = colour;
        }
    }
}

void NarrowingRows::ClearPlainRowMarks() {
    for (const int kind : kPlainKinds) {
        // Kind 2 may resolve to the rows of kind 6; their marks are then set to 0 twice, with the
        // same result.
        const KindRows& rows = m_kinds[static_cast<std::size_t>(kind)].rows;
        for (int above = 1; above <= rows.count; ++above) {
            SetFuncItem(m_funcLine, m_row - rows.rowsBelow - above, funcline::kNarrowingMark, 0);
        }
    }
    m_marksCleared = true;
}

void OptimizeMC1(const RowKindMap& map, std::uint8_t colour, std::uint8_t& mask) {
    OptimizeByOuterMove(map, colour, 3, 5, mask);
}

void OptimizeMC2(std::uint8_t colour, std::uint8_t& mask) {
    const NarrowingEntry* entry = FindNarrowingEntry(colour);
    if (entry == nullptr) {
        return;
    }
    if (entry->KindColour(4) == 0) {
        mask = 0;
        return;
    }
    // The distances of the moves beside it stay allowed too, as WithDistances can exchange them
    // with that of kind 4.
    KeepDistancesOf({entry->KindColour(3), entry->KindColour(4), entry->KindColour(5)}, mask);
}

void OptimizeMC3(const RowKindMap& map, std::uint8_t colour, std::uint8_t& mask) {
    OptimizeByOuterMove(map, colour, 5, 3, mask);
}

}  // namespace velmar::narrowing
