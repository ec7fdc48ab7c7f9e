#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <array>

namespace handykit {

// A version text read as four numbers. Commas and blanks count as points; the
// first number is the text before the first point, the second and third the
// texts between the points, the fourth everything after the third point. Each
// is read as a C integer (leading white space and a sign, then digits; nothing
// readable is 0). A text without a point is 0.0.0.0, and a missing later point
// leaves the numbers after it 0.
VEK_EXPORT std::array<int, 4> parseVersion(const QString& text);

// True when `first` is a later version than `second`: the first of the four
// numbers that differs is greater.
VEK_EXPORT bool IsVersionNew(const QString& first, const QString& second);

}  // namespace handykit
