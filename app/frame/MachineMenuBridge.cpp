/*
 * Builds Qt menus and tool-bar buttons from a machine's descriptions and turns the user's choices
 * into signals that carry frame commands. Load empties the old state, fills the menu first so that
 * tool-bar buttons can reuse its actions, lets the machine alter both, and sets the status tips
 * last. The command map is the shared state: it gives out frame commands while menu and tool bar
 * are filled, and later leads back to the plug-in's id. An item's data is a plug-in id until
 * MapMachineMenu overwrites it with the frame command, which connectAction then reads.
 */
#include "app/frame/MachineMenuBridge.h"

#include "app/frame/MachineCommandMap.h"
#include "app/frame/MainToolBar.h"
#include "language/LanguageHelper.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace tarvex {

MachineMenuBridge::MachineMenuBridge(MachineCommandMap& commands, MainToolBar& toolBar,
                                     QObject* parent)
    : QObject(parent), m_commands(commands), m_toolBar(toolBar) {
    m_toolBar.bindCommandMap(&m_commands);
}

MachineMenuBridge::~MachineMenuBridge() = default;

MachineMenuBridge::LoadResult MachineMenuBridge::Load(stitchbed::CStitchbedType& machine,
                                                      std::uint32_t menuId, std::uint32_t toolBarId,
                                                      std::uint32_t bitmapId, bool withIcons) {
    Clear();
    if (menuId != 0) {
        const std::vector<stitchbed::MachineMenuEntry> entries = machine.GetMenuDescription(menuId);
        m_machineMenu = buildMenu(entries);
        // The machine alters the menu while the items still carry its own ids, so items it adds
        // here are renumbered by the walk below as well.
        machine.ModifyMachineMenu(*m_machineMenu);
        // Built a second time from the entries because MapMachineMenu overwrites the data of the
        // first menu's items in place.
        m_machineMenuCopy = buildMenu(entries);
        MapMachineMenu(m_machineMenu.get());
    }
    if (toolBarId != 0) {
        loadToolBar(machine.GetToolBarDescription(toolBarId, withIcons ? bitmapId : 0));
        machine.ModifyToolBar(m_toolBar);
        // Must follow ModifyToolBar, where the machine may place its combo boxes.
        connectComboBoxes();
    }
    if (m_commands.overflowed()) {
        Clear();
        return LoadResult::TooManyCommands;
    }
    for (const auto& [frameCommand, shown] : m_actions) {
        const QString prompt =
            promptOf(machine.GetCommandString(m_commands.pluginCommand(frameCommand)));
        shown->setStatusTip(prompt.isEmpty() ? QString() : Translated(prompt));
    }
    return LoadResult::Loaded;
}

void MachineMenuBridge::Clear() {
    m_commands.clear();
    m_toolBar.clear();
    // m_actions holds plain pointers to actions owned by the menu or by m_toolBarActions, so it is
    // emptied before those owners let go of them.
    m_actions.clear();
    m_toolBarActions.clear();
    m_machineMenu.reset();
    m_machineMenuCopy.reset();
}

QAction* MachineMenuBridge::action(std::uint32_t frameCommand) const {
    const auto found = m_actions.find(frameCommand);
    return found == m_actions.end() ? nullptr : found->second;
}

std::unique_ptr<QMenu> MachineMenuBridge::buildMenu(
    const std::vector<stitchbed::MachineMenuEntry>& entries) {
    auto menu = std::make_unique<QMenu>();
    fillMenu(*menu, entries);
    return menu;
}

void MachineMenuBridge::fillMenu(QMenu& menu,
                                 const std::vector<stitchbed::MachineMenuEntry>& entries) {
    for (const stitchbed::MachineMenuEntry& entry : entries) {
        if (entry.isPullDown()) {
            fillMenu(*menu.addMenu(entry.caption), entry.entries);
        } else if (entry.id == 0) {
            menu.addSeparator();
        } else {
            QAction* item = menu.addAction(entry.caption);
            item->setData(entry.id);
            item->setCheckable(entry.checkable);
        }
    }
}

