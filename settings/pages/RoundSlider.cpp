/*
 * Translates between a logical position, counted from a chosen zero in either direction, and the
 * value QDial draws. SetPos stores the position and turns the knob through dialValue; the
 * sliderMoved handler does the reverse and reports the result with positionMoved. Changing the
 * zero or the direction places the knob again for the same position.
 */
#include "settings/pages/RoundSlider.h"

#include "utility/geometry/Angles.h"

#include <QColor>
#include <QPalette>

namespace prefsmith {

namespace {

// Six o'clock, where QDial has its minimum, in degrees counter-clockwise from three o'clock.
constexpr int kDialMinimumAngle = 270;
constexpr int kAnglePageStep = 5;
constexpr int kClockwiseZero = 90;
constexpr int kCounterClockwiseZero = 270;

// The % operator keeps the sign of its left operand, so the span is added before the second
// reduction: wrapped(-30, 360) is 330.
int wrapped(int value, int span) {
    return ((value % span) + span) % span;
}

}  // namespace

CRoundSliderCtrl::CRoundSliderCtrl(QWidget* parent) : QDial(parent) {
    setWrapping(true);
    connect(this, &QDial::sliderMoved, this, [this](int value) {
        // Exact inverse of dialValue; change both together. With zero 90 clockwise the shift is
        // 180, so dial value 210 gives position 30. With zero 270 inverted the shift is 0, and 330
        // gives -330, wrapped to 30.
        const int turned = value - minimum() - (kDialMinimumAngle - m_zero);
        m_position = minimum() + wrapped(m_inverted ? -turned : turned, span());
        emit positionMoved(m_position);
    });
}

void CRoundSliderCtrl::SetZero(int degrees) {
    m_zero = degrees;
    SetPos(m_position);
}

void CRoundSliderCtrl::SetInverted(bool inverted) {
    m_inverted = inverted;
    SetPos(m_position);
}

void CRoundSliderCtrl::SetPos(int position) {
    // Kept as passed, so GetPos returns it unwrapped; only the knob's value is brought into range.
    m_position = position;
    // Blocks all signals of the dial during setValue, so listeners hear of the user's moves and
    // not of the program's.
    const QSignalBlocker quiet(this);
    setValue(dialValue(position));
}

int CRoundSliderCtrl::GetPos() const {
    return m_position;
}

int CRoundSliderCtrl::dialValue(int position) const {
    const int offset = position - minimum();
    const int turned = kDialMinimumAngle - m_zero + (m_inverted ? -offset : offset);
    return minimum() + wrapped(turned, span());
}

CRoundSliderCtrl* newAngleDial() {
    auto* dial = new CRoundSliderCtrl;
    // The maximum is 359 so that span() is exactly 360 and one step past the end lands on 0 again.
    dial->setRange(0, handykit::kFullTurn - 1);
    dial->setPageStep(kAnglePageStep);
    QPalette colours = dial->palette();
    colours.setColor(QPalette::Button, QColor(255, 255, 0));
    colours.setColor(QPalette::Highlight, QColor(0, 0, 255));
    dial->setPalette(colours);
    return dial;
}

// Each of the three calls places the knob, silently; SetPos comes last and settles the final
// position.
void turnAngleDial(CRoundSliderCtrl& dial, bool clockwise, int angle) {
    dial.SetInverted(!clockwise);
    dial.SetZero(clockwise ? kClockwiseZero : kCounterClockwiseZero);
    dial.SetPos(angle % handykit::kFullTurn);
}

}  // namespace prefsmith
