#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QSizeF>

namespace velmar {

// A scrolling view inside a dialog that shows one picture, stretched to the
// proportions of a knitted cell and zoomed within bounds. Clicks do nothing.
class CDlgView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kBaseSize = 30;

    explicit CDlgView(QWidget* parent = nullptr);

    // Shows `image` stretched along the longer side of a cell of the given
    // height and width, and bounds the zoom.
    void SetPreview(const QImage& image, int cellHeight, int cellWidth, int minZoom, int maxZoom);
    // A zoom outside the bounds is ignored.
    void SetZoom(float zoom);

    float Zoom() const { return m_zoom; }
    // The picture's size as drawn at zoom 1.
    QSizeF DrawnSize() const;
    // How far the view scrolls at the current zoom.
    QSize ScrollSize() const { return m_scrollSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetScrollSizes(QSize size);

    QImage m_image;
    float m_zoom = 1.0F;
    int m_minZoom = 0;
    int m_maxZoom = 0;
    double m_xFactor = 1.0;
    double m_yFactor = 1.0;
    QSize m_scrollSize{kBaseSize, kBaseSize};
};

}  // namespace velmar
