#pragma once

#include "flatmachine/simulation/KnitReplay.h"
#include "flatmachine/simulation/SimulateNeedle.h"

#include <QString>

#include <optional>
#include <span>

// What the knitting simulation found wrong with the needles of its lines.
namespace velmar {

// The needle number a position shows: the pattern's first needle is 1.
constexpr int ShownNeedle(int position) {
    return position - KnitReplay::Margin + 1;
}

// With `conflicts`, whether the needle is in conflict (yarns, pins,
// transfers, knits on both beds, a fall); without, whether it knits
// something suspicious.
bool HasProblem(const tagSimulateNeedle& needle, bool conflicts);

// The translated name of the needle's problem, the gravest when it has
// several; empty for none.
QString ConflictText(const tagSimulateNeedle& needle);

// The translated line that names the first conflict of the lines, row and
// needle; none when no needle is in conflict.
std::optional<QString> FirstConflictText(std::span<const tagSimulateKnitLine> lines);

}  // namespace velmar
