#pragma once

#include "flatmachine/simulation/LinePictureKey.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace velmar {

// A picture of a column of rows of one height, newest at the top, kept as
// slots of a ring: scrolling by a few rows turns the ring and leaves only
// the rows that come in to be drawn, instead of moving every pixel that
// stays. Rows drawn from equal keys show one slot, so that a picture of
// many like lines draws and holds each of them once.
class LineRing {
public:
    // `rows` rows of `rowHeight` pixels, `width` wide; false when the
    // picture cannot be made (the ring is then empty).
    bool Make(int width, int rowHeight, int rows);
    void Free();
    bool IsNull() const { return m_picture.isNull(); }

    int Rows() const { return m_rows; }
    int Width() const { return m_picture.width(); }
    int Height() const { return m_picture.height(); }
    std::size_t Bytes() const { return static_cast<std::size_t>(m_picture.sizeInBytes()); }

    // Shown row `row` (0 at the top) moves to row + delta; the rows that
    // are left without a picture are the caller's to draw.
    void Turn(int delta);
    // Where shown row `row` lies in the picture.
    QRect RowRect(int row) const;
    // Gives shown row `row` a slot that no other row shows, to draw into;
    // its picture is drawn from no key until HoldKey says so.
    void OwnRow(int row);
    // Shown row `row`, just drawn into its own slot, shows `key`'s picture.
    void HoldKey(int row, LinePictureKey key);
    // Shows in row `row` a slot drawn from `key`; false when there is none.
    bool ShowKey(int row, const LinePictureKey& key);
    QImage& Picture() { return m_picture; }
    // Copies `line` (one row's size, same format) into shown row `row`.
    void CopyRow(int row, const QImage& line);

    // Draws the shown rows from picture row `from` (0 at the top of the
    // shown column) on, `height` pixels and the columns of `source`, with
    // their top left at `target`.
    void Blit(QPainter& painter, QPoint target, int from, int height, int sourceX,
              int sourceWidth) const;

private:
    int SlotOf(int row) const { return m_slotOf[static_cast<std::size_t>(row)]; }
    // True when a shown row other than `row` shows `slot`.
    bool ShownElsewhere(int slot, int row) const;

    QImage m_picture;
    int m_rowHeight = 0;
    int m_rows = 0;
    std::vector<int> m_slotOf;                          // the slot each shown row shows
    std::vector<std::optional<LinePictureKey>> m_keys;  // what each slot was drawn from
};

}  // namespace velmar
