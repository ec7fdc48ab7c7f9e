/*
 * Joins a line edit and a button without a gap; a click runs the owner's chooser and puts what it
 * gives into the line.
 */
#include "settings/controls/ChooserEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace prefsmith {

ChooserEdit::ChooserEdit(Chooser chooser, bool typed, QWidget* parent, const QString& buttonText)
    : QWidget(parent), m_chooser(std::move(chooser)), m_line(new QLineEdit(this)) {
    auto* button = new QToolButton(this);
    button->setText(buttonText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_line);
    layout->addWidget(button);
    m_line->setReadOnly(!typed);
    setFocusProxy(m_line);
    connect(button, &QToolButton::clicked, this, &ChooserEdit::choose);
}

void ChooserEdit::choose() {
    // No value leaves the line as it was, while a chosen empty string clears it; the focus returns
    // to the line either way.
    if (const std::optional<QString> chosen = m_chooser(this)) {
        m_line->setText(*chosen);
    }
    m_line->setFocus();
}

}  // namespace prefsmith
