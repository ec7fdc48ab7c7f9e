#pragma once

#include <cstdint>

namespace tarvex {

// How the main window dresses a tool's strokes with the pen and brush
// settings.
enum class PenBrushKind : std::uint8_t { None = 0, Line = 1, Shape = 2 };

}  // namespace tarvex
