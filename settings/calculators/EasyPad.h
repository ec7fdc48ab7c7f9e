#pragma once

#include "platform/support/Export.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace prefsmith {

// The one-click number pads: decimal digits (mode 0), a hexadecimal pad
// (mode 1) and the values 0 to 18 (mode 2), each ending with an ESC button
// that stands for no choice.
inline constexpr int kEscValue = -1;
inline constexpr int kPadCell = 30;

struct EasyKey {
    QString label;  // the base text "ESC" for the ESC button
    int value;
};

struct EasyPad {
    int rows;
    int columns;
    std::vector<EasyKey> keys;  // left to right, top to bottom
};

// Modes other than 1 and 2 give the decimal pad.
VEK_EXPORT EasyPad easyPad(int mode);

// The cell of the key that follows `keysBefore` keys; the ESC button
// stretches to the end of its row.
VEK_EXPORT QRect easyKeyCell(int keysBefore, int columns, bool esc);

VEK_EXPORT QSize easyPadSize(const EasyPad& pad);

// A limit of 0 or more greys out the values above it.
constexpr bool easyKeyEnabled(int value, int limit) {
    return limit < 0 || value <= limit;
}

}  // namespace prefsmith
