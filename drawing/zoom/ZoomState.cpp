/*
 * Keeps a cell view's zoom ratio and works out what follows from it: the pixel mapping, the scroll
 * steps and the scroll range. The step, factor and fit zooms compute a candidate ratio and hand it
 * to setZoom, which alone writes the stored zoom and holds it within its bounds. Sizes are
 * computed from that ratio on request, so a caller has to read them again after a zoom.
 */
#include "drawing/zoom/ZoomState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sketchkit {
namespace {

constexpr float kExtentBase = 100.0f;
// The step zooms count a step below zoom 1 as a quarter more.
constexpr float kFractionStep = 1.25f;

float truncatedAboveOne(float zoom) {
    return zoom > 1.0f ? std::trunc(zoom) : zoom;
}

int clampedToSize(std::int64_t value) {
    // A large canvas at a high zoom can pass what an int holds, so the size saturates instead of
    // wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

int axisSize(const CellMapping& mapping, int cells, int margin, int client) {
    return clampedToSize(mapping.toDevice(cells) + (margin < 0 ? client : margin));
}

}  // namespace

ZoomState::ZoomState(int maximumZoom) : m_maximumZoom(maximumZoom) {}

void ZoomState::setZoom(float zoom) {
    // A NaN fails the first comparison and becomes the smallest zoom.
    if (!(zoom >= kSmallestZoom)) {
        m_zoom = kSmallestZoom;
    } else {
        m_zoom = std::min(zoom, kLargestZoom);
    }
}

int ZoomState::viewportExtent() const {
    return std::max(1, static_cast<int>(kExtentBase * m_zoom));
}

int ZoomState::lineStep() const {
    return std::max(1, static_cast<int>(m_zoom));
}

int ZoomState::pageStep(int bigGrid) const {
    return lineStep() * std::max(1, bigGrid);
}

QSize ZoomState::totalDeviceSize(QSize client) const {
    const CellMapping cells = mapping();
    return {axisSize(cells, m_logical.width(), m_margin.width(), client.width()),
            axisSize(cells, m_logical.height(), m_margin.height(), client.height())};
}

bool ZoomState::zoomInStep(float step) {
    const auto maximum = static_cast<float>(m_maximumZoom);
    if (m_zoom >= maximum) {
        return false;
    }
    // With a step of 1, 0.5 becomes 0.625, while 0.9 becomes 1.125 and is then truncated to 1.
    const float zoom = m_zoom < 1.0f ? m_zoom * step * kFractionStep : m_zoom + step;
    setZoom(std::min(truncatedAboveOne(zoom), maximum));
    return true;
}

bool ZoomState::zoomOutStep(float step) {
    if (static_cast<int>(m_zoom) <= 1) {
        return false;
    }
    const float down = m_zoom - step;
    // From 2 by a step of 1, down is 1, so the division gives 1.6, which truncates to 1; the limit
    // below holds larger steps at 1.
    const float zoom = down > 1.0f ? down : m_zoom / (step * kFractionStep);
    setZoom(std::max(truncatedAboveOne(zoom), 1.0f));
    return true;
}

void ZoomState::zoomIn(float factor) {
    setZoom(m_zoom * factor);
}

void ZoomState::zoomOut(float factor) {
    setZoom(m_zoom / factor);
}

bool ZoomState::zoomFull(QSize client) {
    if (m_logical.isEmpty() || client.isEmpty()) {
        return false;
    }
    const double canvasRatio = static_cast<double>(m_logical.width()) / m_logical.height();
    const double clientRatio = static_cast<double>(client.width()) / client.height();
    // A client relatively wider than the canvas is bound by its height: 2000 x 1000 cells in 1000
    // x 400 pixels take 400 x 2 = 800 pixels across, a zoom of 0.4.
    const int width = clientRatio > canvasRatio ? static_cast<int>(client.height() * canvasRatio)
                                                : client.width();
    setZoom(std::min(static_cast<float>(width) / static_cast<float>(m_logical.width()),
                     static_cast<float>(m_maximumZoom)));
    return true;
}

bool ZoomState::zoomFitAxis(bool fitWidth, QSize client) {
    if (m_logical.isEmpty()) {
        return false;
    }
    // Room for the vertical scroll bar that a fitted width still needs.
    constexpr int kScrollBarRoom = 20;
    const double canvasRatio = static_cast<double>(m_logical.width()) / m_logical.height();
    const int width = fitWidth ? client.width() - kScrollBarRoom
                               : static_cast<int>(client.height() * canvasRatio);
    // Fitting the width of a client under 20 pixels gives a negative ratio, which setZoom raises
    // to the smallest zoom.
    setZoom(static_cast<float>(width) / static_cast<float>(m_logical.width()));
    return true;
}

}  // namespace sketchkit
