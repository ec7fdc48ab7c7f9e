#pragma once

#include "platform/support/Export.h"
#include "settings/controls/FloatInput.h"

#include <QLineEdit>

namespace prefsmith {

// A line edit for a decimal number: every key and every paste is checked by
// the FloatInput rules; a refused one beeps and leaves the text as it was.
// Where the calculator is allowed and the main setting turns it on, a double
// click drops the integer keypad down to enter the number, with its sign key
// where negatives are allowed.
class VEK_EXPORT FloatEdit : public QLineEdit {
public:
    FloatEdit(int decimals, bool negatives, QWidget* parent = nullptr);

    void setCalculatorAllowed(bool allowed) { m_calculatorAllowed = allowed; }

    const prefsmith::FloatRules& rules() const { return m_rules; }

    // Pastes the clipboard's text, cleaned to a number.
    void pasteNumber();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    prefsmith::FloatRules m_rules;
    bool m_calculatorAllowed = true;
};

}  // namespace prefsmith
