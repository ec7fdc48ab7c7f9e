#pragma once

#include <QColor>

#include <cstdint>

namespace sketchkit {

// A colour setting as the settings store it: red in the low byte, then green
// and blue.
inline QColor fromColorRef(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
            static_cast<int>((bits >> 16) & 0xFF)};
}

}  // namespace sketchkit
