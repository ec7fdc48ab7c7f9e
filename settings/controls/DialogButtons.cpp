/*
 * Gives a dialog its OK and Cancel buttons, captioned through SetWindowCaption and wired so that
 * their roles close it as accepted or rejected.
 */
#include "settings/controls/DialogButtons.h"

#include "settings/boxes/Message.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace prefsmith {

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    // The dialog is the parent, so it deletes the box.
    auto* buttons = new QDialogButtonBox(&dialog);
    SetWindowCaption(buttons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole));
    SetWindowCaption(buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace prefsmith