bool MachineMenuBridge::MapMachineMenu(QMenu* menu) {
    if (menu == nullptr) {
        return true;
    }
    connect(menu, &QMenu::aboutToShow, this, &MachineMenuBridge::menuAboutToShow);
    for (QAction* item : menu->actions()) {
        if (QMenu* pullDown = item->menu()) {
            if (!MapMachineMenu(pullDown)) {
                return false;
            }
            continue;
        }
        if (item->isSeparator()) {
            continue;
        }
        const std::optional<std::uint32_t> frameCommand =
            m_commands.RecordMenuCommand(item->data().toUInt());
        if (!frameCommand) {
            return false;
        }
        // From here on the data is a frame command. Walking the same menu twice would take frame
        // commands for plug-in ids.
        item->setData(*frameCommand);
        // The first item of a command stands for it on the tool bar too.
        if (m_actions.emplace(*frameCommand, item).second) {
            connectAction(item);
        }
    }
    return true;
}

void MachineMenuBridge::loadToolBar(const std::vector<stitchbed::MachineToolButton>& buttons) {
    std::vector<std::uint16_t> ids;
    std::map<std::uint32_t, const stitchbed::MachineToolButton*> byCommand;
    for (const stitchbed::MachineToolButton& button : buttons) {
        ids.push_back(static_cast<std::uint16_t>(button.id));
        byCommand.emplace(button.id, &button);
    }
    // The tool bar asks with frame commands while byCommand is keyed by plug-in id, hence the way
    // back through the map. A command without a description gets no action.
    m_toolBar.SetButtons(ids, [&](std::uint32_t frameCommand) -> QAction* {
        const auto button = byCommand.find(m_commands.pluginCommand(frameCommand));
        return button == byCommand.end() ? nullptr : toolBarAction(frameCommand, *button->second);
    });
}

QAction* MachineMenuBridge::toolBarAction(std::uint32_t frameCommand,
                                          const stitchbed::MachineToolButton& button) {
    QAction* shown = action(frameCommand);
    if (shown == nullptr) {
        m_toolBarActions.push_back(std::make_unique<QAction>(Translated(button.caption)));
        shown = m_toolBarActions.back().get();
        shown->setData(frameCommand);
        shown->setCheckable(button.checkable);
        m_actions.emplace(frameCommand, shown);
        connectAction(shown);
    }
    // A button without an icon leaves a shared menu action's icon as it is.
    if (!button.icon.isNull()) {
        shown->setIcon(button.icon);
    }
    shown->setToolTip(Translated(button.caption));
    return shown;
}

void MachineMenuBridge::connectAction(QAction* shown) {
    const std::uint32_t frameCommand = shown->data().toUInt();
    connect(shown, &QAction::triggered, this,
            [this, frameCommand] { emit commandTriggered(frameCommand); });
}

QString MachineMenuBridge::promptOf(const QString& commandString) {
    // "Knit\nStart knitting" has its line feed at 4, so the text from 5 on, "Start knitting", is
    // the prompt. A string ending in its first line feed gives an empty prompt, and Load then
    // clears the tip.
    const qsizetype lineFeed = commandString.indexOf(u'\n');
    return lineFeed < 0 ? commandString : commandString.mid(lineFeed + 1);
}

void MachineMenuBridge::connectComboBoxes() {
    for (QAction* shown : m_toolBar.actions()) {
        auto* box = qobject_cast<QComboBox*>(m_toolBar.widgetForAction(shown));
        const std::uint32_t frameCommand = shown->data().toUInt();
        // Data that is missing reads as 0, and a plug-in id of 0 marks an action that belongs to
        // no machine command.
        if (box == nullptr || m_commands.pluginCommand(frameCommand) == 0) {
            continue;
        }
        connect(box, &QComboBox::activated, this,
                [this, frameCommand] { emit comboBoxChosen(frameCommand); });
    }
}

}  // namespace tarvex
