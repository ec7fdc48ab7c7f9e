#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"
#include "utility/bitmap/FloodFill.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sketchkit {

// What a flood of canvas cells may enter.
struct FloodRule {
    // Codes the flood runs through; the start cell's code always counts.
    std::vector<std::uint32_t> colours = {};
    // Cells of this code stop the flood, and a row run holding it spreads
    // no further.
    std::optional<std::uint8_t> border = std::nullopt;
    // The flood stays inside these cells.
    std::optional<platform::Rect> limit = std::nullopt;
};

// A scan-line flood over an 8-bit canvas: the cells 4-connected to a start
// cell through cells the rule lets in. The marks and the work list are at
// most one byte and one run a cell of the canvas.
class VEK_EXPORT CellFlood {
public:
    CellFlood(const QImage& canvas, const FloodRule& rule);

    // Floods from `start`. False, nothing flooded, for a non-canvas image, a
    // start outside it, or when the marks cannot be had ("FloodFill err."
    // logged).
    bool Fill(QPoint start);

    const std::vector<handykit::CellRun>& Runs() const { return m_runs; }
    // Whether the flood took cell (x, y); false outside the canvas.
    bool Took(int x, int y) const;
    // A byte for each cell of row `y`, not 0 where the flood took it; only
    // after a fill, for a row of the canvas.
    const std::uint8_t* TakenRow(int y) const;
    // The cells taken.
    QRegion Region() const;

private:
    void Spread(int x, int y);
    // Starts a run at each open cell above and below `run`.
    void SeedAround(const handykit::CellRun& run);
    // Starts a run at each open cell of row `y` from `left` up to `right`.
    void SeedRow(int y, int left, int right);
    std::size_t Index(int x, int y) const;

    const QImage& m_canvas;
    FloodRule m_rule;
    platform::Rect m_bounds;
    std::array<bool, 256> m_open{};
    std::vector<std::uint8_t> m_taken;
    std::vector<handykit::CellRun> m_runs;
    std::vector<handykit::CellRun> m_pending;
};

}  // namespace sketchkit
