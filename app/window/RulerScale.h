#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {

// One axis of a ruler as the framed view shows it: the page's cells along
// it, the view's zoom, and the canvas pixel at the ruler's pixel 0. Cells
// map to pixels as the view maps them, so that fractional zooms line up with
// its grid and zooms below 1 need no special case.
struct RulerAxis {
    int cells = 0;
    float zoom = 1.0f;
    int scroll = 0;
    // A vertical axis of a page whose row 0 is its bottom row.
    bool fromBottom = false;

    bool operator==(const RulerAxis&) const = default;
};

// The cell under ruler pixel `position`, counted from the canvas's top or
// left; none beyond the canvas. The first pixel of a cell counts as the cell
// before it, and the answer stays on the canvas.
std::optional<int> RulerCellAt(const RulerAxis& axis, int position);
// Whether two ruler pixels lie in the same cell by the rule above, beyond
// the canvas too.
bool InSameRulerCell(const RulerAxis& axis, int first, int second);

// One tick of a ruler: a line from `start` pixels off the ruler's top or
// left edge across the rest of it, at ruler pixel `position`.
struct RulerTick {
    int position = 0;
    int start = 0;
    bool labelled = false;
    // The label, which counts cells from the canvas's origin.
    int label = 0;
    // A label of a finer step that falls on the big grid.
    bool bigGrid = false;
};

// The ruler pixels a label takes along the ruler.
using RulerLabelWidth = std::function<int(int label)>;

// Labels lie in the ruler's first pixels across, which only the ticks of 50
// and 100 cells reach: the finer ticks start below them.
inline constexpr int kRulerLabelBand = 10;

// The ticks between ruler pixels `first` and `last`, coarse steps first.
// A step is labelled when it is more than 15 pixels wide and its widest
// label fits in it with room to spare, and drawn without labels when more
// than 5; the canvas's origin gets no tick. A label ends at its tick, and
// one that would reach before `first` is left out. A big grid of 0 or less
// marks no label.
std::vector<RulerTick> RulerTicks(const RulerAxis& axis, int first, int last, int bigGrid,
                                  const RulerLabelWidth& labelWidth);

// The stretches of a ruler that its labels take, so that a label which would
// run into one already drawn is left out: coarse labels, drawn first, stay.
class RulerLabelRoom {
public:
    // Takes ruler pixels `first` to `last` when no label within `kGap` of
    // them was taken before; false, taking nothing, otherwise.
    bool Take(int first, int last);

private:
    static constexpr int kGap = 3;
    std::vector<std::pair<int, int>> m_taken;
};

// Whole columns or rows `first` up to but without `end`.
struct RulerSpan {
    int first = 0;
    int end = 0;

    bool operator==(const RulerSpan&) const = default;
};

// From the smaller of `anchor` and `cell` up to the larger.
RulerSpan RulerSpanBetween(int anchor, int cell);

}  // namespace tarvex
