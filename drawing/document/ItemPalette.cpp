/*
 * Answers from a map of known colours first; a colour not in it goes through a linear scan of the
 * entries, and the result joins the map.
 */
#include "drawing/document/ItemPalette.h"
#include "drawing/document/RgbMasks.h"

#include <limits>

namespace sketchkit {
namespace {

int squaredDistance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

}  // namespace

ItemPalette::ItemPalette(const stitchbed::ColorItemMap& items) {
    for (const auto& [index, item] : items) {
        if (!item) {
            continue;
        }
        const QRgb rgb = item->clrValue & kRgbMask;
        m_entries.push_back({index, rgb});
        // emplace keeps an existing key, so of two items with one colour the first met holds it.
        m_known.emplace(rgb, index);
    }
}

std::uint8_t ItemPalette::indexOf(QRgb colour) {
    const QRgb rgb = colour & kRgbMask;
    const auto known = m_known.find(rgb);
    if (known != m_known.end()) {
        return known->second;
    }
    const std::uint8_t index = nearest(rgb);
    m_known.emplace(rgb, index);
    return index;
}

std::uint8_t ItemPalette::nearest(QRgb rgb) const {
    std::uint8_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Entry& entry : m_entries) {
        const int distance = squaredDistance(rgb, entry.rgb);
        // Strictly less, so on a tie the entry met earlier stays; with no entries the 0 above is
        // returned.
        if (distance < bestDistance) {
            best = entry.index;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace sketchkit
