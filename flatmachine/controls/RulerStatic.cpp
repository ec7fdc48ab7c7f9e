/*
 * Paints and drags a two-part ruler whose whole value is one integer step, m_nPosition; the
 * racking bytes and the label are worked out from it on demand. A drag turns the mouse column into
 * a step with the scale rectangle stored by the last paint, so it relies on a paint having come
 * first. A resize empties that rectangle and the next paint computes it again. Both scales take
 * their tick columns from tickX, which keeps them aligned.
 */
#include "flatmachine/controls/RulerStatic.h"

#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/Edge3D.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmar {
namespace {

constexpr int kEdge = 4;
constexpr int kFirstTick = 20;
constexpr QPoint kLabelOffset{3, 6};

// A tick of `colour` in column `x` from row `from` up to, not including, row `to`.
void drawTick(QPainter& painter, const QColor& colour, int x, int from, int to, bool wide) {
    drawPolyline(painter, colour, {{x, from}, {x, to}});
    if (wide) {
        drawPolyline(painter, colour, {{x + 1, from}, {x + 1, to}});
    }
}

// Integer division gives each step the same whole number of pixels and leaves the remainder unused
// at the right. If 100 steps shared a width of 250, a step would take 2 pixels and step 10 would
// lie 40 pixels right of the scale's left edge.
int tickX(const QRect& scale, int step) {
    return scale.left() + kFirstTick + step * (scale.width() / kRackingSteps);
}

}  // namespace

CRulerStatic::CRulerStatic(QWidget* parent) : CDragStatic(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CRulerStatic::SetRacking(std::uint8_t kind, std::uint8_t pitches) {
    // Only the position is kept, so GetRacking converts back from it. Unlike a drag, this does not
    // notify the parent.
    m_nPosition = rackingPosition({.kind = kind, .pitches = pitches});
    update();
}

void CRulerStatic::GetRacking(std::uint8_t& kind, std::uint8_t& pitches) const {
    const RackingBytes racking = rackingBytes(m_nPosition);
    kind = racking.kind;
    pitches = racking.pitches;
}

void CRulerStatic::SetRedLabel(bool red) {
    m_bRedLabel = red;
    update();
}

QSize CRulerStatic::sizeHint() const {
    // Three pixels a step where the minimum takes two. The height of 40 is binding, because the
    // vertical size policy is Fixed.
    return {2 * kEdge + 2 * kFirstTick + 3 * kRackingSteps + 80, 40};
}

QSize CRulerStatic::minimumSizeHint() const {
    return {2 * kEdge + 2 * kFirstTick + 2 * kRackingSteps +
                fontMetrics().horizontalAdvance(rackingLabel(0)) + kLabelOffset.x(),
            sizeHint().height()};
}

void CRulerStatic::resizeEvent(QResizeEvent* event) {
    m_rcScale = {};
    CDragStatic::resizeEvent(event);
}

void CRulerStatic::mouseMoveEvent(QMouseEvent* event) {
    if (!IsDragging()) {
        CDragStatic::mouseMoveEvent(event);
        return;
    }
    const std::optional<int> position =
        rackingDragPosition(event->position().toPoint().x(), m_rcScale);
    // A move that yields no position leaves the marker alone and reaches neither the parent nor
    // the base class.
    if (!position) {
        return;
    }
    m_nPosition = *position;
    update();
    // The new position is stored first, so a parent that reads it back on this notice gets the
    // current value.
    notifyParentChanged(*this);
    CDragStatic::mouseMoveEvent(event);
}

void CRulerStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawEdge3D(painter, rect(), EdgeLook::Raised, palette());
    if (m_rcScale.isEmpty()) {
        m_rcScale = rackingScaleIn(rect().adjusted(kEdge, kEdge, -kEdge, -kEdge));
    }
    // For a scale with top 4 and height 32, middle is 18: the fixed scale takes rows 4 to 17, the
    // moving one rows 22 to 35, and four rows stay free between them.
    const int middle = m_rcScale.top() + m_rcScale.height() / 2 - 2;
    DrawFixedScale(painter, QRect(QPoint(m_rcScale.left(), m_rcScale.top()),
                                  QPoint(m_rcScale.right(), middle - 1)));
    DrawMovingScale(painter, QRect(QPoint(m_rcScale.left(), middle + 4), m_rcScale.bottomRight()));

    painter.setPen(m_bRedLabel ? Qt::red : Qt::black);
    painter.setFont(font());
    const QPoint label(m_rcScale.left() + m_rcScale.width(), 0);
    const QRect room(label + kLabelOffset, rect().bottomRight());
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, LabelText());
}

// Ticks grow up from the bottom: long ones at whole needles, red at the
// centre, shorter ones at half and shortest at quarter needles.
void CRulerStatic::DrawFixedScale(QPainter& painter, const QRect& scale) const {
    const int base = scale.bottom();
    // With rows 4 to 17, end is 18, so long ticks run up to row 8, half ones to 13 and quarter
    // ones to 15. The limits counted from the top take over when the scale is low.
    const int end = scale.bottom() + 1;
    for (int step = 0; step <= kRackingSteps; ++step) {
        const int x = tickX(scale, step);
        if (step == kRackingCentre) {
            drawTick(painter, Qt::red, x, base, std::max(end - 10, scale.top() + 1), true);
        } else if (step % 4 == 0) {
            drawTick(painter, Qt::black, x, base, std::max(end - 10, scale.top() + 1), false);
        } else if (step % 2 == 0) {
            drawTick(painter, Qt::black, x, base, std::max(end - 5, scale.top() + 6), false);
        } else {
            drawTick(painter, Qt::black, x, base, std::max(end - 3, scale.top() + 8), false);
        }
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outlineOf(scale));
}

// The same ticks growing down from the top, laid out from the marker.
void CRulerStatic::DrawMovingScale(QPainter& painter, const QRect& scale) const {
    painter.fillRect(scale, palette().color(QPalette::Button));
    const int top = scale.top();
    const int end = scale.bottom() + 1;
    for (int step = 0; step <= kRackingSteps; ++step) {
        const int x = tickX(scale, step);
        // Negative left of the marker. The tests below still hold there, since a remainder is zero
        // for negative multiples too: -2 gives -4 % 4 == 0, a half tick.
        const int fromMarker = step - m_nPosition;
        if (fromMarker == 0) {
            drawTick(painter, Qt::red, x, top, std::min(top + 9, end - 2), true);
        } else if (fromMarker % 4 == 0) {
            drawTick(painter, Qt::black, x, top, std::min(top + 9, end - 2), false);
        } else if ((fromMarker - 2) % 4 == 0) {
            drawTick(painter, Qt::black, x, top, std::min(top + 4, end - 7), false);
        } else {
            drawTick(painter, Qt::black, x, top, std::min(top + 1, end - 10), false);
        }
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outlineOf(scale));
}

}  // namespace velmar
