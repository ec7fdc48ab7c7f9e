/*
 * Supplies the frame of the tool dialogs and small helpers that build named controls. A derived
 * class creates its controls, hands their finished layout to setContent and implements Apply. OK
 * runs through accept, which asks Apply first, so a derived class decides there whether the dialog
 * may close.
 */
#include "drawing/dialogs/ToolDialog.h"

#include "settings/boxes/Message.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sketchkit {

ToolDialog::ToolDialog(const QString& caption, QWidget* parent, Placement placement)
    : TranslatedDialog(parent, placement) {
    setWindowTitle(caption);
}

void ToolDialog::setContent(QLayout* content) {
    // This becomes the dialog's own layout, and a widget takes only one, so setContent is meant to
    // be called once for each dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    // Translated with the other controls when the dialog first shows.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole)->setObjectName(u"ok"_qs);
    buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole);
    // accept and reject are virtual, so these connections also reach an override in a derived
    // dialog, such as one that stores something on Cancel.
    connect(buttons, &QDialogButtonBox::accepted, this, &ToolDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ToolDialog::reject);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for: the user cannot resize it, and it follows
    // when translated texts need more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ToolDialog::accept() {
    if (Apply()) {
        QDialog::accept();
    }
}

void ToolDialog::Refuse(QWidget& control, const QString& text) {
    prefsmith::Message(text);
    control.setFocus();
}

QButtonGroup* ToolDialog::newRadios(std::initializer_list<QStringView> texts) {
    auto* group = new QButtonGroup(this);
    int id = 0;
    for (const QStringView text : texts) {
        // The ids follow the order of the texts. Where an id is stored as the option's value,
        // reordering the texts changes what the stored values mean.
        group->addButton(new QRadioButton(text.toString(), this), id++);
    }
    return group;
}

QLineEdit* NamedNumberEdit(const QString& name) {
    QLineEdit* edit = prefsmith::newNumberEdit();
    edit->setObjectName(name);
    return edit;
}

QCheckBox* NamedCheck(const QString& text, const QString& name) {
    // The control has no parent yet; adding it to a dialog's layout gives it one, which then
    // deletes it.
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QPushButton* NamedButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

QGroupBox* RadioBox(const QString& title, const QButtonGroup& group, int columns) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    const QList<QAbstractButton*> buttons = group.buttons();
    for (qsizetype at = 0; at < buttons.size(); ++at) {
        // Places run left to right, then down: with 2 columns, the radio at index 3 lands in row
        // 1, column 1. `columns` is the divisor and must be at least 1.
        grid->addWidget(buttons[at], static_cast<int>(at / columns),
                        static_cast<int>(at % columns));
    }
    return box;
}

}  // namespace sketchkit
