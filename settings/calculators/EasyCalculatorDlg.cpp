/*
 * Turns the layout that easyPad gives for a mode into a frameless dialog of flat buttons and runs
 * it modally. A click stores the button's value and accepts the dialog, so the ESC button counts
 * as an accepted choice of -1, while a dialog rejected in another way leaves the caller's value
 * untouched.
 */
#include "settings/calculators/EasyCalculatorDlg.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/WindowPlacement.h"
#include "settings/calculators/EasyPad.h"

#include <QPushButton>

namespace prefsmith {

CEasyCalculatorDlg::CEasyCalculatorDlg(int mode, QWidget* parent, int limit)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    const prefsmith::EasyPad pad = prefsmith::easyPad(mode);
    for (std::size_t index = 0; index < pad.keys.size(); ++index) {
        const prefsmith::EasyKey& key = pad.keys[index];
        const bool esc = key.value == prefsmith::kEscValue;
        auto* button =
            new QPushButton(esc ? CLanguageHelper::GetLangString(key.label) : key.label, this);
        button->setGeometry(prefsmith::easyKeyCell(static_cast<int>(index), pad.columns, esc));
        button->setFlat(true);
        button->setAutoDefault(false);
        // ESC carries -1, which passes a limit of 0 or more as well as a negative one, so it stays
        // clickable.
        button->setEnabled(prefsmith::easyKeyEnabled(key.value, limit));
        // The pad is local to the constructor, so the handler captures a copy of the value rather
        // than a reference to the key.
        const int value = key.value;
        connect(button, &QPushButton::clicked, this, [this, value] {
            m_nResult = value;
            accept();
        });
        m_buttons.push_back(button);
    }
    setFixedSize(prefsmith::easyPadSize(pad));
}

void CEasyCalculatorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MoveWindowToCursor(this);
}

bool DoEasyCalculator(int mode, int* value, int limit) {
    CEasyCalculatorDlg dialog(mode, nullptr, limit);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    *value = dialog.GetResult();
    return true;
}

}  // namespace prefsmith
