#pragma once

#include "platform/support/Export.h"

#include <QDial>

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
