#pragma once

#include "platform/support/Export.h"
#include "settings/pages/BoundPage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace prefsmith {

class CRoundSliderCtrl;

// The "Rotate" settings page: the rotate tool's angle, shown as a number and on
// a dial, its direction, its centre and three options (group Rotate).
class VEK_EXPORT CPropertyRotate : public prefsmith::BoundPage {
    Q_OBJECT

public:
    enum DirectionType { Clockwise = 0, CounterClockwise = 1 };
    // The centre of rotation.
    enum OriginalType {
        RectangleCenter = 0,
        MousePoint = 1,
        RectangleLeftTop = 2,
        RectangleLeftBottom = 3
    };

    explicit CPropertyRotate(QWidget* parent = nullptr);

    bool OnApply() override;

    // 0 is clockwise, any other value counter-clockwise.
    static DirectionType GetDirection(int direction);
    DirectionType GetDirection() const;
    // 0 to 2 name themselves, any other value the rectangle's left bottom.
    static OriginalType GetOriginal(int original);
    OriginalType GetOriginal() const;

    QLineEdit& angle() const { return *m_angle; }
    QButtonGroup& direction() const { return *m_direction; }
    CRoundSliderCtrl& dial() const { return *m_dial; }

protected:
    void OnInitDialog() override;

private:
    void OnClockClicked();
    void OnAngleChange();
    void OnDialMoved(int position);
    void turnDial();

    int m_angleValue;
    int m_directionValue;
    int m_originalValue;
    int m_clear;
    int m_rect;
    int m_notShow;
    QLineEdit* m_angle;
    QButtonGroup* m_direction;
    QButtonGroup* m_original;
    CRoundSliderCtrl* m_dial;
};

}  // namespace prefsmith
