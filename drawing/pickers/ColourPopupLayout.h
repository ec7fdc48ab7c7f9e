#pragma once

#include "drawing/pickers/CellGrid.h"
#include "platform/support/Export.h"

#include <QRect>
#include <QSize>

namespace sketchkit {

// The colour pop-up's items: 0 and up are colour cells, the negative codes
// its text rows.
enum ColourPopupItem : int {
    kNoColourItem = -1,
    kCustomItem = -2,   // "More Colours..."
    kDefaultItem = -3,  // "Automatic"
    kEffectItem = -4,   // "Fill Effect..."
    kNoFillItem = -5,   // "No Fill"
};

// Which text rows a colour pop-up has; a row whose text is empty is left out.
struct ColourPopupRows {
    bool noFill = false;
    bool automatic = false;
    bool custom = false;
    bool effect = false;
};

// Where everything of the colour pop-up lies, from top to bottom: "No Fill",
// "Automatic", the colour grid (eight columns of square cells), "More
// Colours..." and "Fill Effect...", each row present or not; and how the
// arrow keys travel through the grid and the rows.
class VEK_EXPORT ColourPopupLayout {
public:
    static constexpr int kColumns = 8;
    static constexpr int kCellSize = 18;

    // `textSize`: the largest extent of the rows' texts; `count` colours (at
    // most 100).
    ColourPopupLayout(int count, ColourPopupRows rows, QSize textSize, int margin);

    int count() const { return m_count; }
    QSize windowSize() const { return m_window; }
    bool hasItem(int item) const;
    // The item's rectangle in the window; empty for an item it lacks.
    QRect itemRect(int item) const;
    // The item at `point`; kNoColourItem outside every item.
    int itemAt(QPoint point) const;
    // Where `move` leads from `item`. The effect and no-fill rows are reached
    // with the pointer only; from them, and from no item, the keys start as
    // from before the first cell (Down, Right) or after the last (Up, Left).
    int travel(int item, Travel move) const;

private:
    int rowCount() const { return (m_count + kColumns - 1) / kColumns; }
    int lastCell() const { return m_count - 1; }
    // Below the last row: the custom row, else the default row, else cell 0.
    int afterLast() const;
    // Above the first row: the default row, else the custom row, else the last cell.
    int beforeFirst() const;
    int gridTop() const;

    int m_count;
    ColourPopupRows m_rows;
    int m_margin;
    int m_textHeight;
    QSize m_window;
    QRect m_noFill;
    QRect m_default;
    QRect m_custom;
    QRect m_effect;
};

}  // namespace sketchkit
