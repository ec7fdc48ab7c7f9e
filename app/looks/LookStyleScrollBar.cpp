// The looks' scroll bars: Fusion's pixels, copied from pixmaps drawn once.
#include "app/looks/LookStyle.h"

#include "drawing/zoom/SliderBar.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace tarvex {
namespace {

// The key of a cached pixmap of `bar` at `ratio`: the bar's size, state and
// palette, which its look depends on besides its value, and `more`. Every
// paint of a bar asks for a key for each of its parts: the numbers go in as
// they are, 16 bits a character, since writing them out as text cost more
// than copying the pixmaps.
QString BarPixmapKey(QStringView kind, const QStyleOptionSlider& bar, qreal ratio,
                     std::initializer_list<qint64> more = {}) {
    QString key = u"tarvex-scrollbar-"_qs;
    key += kind;
    constexpr int kUnitsOfANumber = 4;
    key.reserve(key.size() + kUnitsOfANumber * (8 + static_cast<qsizetype>(more.size())));
    const auto add = [&key](qint64 number) {
        const auto bits = static_cast<quint64>(number);
        for (int unit = 0; unit < kUnitsOfANumber; ++unit) {
            key += QChar(static_cast<char16_t>(bits >> (16 * unit)));
        }
    };
    for (const qint64 part :
         {qint64{bar.rect.width()}, qint64{bar.rect.height()}, qint64{bar.orientation},
          qint64{bar.direction}, qint64{bar.state.toInt()}, qint64{bar.activeSubControls.toInt()},
          bar.palette.cacheKey(), std::bit_cast<qint64>(static_cast<double>(ratio))}) {
        add(part);
    }
    for (const qint64 part : more) {
        add(part);
    }
    return key;
}

// The pixmap cached under `key`; made by `make` and cached when missing.
template <typename Make>
QPixmap Cached(const QString& key, Make&& make) {
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = make();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// A pixmap of `part` of a bar (in the bar's coordinates) holding the pixels
// of the bar's groove there, to draw that part over.
QPixmap OnGroove(const QPixmap& groove, const QStyleOptionSlider& bar, const QRect& part) {
    const qreal ratio = groove.devicePixelRatio();
    QPixmap pixmap((QSizeF(part.size()) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    const QRectF underPart(QPointF(part.topLeft() - bar.rect.topLeft()) * ratio,
                           QSizeF(part.size()) * ratio);
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(part.size())), groove, underPart);
    return pixmap;
}

}  // namespace

// Qt's raster engine hands a fill or line that spans about a hundred rows
// or more to its thread pool and waits for it; along a scroll bar, a strip
// a few pixels wide, waking the pool costs more than the fill, and every
// scroll of a pattern repaints three bars. The groove, the bar's whole
// length, depends on the bar's size, state and palette but not on its
// value: it is drawn once into a pixmap and copied from there, and the
// slider and the arrows over it come from pixmaps of their own. The pixels
// are Fusion's own.
void LookStyle::drawScrollBar(const QStyleOptionComplex& option, QPainter& painter,
                              const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(&option);
    if (bar == nullptr || !bar->subControls.testFlag(SC_ScrollBarGroove)) {
        QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &painter, widget);
        return;
    }
    const QPixmap groove = groovePixmap(*bar, painter.device(), widget);
    painter.drawPixmap(bar->rect.topLeft(), groove);
    QStyleOptionSlider rest = *bar;
    rest.subControls &= ~SC_ScrollBarGroove;
    DrawnSlider slider;
    if (rest.subControls.testFlag(SC_ScrollBarSlider)) {
        slider.outline = sliderOutline(rest, widget);
        slider.pixmap = drawSlider(rest, slider.outline, groove, painter, widget);
        rest.subControls &= ~SC_ScrollBarSlider;
    }
    for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        if (rest.subControls.testFlag(arrow)) {
            drawArrow(rest, arrow, slider, groove, painter, widget);
        }
    }
    // Fusion draws nothing else of a scroll bar: its page parts are groove.
}

// The groove and the arrows come from pixmaps that do not depend on the
// value, and the slider's pixmap covers its outline: a new value changes the
// pixels of the old and the new outline alone.
int LookStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == sketchkit::SliderBar::kSliderMovesAlone) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Fusion's outline reaches a pixel beyond the slider.
QRect LookStyle::sliderOutline(const QStyleOptionSlider& bar, const QWidget* widget) const {
    return subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget)
        .adjusted(-1, -1, 1, 1)
        .intersected(bar.rect);
}

