#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/OptionColumns.h"

#include <cstddef>
#include <cstdint>

// The function-line values of the option bitmap, one column per item and
// one row per pattern row, with a user micro's own values in place of them
// while it is expanded.
//
// Every lookup is inline: a row and the pages it fills read dozens, and the
// callers name their columns and override bytes as constants.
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
    explicit OptionLookups(const CompileState& state) : m_state(state) {}

    // The override value when the switch and the override value are both
    // non-zero, else the option value; only the low 8 bits of each count.
    static std::uint8_t PickOverride(int overrideSwitch, int optionValue, int overrideValue) {
        const auto value = static_cast<std::uint8_t>(optionValue & 0xFF);
        const auto replacement = static_cast<std::uint8_t>(overrideValue & 0xFF);
        return (overrideSwitch & 0xFF) != 0 && replacement != 0 ? replacement : value;
    }

    // The plain pixel of the option bitmap.
    std::uint8_t Pixel(int column, int row) const {
        if (m_state.optionBitmap == nullptr || column < 0 || row < 0) {
            return 0;
        }
        return m_state.optionBitmap->Pixel(static_cast<std::uint32_t>(column),
                                           static_cast<std::uint32_t>(row));
    }

    // The pixel, or the current user-micro row's `overrideByte` while the
    // switch is on.
    std::uint8_t Value(int column, int row, int overrideByte) const {
        return PickOverride(m_state.overrideSwitch, Pixel(column, row), OverrideByte(overrideByte));
    }

    // As Value, but the user micro counts only on a row that names one
    // (column 9 non-zero).
    std::uint8_t MicroRowValue(int column, int row, int overrideByte) const {
        const int overrideSwitch =
            Pixel(optioncolumn::UserMicro, row) != 0 ? m_state.overrideSwitch : 0;
        return PickOverride(overrideSwitch, Pixel(column, row), OverrideByte(overrideByte));
    }

    // Column 29 of the row with its override; 100 reads as 0.
    std::uint8_t GetRackingNeedles(int row) const {
        const auto needles = Value(optioncolumn::RackingNeedles, row, overridebyte::RackingNeedles);
        return needles == optioncolumn::RackingNeedlesNone ? 0 : needles;
    }

    const CompileState& State() const { return m_state; }

private:
    // Where the user-micro row keeps the values that stand in for columns.
    static constexpr std::size_t OverrideValuesAt = 64;

    std::uint8_t OverrideByte(int overrideByte) const {
        const auto at = OverrideValuesAt + static_cast<std::size_t>(overrideByte);
        return overrideByte >= 0 && at < m_state.overrideRecord.size() ? m_state.overrideRecord[at]
                                                                       : 0;
    }

    const CompileState& m_state;
};

}  // namespace pellok
