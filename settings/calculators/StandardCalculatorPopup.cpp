/*
 * Runs the integer keypad as a pop-up that writes its number into the owner's "text" property and
 * then closes. The owner is held by a QPointer, which turns null if the widget is destroyed first,
 * so it is tested before use.
 */
#include "settings/calculators/StandardCalculatorPopup.h"

#include "settings/boxes/WindowPlacement.h"
#include "settings/calculators/StandardCalculator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace prefsmith {

CStandardCalculatorPopup::CStandardCalculatorPopup(QWidget* owner, int minimum, int maximum)
    : QFrame(owner, Qt::Popup),
      m_owner(owner),
      m_keypad(new CStandardCalculator(minimum, maximum, this)) {
    // Closing deletes the pop-up, so it must be created with new, as DoStandardCalculator does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_keypad);
    connect(m_keypad, &CStandardCalculator::accepted, this, &CStandardCalculatorPopup::takeValue);
    connect(m_keypad, &CStandardCalculator::cancelled, this, &QWidget::close);
}

void CStandardCalculatorPopup::takeValue() {
    if (m_owner) {
        m_owner->setProperty("text", m_keypad->displayText());
    }
    close();
}

// TakeNumber runs takeValue through the accepted signal, so the owner has its new text before the
// Tab key reaches it. With a number out of range the pop-up stays open and Tab does nothing more.
bool CStandardCalculatorPopup::focusNextPrevChild(bool next) {
    // Taking the number closes the pop-up, which is deleted only later.
    if (m_keypad->TakeNumber() && m_owner) {
        QKeyEvent key(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                      next ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(m_owner, &key);
    }
    return true;
}

bool DoStandardCalculator(QWidget* owner, int minimum, int maximum) {
    auto* popup = new CStandardCalculatorPopup(owner, minimum, maximum);
    popup->adjustSize();
    MoveWindowToCursor(popup);
    popup->show();
    popup->keypad().setFocus();
    return true;
}

}  // namespace prefsmith
