/*
 * Draws one square icon for each of the 256 colour indices, so that an icon's place in the
 * returned vector is its index. BuildTipIcons fills the icon with the item's colour, then lets
 * paintMarker copy the shape in the strip's cell; only when that paints nothing does drawNumber
 * write the index instead. TipIconStyle carries the size, font choice and number colour through
 * these steps.
 */
#include "machinebase/icons/TipIconStyle.h"

#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QFont>
#include <QPainter>

namespace stitchbed {
namespace {

constexpr int kColourCount = 256;
constexpr QRgb kDarkGrey = qRgb(64, 64, 64);
constexpr QRgb kLightGrey = qRgb(192, 192, 192);

bool isStripFormat(const QImage& strip) {
    return strip.depth() == 32;
}

// Paints the cell's black pixels of `strip` in `marker`; false when the
// cell marks nothing.
bool paintMarker(QImage& icon, const QImage& strip, int index, QRgb marker) {
    // The icon's width is also the cell width: at size 20, index 3 reads columns 60 to 79 of the
    // strip. Cells beyond the strip's edge are skipped, so a short strip leaves later icons
    // unmarked.
    const int size = icon.width();
    const int left = index * size;
    bool painted = false;
    for (int y = 0; y < std::min(size, strip.height()); ++y) {
        const auto* cells = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        auto* pixels = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < size && left + x < strip.width(); ++x) {
            // The mask drops the alpha byte, so black counts whatever its alpha.
            if ((cells[left + x] & RGB_MASK) == 0) {
                pixels[x] = marker;
                painted = true;
            }
        }
    }
    return painted;
}

QColor numberColour(const ColorItemDefineTag& item, const TipIconStyle& style) {
    if (style.blackNumbers) {
        return Qt::black;
    }
    // Both sides are masked because qRgb sets the alpha byte to 255, which the stored marker
    // colour need not have.
    return (item.clrMark & RGB_MASK) == (kDarkGrey & RGB_MASK) ? QColor(kDarkGrey)
                                                               : QColor(kLightGrey);
}

void drawNumber(QImage& icon, int number, const QColor& colour, const TipIconStyle& style) {
    QPainter painter(&icon);
    QFont font = style.largeIcons ? QFont(QStringLiteral("Arial"), 9, QFont::Bold)
                                  : QFont(QStringLiteral("Sans Serif"), 7);
    if (!style.largeIcons) {
        font.setStyleHint(QFont::SansSerif);
    }
    painter.setFont(font);
    painter.setPen(colour);
    const Qt::Alignment across = style.largeIcons ? Qt::AlignHCenter : Qt::AlignLeft;
    const int flags = static_cast<int>((across | Qt::AlignVCenter).toInt()) | Qt::TextSingleLine;
    painter.drawText(icon.rect(), flags, QString::number(number));
}

}  // namespace

TipIconStyle TipIconStyle::FromSettings() {
    // Mode 0 selects the small icons; the same mode gives the size, so font and size go together.
    const int iconMode = GetMainParameters(MainIconMode);
    return {.iconSize = GetMainIconSize(iconMode, true),
            .largeIcons = iconMode != 0,
            .blackNumbers = GetVelmarParameters(VelmarBlackCircle) != 0};
}

std::vector<QImage> BuildTipIcons(const ColorItemMap& items, const QImage& strip,
                                  const TipIconStyle& style) {
    // A null strip has depth 0, so it must be let through before the format test. That test is
    // what allows paintMarker to read the rows as QRgb.
    if (!strip.isNull() && !isStripFormat(strip)) {
        return {};
    }
    std::vector<QImage> icons;
    icons.reserve(kColourCount);
    const ColorItemDefineTag none;
    // Kept across the loop: with items only at 0 and 5, indices 1 to 4 use item 0. The default
    // item serves until the first one is found.
    const ColorItemDefineTag* item = &none;
    for (int index = 0; index < kColourCount; ++index) {
        if (const auto found = items.find(static_cast<std::uint8_t>(index)); found != items.end()) {
            item = found->second.get();
        }
        QImage icon(style.iconSize, style.iconSize, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so the fill must come before any marker or
        // number.
        icon.fill(item->clrValue);
        const bool marked = !strip.isNull() && paintMarker(icon, strip, index, item->clrMark);
        if (!marked && index != 0) {
            drawNumber(icon, index, numberColour(*item, style), style);
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

}  // namespace stitchbed
