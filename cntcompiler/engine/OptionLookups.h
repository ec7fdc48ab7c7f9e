#pragma once

#include "cntcompiler/engine/CompileState.h"

#include <cstdint>

// The function-line values of the option bitmap, one column per item and
// one row per pattern row, with a user micro's own values in place of them
// while it is expanded.
namespace pellok {

// Value bytes of a user-micro row, by the option column they stand for.
namespace overridebyte {
inline constexpr int KnitModifier = 2;        // column 18
inline constexpr int RackingDirection = 6;    // column 28
inline constexpr int RackingNeedles = 7;      // column 29
inline constexpr int RackingPlus = 8;         // column 30
inline constexpr int SystemArrangement = 27;  // column 65 reads the byte of the item before it
inline constexpr int ClashExempt = 47;        // column 98
}  // namespace overridebyte

class OptionLookups {
public:
    explicit OptionLookups(const CompileState& state);

    // The override value when the switch and the override value are both
    // non-zero, else the option value; only the low 8 bits of each count.
    static std::uint8_t PickOverride(int overrideSwitch, int optionValue, int overrideValue);

    // The plain pixel of the option bitmap. Inline: a row reads dozens.
    std::uint8_t Pixel(int column, int row) const {
        if (m_state.optionBitmap == nullptr || column < 0 || row < 0) {
            return 0;
        }
        return m_state.optionBitmap->Pixel(static_cast<std::uint32_t>(column),
                                           static_cast<std::uint32_t>(row));
    }

    // The pixel, or the current user-micro row's `overrideByte` while the
    // switch is on.
    std::uint8_t Value(int column, int row, int overrideByte) const;

    // As Value, but the user micro counts only on a row that names one
    // (column 9 non-zero).
    std::uint8_t MicroRowValue(int column, int row, int overrideByte) const;

    // Column 29 of the row with its override; 100 reads as 0.
    std::uint8_t GetRackingNeedles(int row) const;

    const CompileState& State() const { return m_state; }

private:
    std::uint8_t OverrideByte(int overrideByte) const;

    const CompileState& m_state;
};

}  // namespace pellok
