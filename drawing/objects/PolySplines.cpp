#include "drawing/objects/PolySplines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sketchkit {
namespace {

constexpr qreal kTension = 0.5;
constexpr int kJacobiSteps = 10;
constexpr int kCellsPerStep = 8;
// The most samples a spline takes in all: far more than a canvas needs.
constexpr std::int64_t kSampleBudget = std::int64_t{1} << 20;
// Samples are kept this far inside the int range, so a band round them or a
// box widened from them cannot overflow.
constexpr float kCellLimit = 1073741824.0f;

// One row per point: the factors of the tangents before, at and after it.
struct Tridiagonal {
    std::vector<float> lower;
    std::vector<float> diagonal;
    std::vector<float> upper;

    void addRow(float before, float at, float after) {
        lower.push_back(before);
        diagonal.push_back(at);
        upper.push_back(after);
    }
};

// Each ratio is a chord's length over the next one's; the last is 1. A
// ratio over a chord of no length would divide by zero (and a zero ratio
// would zero a diagonal), so such chords take 1.
std::vector<float> chordRatios(const std::vector<float>& dx, const std::vector<float>& dy) {
    const std::size_t segments = dx.size();
    std::vector<float> ratio(segments, 1.0f);
    for (std::size_t i = 0; i + 1 < segments; ++i) {
        const float length = std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]);
        const float next = std::sqrt(dx[i + 1] * dx[i + 1] + dy[i + 1] * dy[i + 1]);
        if (length > 0 && next > 0) {
            ratio[i] = length / next;
        }
    }
    return ratio;
}

Tridiagonal tangentSystem(const std::vector<float>& r) {
    Tridiagonal system;
    system.addRow(0, 2, r.front());
    for (std::size_t j = 1; j < r.size(); ++j) {
        system.addRow(1, 2 * r[j - 1] * (r[j - 1] + 1), r[j - 1] * r[j - 1] * r[j]);
    }
    system.addRow(1, 2 * r.back(), 0);
    return system;
}

std::vector<float> rightHandSide(const std::vector<float>& d, const std::vector<float>& r) {
    std::vector<float> q = {3 * d.front()};
    for (std::size_t j = 1; j < d.size(); ++j) {
        q.push_back(3 * (r[j - 1] * r[j - 1] * d[j] + d[j - 1]));
    }
    q.push_back(3 * d.back());
    return q;
}

std::vector<float> solveJacobi(const Tridiagonal& system, const std::vector<float>& q) {
    const std::size_t n = q.size();
    std::vector<float> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = q[i] / system.diagonal[i];
    }
    std::vector<float> next(n);
    for (int step = 0; step < kJacobiSteps; ++step) {
        for (std::size_t i = 0; i < n; ++i) {
            float sum = q[i];
            if (i > 0) {
                sum -= system.lower[i] * t[i - 1];
            }
            if (i + 1 < n) {
                sum -= system.upper[i] * t[i + 1];
            }
            next[i] = sum / system.diagonal[i];
        }
        t.swap(next);
    }
    return t;
}

int toCell(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -kCellLimit, kCellLimit));
}

}  // namespace

QPainterPath CardinalCurve(std::span<const QPointF> points) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front());
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const QPointF before = points[i == 0 ? 0 : i - 1];
        const QPointF after = points[std::min(i + 2, last)];
        const QPointF first = points[i] + (points[i + 1] - before) * (kTension / 3);
        const QPointF second = points[i + 1] - (after - points[i]) * (kTension / 3);
        path.cubicTo(first, second, points[i + 1]);
    }
    return path;
}

std::vector<QPoint> SplinePoints(std::span<const QPoint> points) {
    const std::size_t n = points.size();
    if (n < 2) {
        return {};
    }
    std::vector<float> x(n);
    std::vector<float> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<float>(points[i].x());
        y[i] = static_cast<float>(points[i].y());
    }
    std::vector<float> dx(n - 1);
    std::vector<float> dy(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        dx[i] = x[i + 1] - x[i];
        dy[i] = y[i + 1] - y[i];
    }
    const std::vector<float> r = chordRatios(dx, dy);
    const Tridiagonal system = tangentSystem(r);
    const std::vector<float> tx = solveJacobi(system, rightHandSide(dx, r));
    const std::vector<float> ty = solveJacobi(system, rightHandSide(dy, r));

    std::vector<std::int64_t> steps(n - 1);
    std::int64_t total = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int span = std::max(std::abs(toCell(dx[i])), std::abs(toCell(dy[i])));
        steps[i] = std::max(1, span / kCellsPerStep);
        total += steps[i];
    }
    // Curves far beyond any canvas would ask for billions of samples: past
    // the budget every segment is sampled more coarsely, in proportion.
    if (total > kSampleBudget) {
        for (std::int64_t& segment : steps) {
            segment = std::max<std::int64_t>(1, segment * kSampleBudget / total);
        }
    }
    std::vector<QPoint> samples;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float endX = r[i] * tx[i + 1];
        const float endY = r[i] * ty[i + 1];
        const auto segmentSteps = static_cast<int>(steps[i]);
        samples.emplace_back(toCell(x[i]), toCell(y[i]));
        for (int k = 1; k <= segmentSteps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segmentSteps);
            const float h1 = t * t * (3 - 2 * t);
            const float h2 = t * (t - 1) * (t - 1);
            const float h3 = t * t * (t - 1);
            samples.emplace_back(toCell(x[i] + h1 * dx[i] + h2 * tx[i] + h3 * endX),
                                 toCell(y[i] + h1 * dy[i] + h2 * ty[i] + h3 * endY));
        }
    }
    return samples;
}

}  // namespace sketchkit
