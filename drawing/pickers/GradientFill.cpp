/*
 * Turns the choices of the gradient page into fields of a fill: first kind and mode, then the two
 * colours with their opacities.
 */
#include "drawing/pickers/GradientFill.h"

#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/PickerColours.h"

#include <algorithm>

namespace sketchkit {
namespace {

// Percent to alpha, rounded down: 30 gives 70 * 255 / 100 = 178.
int opacityOf(int transparency) {
    return (100 - std::clamp(transparency, 0, 100)) * 255 / 100;
}

}  // namespace

void ApplyShadingStyle(int style, FillDescription& fill) {
    if (style < kFromCorner) {
        fill.fillKind = kLinearGradientFill;
        fill.gradientMode = style;
    } else {
        // The gradient mode keeps its value; path gradients do not read it.
        fill.fillKind = kPathGradientFill;
    }
}

void ApplyGradientColours(const GradientColours& colours, FillDescription& fill) {
    ApplyShadingStyle(colours.shadingStyle, fill);
    // Higher is lighter: 0 is black, 50 gives 127, 100 is white.
    const int grey = std::clamp(colours.darkness, 0, 100) * 255 / 100;
    const QRgb second = colours.colourMode == CEffectDlg::kOneColour ? qRgb(grey, grey, grey)
                                                                     : ArgbOf(colours.second);
    fill.fore = ArgbOf(colours.first, opacityOf(colours.fromTransparency));
    fill.back =
        qRgba(qRed(second), qGreen(second), qBlue(second), opacityOf(colours.toTransparency));
}

}  // namespace sketchkit
