/*
 * Rebuilds the menu bar from the frame's menus followed by the machine menu's pull-downs, and puts
 * each through the same steps: the About text is set, then title and entries go to the language
 * helper.
 */
#include "app/frame/MainMenuBar.h"

#include "app/frame/Commands.h"
#include "language/LanguageHelper.h"

#include <QMenu>

namespace tarvex {
namespace {

// Walks `menu` depth first; true once the About item was found and named.
bool nameAboutItem(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* pullDown = item->menu()) {
            if (nameAboutItem(pullDown)) {
                return true;
            }
            continue;
        }
        // An entry without a command number in its data, such as a separator, reads as 0 here.
        if (item->data().toUInt() == command::About) {
            item->setText(QStringLiteral("&About Tarvex..."));
            return true;
        }
    }
    return false;
}

}  // namespace

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {}

void MainMenuBar::PrepareMenu(QMenu* menu) {
    if (menu != nullptr) {
        nameAboutItem(menu);
    }
}

void MainMenuBar::CreateFromMenu(const QList<QMenu*>& menus) {
    // Takes only the actions off the bar; the menus themselves survive and can be added again.
    clear();
    QList<QMenu*> all = menus;
    if (m_pMachineMenu) {
        for (QAction* item : m_pMachineMenu->actions()) {
            // Top-level machine entries without a pull-down are left out.
            if (QMenu* pullDown = item->menu()) {
                pullDown->setTitle(item->text());
                all.append(pullDown);
            }
        }
    }
    for (QMenu* menu : all) {
        // Must precede the language calls, or the English About text would overwrite their result.
        PrepareMenu(menu);
        CLanguageHelper::UpdateItemLang(menu->menuAction());
        CLanguageHelper::UpdateMenuLang(menu);
        addMenu(menu);
    }
}

}  // namespace tarvex
