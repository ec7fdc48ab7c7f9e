/*
 * Turns the widget-free menu tree into Qt menus and takes a chosen id apart again. ToMenu() walks
 * the entries recursively and stores each id as action data; the id picked later goes to
 * DecodeFuncLineChoice, which needs the same base the ids were built with.
 */
#include "flatmachine/FuncLineMenu.h"

#include <QMenu>

namespace velmar {
namespace {

constexpr std::uint32_t kGroupShift = 9;
constexpr std::uint32_t kEntryShift = 5;
constexpr std::uint32_t kFieldMask = 0xF;
constexpr std::uint32_t kValueMask = 0x1F;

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
                // A menu has one default action, so with several sub-menus the last one added
                // holds it.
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

std::optional<FuncLineChoice> DecodeFuncLineChoice(std::uint32_t id, std::uint32_t base) {
    if (id < base) {
        return std::nullopt;
    }
    // Counting from 1 keeps low five bits of 0 free to mark a range: base + 575 gives 576 = 512 +
    // 64, a range in group 1, entry 2.
    const std::uint32_t d = id - base + 1;
    const int group = static_cast<int>((d >> kGroupShift) & kFieldMask);
    if ((d & kValueMask) == 0) {
        return FuncLineChoice{FuncLineChoice::Kind::Range, group,
                              static_cast<int>((d >> kEntryShift) & kFieldMask), 0};
    }
    // Back to counting from 0 for the value: base + 515 gives option 515 = 512 + 3, so group 1,
    // entry 0, value 3, a plain option.
    const std::uint32_t option = d - 1;
    const int entry = static_cast<int>((option >> kEntryShift) & kFieldMask);
    return FuncLineChoice{
        entry == 0 ? FuncLineChoice::Kind::Option : FuncLineChoice::Kind::SubMenuValue, group,
        entry, static_cast<int>(option & kValueMask)};
}

}  // namespace velmar
