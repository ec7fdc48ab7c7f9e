#pragma once

#include "flatmachine/funclines/FuncLineTables.h"

#include <QMenu>

#include <memory>

namespace velmar {

// What one flat machine keeps of its function lines: the function-line
// tables of its database, read on first use, and the function-line menu it
// last handed out, which it owns until it makes the next.
// The fields keep the names they had as members of CVelmarType.
struct FuncLineState {
    FuncLineTables m_funcTables;
    std::unique_ptr<QMenu> m_machineMenu;
};

}  // namespace velmar
