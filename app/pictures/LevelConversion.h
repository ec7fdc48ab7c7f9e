#pragma once

#include "utility/bitmap/PixelFormat.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>

namespace tarvex {

// Reduces a direct-colour picture to two to seven grey levels, numbered 1
// (darkest) to 7. Modes 1 to 6 give two to seven levels; 0 converts nothing.
// A reference grey set by three sliders (0 to 255, weighted as red, green and
// blue) places the thresholds.

inline constexpr int kLevelModes = 6;
using LevelSliders = std::array<int, 3>;
// t1 to t6; -1 marks a threshold the mode does not use.
using LevelThresholds = std::array<int, 6>;

// Where the sliders go when a level button finds all three at 0.
LevelSliders StartingSliders(int mode);
// The grey of the slider positions in the component range of `format`: the
// 16-bit formats have 5- and 6-bit components.
int GetReferenceGray(handykit::PixelFormat format, const LevelSliders& sliders);
LevelThresholds ThresholdsOf(int mode, int referenceGray);
// The level of grey value `g`: the highest threshold in use it reaches picks
// its level; below t1 is 1.
std::uint8_t GetLevelIndex(int g, const LevelThresholds& thresholds);

// The picture scaled to `size` (nearest pixel) and then each pixel's grey
// classified against `thresholds`, as an 8-bit picture of level numbers with
// a grey colour table. Null for a size with a side of 0 or less, for a
// picture that is not direct colour, or when the memory runs out.
QImage ConvertToLevels(const handykit::RawPicture& source, const LevelThresholds& thresholds,
                       QSize size);

}  // namespace tarvex
