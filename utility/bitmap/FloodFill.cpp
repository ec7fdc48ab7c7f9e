#include "utility/bitmap/FloodFill.h"

#include "utility/bitmap/Plane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace handykit {

using handykit::ConstPlane;

namespace {

using Run = CellRun;

// Fills by whole runs: a run reaches from a cell to the blank cells (index 0)
// on either side of it, so once any cell of a stretch of non-blank cells
// belongs to the area, the whole stretch does. Each cell is marked once, as
// filled or as blank, and every later look passes over marked cells a block
// at a time.
class FloodFiller {
public:
    explicit FloodFiller(const ConstPlane& plane)
        : m_plane(plane),
          m_marks(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height)) {}

    // The area's runs, each once; the start cell belongs to the first even
    // when it is blank.
    std::vector<Run> fill(const QPoint& start) {
        std::vector<Run> runs{spread(start.x(), start.y())};
        // The runs found so far are the work list: each is looked beside once.
        for (std::size_t next = 0; next < runs.size(); ++next) {
            const Run run = runs[next];
            for (const int y : {run.y - 1, run.y + 1}) {
                if (y >= 0 && y < m_plane.height) {
                    spreadBeside(run, y, runs);
                }
            }
        }
        return runs;
    }

private:
    enum Mark : std::uint8_t { Unmarked = 0, Filled = 1, Blank = 2 };

    std::uint8_t* marks(int y) {
        return m_marks.data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(m_plane.width);
    }

    // The run through (x, y): the cell and the non-blank cells joining it on
    // either side, marked filled.
    Run spread(int x, int y) {
        const std::uint8_t* row = m_plane.row(y);
        const auto* blankBefore =
            static_cast<const std::uint8_t*>(memrchr(row, 0, static_cast<std::size_t>(x)));
        const auto* blankAfter = static_cast<const std::uint8_t*>(
            std::memchr(row + x + 1, 0, static_cast<std::size_t>(m_plane.width - x - 1)));
        const Run run{y, blankBefore != nullptr ? static_cast<int>(blankBefore - row) + 1 : 0,
                      blankAfter != nullptr ? static_cast<int>(blankAfter - row) : m_plane.width};
        std::fill(marks(y) + run.left, marks(y) + run.right, Filled);
        return run;
    }

    // Adds the runs of row `y` that touch `run`'s cells from above or below.
    void spreadBeside(Run run, int y, std::vector<Run>& runs) {
        const std::uint8_t* row = m_plane.row(y);
        std::uint8_t* const rowMarks = marks(y);
        for (int x = run.left; x < run.right;) {
            const auto* unmarked = static_cast<const std::uint8_t*>(
                std::memchr(rowMarks + x, Unmarked, static_cast<std::size_t>(run.right - x)));
            if (unmarked == nullptr) {
                return;
            }
            x = static_cast<int>(unmarked - rowMarks);
            if (row[x] != 0) {
                runs.push_back(spread(x, y));
                x = runs.back().right;
                continue;
            }
            for (; x < run.right && row[x] == 0; ++x) {
                rowMarks[x] = Blank;
            }
        }
    }

    ConstPlane m_plane;
    std::vector<std::uint8_t> m_marks;
};

}  // namespace

QRegion UniteRuns(std::span<const CellRun> runs) {
    if (runs.empty()) {
        return {};
    }
    if (runs.size() == 1) {
        const CellRun& run = runs.front();
        return QRegion(run.left, run.y, run.right - run.left, 1);
    }
    const std::size_t half = runs.size() / 2;
    return UniteRuns(runs.first(half)).united(UniteRuns(runs.subspan(half)));
}

bool GetFloodFill(const QImage& canvas, const QPoint& start, QRegion& region) {
    if (!handykit::isCanvas(canvas) || !canvas.valid(start)) {
        return false;
    }
    const std::vector<Run> runs = FloodFiller(handykit::constPlaneOf(canvas)).fill(start);
    region = region.united(UniteRuns(runs));
    return true;
}

}  // namespace handykit
