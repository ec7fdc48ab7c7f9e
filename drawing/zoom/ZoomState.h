#pragma once

#include "platform/support/Export.h"

#include <QSize>

#include <cstdint>

namespace sketchkit {

// How cells map to device pixels at one zoom. With the viewport extent e
// (device pixels per 100 cells), cell c starts at device pixel
// ceil(c * e / 100): every device pixel belongs to exactly one cell, every cell
// of a zoom of 1 or more owns at least one pixel, and below zoom 1 some cells
// own none.
class CellMapping {
public:
    explicit CellMapping(int extent) : m_extent(extent > 0 ? extent : 1) {}

    std::int64_t toDevice(std::int64_t cell) const {
        return -floorDivide(-cell * m_extent, kCells);
    }
    // The cell that owns device pixel `device`.
    std::int64_t toCell(std::int64_t device) const {
        return floorDivide(device * kCells, m_extent);
    }

    bool operator==(const CellMapping&) const = default;

private:
    static constexpr std::int64_t kCells = 100;

    static std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
        const std::int64_t quotient = value / divisor;
        return quotient * divisor > value ? quotient - 1 : quotient;
    }

    std::int64_t m_extent;
};

// The zoom of a scrolling cell view, without a window: the zoom ratio (device
// pixels per cell), the steps that change it, the mapping it gives and the
// scroll sizes that follow from it.
class VEK_EXPORT ZoomState {
public:
    // The zoom stays inside these bounds, so that the mapping keeps at least
    // one device pixel per 100 cells and the scroll range stays finite.
    static constexpr float kSmallestZoom = 0.01f;
    static constexpr float kLargestZoom = 1000.0f;

    // `maximumZoom` bounds the step and full zooms.
    explicit ZoomState(int maximumZoom);

    float zoom() const { return m_zoom; }
    // No bound but the two above.
    void setZoom(float zoom);
    int maximumZoom() const { return m_maximumZoom; }

    // The size of the canvas in cells.
    void setLogicalSize(QSize cells) { m_logical = cells; }
    // Added to the zoomed canvas for the scroll range; a negative component
    // adds the client's width (height) instead.
    void setMargin(QSize margin) { m_margin = margin; }

    // Device pixels per 100 cells: 100 x zoom, truncated.
    int viewportExtent() const;
    CellMapping mapping() const { return CellMapping(viewportExtent()); }
    // The scroll steps: the zoom truncated, at least one pixel, and that times
    // `bigGrid` for a page.
    int lineStep() const;
    int pageStep(int bigGrid) const;
    // The scroll range for a client of `client` device pixels.
    QSize totalDeviceSize(QSize client) const;

    // Each answers whether it changed anything worth redrawing.
    // Up by `step`, by a quarter more than `step` times below zoom 1; above 1
    // truncated to whole pixels, never past the maximum zoom.
    bool zoomInStep(float step);
    // Down by `step` while that stays above 1, else divided by 1.25 x `step`;
    // above 1 truncated, never below 1. Nothing from below 2.
    bool zoomOutStep(float step);
    void zoomIn(float factor);
    void zoomOut(float factor);
    // The whole canvas in `client`, capped at the maximum zoom.
    bool zoomFull(QSize client);
    // The canvas width across `client` less 20 pixels, or its height down it.
    bool zoomFitAxis(bool fitWidth, QSize client);

private:
    float m_zoom = 1.0f;
    int m_maximumZoom;
    QSize m_logical{0, 0};
    QSize m_margin{0, 0};
};

}  // namespace sketchkit
