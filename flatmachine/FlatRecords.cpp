/*
 * Three independent helpers: one raises compile options to their lowest usable value, one builds
 * the starting options of a conversion, and one parses octal text within the bounds of its field.
 */
#include "flatmachine/FlatRecords.h"

#include <algorithm>

namespace velmar {

void ClampCompileParameter(compile::tagMachineCompileParameter& parameter) {
    for (const compile::CompileOption option :
         {compile::OptionJacquardTuckInterval, compile::OptionJacquardTuckNumber}) {
        parameter[option] = std::max(parameter[option], 1);
    }
    parameter[compile::OptionAutoYarnFollow] =
        std::max(parameter[compile::OptionAutoYarnFollow], 0);
}

compile::ShimaControlParams ConstructedShimaControlParams() {
    constexpr std::int32_t kReorderUnit = 7;
    return {.ProgressCallback = nullptr,
            .EnableYarn18 = 0,
            .ReplacYarn18 = 0,
            .FilterEmptyRow = 0,
            .CheckYarnPosition = 0,
            .BoardType = 0,
            .PrintYarnInfo = 0,
            .SortYarnList = 1,
            .ReorderSystems = 1,
            .ReorderUnit = kReorderUnit};
}

// The digits stop at the end of the field, so that a field without its
// terminating byte is never read past; a value beyond 32 bits is refused.
std::optional<std::uint32_t> ReadOctalField(std::span<const std::uint8_t> field) {
    const auto isBlank = [](std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto at = std::find_if_not(field.begin(), field.end(), isBlank);
    std::uint64_t value = 0;
    bool digits = false;
    for (; at != field.end() && *at >= '0' && *at <= '7'; ++at) {
        // For the text "17 " the value goes 1, then 1 * 8 + 7 = 15, and the blank ends the loop.
        value = value * 8 + static_cast<std::uint64_t>(*at - '0');
        // Tested after each digit, so the 64-bit value never grows past 35 bits and cannot wrap,
        // however long the field is.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        digits = true;
    }
    // Tells a field without digits from one that holds "0", which returns 0.
    if (!digits) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace velmar
