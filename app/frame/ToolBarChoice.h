#pragma once

#include <cstdint>
#include <span>

namespace tarvex {

// One of the four main tool bars: the buttons' command ids in order, 0 for a
// separator, and the size of their images.
struct ToolBarLayout {
    int resource;
    int buttonSize;
    std::span<const std::uint16_t> buttons;
};

// The tool bar with the object alignment and order commands when
// `objectCommands` (Draw key 52) is set, with large images when `largeIcons`
// (Main key 69) is set.
ToolBarLayout chooseMainToolBar(int objectCommands, int largeIcons);

}  // namespace tarvex
