/*
 * Holds the pictures of the shown rows as slots of one tall image, with a map from row to slot.
 * Scrolling turns the map and moves no pixels, and rows with equal keys may share a slot. A row
 * must therefore get its own slot through OwnRow before its pixels change, and HoldKey comes after
 * that, since OwnRow drops the slot's key.
 */
#include "flatmachine/simulation/LineRing.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace velmar {

bool LineRing::Make(int width, int rowHeight, int rows) {
    // Freeing first leaves an empty ring when the size is refused or the image cannot be made.
    Free();
    if (width <= 0 || rowHeight <= 0 || rows <= 0) {
        return false;
    }
    m_picture = QImage(width, rowHeight * rows, QImage::Format_RGB32);
    if (m_picture.isNull()) {
        return false;
    }
    m_rowHeight = rowHeight;
    m_rows = rows;
    m_slotOf.resize(static_cast<std::size_t>(rows));
    std::iota(m_slotOf.begin(), m_slotOf.end(), 0);
    m_keys.resize(static_cast<std::size_t>(rows));
    return true;
}

void LineRing::Free() {
    m_picture = QImage();
    m_rows = 0;
    m_slotOf.clear();
    m_keys.clear();
}

void LineRing::Turn(int delta) {
    if (m_rows > 0) {
        // The second modulo makes a negative delta positive: with 5 rows, -1 becomes 4. A delta of
        // 1 hands row 0's slot to row 1 and the last row's slot to row 0.
        const int shift = (delta % m_rows + m_rows) % m_rows;
        std::rotate(m_slotOf.begin(), m_slotOf.end() - shift, m_slotOf.end());
    }
}

QRect LineRing::RowRect(int row) const {
    return {0, SlotOf(row) * m_rowHeight, m_picture.width(), m_rowHeight};
}

bool LineRing::ShownElsewhere(int slot, int row) const {
    for (int r = 0; r < m_rows; ++r) {
        if (r != row && SlotOf(r) == slot) {
            return true;
        }
    }
    return false;
}

void LineRing::OwnRow(int row) {
    int& slot = m_slotOf[static_cast<std::size_t>(row)];
    if (ShownElsewhere(slot, row)) {
        // There are as many slots as rows, and two rows show this one.
        for (int s = 0; s < m_rows; ++s) {
            if (!ShownElsewhere(s, row)) {
                slot = s;
                break;
            }
        }
    }
    // A key left here would let ShowKey match pixels that are about to be overwritten.
    m_keys[static_cast<std::size_t>(slot)].reset();
}

void LineRing::HoldKey(int row, LinePictureKey key) {
    m_keys[static_cast<std::size_t>(SlotOf(row))] = std::move(key);
}

bool LineRing::ShowKey(int row, const LinePictureKey& key) {
    // Slots that no row shows at present are searched too, so a picture can be shown again until
    // its slot is reused.
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found == m_keys.end()) {
        return false;
    }
    m_slotOf[static_cast<std::size_t>(row)] = static_cast<int>(found - m_keys.begin());
    return true;
}

void LineRing::CopyRow(int row, const QImage& line) {
    OwnRow(row);
    const QRect rect = RowRect(row);
    const auto bytes =
        static_cast<std::size_t>(std::min(line.bytesPerLine(), m_picture.bytesPerLine()));
    for (int y = 0; y < std::min(rect.height(), line.height()); ++y) {
        std::memcpy(m_picture.scanLine(rect.top() + y), line.constScanLine(y), bytes);
    }
}

void LineRing::Blit(QPainter& painter, QPoint target, int from, int height, int sourceX,
                    int sourceWidth) const {
    // Shown rows whose slots follow one another in the picture are one copy.
    const int end = std::min(from + height, m_picture.height());
    // With 10-pixel rows in slots 2, 0, 1, from 5 and height 20, this copies 5 pixels from source
    // y 25, then 15 from y 0.
    for (int y = from; y < end;) {
        const int row = y / m_rowHeight;
        int last = row;
        while (last + 1 < m_rows && SlotOf(last + 1) == SlotOf(last) + 1) {
            ++last;
        }
        const int run = std::min((last + 1) * m_rowHeight, end) - y;
        painter.drawImage(
            QPoint(target.x(), target.y() + y - from), m_picture,
            QRect(sourceX, SlotOf(row) * m_rowHeight + y % m_rowHeight, sourceWidth, run));
        y += run;
    }
}

}  // namespace velmar
