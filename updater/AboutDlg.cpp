/*
 * Builds the about box once, in its constructor: an icon beside two lines of text, with an OK
 * button below.
 */
#include "updater/AboutDlg.h"

#include "language/LanguageHelper.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zdupdate {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(CLanguageHelper::GetLangString(QStringLiteral("About ZdUpdate")));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/zdupdate/zdupdate.svg")).pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        new QLabel(CLanguageHelper::GetLangString(QStringLiteral("ZdUpdate, Version 1.0")), this));
    texts->addWidget(new QLabel(QStringLiteral("Copyright (C) 2008-2026"), this));
    // Made without a parent: the dialog's main layout adopts it in addLayout below.
    auto* row = new QHBoxLayout;
    // Stretch 0 keeps the icon at its own width, and stretch 1 gives the texts the rest.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Replaces Qt's own caption with the one from the program's dictionary.
    buttons->button(QDialogButtonBox::Ok)->setText(CLanguageHelper::GetLangString(u"OK"_qs));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

}  // namespace zdupdate
