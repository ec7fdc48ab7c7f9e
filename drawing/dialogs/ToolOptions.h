#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace sketchkit {

// The options of the curve, text, air brush, rubber and selection tools as
// their dialogs show and store them.

// Main key 32: 0 multipoint curves, 1 two-point curves with a bend.
struct VEK_EXPORT CurveOptions {
    int mode = 0;

    static CurveOptions Load();
    void Save() const;
};

// Text key 0: where the text tool puts its text (0 mouse point, 1 selection,
// 2 paste).
struct VEK_EXPORT TextOutputOptions {
    int output = 0;

    static TextOutputOptions Load();
    void Save() const;
};

// Radius and density are at least 1, when read and when written.
struct VEK_EXPORT AirBrushOptions {
    int radius = 1;
    int density = 1;

    static AirBrushOptions Load();
    void Save() const;
};

struct VEK_EXPORT RubberOptions {
    int radius = 1;

    static RubberOptions Load();
    void Save() const;
};

// The knitting densities that measure a selection, stored in hundredths and
// shown with two decimals: rows and needles per 10 cm.
struct VEK_EXPORT SelectionDensityOptions {
    QString vert;
    QString horz;

    static SelectionDensityOptions Load();
    // Text that is not a number stores 0; decimals past the second are cut off.
    void Save() const;
};

// Selection key 0: a smooth move leaves the range's source cells cleared.
struct VEK_EXPORT SmoothMoveOptions {
    int cut = 0;

    static SmoothMoveOptions Load();
    void Save() const;
};

// The font style of the text tool and of text objects: the bold, italic,
// underline and strikeout bits of Text key 4.
VEK_EXPORT int GetTextFontStyle();

}  // namespace sketchkit
