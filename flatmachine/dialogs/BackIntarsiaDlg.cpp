/*
 * Draws the back-intarsia grid as square cells from the client area's top-left corner and edits it
 * in place with the mouse. Painting, hit testing and window sizing share m_nCellSize, so cell
 * (column, row) starts at that many pixels times its position in each of them. A left press
 * repaints one square, while an accepted new size makes PlaceWindow() fit the window again. Edits
 * go straight into m_cells, which the caller reads through Cells().
 */
#include "flatmachine/dialogs/BackIntarsiaDlg.h"

#include "flatmachine/dialogs/SetSizeDlg.h"
#include "language/LanguageHelper.h"
#include "settings/groups/MainSettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace velmar {
namespace {

// The window is this much wider and higher than the grid, frame included,
// which leaves room outside the grid on the right and at the bottom.
constexpr int kExtraWidth = 7;
constexpr int kExtraHeight = 33;

const QColor kGridLine{0, 0, 0};
const QColor kOffFace{236, 236, 236};
const QColor kOnFace{32, 64, 160};
const QColor kOnEdge{120, 150, 230};

// One cell's picture inside its grid lines.
void DrawCell(QPainter& painter, const QRect& face, bool on) {
    if (!on) {
        painter.fillRect(face, kOffFace);
        return;
    }
    painter.fillRect(face, kOnFace);
    painter.setPen(kOnEdge);
    // drawRect() covers one pixel more than the rectangle's width, so a 15 pixel face gets a 13
    // pixel outline with one pixel free on each side.
    painter.drawRect(face.adjusted(1, 1, -2, -2));
}

}  // namespace

CBackIntarsiaDlg::CBackIntarsiaDlg(const BackIntarsiaCells& cells, QWidget* parent)
    : QDialog(parent), m_cells(cells), m_nCellSize(GetMainIconSize(0, true)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Back Intarsia"_qs));
    PlaceWindow();
}

void CBackIntarsiaDlg::PlaceWindow() {
    const QSize window(m_cells.Width() * m_nCellSize + kExtraWidth,
                       m_cells.Height() * m_nCellSize + kExtraHeight);
    // The frame is known once the window is shown; before that the whole
    // size is the client's.
    const QSize frame = frameGeometry().size() - geometry().size();
    // The computed size includes the frame, but setFixedSize() takes the client's. Ten cells of 16
    // pixels make 167 across; a frame 2 wide leaves 165.
    setFixedSize(window - frame);
    const QRect screenArea = screen()->geometry();
    // A window larger than the screen starts at 0, so its top-left cells stay reachable.
    move(std::max(0, screenArea.width() / 2 - window.width() / 2),
         std::max(0, screenArea.height() / 2 - window.height() / 2));
    update();
}

void CBackIntarsiaDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        AskSize();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint pixel = event->position().toPoint();
    // Must come before the division, which rounds toward zero: -1 / 16 would hit column 0. Presses
    // beyond the last cell are refused by Toggle().
    if (pixel.x() < 0 || pixel.y() < 0) {
        return;
    }
    const int column = pixel.x() / m_nCellSize;
    const int row = pixel.y() / m_nCellSize;
    if (m_cells.Toggle(column, row)) {
        update(column * m_nCellSize, row * m_nCellSize, m_nCellSize, m_nCellSize);
    }
}

void CBackIntarsiaDlg::AskSize() {
    CSetSizeDlg size(m_cells.Height(), m_cells.Width(), this);
    if (size.exec() != QDialog::Accepted) {
        return;
    }
    m_cells.Resize(size.Width(), size.Height(), size.Keep());
    PlaceWindow();
}

void CBackIntarsiaDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kGridLine);
    // One line more than there are cells closes the last row.
    for (int i = 0; i <= m_cells.Height(); ++i) {
        painter.drawLine(0, i * m_nCellSize, width() - 1, i * m_nCellSize);
    }
    for (int j = 0; j <= m_cells.Width(); ++j) {
        painter.drawLine(j * m_nCellSize, 0, j * m_nCellSize, height() - 1);
    }
    const int face = m_nCellSize - 1;
    for (int y = 0; y < m_cells.Height(); ++y) {
        for (int x = 0; x < m_cells.Width(); ++x) {
            DrawCell(painter, {x * m_nCellSize + 1, y * m_nCellSize + 1, face, face},
                     m_cells.IsOn(x, y));
        }
    }
}

}  // namespace velmar
