#pragma once

#include "machinebase/StitchbedType.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace tarvex {

class MachineCommandMap;
class MainToolBar;

// Shows a machine type's menu and tool bar in the main window. Every command
// is renumbered into the frame's machine command range through the command
// map, so that the plug-in's ids never meet the frame's own; a menu item and
// a tool-bar button of the same command share one action.
class MachineMenuBridge : public QObject {
    Q_OBJECT

public:
    // Binds `toolBar` to `commands`.
    MachineMenuBridge(MachineCommandMap& commands, MainToolBar& toolBar, QObject* parent = nullptr);
    ~MachineMenuBridge() override;

    enum class LoadResult {
        Loaded,
        // More commands than the command range holds: nothing is shown.
        TooManyCommands,
    };
    // Rebuilds the menu and the tool bar from `machine`'s descriptions; the
    // tool bar gets no icons when `withIcons` is false.
    LoadResult Load(stitchbed::CStitchbedType& machine, std::uint32_t menuId,
                    std::uint32_t toolBarId, std::uint32_t bitmapId, bool withIcons);
    // No machine menu, no buttons, a free map.
    void Clear();

    // The renumbered menu whose pull-downs follow the frame's menus; null
    // while there is none.
    QMenu* machineMenu() const { return m_machineMenu.get(); }
    // The same menu with the plug-in's ids as the items' data, unchanged by
    // the machine type.
    QMenu* machineMenuCopy() const { return m_machineMenuCopy.get(); }
    // The action of a frame command; null when none is shown.
    QAction* action(std::uint32_t frameCommand) const;
    // Every shown action, by frame command.
    const std::map<std::uint32_t, QAction*>& actions() const { return m_actions; }

    // Renumbers the command items of `menu` and its pull-downs in walk order:
    // each item's data, a plug-in id, becomes its frame command. Separators
    // take no slot. False when the map ran full.
    bool MapMachineMenu(QMenu* menu);

    // The status prompt in a machine's command string: the part after the
    // first line feed, or the whole string when it has none.
    static QString promptOf(const QString& commandString);

signals:
    // The user chose the command's item or button.
    void commandTriggered(std::uint32_t frameCommand);
    // The user chose an entry of a combo box that the machine type put on the
    // tool bar as the widget of an action carrying a frame command.
    void comboBoxChosen(std::uint32_t frameCommand);
    // A pull-down of the machine menu is about to show.
    void menuAboutToShow();

private:
    std::unique_ptr<QMenu> buildMenu(const std::vector<stitchbed::MachineMenuEntry>& entries);
    void fillMenu(QMenu& menu, const std::vector<stitchbed::MachineMenuEntry>& entries);
    void loadToolBar(const std::vector<stitchbed::MachineToolButton>& buttons);
    // The tool bar's action of a command that no menu item carries.
    QAction* toolBarAction(std::uint32_t frameCommand, const stitchbed::MachineToolButton& button);
    void connectAction(QAction* action);
    void connectComboBoxes();

    MachineCommandMap& m_commands;
    MainToolBar& m_toolBar;
    std::unique_ptr<QMenu> m_machineMenu;
    std::unique_ptr<QMenu> m_machineMenuCopy;
    // Actions of tool-bar buttons without a menu item.
    std::vector<std::unique_ptr<QAction>> m_toolBarActions;
    std::map<std::uint32_t, QAction*> m_actions;
};

}  // namespace tarvex
