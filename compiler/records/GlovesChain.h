#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace compile {

// The gloves chain as a compile evaluates it from the gloves configuration:
// a step of 32 actions, each of three parts. Pattern documents and the
// gloves chain part of a machine file store these records as they are.

// Four bytes (byte 1 holds bit flags) and two values in tenths.
struct tagGlovesChainPart {
    std::array<std::uint8_t, 4> bytes{};
    std::int16_t value1 = 0;
    std::int16_t value2 = 0;

    void Reset() { *this = {}; }
    bool TestFlag(int bit) const { return ((bytes[1] >> bit) & 1U) != 0; }
    double GetValue1() const { return value1 / 10.0; }
    void SetValue1(double value) { value1 = Tenths(value); }
    void SetValue2(double value) { value2 = Tenths(value); }

    friend bool operator==(const tagGlovesChainPart&, const tagGlovesChainPart&) = default;

private:
    // Truncated toward zero and kept in 16 bits, as the stored field holds
    // it; a value with no whole form at all stores 0.
    static std::int16_t Tenths(double value) {
        const double tenths = std::trunc(value * 10.0);
        if (!(tenths > -9.0e18 && tenths < 9.0e18)) {
            return 0;
        }
        return static_cast<std::int16_t>(static_cast<std::int64_t>(tenths));
    }
};

struct tagGlovesChainAction {
    std::array<tagGlovesChainPart, 3> parts{};

    void Reset() { parts = {}; }

    friend bool operator==(const tagGlovesChainAction&, const tagGlovesChainAction&) = default;
};

struct tagGlovesChainStep {
    std::array<tagGlovesChainAction, 32> actions{};

    friend bool operator==(const tagGlovesChainStep&, const tagGlovesChainStep&) = default;
};

static_assert(sizeof(tagGlovesChainPart) == 8 && sizeof(tagGlovesChainAction) == 24 &&
              sizeof(tagGlovesChainStep) == 768);

}  // namespace compile
