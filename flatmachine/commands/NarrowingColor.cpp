#include "flatmachine/commands/NarrowingColor.h"

#include "flatmachine/commands/CellRows.h"

#include <algorithm>
#include <initializer_list>

namespace velmar::narrowing {
namespace {

constexpr int kMoveKinds[] = {3, 4, 5};
// The kinds whose colours carry no racking: their rows knit like plain rows.
constexpr int kPlainKinds[] = {1, 2, 6};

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
        if (move3 != 0 && move4 != 0 && distances.kind3 != replaced) {
            move3 = WithDistance(move3, distances.kind3);
            move4 = WithDistance(move4, replaced);
        }
    } else {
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
        mask = 0;
    } else {
        KeepDistancesOf({otherMove}, mask);
    }
}

}  // namespace

void GenNarrowingColor(QImage& knit, QImage& funcLine, int row, const RowKindMap& map,
                       std::uint8_t colour, int start, int end, MoveDistances distances) {
    const NarrowingEntry* found = FindNarrowingEntry(colour);
    if (start < 0 || end < 0 || found == nullptr) {
        return;
    }
    end = std::min(end, knit.width());
    if (std::uint8_t* cells = WritableRow(knit, row); cells != nullptr && start < end) {
        std::fill(cells + start, cells + end, found->baseStitch);
    }
    const NarrowingEntry entry =
        KeepsTableDistances(*found, distances) ? *found : WithDistances(*found, distances);
    for (int kind = 1; kind <= kInsertedKinds; ++kind) {
        GenNarrowingColor(knit, row, map, &entry, kind, start, end);
    }
    for (const int kind : kPlainKinds) {
        const KindRows rows = GetNarrowingRowIndex(map, kind);
        for (int above = 1; above <= rows.count; ++above) {
            SetFuncItem(funcLine, row - rows.rowsBelow - above, kInsertedMark, 0);
        }
    }
}

void GenNarrowingColor(QImage& knit, int row, const RowKindMap& map, const NarrowingEntry* entry,
                       int kind, int start, int end) {
    if (entry == nullptr || entry->KindColour(kind) == 0) {
        return;
    }
    const std::uint8_t colour = entry->KindColour(kind);
    const KindRows rows = GetNarrowingRowIndex(map, kind);
    if (rows.count == 0) {
        return;
    }
    const int shift = ShiftBelow(map, *entry, rows.kind);
    const int width = knit.width();
    const auto write = [&](int phase, int target) {
        std::uint8_t* cells = WritableRow(knit, row - (rows.rowsBelow + phase + 1));
        if (cells != nullptr && target >= 0 && target < width) {
            cells[target] = colour;
        }
    };
    end = std::min(end, width);
    if (entry->direction != 0) {
        for (int x = start; x < end; ++x) {
            write(rows.count == 1 ? 0 : (x - start) % 2, x + shift);
        }
    } else {
        for (int x = end - 1; x >= start; --x) {
            write(rows.count == 1 ? 0 : (end - 1 - x) % 2, x - shift);
        }
    }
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
    KeepDistancesOf({entry->KindColour(3), entry->KindColour(4), entry->KindColour(5)}, mask);
}

void OptimizeMC3(const RowKindMap& map, std::uint8_t colour, std::uint8_t& mask) {
    OptimizeByOuterMove(map, colour, 5, 3, mask);
}

}  // namespace velmar::narrowing
