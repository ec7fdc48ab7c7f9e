#pragma once

#include "platform/support/Export.h"

#include <QDial>

namespace prefsmith {

// A circular slider whose position runs from a chosen zero angle, clockwise or,
// inverted, counter-clockwise. Angles are in degrees, counter-clockwise from
// three o'clock; one position is one degree (a range of 0 to 359).
class VEK_EXPORT CRoundSliderCtrl : public QDial {
    Q_OBJECT

public:
    explicit CRoundSliderCtrl(QWidget* parent = nullptr);

    void SetZero(int degrees);
    int GetZero() const { return m_zero; }
    void SetInverted(bool inverted);
    bool GetInverted() const { return m_inverted; }
    void SetPos(int position);
    int GetPos() const;

signals:
    // The user moved the knob to `position`.
    void positionMoved(int position);

private:
    int span() const { return maximum() - minimum() + 1; }
    // QDial draws its minimum at six o'clock and grows clockwise.
    int dialValue(int position) const;

    int m_zero = 0;
    bool m_inverted = false;
    int m_position = 0;
};

// The angle dial of the rotate page and of the line copy: the angles 0 to 359,
// in yellow with a blue knob.
VEK_EXPORT CRoundSliderCtrl* newAngleDial();
// Clockwise the dial counts from twelve o'clock, counter-clockwise from six;
// either way it shows `angle` modulo a full turn.
VEK_EXPORT void turnAngleDial(CRoundSliderCtrl& dial, bool clockwise, int angle);

}  // namespace prefsmith
