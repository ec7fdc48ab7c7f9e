#include "drawing/objects/DrawAirBrush.h"

#include "settings/groups/DrawingToolSettings.h"

#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

constexpr int kAirBrushRadiusKey = 0;
constexpr int kAirBrushDensityKey = 1;
// A settings file may hold any number: the radius is capped so that the
// brush's cells stay countable, and the density is a share of them.
constexpr int kMaxRadius = 1000;
constexpr int kMaxDensity = 100;

int readSetting(int key, int maximum) {
    return std::clamp(GetAirBrushParameters(key), 1, maximum);
}

// Every cell within `radius` of the centre, column by column from the left.
std::vector<QPoint> brushOffsets(int radius) {
    std::vector<QPoint> offsets;
    const auto side = static_cast<std::size_t>(2 * radius + 1);
    offsets.reserve(side * side);
    for (int i = -radius; i <= radius; ++i) {
        for (int j = -radius; j <= radius; ++j) {
            if (i * i + j * j <= radius * radius) {
                offsets.emplace_back(i, j);
            }
        }
    }
    return offsets;
}

}  // namespace

CDrawAirBrush::CDrawAirBrush()
    : m_density(readSetting(kAirBrushDensityKey, kMaxDensity)),
      m_radius(readSetting(kAirBrushRadiusKey, kMaxRadius)),
      m_offsets(brushOffsets(m_radius)) {}

CDrawAirBrush::CDrawAirBrush(const platform::Rect& position)
    : CDrawObj(position),
      m_density(readSetting(kAirBrushDensityKey, kMaxDensity)),
      m_radius(readSetting(kAirBrushRadiusKey, kMaxRadius)) {}

CDrawAirBrush::CDrawAirBrush(const platform::Rect& canvasRect, QPoint point, const QImage& canvas,
                             std::uint8_t code, std::uint32_t seed)
    : CDrawObj(platform::Rect{}),
      m_canvas(canvasRect, canvas),
      m_code(code),
      m_density(readSetting(kAirBrushDensityKey, kMaxDensity)),
      m_radius(readSetting(kAirBrushRadiusKey, kMaxRadius)),
      m_offsets(brushOffsets(m_radius)),
      m_random(seed) {
    SprayAt(point);
}

CDrawAirBrush::~CDrawAirBrush() = default;

void CDrawAirBrush::SprayAt(QPoint point) {
    if (!m_canvas.IsWritable() || m_offsets.empty()) {
        return;
    }
    const std::size_t sprays =
        std::max<std::size_t>(m_offsets.size() * static_cast<std::size_t>(m_density) / 100, 1);
    std::uniform_int_distribution<std::size_t> pick(0, m_offsets.size() - 1);
    for (std::size_t spray = 0; spray < sprays; ++spray) {
        const QPoint cell = point + m_offsets[pick(m_random)];
        if (m_canvas.SetCell(cell, m_code)) {
            m_sprayed.push_back(cell);
        }
    }
    m_position = UniteArea(m_position, m_canvas.BoxAround(point, m_radius));
}

void CDrawAirBrush::CopyPoints(const CDrawAirBrush& other) {
    m_canvas = other.m_canvas;
    if (!m_canvas.IsWritable()) {
        return;
    }
    // The view mirrors a position by its corners, so the mirrored position
    // ends one column short of the mirror of the other's leftmost cells: the
    // cells are cut to the canvas instead, and the position grows to hold each.
    const platform::Rect from = other.m_position;
    const platform::Rect to = m_position;
    for (const QPoint& cell : other.m_sprayed) {
        const QPoint mirrored(to.right + from.left - cell.x(), cell.y() + to.top - from.top);
        if (m_canvas.SetCell(mirrored, other.m_code)) {
            m_position = UniteArea(m_position, m_canvas.BoxAround(mirrored, 0));
        }
    }
}

void CDrawAirBrush::Draw(QPainter& painter, QPoint /*offset*/, bool /*gammaCorrection*/,
                         bool /*noTracker*/) {
    m_canvas.Draw(painter, m_position.normalized());
}

}  // namespace sketchkit
