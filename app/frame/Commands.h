#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace tarvex {

// A command of the frame's menus and tool bars: its id, its English text (the
// base text that is translated), its tool tip and the name of its image in
// the resources (":/icons/<name>.svg"); empty when it has none.
struct FrameCommand {
    std::uint16_t id;
    QStringView text;
    QStringView tip;
    QStringView icon;
};

// Every command of the frame's menus and tool bars.
std::span<const FrameCommand> frameCommands();

// The ids of the commands the frame itself carries out today.
namespace command {
inline constexpr std::uint16_t New = 57600;
inline constexpr std::uint16_t Open = 57601;
inline constexpr std::uint16_t Close = 57602;
inline constexpr std::uint16_t Save = 57603;
inline constexpr std::uint16_t SaveAs = 57604;
// The entries of the recent-file list, the newest first.
inline constexpr std::uint16_t RecentFile1 = 0xE110;
inline constexpr std::uint16_t PrintSetup = 57606;
inline constexpr std::uint16_t Print = 57607;
inline constexpr std::uint16_t PrintPreview = 57609;
inline constexpr std::uint16_t DrawSettings = 32909;
inline constexpr std::uint16_t PenBrushSettings = 32915;
inline constexpr std::uint16_t ModifyCanvasSize = 34092;
inline constexpr std::uint16_t Exit = 57665;
inline constexpr std::uint16_t About = 57664;
// The maker's movie as the about box.
inline constexpr std::uint16_t AboutMaker = 34184;
inline constexpr std::uint16_t StatusBar = 59393;
inline constexpr std::uint16_t Undo = 57643;
inline constexpr std::uint16_t Redo = 57644;
inline constexpr std::uint16_t Options = 32876;
inline constexpr std::uint16_t WindowList = 32825;
}  // namespace command

}  // namespace tarvex
