/*
 * Fills a tool bar from a list of command ids and can swap a plain button for a widget.
 */
#include "app/frame/MainToolBar.h"

#include "app/frame/MachineCommandMap.h"

#include <QWidgetAction>

namespace tarvex {

MainToolBar::MainToolBar(const QString& objectName, QWidget* parent) : QToolBar(parent) {
    setObjectName(objectName);
}

void MainToolBar::SetButtons(std::span<const std::uint16_t> ids, const ActionOf& actionOf) {
    clear();
    for (const std::uint16_t id : ids) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const std::optional<std::uint32_t> frameCommand =
            m_pCommandMap != nullptr ? m_pCommandMap->MapMachineCommand(id) : id;
        if (!frameCommand) {
            continue;
        }
        if (QAction* action = actionOf(*frameCommand)) {
            addAction(action);
        }
    }
}

// The widget's action is made on its first use and kept in the map, so after SetButtons clears the
// bar the same action goes back in.
void MainToolBar::ReplaceButton(QAction& action, QWidget& button) {
    if (!actions().contains(&action)) {
        return;
    }
    QWidgetAction*& shown = m_buttonActions[&button];
    if (shown == nullptr) {
        shown = new QWidgetAction(this);
        shown->setDefaultWidget(&button);
    }
    // Inserted before the removal, because the plain action marks the place.
    insertAction(&action, shown);
    removeAction(&action);
}

}  // namespace tarvex
