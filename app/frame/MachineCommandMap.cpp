/*
 * Numbers plug-in commands as frame commands by slot and translates them back.
 */
#include "app/frame/MachineCommandMap.h"

#include <algorithm>

namespace tarvex {

std::optional<std::uint32_t> MachineCommandMap::MapMachineCommand(std::uint32_t pluginCommand) {
    // 0 marks a free slot, so the search below would take it for a mapped command.
    if (pluginCommand == 0) {
        return std::nullopt;
    }
    const auto found = std::find(m_machineCommands.begin(), m_machineCommands.end(), pluginCommand);
    if (found != m_machineCommands.end()) {
        return kFirstCommand + static_cast<std::uint32_t>(found - m_machineCommands.begin());
    }
    // Slot 153 is the last one given. The search comes first, so known commands still resolve when
    // the map is full.
    if (m_nMachineCommands + 1 >= kSlots) {
        m_overflowed = true;
        return std::nullopt;
    }
    // After clear() the first new command gets slot 1, which is 45057.
    ++m_nMachineCommands;
    m_machineCommands[static_cast<std::size_t>(m_nMachineCommands)] = pluginCommand;
    return kFirstCommand + static_cast<std::uint32_t>(m_nMachineCommands);
}

std::optional<std::uint32_t> MachineCommandMap::RecordMenuCommand(std::uint32_t pluginCommand) {
    // No search here: a repeated command takes another slot, and the first call returns 45056.
    if (m_nMachineCommands >= kSlots) {
        m_overflowed = true;
        return std::nullopt;
    }
    const auto slot = static_cast<std::uint32_t>(m_nMachineCommands++);
    m_machineCommands[slot] = pluginCommand;
    return kFirstCommand + slot;
}

std::uint32_t MachineCommandMap::pluginCommand(std::uint32_t frameCommand) const {
    // Accepts 45056 to 45209.
    if (frameCommand < kFirstCommand || frameCommand >= kFirstCommand + kSlots) {
        return 0;
    }
    return m_machineCommands[frameCommand - kFirstCommand];
}

void MachineCommandMap::clear() {
    m_machineCommands.fill(0);
    m_nMachineCommands = 0;
    m_overflowed = false;
}

}  // namespace tarvex
