/*
 * Paints a button face with whatever its source draws; painting and Render share one image path.
 * The source is held by reference and must outlive the button.
 */
#include "drawing/pickers/SampleButton.h"

#include <QImage>
#include <QPainter>

namespace sketchkit {

CSampleButton::CSampleButton(const SampleSource& source, QWidget* parent)
    : QPushButton(parent), m_source(source) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QImage CSampleButton::Render() const {
    QImage image(size(), QImage::Format_ARGB32);
    // Transparent parts of a fill show this face colour.
    image.fill(palette().color(QPalette::Button));
    QPainter painter(&image);
    m_source.PaintSample(painter, rect());
    return image;
}

void CSampleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

}  // namespace sketchkit
