#pragma once

#include "machinebase/SplitParam.h"
#include "machinebase/rowcol/RowColPrimitives.h"
#include "platform/support/Rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where a split edit inserts or deletes, worked out before any cell moves.
// Lines are counted from the region's edge on the machine's origin side.
namespace stitchbed::rowcol {

// Whether the numbers of `split` step forward: at least one line at a time,
// every pass at least one line long (colour steps pass one line).
bool stepsForward(const SplitParamTag& split);

// The lines a split insert adds: n at each colour line, or n every p lines of
// a rectangle `length` lines long; n and p grow after each step under their
// flags. Stops at the largest int.
int insertedLineCount(const SplitParamTag& split, std::int64_t length);

// How far the next colour line lies past `index` colour lines: from the
// region's origin-side edge for the first, else from the colour line before.
// None when no colour line is left. `region` is the edited one, in canvas
// cells; `positions` ascending.
std::optional<std::int64_t> colourGap(std::span<const std::uint32_t> positions, std::size_t index,
                                      const platform::Rect& region, bool rows, bool originAtTop);

// The inserts of a split edit in a copy of `lines` lines over a rectangle
// `length` lines long. With `colourGaps` (colour mode) the first step lands
// past the first colour line and each later one past the next.
std::vector<LineStep> insertSteps(const SplitParamTag& split, std::int64_t length, int lines,
                                  const std::vector<std::int64_t>* colourGaps);

// The deletes of n lines every p lines, within the first `length` lines.
std::vector<LineStep> deleteSteps(const SplitParamTag& split, std::int64_t length, int lines);

// The deletes of every one of the first `lines` lines that `deletable` (given
// the line's place before any delete) accepts.
std::vector<LineStep> deleteStepsWhere(int lines, const std::function<bool(int line)>& deletable);

// The lines from the origin-side edge that an insert's steps need, so that the
// last of `dataLines` lines holding data keeps its place in the result.
std::int64_t linesNeeded(std::span<const LineStep> steps, int dataLines);

}  // namespace stitchbed::rowcol
