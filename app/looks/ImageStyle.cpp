/*
 * Tiles bars, pane captions and tab areas with one picture, placed against the top-level window so
 * that neighbouring widgets continue it. Values() gathers the picture, a plain substitute colour
 * and the text colour at the first drawing and keeps them in m_loaded. TileBackground does the
 * painting for the three areas and fills with the plain colour when the tile is empty.
 */
#include "app/looks/ImageStyle.h"

#include "app/dialogs/BackgroundImage.h"
#include "settings/controls/ColorRef.h"

#include <QPainter>
#include <QWidget>

namespace tarvex {

// The remainder keeps the sign of the corner: (-250, -30) with a tile of 100 by 80 gives (-50,
// -30). An empty tile has to be turned away first, because a zero width or height would be a
// division by zero.
std::optional<QPoint> TileOrigin(QPoint frameOrigin, QSize tile) {
    if (tile.isEmpty()) {
        return std::nullopt;
    }
    return QPoint(frameOrigin.x() % tile.width(), frameOrigin.y() % tile.height());
}

const CImageStyle::Loaded& CImageStyle::Values() const {
    // Filled once per object: later changes to the look's values do not reach it, and a picture
    // that could not be read is not tried again, since its empty tile is kept too.
    if (!m_loaded) {
        const ImageLookValues& values = CurrentImageLook();
        const std::optional<QImage> picture = values.internalPicture
                                                  ? InternalBackgroundPicture()
                                                  : LoadBitmapPicture(values.picturePath);
        // One pixel of the bar colour goes through the same brightening as the picture, so the
        // plain face matches the chosen percentage.
        QImage face(1, 1, QImage::Format_RGB32);
        face.fill(kBar);
        m_loaded = Loaded{.tile = picture ? Brightened(*picture, values.brightness) : QImage(),
                          .face = QColor::fromRgb(Brightened(face, values.brightness).pixel(0, 0)),
                          .textColour = values.textColour};
    }
    return *m_loaded;
}

void CImageStyle::TileBackground(QPainter& painter, const QRect& rect,
                                 const QWidget& widget) const {
    const Loaded& loaded = Values();
    const QImage& tile = loaded.tile;
    const std::optional<QPoint> frameTile = TileOrigin(FrameOrigin(widget), tile.size());
    if (!frameTile) {
        painter.fillRect(rect, loaded.face);
        return;
    }
    const QPoint origin = widget.isWindow() ? rect.topLeft() : *frameTile;
    painter.save();
    // Whole tiles are drawn, and the clip cuts off what hangs over the rectangle.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The first column and row of tiles that reach into `rect`.
    const int left = origin.x() + (rect.left() - origin.x()) / tile.width() * tile.width();
    // The division drops the remainder before the multiplication: with origin -30, edge 150 and
    // tile 100 the first tile starts at -30 + 1 * 100 = 70 and covers 70 to 169.
    const int top = origin.y() + (rect.top() - origin.y()) / tile.height() * tile.height();
    for (int x = left; x <= rect.right(); x += tile.width()) {
        for (int y = top; y <= rect.bottom(); y += tile.height()) {
            painter.drawImage(x, y, tile);
        }
    }
    painter.restore();
}

void CImageStyle::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind /*kind*/,
                                       const QRect& client, const QRect& clip) const {
    TileBackground(painter, client.intersected(clip), bar);
}

QColor CImageStyle::OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                                       int /*buttonsLeft*/) const {
    TileBackground(painter, caption, pane);
    return Qt::black;
}

QColor CImageStyle::GetToolbarButtonTextColor(const ButtonLook& button) const {
    // A value with its high byte set is no colour of its own: the automatic
    // entry, or the settings' default.
    const std::uint32_t chosen = Values().textColour;
    return (chosen & 0xFF000000U) != 0 ? OfficeXpLook::GetToolbarButtonTextColor(button)
                                       : prefsmith::toQColor(chosen);
}

void CImageStyle::OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const {
    TileBackground(painter, rect, tabs);
}

}  // namespace tarvex
