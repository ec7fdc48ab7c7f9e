/*
 * Draws a template's picture inside a plain frame, in the box that StretchRect works out from the
 * area within the border. setPicture stores just the pointer and asks for a repaint; paintEvent
 * reads through it later.
 */
#include "machinebase/templates/TemplatePreview.h"

#include "utility/geometry/RectFit.h"

#include <QImage>
#include <QPainter>

namespace stitchbed {
namespace {

constexpr int kMinimumSide = 120;

}  // namespace

CTemplatePreview::CTemplatePreview(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette colours = palette();
    // A Plain frame is drawn in the WindowText colour.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setMinimumSize(kMinimumSide, kMinimumSide);
}

void CTemplatePreview::setPicture(const QImage* picture) {
    m_picture = picture;
    update();
}

void CTemplatePreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture == nullptr || m_picture->isNull()) {
        return;
    }
    const QRect area = contentsRect();
    // The right and bottom edges are exclusive: left 1 and width 118 give 119, where
    // QRect::right() would give 118.
    const platform::Rect box = handykit::StretchRect(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()},
        m_picture->width(), m_picture->height());
    // Cells stay sharp when the picture is shrunk or shown as it is.
    QPainter painter(this);
    painter.drawImage(box.toQRect(), *m_picture);
}

}  // namespace stitchbed
