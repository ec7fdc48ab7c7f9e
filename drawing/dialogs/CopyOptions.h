#pragma once

#include "drawing/dialogs/Refusal.h"
#include "platform/support/Export.h"

#include <optional>

namespace sketchkit {

// The options of the line, matrix and batch copy tools as their dialogs show
// and store them.

// LineCopy: copies along a line at `angle` degrees, counted clockwise (0) or
// counter-clockwise (1), `number` of them.
struct VEK_EXPORT LineCopyOptions {
    enum class Field { Number };

    int direction = 0;
    int angle = 0;
    int number = 0;

    // The stored angle modulo a full turn, 0 to 359.
    static LineCopyOptions Load();
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

// MatrixCopy: a grid of copies towards one corner (0 left up, 1 right up,
// 2 left down, 3 right down), counted across and down.
struct VEK_EXPORT MatrixCopyOptions {
    enum class Field { Horz, Vert };

    int direction = 0;
    int horz = 0;
    int vert = 0;

    static MatrixCopyOptions Load();
    // The horizontal count first.
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

// BatchCopy: how often the batch copy repeats, and how often it has so far;
// only the first is stored.
struct VEK_EXPORT BatchCopyOptions {
    enum class Field { Number };

    int number = 0;
    int times = 0;

    static BatchCopyOptions Load();
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

}  // namespace sketchkit