// The slider with the groove beneath it looks the same wherever it stands,
// as the groove runs unchanged along the bar: it is drawn once for each
// length of slider, size of bar, state and palette, and copied from there as
// the slider moves or a zoom changes its length. Its outline reaches over
// the arrow buttons, whose part of the groove differs, when it stands at an
// end: there it keeps a pixmap of its own.
QPixmap LookStyle::drawSlider(const QStyleOptionSlider& bar, const QRect& outline,
                              const QPixmap& groove, QPainter& painter,
                              const QWidget* widget) const {
    if (outline.isEmpty()) {
        return {};
    }
    QStyleOptionSlider slider = bar;
    slider.subControls = SC_ScrollBarSlider;
    const auto reaches = [&](SubControl arrow) {
        return outline.intersects(subControlRect(CC_ScrollBar, &bar, arrow, widget)) ? 1 : 0;
    };
    const int ends = reaches(SC_ScrollBarSubLine) + 2 * reaches(SC_ScrollBarAddLine);
    const QString key = BarPixmapKey(u"slider", bar, groove.devicePixelRatio(),
                                     {ends, outline.width(), outline.height()});
    const QPixmap pixmap =
        Cached(key, [&] { return sliderPixmap(slider, outline, groove, widget); });
    painter.drawPixmap(outline.topLeft(), pixmap);
    return pixmap;
}

// Fusion outlines the slider with translucent pens, which the raster engine
// blends a span a pixel: along a slider of a hundred pixels or more those
// spans too go to the thread pool. The slider is drawn clipped to pieces
// shorter than that, over its part of the groove.
QPixmap LookStyle::sliderPixmap(const QStyleOptionSlider& slider, const QRect& outline,
                                const QPixmap& groove, const QWidget* widget) const {
    QPixmap pixmap = OnGroove(groove, slider, outline);
    QPainter painter(&pixmap);
    painter.translate(-outline.topLeft());
    constexpr int kPiece = 64;
    const bool horizontal = slider.orientation == Qt::Horizontal;
    const int length = horizontal ? outline.width() : outline.height();
    for (int from = 0; from < length; from += kPiece) {
        const int piece = std::min(kPiece, length - from);
        painter.save();
        painter.setClipRect(
            horizontal ? QRect(outline.left() + from, outline.top(), piece, outline.height())
                       : QRect(outline.left(), outline.top() + from, outline.width(), piece),
            Qt::IntersectClip);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &slider, &painter, widget);
        painter.restore();
    }
    return pixmap;
}

// An arrow button leaves a row of its part of the bar to what lies beneath:
// the groove, and the slider's outline when the slider stands at that end.
// The button is drawn once over each, for each arrow, size of bar, state and
// palette, and copied from there.
void LookStyle::drawArrow(const QStyleOptionSlider& bar, SubControl arrow,
                          const DrawnSlider& slider, const QPixmap& groove, QPainter& painter,
                          const QWidget* widget) const {
    QStyleOptionSlider button = bar;
    button.subControls = arrow;
    const QRect place = subControlRect(CC_ScrollBar, &button, arrow, widget);
    if (place.isEmpty()) {
        QProxyStyle::drawComplexControl(CC_ScrollBar, &button, &painter, widget);
        return;
    }
    const bool onSlider = !slider.pixmap.isNull() && place.intersects(slider.outline);
    const QRect sliderThere = onSlider ? slider.outline.translated(-place.topLeft()) : QRect();
    const QString key = BarPixmapKey(
        u"arrow", bar, groove.devicePixelRatio(),
        {arrow, sliderThere.x(), sliderThere.y(), sliderThere.width(), sliderThere.height()});
    const QPixmap pixmap = Cached(key, [&] {
        QPixmap drawn = OnGroove(groove, button, place);
        QPainter onButton(&drawn);
        if (onSlider) {
            onButton.drawPixmap(sliderThere.topLeft(), slider.pixmap);
        }
        onButton.translate(-place.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &button, &onButton, widget);
        onButton.end();
        return drawn;
    });
    painter.drawPixmap(place.topLeft(), pixmap);
}

QPixmap LookStyle::groovePixmap(const QStyleOptionSlider& bar, const QPaintDevice* device,
                                const QWidget* widget) const {
    const qreal ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    return Cached(BarPixmapKey(u"groove", bar, ratio), [&] {
        QPixmap groove((QSizeF(bar.rect.size()) * ratio).toSize());
        groove.setDevicePixelRatio(ratio);
        // Fusion's groove covers its rectangle in opaque colours, whatever
        // the palette: an opaque pixmap is copied line by line, where a
        // translucent one would be blended through the same path as the fills.
        groove.fill(Qt::black);
        QStyleOptionSlider alone = bar;
        alone.rect = QRect(QPoint(0, 0), bar.rect.size());
        alone.subControls = SC_ScrollBarGroove;
        QPainter onGroove(&groove);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &alone, &onGroove, widget);
        onGroove.end();
        return groove;
    });
}

}  // namespace tarvex
