#pragma once

#include "platform/support/Export.h"

#include <QCursor>

namespace sketchkit {

// The library's own cursors, by their numbers.
enum ToolCursorId : int {
    kCursorCopyObjects = 4000,  // Ctrl over the selection tool's view
    kCursorAddObjects = 4001,   // Shift over it
    kCursorCross = 4005,        // a drawing tool without a direction
    kCursorPan = 4006,          // panning with the right button
    kCursorPencil = 4007,       // the point tools
    kCursorFill = 4009,         // the fills and the colour change
    kCursorPicker = 4010,       // the colour picker
    kCursorRepeat = 4012,       // the line, matrix and batch copies
    kCursorRight = 4031,        // strokes run to the right
    kCursorDown = 4032,         // strokes run down
    kCursorDownLarge = 4044,
    kCursorRightLarge = 4045,
};

// Drawn once per number and kept; an unknown number gives the arrow.
VEK_EXPORT QCursor ToolCursor(int id);

}  // namespace sketchkit
