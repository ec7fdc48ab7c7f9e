/*
 * Works out where small windows go and moves them there. Two functions do the arithmetic on
 * points, sizes and rectangles alone; the two that take widgets collect the geometry in global
 * coordinates, pass it to them and move the window to the answer. Windows are measured by their
 * outer frame, because QWidget::move() places the frame's corner as well.
 */
#include "settings/boxes/WindowPlacement.h"

#include <QCursor>
#include <QScreen>
#include <QWidget>

namespace prefsmith {

std::optional<QPoint> cursorPlacement(QPoint cursor, QSize window, int screenRight,
                                      int usableBottom) {
    // The test is for exact zeros, so negative coordinates, as on a screen to the left of the main
    // one, still give a place.
    if (cursor.x() == 0 || cursor.y() == 0) {
        return std::nullopt;
    }
    QPoint corner = cursor;
    if (corner.x() + window.width() >= screenRight) {
        corner.setX(screenRight - window.width());
    }
    if (corner.y() + window.height() >= usableBottom) {
        corner.setY(usableBottom - window.height());
    }
    return corner;
}

QPoint dialogPlacement(const QRect& referenceClient, QSize dialog, int position) {
    const int right = referenceClient.width() - dialog.width();
    const int bottom = referenceClient.height() - dialog.height();
    // Integer halves truncate toward zero: a spare width of 299 gives 149, and -101, from a dialog
    // wider than the reference, gives -50.
    const int centre = right / 2;
    const int middle = bottom / 2;
    QPoint offset;
    switch (position) {
        case 1:
            offset = {centre, 0};
            break;
        case 2:
            offset = {right, 0};
            break;
        case 3:
            offset = {0, middle};
            break;
        case 4:
            offset = {centre, middle};
            break;
        case 5:
            offset = {right, middle};
            break;
        case 6:
            offset = {0, bottom};
            break;
        case 7:
            offset = {centre, bottom};
            break;
        case 8:
            offset = {right, bottom};
            break;
        // The offset stays at its initial (0, 0), which is the top left place.
        default:
            break;
    }
    return referenceClient.topLeft() + offset;
}

void MoveWindowToCursor(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    const QScreen* screen = window->screen();
    // The edges passed on below are start plus size, since QRect::right() and bottom() lie one
    // pixel short of that.
    const QRect whole = screen->geometry();
    const QRect usable = screen->availableGeometry();
    // The usable area ends above the panels at the bottom of the screen.
    const std::optional<QPoint> corner =
        cursorPlacement(QCursor::pos(screen), window->frameGeometry().size(),
                        whole.x() + whole.width(), usable.y() + usable.height());
    if (!corner) {
        return;
    }
    window->move(*corner);
    window->show();
    window->raise();
    window->activateWindow();
}

void MoveDialog(QWidget* reference, QWidget* dialog, int position) {
    if (reference == nullptr || dialog == nullptr) {
        return;
    }
    // Mapping the widget's own origin gives the client area's corner, inside any title bar, in the
    // coordinates that move() takes for a top-level window.
    const QRect client(reference->mapToGlobal(QPoint(0, 0)), reference->size());
    // Only the place changes: the frame keeps the dialog's own size.
    dialog->move(dialogPlacement(client, dialog->frameGeometry().size(), position));
}

}  // namespace prefsmith
