#pragma once

#include "machinebase/funclines/FuncLineCommand.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;

// The right-click menu of the function lines of one type, kept apart from
// any widget: its entries carry the command ids by which the choice comes
// back (see FuncLineCommand.h).
namespace velmar {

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

using stitchbed::DecodeFuncLineChoice;
using stitchbed::FuncLineChoice;
using stitchbed::kFuncLineMenuBase;
using stitchbed::kMaxFuncLineEntry;
using stitchbed::kMaxFuncLineGroup;
using stitchbed::kMaxFuncLineValue;

}  // namespace velmar
