/*
 * Computes where a ruler's ticks and labels go and which cell lies under a ruler position.
 * Positions are ruler pixels; adding the axis's scroll gives canvas pixels, which a mapping built
 * from its zoom turns into cells and back. RulerTicks goes through the tick steps from coarse to
 * fine, drops those too dense to draw and lets AddStepTicks add the visible ticks of the rest.
 * Ticks of different steps may share a position, as cell 100 is a multiple of every step.
 */
#include "app/window/RulerScale.h"

#include "drawing/zoom/ZoomState.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvex {
namespace {

// A tick comes every `cells` cells and begins at `start` across the ruler, so a larger start makes
// a shorter tick.
struct TickStep {
    int cells;
    int start;
};

// A single cell's tick starts above the five cells' one: it is the longer.
constexpr std::array<TickStep, 5> kTickSteps{{{100, 0}, {50, 5}, {10, 10}, {5, 12}, {1, 10}}};
// Only steps of 50 cells or more may reach into the label band; a finer step starting there would
// draw its ticks through the labels.
static_assert(std::ranges::all_of(kTickSteps, [](TickStep step) {
    return step.cells >= 50 || step.start >= kRulerLabelBand;
}));
// Both limits are exclusive. At zoom 3 a step of five cells is exactly 15 pixels wide: drawn, but
// without labels.
constexpr float kLabelledStepPixels = 15.0f;
constexpr float kDrawnStepPixels = 5.0f;
// Between a label and the label of the next tick of its step.
constexpr int kLabelGap = 3;

sketchkit::CellMapping MappingOf(const RulerAxis& axis) {
    // Going through ZoomState gives the ruler that class's cell boundaries instead of a separate
    // rounding of cell times zoom.
    sketchkit::ZoomState zoom(1);
    zoom.setZoom(axis.zoom);
    return zoom.mapping();
}

// The cell whose pixels end at or after canvas pixel `pixel`: one less than
// the cells that `pixel` pixels fill or begin.
std::int64_t CellEndingAt(const sketchkit::CellMapping& mapping, std::int64_t pixel) {
    // At ten pixels a cell, pixel 10 still belongs to cell 0, as toCell(9), and pixel 11 to cell
    // 1.
    return mapping.toCell(pixel - 1);
}

// Integer division cuts towards zero, so a positive remainder needs one more: 7 / 5 becomes 2,
// while -7 / 5 is already -1. The divisor must be positive.
std::int64_t CeilDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor < value ? quotient + 1 : quotient;
}

// The counterpart for negative values: -7 / 5 is cut to -1 and corrected to -2.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Whether the step's widest label, that of its last tick on the canvas, fits
// between two of its ticks.
bool LabelsFit(const RulerAxis& axis, TickStep step, float pixels,
               const RulerLabelWidth& labelWidth) {
    // For 237 cells and a step of 50 this is 200, the largest number the step can show.
    const int widest = axis.cells - axis.cells % step.cells;
    return pixels > kLabelledStepPixels &&
           static_cast<float>(labelWidth(widest) + kLabelGap) <= pixels;
}

