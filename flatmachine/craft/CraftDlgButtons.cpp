/*
 * Builds the translated push buttons of a craft dialog and registers each in a map under its
 * untranslated text, so a lookup does not depend on the language.
 */
#include "flatmachine/craft/CraftDlgButtons.h"

#include "language/LanguageHelper.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace velmar {

QPushButton* AddCraftButton(QWidget& dialog, CraftButtons& buttons, const QString& baseText) {
    auto* button = new QPushButton(CLanguageHelper::GetLangString(baseText), &dialog);
    button->setAutoDefault(false);
    // A base text used twice leaves the later button in the map; the earlier one remains a child
    // of the dialog.
    buttons[baseText] = button;
    return button;
}

QPushButton* AddCraftButtonRow(QWidget& dialog, CraftButtons& buttons, QHBoxLayout& row,
                               const QStringList& commands) {
    for (const QString& text : commands) {
        row.addWidget(AddCraftButton(dialog, buttons, text));
    }
    row.addStretch(1);
    QPushButton* ok = AddCraftButton(dialog, buttons, u"OK"_qs);
    ok->setDefault(true);
    row.addWidget(ok);
    row.addWidget(AddCraftButton(dialog, buttons, u"Cancel"_qs));
    return ok;
}

}  // namespace velmar
