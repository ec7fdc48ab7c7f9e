#pragma once

#include "drawing/dialogs/Refusal.h"
#include "platform/support/Export.h"

#include <optional>

namespace sketchkit {

// The options of the fill, fill copy, row fill and border tools as their
// dialogs show and store them.

// Fill keys 0, 1, 2, 4 and 5.
struct VEK_EXPORT FillOptions {
    enum class Field { BorderColor };

    int byColor = 0;
    int connect = 0;
    int zero = 0;
    int enableBorderColor = 0;
    int borderColor = 0;

    static FillOptions Load();
    // An enabled border colour must be a colour index, 0 to 255; a disabled
    // one is kept as stored.
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

// Fill keys 3 (the direction's radio index), 0, 1 and 2.
struct VEK_EXPORT FillCopyOptions {
    int direction = 0;
    int byColor = 0;
    int connect = 0;
    int zero = 0;

    static FillCopyOptions Load();
    void Save() const;
};

// FillOneCircle: one circle, by colour, and by rows (1) or by columns (0).
struct VEK_EXPORT FillOneCircleOptions {
    int fillOneCircle = 0;
    int byColor = 0;
    int row = 0;

    static FillOneCircleOptions Load();
    void Save() const;
};

// Border keys 0 and 1, and the width every border command shares.
struct VEK_EXPORT BorderOptions {
    enum class Field { Width };

    int outer = 0;
    int currentPlace = 0;
    int width = 0;

    static BorderOptions Load();
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

}  // namespace sketchkit