void AddStepTicks(const RulerAxis& axis, const sketchkit::CellMapping& mapping, TickStep step,
                  bool labelled, int first, int last, int bigGrid,
                  const RulerLabelWidth& labelWidth, std::vector<RulerTick>& ticks) {
    // The cells whose first pixel lies between `first` and `last`, and the
    // multiples of the step among them.
    const std::int64_t low = mapping.toCell(std::int64_t{first} + axis.scroll);
    const std::int64_t high = mapping.toCell(std::int64_t{last} + axis.scroll) + 1;
    const std::int64_t cells = axis.cells;
    std::int64_t from = CeilDivide(low, step.cells);
    std::int64_t to = FloorDivide(high, step.cells);
    // Counting from the bottom swaps the ends of the range. With 50 cells, low 10, high 30 and a
    // step of 10, the indexes run from 2 to 4: counts 20, 30 and 40 at cells 30, 20 and 10.
    if (axis.fromBottom) {
        from = CeilDivide(cells - high, step.cells);
        to = FloorDivide(cells - low, step.cells);
    }
    // Leaves out the tick at count 0 and those past the last whole step on the canvas.
    from = std::max<std::int64_t>(from, 1);
    to = std::min<std::int64_t>(to, cells / step.cells);
    for (std::int64_t index = from; index <= to; ++index) {
        const std::int64_t count = index * step.cells;
        const std::int64_t cell = axis.fromBottom ? cells - count : count;
        const std::int64_t position = mapping.toDevice(cell) - axis.scroll;
        // The cell range is rounded outwards, so a tick at either end can still fall outside the
        // requested pixels.
        if (position < first || position > last) {
            continue;
        }
        const int label = static_cast<int>(count);
        // The label lies before its tick. If it would begin ahead of `first`, the tick is kept
        // without it.
        const bool shown = labelled && position - labelWidth(label) >= first;
        // With a big grid of 20, the step of 10 marks 20 and 40 but not 30. Steps as large as the
        // grid mark nothing, and a grid of 0 is ruled out before the remainder is taken.
        ticks.push_back(
            {.position = static_cast<int>(position),
             .start = step.start,
             .labelled = shown,
             .label = label,
             .bigGrid = shown && bigGrid > 0 && step.cells < bigGrid && count % bigGrid == 0});
    }
}

}  // namespace

std::optional<int> RulerCellAt(const RulerAxis& axis, int position) {
    const sketchkit::CellMapping mapping = MappingOf(axis);
    const std::int64_t pixel = std::int64_t{position} + axis.scroll;
    // The pixel at the canvas's end still counts: 50 cells of ten pixels give cell 49 at pixel 500
    // and nothing at 501. Refusing an empty axis also keeps the clamp's upper bound from falling
    // below 0.
    if (axis.cells <= 0 || pixel > mapping.toDevice(axis.cells)) {
        return std::nullopt;
    }
    return static_cast<int>(
        std::clamp<std::int64_t>(CellEndingAt(mapping, pixel), 0, axis.cells - 1));
}

// Compares without clamping, so positions beyond the canvas are told apart by the cells they would
// fall in.
bool InSameRulerCell(const RulerAxis& axis, int first, int second) {
    const sketchkit::CellMapping mapping = MappingOf(axis);
    return CellEndingAt(mapping, std::int64_t{first} + axis.scroll) ==
           CellEndingAt(mapping, std::int64_t{second} + axis.scroll);
}

std::vector<RulerTick> RulerTicks(const RulerAxis& axis, int first, int last, int bigGrid,
                                  const RulerLabelWidth& labelWidth) {
    const sketchkit::CellMapping mapping = MappingOf(axis);
    std::vector<RulerTick> ticks;
    for (const TickStep step : kTickSteps) {
        const float pixels = static_cast<float>(step.cells) * axis.zoom;
        // At zoom 2 a step of five cells takes 10 pixels and is drawn, while single cells take 2
        // and are left out.
        if (pixels > kDrawnStepPixels) {
            AddStepTicks(axis, mapping, step, LabelsFit(axis, step, pixels, labelWidth), first,
                         last, bigGrid, labelWidth, ticks);
        }
    }
    return ticks;
}

RulerSpan RulerSpanBetween(int anchor, int cell) {
    // The end is exclusive and either order works: anchor 7 and cell 3 give 3 to 8.
    return {.first = std::min(anchor, cell), .end = std::max(anchor, cell) + 1};
}

bool RulerLabelRoom::Take(int first, int last) {
    for (const auto& [takenFirst, takenLast] : m_taken) {
        // Earlier labels win. A span closer than kGap to a taken one, or exactly that far away, is
        // refused and leaves no record.
        if (first <= takenLast + kGap && last >= takenFirst - kGap) {
            return false;
        }
    }
    m_taken.emplace_back(first, last);
    return true;
}

}  // namespace tarvex
