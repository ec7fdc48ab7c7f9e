#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace velmar {

// The commands of menu 3123 "Compile Option".
enum CompileOptionCommand : int {
    ID_COMPILE_OPTION_LOAD = 43035,
    ID_COMPILE_OPTION_EXPORT = 43036,
    ID_COMPILE_OPTION_IMPORT = 43037,
    ID_COMPILE_OPTION_DEFAULT = 43056,
};

// What each command of the menu runs; the menu has "Load" only when there
// is something to run for it.
struct CompileOptionActions {
    std::function<void()> load;
    std::function<void()> exportOptions;
    std::function<void()> importOptions;
    std::function<void()> defaultValue;
};

// Menu 3123, translated, owned by `owner`; each command carries its id.
QMenu* MakeCompileOptionMenu(QWidget& owner, const CompileOptionActions& actions);

}  // namespace velmar
