/*
 * Finds the connected cells of an 8-bit canvas by whole row runs instead of single cells. Fill
 * turns the rule into a table of open codes and takes the run through the start; runs then wait on
 * a work list, and each one taken off it seeds new runs in the rows above and below. The byte
 * marks keep a cell from being taken twice, which is also what ends the loop.
 */
#include "drawing/objects/CellFlood.h"

#include "drawing/objects/ObjectPaint.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sketchkit {

// The canvas is held by reference, so it must outlive the flood and keep its size. The limit may
// come with swapped corners, hence the normalizing before it is cut to the canvas.
CellFlood::CellFlood(const QImage& canvas, const FloodRule& rule) : m_canvas(canvas), m_rule(rule) {
    m_bounds = {0, 0, canvas.width(), canvas.height()};
    if (rule.limit) {
        m_bounds = m_bounds.intersected(rule.limit->normalized());
    }
}

std::size_t CellFlood::Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_canvas.width()) +
           static_cast<std::size_t>(x);
}

bool CellFlood::Took(int x, int y) const {
    return !m_taken.empty() && x >= 0 && y >= 0 && x < m_canvas.width() && y < m_canvas.height() &&
           m_taken[Index(x, y)] != 0;
}

const std::uint8_t* CellFlood::TakenRow(int y) const {
    return m_taken.data() + Index(0, y);
}

// The run through (x, y), whose own cell is taken unchecked.
void CellFlood::Spread(int x, int y) {
    const uchar* codes = m_canvas.constScanLine(y);
    std::uint8_t* taken = m_taken.data() + Index(0, y);
    const auto enters = [&](int column) { return taken[column] == 0 && m_open[codes[column]]; };
    handykit::CellRun run{y, x, x + 1};
    while (run.left > m_bounds.left && enters(run.left - 1)) {
        --run.left;
    }
    while (run.right < m_bounds.right && enters(run.right)) {
        ++run.right;
    }
    // Marking comes before the run is queued, so no later run can include these cells.
    std::fill(taken + run.left, taken + run.right, std::uint8_t{1});
    m_runs.push_back(run);
    m_pending.push_back(run);
}

void CellFlood::SeedAround(const handykit::CellRun& run) {
    int right = run.right;
    if (m_rule.border) {
        // A run that reaches the border code spreads no further from there.
        const uchar* row = m_canvas.constScanLine(run.y) + run.left;
        if (const void* wall =
                std::memchr(row, *m_rule.border, static_cast<std::size_t>(run.right - run.left))) {
            // Just the start cell can hold the border code, as it is taken unchecked. With a run
            // over columns 2 to 7 and that cell at 5, only columns 2 to 4 seed their neighbours.
            right = run.left + static_cast<int>(static_cast<const uchar*>(wall) - row);
        }
    }
    for (const int y : {run.y - 1, run.y + 1}) {
        if (y >= m_bounds.top && y < m_bounds.bottom) {
            SeedRow(y, run.left, right);
        }
    }
}

void CellFlood::SeedRow(int y, int left, int right) {
    const std::uint8_t* taken = TakenRow(y);
    const uchar* codes = m_canvas.constScanLine(y);
    int x = left;
    while (x < right) {
        const void* open = std::memchr(taken + x, 0, static_cast<std::size_t>(right - x));
        if (open == nullptr) {
            return;
        }
        x = static_cast<int>(static_cast<const std::uint8_t*>(open) - taken);
        if (m_open[codes[x]]) {
            Spread(x, y);
            // Spread may run past `right`; continuing from the end of its run skips cells known to
            // be taken and ends the loop in that case.
            x = m_runs.back().right;
        } else {
            ++x;
        }
    }
}

bool CellFlood::Fill(QPoint start) {
    if (m_canvas.isNull() || m_canvas.format() != QImage::Format_Indexed8 ||
        start.x() < m_bounds.left || start.x() >= m_bounds.right || start.y() < m_bounds.top ||
        start.y() >= m_bounds.bottom) {
        return false;
    }
    try {
        m_taken.assign(static_cast<std::size_t>(m_canvas.width()) *
                           static_cast<std::size_t>(m_canvas.height()),
                       std::uint8_t{0});
    } catch (const std::bad_alloc&) {
        LogObjectError(__LINE__, u"FloodFill err."_qs);
        m_taken.clear();
        return false;
    }
    m_open.fill(false);
    for (const std::uint32_t colour : m_rule.colours) {
        // Canvas codes are single bytes, so a larger number can match nothing and would index past
        // the table.
        if (colour < m_open.size()) {
            m_open[colour] = true;
        }
    }
    m_open[m_canvas.constScanLine(start.y())[start.x()]] = true;
    if (m_rule.border) {
        // Set after the colours and the start code, so the border wins where they are the same.
        m_open[*m_rule.border] = false;
    }
    m_runs.clear();
    m_pending.clear();
    // The start cell is taken whatever its code.
    Spread(start.x(), start.y());
    while (!m_pending.empty()) {
        // Copied, because seeding appends to the same list and could move its storage.
        const handykit::CellRun run = m_pending.back();
        m_pending.pop_back();
        SeedAround(run);
    }
    return true;
}

QRegion CellFlood::Region() const {
    return handykit::UniteRuns(m_runs);
}

}  // namespace sketchkit
