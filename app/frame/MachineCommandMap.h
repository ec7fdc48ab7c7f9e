#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tarvex {

// The frame's commands for a machine plug-in's menu and tool-bar commands:
// slot i holds the plug-in command behind frame command 45056 + i (0: free).
// The machine menu and the machine tool bar share one map, so one plug-in
// command has one frame command wherever it appears.
class MachineCommandMap {
public:
    static constexpr std::uint32_t kFirstCommand = 45056;
    static constexpr int kSlots = 154;

    // The frame command of `pluginCommand`, handing out the slot after the
    // last one given when it has none yet. Nothing when the map is full: the
    // command then has no frame command and its button or item is left out.
    std::optional<std::uint32_t> MapMachineCommand(std::uint32_t pluginCommand);
    // The menu walk's numbering: `pluginCommand` takes the slot the counter
    // names, mapped before or not, and the counter moves on. Nothing when the
    // map is full.
    std::optional<std::uint32_t> RecordMenuCommand(std::uint32_t pluginCommand);
    // True once a command found no slot since the last clear().
    bool overflowed() const { return m_overflowed; }
    // The plug-in command behind a frame command; 0 outside the range or free.
    std::uint32_t pluginCommand(std::uint32_t frameCommand) const;
    void clear();

private:
    std::array<std::uint32_t, kSlots> m_machineCommands{};
    // The slot counter. The menu walk fills the slot it names and then moves
    // it; a new tool-bar command moves it first, so that a tool bar alone
    // starts at slot 1.
    int m_nMachineCommands = 0;
    bool m_overflowed = false;
};

}  // namespace tarvex
