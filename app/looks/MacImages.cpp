/*
 * Paints the small bitmaps of the Mac look in code, so that no image files are needed. Each
 * function builds a QImage, draws into it with a QPainter and returns it by value. Where a control
 * has several states, they are stacked from the top down, and CMacStyle picks one by its index.
 * The sizes and the order of the states here must therefore agree with the cell sizes and indices
 * used there.
 */
#include "app/looks/MacImages.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace tarvex {
namespace {

constexpr int kButton = 22;

struct ButtonShade {
    QColor top;
    QColor bottom;
    QColor edge;
};

// A brushed capsule with rounded corners; the corners stay transparent.
void DrawButtonState(QPainter& painter, int state, const ButtonShade& shade) {
    // The half-pixel inset centres the one-pixel pen on whole pixels: for state 2 the face runs
    // from 44.5 to 65.5, so its outline fills rows 44 and 65 and stays inside its own cell.
    const QRectF face(0.5, state * kButton + 0.5, kButton - 1, kButton - 1);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, shade.top);
    fill.setColorAt(0.5, shade.top.darker(104));
    // The stops at 0.5 and 0.51 make a sharp step across the middle: the normal button falls there
    // from about 237 to about 223.
    fill.setColorAt(0.51, shade.bottom.lighter(104));
    fill.setColorAt(1, shade.bottom);
    painter.setPen(shade.edge);
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 3, 3);
}

QImage Transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage MacToolButtonImage() {
    // The order is that of the numbers ToolButtonState returns. The pressed state has its darker
    // colour on top, which makes it look sunken.
    const std::array<ButtonShade, 4> states{{
        {QColor(246, 246, 246), QColor(214, 214, 214), QColor(160, 160, 160)},
        {QColor(255, 255, 255), QColor(226, 232, 240), QColor(110, 130, 160)},
        {QColor(168, 168, 168), QColor(202, 202, 202), QColor(96, 96, 96)},
        {QColor(240, 240, 240), QColor(228, 228, 228), QColor(200, 200, 200)},
    }};
    QImage image = Transparent(kButton, kButton * static_cast<int>(states.size()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t state = 0; state < states.size(); ++state) {
        DrawButtonState(painter, static_cast<int>(state), states[state]);
    }
    // The painter is ended first, as it would otherwise still be active on the image when the
    // return value is made.
    painter.end();
    return image;
}

QImage MacStatusBarImage() {
    constexpr int kWidth = 35;
    constexpr int kHeight = 23;
    // This image needs no clearing: the two opaque bands cover all 46 rows.
    QImage image(kWidth, kHeight * 2, QImage::Format_RGB32);
    QPainter painter(&image);
    const std::array<std::pair<QColor, QColor>, 2> shades{{
        {QColor(236, 236, 236), QColor(196, 196, 196)},
        {QColor(236, 236, 236), QColor(222, 222, 222)},
    }};
    for (int state = 0; state < 2; ++state) {
        const QRect band(0, state * kHeight, kWidth, kHeight);
        QLinearGradient fill(band.topLeft(), band.bottomLeft());
        fill.setColorAt(0, shades[static_cast<std::size_t>(state)].first);
        fill.setColorAt(1, shades[static_cast<std::size_t>(state)].second);
        painter.fillRect(band, fill);
        painter.fillRect(QRect(0, band.top(), kWidth, 1), QColor(150, 150, 150));
        painter.fillRect(QRect(0, band.top() + 1, kWidth, 1), QColor(250, 250, 250));
    }
    painter.end();
    return image;
}

QImage MacStatusPaneImage() {
    QImage image = Transparent(30, 20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(140, 140, 140));
    // The translucent white lets the status bar's shading show through the pane.
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 29, 19), 5, 5);
    painter.setPen(QColor(0, 0, 0, 40));
    painter.drawLine(QPointF(5, 1.5), QPointF(25, 1.5));
    painter.end();
    return image;
}

QImage MacSizeGripImage() {
    QImage image = Transparent(12, 12);
    QPainter painter(&image);
    // A triangle of raised dots filling the corner.
    for (int row = 0; row < 3; ++row) {
        // Row 0 has one dot, row 1 two and row 2 three, all flush right. The last light dot ends
        // at pixel 11, the image's edge.
        for (int column = 2 - row; column < 3; ++column) {
            const QPoint at(1 + 4 * column, 1 + 4 * row);
            painter.fillRect(QRect(at + QPoint(1, 1), QSize(2, 2)), QColor(255, 255, 255));
            painter.fillRect(QRect(at, QSize(2, 2)), QColor(128, 128, 128));
        }
    }
    painter.end();
    return image;
}

}  // namespace tarvex
