#pragma once

#include "app/looks/OfficeXpLook.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace tarvex {

// Where tiles of `tile` start in a widget whose top-level window's corner
// lies at `frameOrigin` in the widget's coordinates: the corner, each
// coordinate reduced by whole tiles towards zero, so that every bar of the
// window shows one picture. None for an empty tile.
std::optional<QPoint> TileOrigin(QPoint frameOrigin, QSize tile);

// "Image": the bars tiled with one picture that runs on across the whole
// window (the program's own or a BMP file, brightened by a percentage), their
// texts in a chosen colour. The picture is read from the look's values
// (CurrentImageLook) when the look first draws.
class CImageStyle : public OfficeXpLook {
    Q_OBJECT

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                              int buttonsLeft) const override;
    QColor GetToolbarButtonTextColor(const ButtonLook& button) const override;
    void OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const override;

private:
    // What the look draws with, taken from the look's values at first use.
    struct Loaded {
        // The brightened picture; empty when it cannot be read.
        QImage tile;
        // The brightened face of the bars, shown without a picture.
        QColor face;
        std::uint32_t textColour;
    };

    // Tiles `rect` of `widget`.
    void TileBackground(QPainter& painter, const QRect& rect, const QWidget& widget) const;
    const Loaded& Values() const;

    mutable std::optional<Loaded> m_loaded;
};

}  // namespace tarvex
