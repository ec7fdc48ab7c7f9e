/*
 * Builds a translated popup menu from a fixed table of commands and connects each command to the
 * callback the caller supplies for it.
 */
#include "flatmachine/compile/CompileOptionMenu.h"

#include "language/LanguageHelper.h"

#include <QAction>
#include <QMenu>

namespace velmar {

QMenu* MakeCompileOptionMenu(QWidget& owner, const CompileOptionActions& actions) {
    auto* menu = new QMenu(CLanguageHelper::GetLangString(u"Compile Option"_qs), &owner);
    const struct {
        int id;
        QString text;
        const std::function<void()>& run;
    } items[] = {{ID_COMPILE_OPTION_LOAD, u"Load"_qs, actions.load},
                 {ID_COMPILE_OPTION_EXPORT, u"Export"_qs, actions.exportOptions},
                 {ID_COMPILE_OPTION_IMPORT, u"Import"_qs, actions.importOptions},
                 {ID_COMPILE_OPTION_DEFAULT, u"Default Value"_qs, actions.defaultValue}};
    for (const auto& item : items) {
        // An empty callback leaves its command out, since calling an empty std::function throws;
        // the Compile Options dialog passes no load callback and so gets three commands.
        if (!item.run) {
            continue;
        }
        QAction* action = menu->addAction(CLanguageHelper::GetLangString(item.text));
        action->setData(item.id);
        QObject::connect(action, &QAction::triggered, menu, item.run);
    }
    return menu;
}

}  // namespace velmar
