#pragma once

#include <cstdint>

// One entry of an accelerator table: the key, its modifier flags and the
// command it runs. The flag bits are those of the shortcut table's KeyMask
// (1 virtual key, 2 no menu highlight, 4 Shift, 8 Ctrl, 16 Alt).
struct ACCEL {
    std::uint8_t fVirt = 0;
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;

    bool operator==(const ACCEL&) const = default;
};
