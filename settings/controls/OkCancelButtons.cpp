/*
 * Creates the button box as a child of the dialog, which therefore deletes it, sets the translated
 * captions and connects the box's signals to the dialog; adding the box to a layout is left to the
 * caller.
 */
#include "settings/controls/OkCancelButtons.h"

#include "language/LanguageHelper.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace prefsmith {

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(CLanguageHelper::GetLangString(u"OK"_qs));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(CLanguageHelper::GetLangString(u"Cancel"_qs));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace prefsmith
