/*
 * Turns the stored pen-and-brush settings into fill images and a line width, with a custom mask
 * taking precedence over the settings.
 */
#include "app/workspace/PenBrush.h"

#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/PropertyPenBrush.h"

namespace tarvex {
namespace {

// Keys of the PenBrushLine and PenBrushRect groups.
constexpr int kTransparency = 4;
constexpr int kNormalMesh = 5;
constexpr int kSymmetryHorz = 6;
constexpr int kSymmetryVert = 7;

// Keeps the low eight bits: 300 becomes 44, and 256 becomes 0, for which CreateFillImage builds
// nothing.
std::uint8_t asByte(int value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

FillPatternOptions ReadFillPatternOptions(PenBrushKind kind) {
    if (kind == PenBrushKind::Line) {
        return {.transparency = GetPenBrushLineParameters(kTransparency) != 0};
    }
    return {.transparency = GetPenBrushRectParameters(kTransparency) != 0,
            .normalMesh = GetPenBrushRectParameters(kNormalMesh) != 0,
            .symmetryHorz = GetPenBrushRectParameters(kSymmetryHorz) != 0,
            .symmetryVert = GetPenBrushRectParameters(kSymmetryVert) != 0};
}

int BuildPenImages(FillImages& images, PenBrushKind kind, const CustomFillPattern& custom,
                   std::uint8_t colour, const QList<QRgb>& palette) {
    // Freed first, so that None and style 0 leave no images from the previous tool.
    images.FreeFillImages();
    if (kind == PenBrushKind::None) {
        return 1;
    }
    if (!custom.empty()) {
        // The result is not passed on; after a failed build the images are simply null and the
        // width is still 1.
        images.CreateFillImage(custom, colour, palette);
        return 1;
    }
    int style = 0;
    int fill = 0;
    int blank = 0;
    int mesh = 0;
    int width = 1;
    prefsmith::CPropertyPenBrush::GetPenBrush(style, fill, blank, mesh, width,
                                              kind == PenBrushKind::Line);
    if (style != 0) {
        images.CreateFillImage({.fill = asByte(fill), .blank = asByte(blank), .mesh = mesh != 0},
                               ReadFillPatternOptions(kind), colour, palette);
    }
    // Returned for style 0 too, so a solid line keeps its pen size without any image.
    return width;
}

}  // namespace tarvex
