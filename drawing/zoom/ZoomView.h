#pragma once

#include "drawing/zoom/ZoomState.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScrollBar;

namespace sketchkit {

// A scrolling view of cells at a floating-point zoom: it keeps the scroll
// range and steps in line with the zoom, and tells derived views of zoom and
// scroll changes. Cells are its logical units; client points are device
// pixels of the viewport.
class VEK_EXPORT CZoomView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The maximum zoom follows the icon size in the main settings at this time.
    explicit CZoomView(QWidget* parent = nullptr);
    ~CZoomView() override;

    // The canvas size in cells.
    void SetZoomSizes(QSize cells);
    // The scroll range and steps for the zoom and the viewport as they are.
    void UpdateScrollSizes();
    void SetZoomMargin(QSize margin);

    float GetZoomRatio() const { return m_zoom.zoom(); }
    // Without notification or recentring, for keeping views in step.
    void SetZoom(float zoom);
    // Each zoom that takes a cell brings it to the centre of the viewport;
    // without one, the cell at the centre stays there.
    void ZoomIn(std::optional<QPoint> cell, float factor);
    void ZoomOut(std::optional<QPoint> cell, float factor);
    void ZoomInStep(float step, std::optional<QPoint> cell = std::nullopt);
    void ZoomOutStep(float step, std::optional<QPoint> cell = std::nullopt);
    // The whole canvas in the viewport without scroll bars, capped at the
    // maximum zoom; no recentring.
    void ZoomFull();
    void ZoomFitAxis(bool fitWidth);
    // Zoom 1, or the maximum zoom, with the recentring of the other zooms
    // run twice.
    void ZoomOriginal(std::optional<QPoint> cell = std::nullopt);
    void ZoomMax(std::optional<QPoint> cell = std::nullopt);

    // What a click does while the zoom tool is active.
    enum class ZoomClick { None = 0, In = 1, Out = 2 };
    void SetZoomClick(ZoomClick mode) { m_zoomClick = mode; }
    // The zoom tool's click at `client`: by the mode, in or out by 1.5 about
    // the cell there.
    void ZoomClickAt(QPoint client);
    // The magnifier the zoom tool shows.
    static QCursor ZoomCursor();

    // The cell at the centre of the viewport.
    QPoint ClientCenter() const;
    void CenterOnLogical(QPoint cell);
    QPoint GetScrollPosition() const;

    // Cells to client pixels and back: a cell's first pixel, and the cell that
    // owns a pixel.
    QPoint DocToClient(QPoint cell) const;
    // The pixels of the normalised cells.
    QRect DocToClient(const platform::Rect& cells) const;
    QPoint ClientToDoc(QPoint client) const;
    // The cells that own the rectangle's pixels.
    platform::Rect ClientToDoc(const QRect& client) const;

protected:
    // After every zoom change but SetZoom.
    virtual void NotifyZoom();
    // After recentring (code 3).
    virtual void NotifyScroll(int code);
    // When the pointer moves over the view, in client pixels.
    virtual void NotifyCross(QPoint client);

    const ZoomState& GetZoomState() const { return m_zoom; }

    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    // The frame and the corner between the scroll bars, with the pixels
    // QAbstractScrollArea paints, one rectangle of the exposed region at a
    // time: what the frame paints lies round the viewport, and a clip of
    // that shape makes Qt's raster engine test each of its pixels.
    bool event(QEvent* event) override;

private:
    void paintFrame(const QRegion& exposed);
    void afterZoom(QPoint centre);
    // Pages move by the zoom's page step, not by the viewport.
    void stepPage(QScrollBar& bar, int action);
    void updateScrollBar(QScrollBar& bar, int total, int client);

    ZoomState m_zoom;
    ZoomClick m_zoomClick = ZoomClick::None;
};

}  // namespace sketchkit
