/*
 * Builds a checkable item for each row of the language table and passes the chosen row's language
 * to the callback, then sets the marks from the language helper's current language.
 */
#include "app/frame/LanguageMenu.h"

#include "language/LanguageHelper.h"

#include <array>

namespace tarvex {
namespace {

// The order matters: it is the order of the menu, and the check marks are matched to the items by
// position.
constexpr std::array kLanguages = std::to_array<LanguageCommand>({
    {32874, u"&Chinese", u"Chinese"},
    {32875, u"&English", u"English"},
    {34172, u"&Italy", u"Italy"},
    {34173, u"&Spain", u"Spain"},
    {34174, u"&Turkey", u"Turkey"},
    {34175, u"&Russia", u"Russia"},
    {34176, u"&Korean", u"Korean"},
    {34177, u"&Japan", u"Japan"},
    {34178, u"&Arab", u"Arab"},
    {34179, u"&Bengal", u"Bengal"},
    {34180, u"&Portugal", u"Portugal"},
    {34181, u"&Vietnam", u"Vietnam"},
    {34182, u"In&donesia", u"Indonesia"},
});

}  // namespace

LanguageMenu::LanguageMenu(SwitchLanguage switchLanguage, QWidget* parent)
    : QMenu(u"Language"_qs, parent) {
    for (const LanguageCommand& entry : kLanguages) {
        QAction* item = addAction(entry.text.toString());
        item->setData(entry.id);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, switchLanguage, language = entry.language.toString()] {
                    switchLanguage(language);
                    // The click has already flipped this item's mark, so the marks are set again
                    // from the language now in force, whether or not the switch took place.
                    UpdateLanguageChecks();
                });
    }
    connect(this, &QMenu::aboutToShow, this, &LanguageMenu::UpdateLanguageChecks);
    UpdateLanguageChecks();
}

void LanguageMenu::UpdateLanguageChecks() {
    const QList<QAction*> items = actions();
    // Item i belongs to row i, so nothing may be inserted before these items; actions added after
    // them are left alone.
    for (std::size_t entry = 0; entry < kLanguages.size(); ++entry) {
        UpdateLanguageCheck(*items[static_cast<qsizetype>(entry)],
                            kLanguages[entry].language.toString());
    }
}

void LanguageMenu::UpdateLanguageCheck(QAction& item, const QString& language) {
    // Case is ignored, so "english" checks the item of "English".
    item.setChecked(language.compare(CLanguageHelper::GetCurLanguage(), Qt::CaseInsensitive) == 0);
}

}  // namespace tarvex
