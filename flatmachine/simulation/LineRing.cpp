#include "flatmachine/simulation/LineRing.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace velmar {

bool LineRing::Make(int width, int rowHeight, int rows) {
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
    m_top = 0;
    return true;
}

void LineRing::Free() {
    m_picture = QImage();
    m_rows = 0;
    m_top = 0;
}

void LineRing::Turn(int delta) {
    if (m_rows > 0) {
        m_top = ((m_top - delta) % m_rows + m_rows) % m_rows;
    }
}

QRect LineRing::RowRect(int row) const {
    const int slot = (m_top + row) % m_rows;
    return {0, slot * m_rowHeight, m_picture.width(), m_rowHeight};
}

void LineRing::CopyRow(int row, const QImage& line) {
    const QRect rect = RowRect(row);
    const auto bytes =
        static_cast<std::size_t>(std::min(line.bytesPerLine(), m_picture.bytesPerLine()));
    for (int y = 0; y < std::min(rect.height(), line.height()); ++y) {
        std::memcpy(m_picture.scanLine(rect.top() + y), line.constScanLine(y), bytes);
    }
}

void LineRing::Blit(QPainter& painter, QPoint target, int from, int height, int sourceX,
                    int sourceWidth) const {
    // The shown column is the picture from the top slot down, then its top part.
    const int split = m_top * m_rowHeight;
    const int total = m_picture.height();
    int y = from;
    int drawn = 0;
    while (drawn < height && y < total) {
        const int pictureY = (split + y) % total;
        const int run = std::min({height - drawn, total - pictureY, total - y});
        painter.drawImage(QPoint(target.x(), target.y() + drawn), m_picture,
                          QRect(sourceX, pictureY, sourceWidth, run));
        drawn += run;
        y += run;
    }
}

}  // namespace velmar
