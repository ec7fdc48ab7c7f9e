/*
 * Turns a FuncLineMenu's plain entries into a QMenu, descending into sub-menus and storing each
 * command id as its action's data, where the chosen id can be read.
 */
#include "flatmachine/funclines/FuncLineMenu.h"

#include <QMenu>

namespace velmar {
namespace {

void AddEntries(QMenu& menu, const std::vector<FuncLineMenuEntry>& entries) {
    for (const FuncLineMenuEntry& entry : entries) {
        switch (entry.kind) {
            case FuncLineMenuEntry::Kind::Separator:
                menu.addSeparator();
                break;
            case FuncLineMenuEntry::Kind::SubMenu: {
                QMenu* sub = menu.addMenu(entry.text);
                sub->menuAction()->setData(entry.id);
                AddEntries(*sub, entry.children);
                // Each call replaces the default set before, so the last sub-menu of a level ends
                // up as its default.
                menu.setDefaultAction(sub->menuAction());
                break;
            }
            case FuncLineMenuEntry::Kind::Item:
                menu.addAction(entry.text)->setData(entry.id);
                break;
        }
    }
}

}  // namespace

std::unique_ptr<QMenu> FuncLineMenu::ToMenu() const {
    auto menu = std::make_unique<QMenu>();
    AddEntries(*menu, entries);
    return menu;
}

}  // namespace velmar
