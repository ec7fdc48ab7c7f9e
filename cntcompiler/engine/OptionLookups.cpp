/*
 * Answers what an option column holds for a pattern row, letting a user micro's value take the
 * pixel's place. The lookups read the bitmap and override record in the shared compile state and
 * let PickOverride choose between them.
 */
#include "cntcompiler/engine/OptionLookups.h"
#include "cntcompiler/engine/OptionColumns.h"

namespace pellok {
namespace {

constexpr std::size_t OverrideValuesAt = 64;

}  // namespace

OptionLookups::OptionLookups(const CompileState& state) : m_state(state) {}

std::uint8_t OptionLookups::PickOverride(int overrideSwitch, int optionValue, int overrideValue) {
    const auto value = static_cast<std::uint8_t>(optionValue & 0xFF);
    const auto replacement = static_cast<std::uint8_t>(overrideValue & 0xFF);
    return (overrideSwitch & 0xFF) != 0 && replacement != 0 ? replacement : value;
}

std::uint8_t OptionLookups::Value(int column, int row, int overrideByte) const {
    return PickOverride(m_state.overrideSwitch, Pixel(column, row), OverrideByte(overrideByte));
}

std::uint8_t OptionLookups::MicroRowValue(int column, int row, int overrideByte) const {
    const int overrideSwitch =
        Pixel(optioncolumn::UserMicro, row) != 0 ? m_state.overrideSwitch : 0;
    return PickOverride(overrideSwitch, Pixel(column, row), OverrideByte(overrideByte));
}

std::uint8_t OptionLookups::GetRackingNeedles(int row) const {
    const auto needles = Value(optioncolumn::RackingNeedles, row, overridebyte::RackingNeedles);
    // The test comes after the override, so a micro can cancel racking with 100: pixel 5 under
    // override 100 gives 0, while override 0 would leave the 5.
    return needles == optioncolumn::RackingNeedlesNone ? 0 : needles;
}

std::uint8_t OptionLookups::OverrideByte(int overrideByte) const {
    // Override byte 7 is read at 71.
    const auto at = OverrideValuesAt + static_cast<std::size_t>(overrideByte);
    return overrideByte >= 0 && at < m_state.overrideRecord.size() ? m_state.overrideRecord[at] : 0;
}

}  // namespace pellok
