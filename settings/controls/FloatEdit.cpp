/*
 * Puts the number rules between the user and a line edit. A key is classified, then judged against
 * the field as it stands, and reaches QLineEdit only on a Pass verdict. A paste takes another
 * road: the clipboard text is cleaned, merged into the field by the rules and written back whole,
 * or refused with a beep.
 */
#include "settings/controls/FloatEdit.h"

#include "settings/calculators/KeypadEntry.h"
#include "settings/calculators/StandardCalculatorPopup.h"
#include "settings/groups/MainSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace prefsmith {

FloatEdit::FloatEdit(int decimals, bool negatives, QWidget* parent)
    : QLineEdit(parent),
      m_rules{.decimals = decimals,
              .negatives = negatives,
              .characters = prefsmith::localeCharacters()} {}

void FloatEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_calculatorAllowed && GetMainParameters(MainCalculator) != 0) {
        // Without negatives the keypad's range starts at 0.
        const int least = m_rules.negatives ? -prefsmith::KeypadEntry::kNoMaximum : 0;
        DoStandardCalculator(this, least, -1);
    }
}

void FloatEdit::pasteNumber() {
    const QString cleaned =
        prefsmith::cleanPastedNumber(QApplication::clipboard()->text(), m_rules);
    const std::optional<prefsmith::FloatField> pasted =
        prefsmith::pasteNumber(prefsmith::readField(*this), cleaned, m_rules);
    if (!pasted) {
        QApplication::beep();
        return;
    }
    prefsmith::showField(*this, *pasted);
}

void FloatEdit::keyPressEvent(QKeyEvent* event) {
    // Has to come before the classifier, which passes Ctrl+V on as a clipboard key; QLineEdit
    // would then insert the text uncleaned.
    if (event->matches(QKeySequence::Paste)) {
        pasteNumber();
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const prefsmith::FloatKey key =
        prefsmith::classifyFloatKey(event->key(), control, event->text(), m_rules.characters);
    switch (prefsmith::judgeFloatKey(key, prefsmith::readField(*this), m_rules)) {
        case prefsmith::KeyVerdict::Pass:
            QLineEdit::keyPressEvent(event);
            return;
        case prefsmith::KeyVerdict::Refuse:
            QApplication::beep();
            break;
        case prefsmith::KeyVerdict::Swallow:
            break;
    }
    // Marks the dropped key as used, so it does not go on to the parent widget.
    event->accept();
}

void FloatEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste must clean the text as Ctrl+V does.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Cuts the action off from QLineEdit's own paste; left connected, it would insert the raw
        // text as well.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &FloatEdit::pasteNumber);
    }
    menu->exec(event->globalPos());
}

}  // namespace prefsmith
