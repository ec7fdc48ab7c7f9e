#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

// The right-click menu of the function lines of one type, kept apart from
// any widget: its entries carry the command ids by which the choice comes
// back, and the ids decode to the function line (group), the menu entry and
// the value chosen.
namespace velmar {

// The id the main program passes for the first entry.
inline constexpr std::uint32_t kFuncLineMenuBase = 49153;

struct FuncLineMenuEntry {
    enum class Kind { Item, Separator, SubMenu };

    Kind kind = Kind::Item;
    QString text;
    std::uint32_t id = 0;
    int data = 0;  // the value of a sub-menu's parent
    std::vector<FuncLineMenuEntry> children;
};

struct FuncLineMenu {
    std::vector<FuncLineMenuEntry> entries;

    // A menu of widgets with the same texts, ids (as the actions' data) and
    // sub-menus.
    std::unique_ptr<QMenu> ToMenu() const;
};

// What a chosen id means: a plain value for the group's function line, a
// value of a sub-menu entry, or the entry of a range the user types a value
// in.
struct FuncLineChoice {
    enum class Kind { Option, SubMenuValue, Range };

    Kind kind = Kind::Option;
    int group = 0;
    int entry = 0;
    int value = 0;
};

// Groups run 0 to 15, entries 1 to 15 and values 0 to 30, so that every id
// decodes to one choice; nothing for an id below the menu's.
std::optional<FuncLineChoice> DecodeFuncLineChoice(std::uint32_t id,
                                                   std::uint32_t base = kFuncLineMenuBase);

inline constexpr int kMaxFuncLineGroup = 15;
inline constexpr int kMaxFuncLineEntry = 15;
inline constexpr int kMaxFuncLineValue = 30;

}  // namespace velmar
