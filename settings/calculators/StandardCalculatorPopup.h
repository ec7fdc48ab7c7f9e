#pragma once

#include "platform/support/Export.h"

#include <QFrame>
#include <QPointer>

namespace prefsmith {

class CStandardCalculator;

// The integer keypad dropped down at the mouse cursor beside an edit box. OK
// with a number in range writes it into the owner's text and closes the
// pop-up; Tab and Shift+Tab do the same and then reach the owner, so that a
// grid cell's editor moves on to the next cell or back. Cancel, Escape or a
// click outside closes it without touching the owner. It deletes itself once
// closed.
class VEK_EXPORT CStandardCalculatorPopup : public QFrame {
    Q_OBJECT

public:
    CStandardCalculatorPopup(QWidget* owner, int minimum, int maximum);

    CStandardCalculator& keypad() const { return *m_keypad; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void takeValue();

    QPointer<QWidget> m_owner;
    CStandardCalculator* m_keypad;
};

// Opens the keypad pop-up for `owner` (an edit box, whose "text" property
// receives the number) with the range `minimum` to `maximum` (a negative
// maximum: no upper limit). Returns at once; the pop-up lives on its own.
VEK_EXPORT bool DoStandardCalculator(QWidget* owner, int minimum, int maximum);

}  // namespace prefsmith
