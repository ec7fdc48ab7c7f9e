#pragma once

#include "drawing/pickers/FillDescription.h"
#include "platform/support/Export.h"

#include <cstdint>

namespace sketchkit {

// The six shading styles of the gradient page: 0 horizontal, 1 vertical,
// 2 diagonal up, 3 diagonal down (linear gradients in that mode), 4 from
// corner and 5 from centre (path gradients).
inline constexpr int kShadingStyleCount = 6;
inline constexpr int kFromCorner = 4;

// The fill kind of `style`, and for a linear style its gradient mode; a path
// style keeps the mode the fill has.
VEK_EXPORT void ApplyShadingStyle(int style, FillDescription& fill);

// What the gradient page's controls say about the colours.
struct GradientColours {
    int shadingStyle = 0;
    // CEffectDlg::ColourMode: one colour and a grey level, or two colours.
    std::uint8_t colourMode = 2;
    // 0x00BBGGRR.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // One colour mode: the grey from 0 black to 100 white.
    int darkness = 0;
    // Percent transparency of the fore and the back colour.
    int fromTransparency = 0;
    int toTransparency = 0;
};

// The gradient `colours` describe, into `fill`: its kind and mode as
// ApplyShadingStyle sets them, the fore colour from the first colour and the
// back colour from the second or the grey, each with the opacity of its
// transparency (100 − percent) × 255 / 100.
VEK_EXPORT void ApplyGradientColours(const GradientColours& colours, FillDescription& fill);

}  // namespace sketchkit
