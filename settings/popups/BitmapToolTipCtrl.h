#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <map>

namespace prefsmith {

// A tooltip that shows a small pattern bitmap instead of text: each cell as
// a square of a chosen size, a light grid between the cells and, on cells
// large enough, the colour index of the listed colours as a number.
class VEK_EXPORT CBitmapToolTipCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CBitmapToolTipCtrl(QWidget* owner = nullptr);

    // Hides the tip and shows a copy of `bitmap` (8-bit cells with their
    // palette) at `scale` pixels per cell from then on; null just clears.
    void SetBitmap(const QImage* bitmap, int scale);
    // The colour-label map: palette index to flag, non-zero for a white label.
    void SetColor(const std::map<int, int>& colours);
    // How long the pointer must rest before the tip shows.
    void SetDelayTime(int milliseconds);

    // Shows the tip near `cursor` once the delay has run, unless it shows
    // already or there is nothing to show.
    void Popup(QPoint cursor);
    // Hides the tip and forgets a pending show.
    void Pop();

    const QImage& bitmap() const { return m_bitmap; }
    int scale() const { return m_nScale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasPicture() const { return !m_bitmap.isNull() && m_nScale >= 1; }
    void showAtCursor();

    QImage m_bitmap;
    int m_nScale = 0;
    std::map<int, int> m_mapColor;
    QTimer m_delay;
    QPoint m_cursor;
};

}  // namespace prefsmith
