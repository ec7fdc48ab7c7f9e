/*
 * Works out where the colour pop-up's parts lie and how the mouse and keys find them. From top to
 * bottom come the "No Fill" row, the automatic row, the colour cells, the custom row and the
 * effect row, each text row only if present. The constructor fixes the rows and the window size;
 * itemRect, itemAt and travel then read them without changing anything.
 */
#include "drawing/pickers/ColourPopupLayout.h"

#include <algorithm>

namespace sketchkit {
namespace {

constexpr int kMostColours = 100;

// The rectangle from `left`, `top` up to, not including, `right`, `bottom`.
QRect fromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

}  // namespace

ColourPopupLayout::ColourPopupLayout(int count, ColourPopupRows rows, QSize textSize, int margin)
    : m_count(std::clamp(count, 0, kMostColours)), m_rows(rows), m_margin(margin) {
    const int m = margin;
    const bool anyText = rows.noFill || rows.automatic || rows.custom || rows.effect;
    int textWidth = anyText ? textSize.width() + 2 * m : 0;
    // With a margin of 2 and text 12 pixels high this is 12 + 4 × 2 = 20. It is the same for all
    // text rows.
    m_textHeight = anyText ? textSize.height() + 4 * m : 0;
    const int textHeight = m_textHeight;
    int width = kColumns * kCellSize + 2 * m;
    int height = rowCount() * kCellSize + 2 * m;
    // Every row is as wide as the widest text or the grid, whichever is wider.
    const auto widen = [&] {
        width = std::max(width, textWidth);
        textWidth = width - 2 * m;
    };
    if (rows.noFill) {
        widen();
        m_noFill = fromEdges(m, m, m + textWidth, textHeight + 2 * m);
        height += textHeight + 2 * m;
    }
    const int noFillHeight = rows.noFill ? textHeight : 0;
    if (rows.automatic) {
        widen();
        // With a margin of 2 and a text height of 20 the row spans 24 to 46 below "No Fill", or 4
        // to 26 without it.
        m_default =
            fromEdges(m, noFillHeight + 2 * m, m + textWidth, noFillHeight + textHeight + 3 * m);
        height += textHeight + 3 * m;
    }
    // These rows lie below the grid, so height must already include the rows above it: it serves
    // as the top of the next row. With the same numbers each row is 22 pixels high and the next
    // starts 24 further down, which leaves a margin between them and at the bottom.
    for (auto [present, target] : {std::pair{rows.custom, &m_custom}, {rows.effect, &m_effect}}) {
        if (present) {
            widen();
            *target = fromEdges(m, height, m + textWidth, height + m + textHeight);
            height += textHeight + 2 * m;
        }
    }
    m_window = QSize(width, height);
}

bool ColourPopupLayout::hasItem(int item) const {
    switch (item) {
        case kCustomItem:
            return m_rows.custom;
        case kDefaultItem:
            return m_rows.automatic;
        case kEffectItem:
            return m_rows.effect;
        case kNoFillItem:
            return m_rows.noFill;
        default:
            return item >= 0 && item < m_count;
    }
}

int ColourPopupLayout::gridTop() const {
    // This must agree with the rows set in the constructor. With a margin of 2 and a text height
    // of 20 the grid starts at 2, at 26 below the automatic row, at 24 below "No Fill" and at 48
    // below both.
    return m_margin + (m_rows.automatic ? m_textHeight + 2 * m_margin : 0) +
           (m_rows.noFill ? m_textHeight + m_margin : 0);
}

QRect ColourPopupLayout::itemRect(int item) const {
    if (!hasItem(item)) {
        // A null rectangle contains no point, so itemAt can test every text row without asking
        // whether it is present.
        return {};
    }
    switch (item) {
        case kCustomItem:
            return m_custom;
        case kDefaultItem:
            return m_default;
        case kEffectItem:
            return m_effect;
        case kNoFillItem:
            return m_noFill;
        default:
            return {(item % kColumns) * kCellSize + m_margin,
                    (item / kColumns) * kCellSize + gridTop(), kCellSize, kCellSize};
    }
}

int ColourPopupLayout::itemAt(QPoint point) const {
    for (const int row : {kNoFillItem, kCustomItem, kDefaultItem, kEffectItem}) {
        if (itemRect(row).contains(point)) {
            return row;
        }
    }
    const int x = point.x() - m_margin;
    const int y = point.y() - gridTop();
    // Tested before dividing, since a small negative offset would round to row or column 0.
    if (x < 0 || y < 0) {
        return kNoColourItem;
    }
    const int row = y / kCellSize;
    const int column = x / kCellSize;
    const int cell = row * kColumns + column;
    // The column test keeps a point right of the grid from naming a cell of the next row; the last
    // test leaves out the empty places after the last colour.
    return column < kColumns && row < rowCount() && cell < m_count ? cell : kNoColourItem;
}

int ColourPopupLayout::afterLast() const {
    if (m_rows.custom) {
        return kCustomItem;
    }
    return m_rows.automatic ? kDefaultItem : 0;
}

int ColourPopupLayout::beforeFirst() const {
    if (m_rows.automatic) {
        return kDefaultItem;
    }
    return m_rows.custom ? kCustomItem : lastCell();
}

// Forward the keys go round from the last cell to the custom row, the automatic row and cell 0,
// passing over absent rows; backward they take the reverse way. The result is never the effect or
// "No Fill" row.
int ColourPopupLayout::travel(int item, Travel move) const {
    const bool forward = move == Travel::Down || move == Travel::Right;
    if (item == kDefaultItem) {
        return forward ? 0 : (m_rows.custom ? kCustomItem : lastCell());
    }
    if (item == kCustomItem) {
        return forward ? (m_rows.automatic ? kDefaultItem : 0) : lastCell();
    }
    if (item < 0) {
        return forward ? 0 : lastCell();
    }
    const int step = move == Travel::Up || move == Travel::Down ? kColumns : 1;
    const int next = forward ? item + step : item - step;
    // Down from a cell with none below it leaves the grid at once, even if cells to its right
    // remain; it does not stop at the last cell.
    if (next >= m_count) {
        return afterLast();
    }
    return next < 0 ? beforeFirst() : next;
}

}  // namespace sketchkit
