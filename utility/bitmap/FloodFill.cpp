#include "utility/bitmap/FloodFill.h"

#include "utility/bitmap/Plane.h"

#include <algorithm>
#include <span>
#include <vector>

using handykit::ConstPlane;

namespace {

using Run = CellRun;

class FloodFiller {
public:
    explicit FloodFiller(const ConstPlane& plane)
        : m_plane(plane),
          m_visited(static_cast<std::size_t>(plane.width) *
                    static_cast<std::size_t>(plane.height)) {}

    std::vector<Run> fill(const QPoint& start) {
        std::vector<Run> runs;
        runs.push_back(spread(start.x(), start.y()));
        m_seeds.clear();
        seedNeighbours(runs.back());
        while (!m_seeds.empty()) {
            const QPoint seed = m_seeds.back();
            m_seeds.pop_back();
            if (visited(seed.x(), seed.y())) {
                continue;
            }
            runs.push_back(spread(seed.x(), seed.y()));
            seedNeighbours(runs.back());
        }
        return runs;
    }

private:
    bool visited(int x, int y) const { return m_visited[index(x, y)] != 0; }
    bool open(const std::uint8_t* row, int x, int y) const { return row[x] != 0 && !visited(x, y); }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_plane.width) +
               static_cast<std::size_t>(x);
    }

    // The run through (x, y) over open cells, marked visited.
    Run spread(int x, int y) {
        const std::uint8_t* row = m_plane.row(y);
        Run run{y, x, x + 1};
        while (run.left > 0 && open(row, run.left - 1, y)) {
            --run.left;
        }
        while (run.right < m_plane.width && open(row, run.right, y)) {
            ++run.right;
        }
        std::fill_n(m_visited.begin() + static_cast<std::ptrdiff_t>(index(run.left, y)),
                    run.right - run.left, std::uint8_t{1});
        return run;
    }

    // One seed per stretch of open cells above and below the run.
    void seedNeighbours(const Run& run) {
        for (const int y : {run.y - 1, run.y + 1}) {
            if (y < 0 || y >= m_plane.height) {
                continue;
            }
            const std::uint8_t* row = m_plane.row(y);
            bool inStretch = false;
            for (int x = run.left; x < run.right; ++x) {
                const bool isOpen = open(row, x, y);
                if (isOpen && !inStretch) {
                    m_seeds.emplace_back(x, y);
                }
                inStretch = isOpen;
            }
        }
    }

    ConstPlane m_plane;
    std::vector<std::uint8_t> m_visited;
    std::vector<QPoint> m_seeds;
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
