#pragma once

#include "drawing/dialogs/Refusal.h"
#include "platform/support/Export.h"

#include <optional>

namespace sketchkit {

// The pattern styles of a line's pen and a rectangle's brush, as radio
// indexes: solid, the fixed rhythms, for rectangles two meshes, and last the
// custom rhythm of drawn and blank cells.
inline constexpr int kLineCustomStyle = 7;
inline constexpr int kRectCustomStyle = 9;

// Whether a custom rhythm of `fill` drawn and `blank` blank cells is one the
// brushes can draw.
VEK_EXPORT bool CustomCountsFit(int fill, int blank);

// The pen of the line tool: groups Line (the unlock switch) and PenBrushLine.
struct VEK_EXPORT LineOptions {
    enum class Field { Fill };

    static constexpr int kMinimumSize = 1;
    static constexpr int kMaximumSize = 32;

    int unlock = 0;
    int style = 0;
    int fill = 0;
    int blank = 0;
    int size = 0;

    static LineOptions Load();
    // Unlocked, any custom counts pass.
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
    // The pen size a spin step of `delta` leads to, kept within the sizes a
    // spin offers; a typed size is never clamped.
    static int SpunSize(int size, int delta);
};

// The brush and size of the rectangle tool: groups Rect and PenBrushRect.
struct VEK_EXPORT RectOptions {
    enum class Field { Width, Height, Fill };

    int width = 0;
    int height = 0;
    int center = 0;
    int concentric = 0;
    int style = 0;
    int isMesh = 0;
    int fill = 0;
    int blank = 0;
    int normalMesh = 0;
    int transparency = 0;
    int symmetryHorz = 0;
    int symmetryVert = 0;

    static RectOptions Load();
    // The width first, then the height, then the custom counts.
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

}  // namespace sketchkit
