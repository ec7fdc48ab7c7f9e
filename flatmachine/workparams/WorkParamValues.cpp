/*
 * Sets, copies and converts the flat machine's work parameters. WorkParamBytes gives the current
 * byte form and TakeOlderForm reads it back, along with two shorter ones told apart by length. The
 * functions share no state and touch just the yarn stops the machine keeps, so a target record's
 * later entries survive.
 */
#include "flatmachine/workparams/WorkParamValues.h"

#include <algorithm>
#include <array>
#include <optional>

namespace velmar {
namespace {

// The positions of a row that a row of 8 values of an older form reaches.
constexpr int kOlderRowPositions = 8;

std::optional<std::size_t> StitchValuesOf(std::size_t byteCount) {
    for (const std::size_t values : {kStitchValues, std::size_t{256}, std::size_t{192}}) {
        // For example, 642 bytes match 2 * 192 + 258, the form with 192 stitch values.
        if (byteCount == OlderFormBytes(values)) {
            return values;
        }
    }
    return std::nullopt;
}

}  // namespace

void SetDefaultWorkParams(compile::tagWorkParamData& params) {
    params.firstTable.fill(kDefaultStitch);
    for (auto& table : params.byteTables) {
        table.fill(kDefaultByteValue);
    }
    for (std::size_t i = 0; i < kYarnStopEntries; ++i) {
        params.lastTable[i] = DefaultYarnStop(i);
    }
}

void TakeWorkParams(const compile::tagWorkParamData& from, compile::tagWorkParamData& to) {
    to.value = from.value;
    to.firstTable = from.firstTable;
    to.byteTables = from.byteTables;
    std::copy_n(from.lastTable.begin(), kYarnStopEntries, to.lastTable.begin());
}

std::vector<std::uint8_t> WorkParamBytes(const compile::tagWorkParamData& params) {
    std::vector<std::uint8_t> bytes = params.ToBytes();
    // Drops what the record holds after the machine's 1282 bytes.
    bytes.resize(kWorkParamBytes);
    return bytes;
}

bool TakeOlderForm(std::span<const std::uint8_t> bytes, compile::tagWorkParamData& params) {
    const std::optional<std::size_t> values = StitchValuesOf(bytes.size());
    const std::optional<compile::OlderWorkLayout> layout =
        values ? compile::ReadOlderLayout(bytes) : std::nullopt;
    if (!layout) {
        return false;
    }
    // Nothing is written before this point, so a refused form leaves the parameters whole.
    params.value = layout->value;
    if (*values == kStitchValues) {
        params.firstTable = layout->firstTable;
    } else {
        // The layout spreads the rows over the table's words already.
        const int rows = static_cast<int>(*values) / kOlderRowPositions;
        for (int row = 0; row < rows; ++row) {
            // Row 23, the last of the 24-row form, starts at entry 368 and fills 368 to 375; 376
            // to 383 stay.
            const auto first = static_cast<std::ptrdiff_t>(row * kStitchPositions);
            std::copy_n(layout->firstTable.begin() + first, kOlderRowPositions,
                        params.firstTable.begin() + first);
        }
    }
    params.byteTables = layout->byteTables;
    std::copy_n(layout->lastTable.begin(), kYarnStopEntries, params.lastTable.begin());
    return true;
}

}  // namespace velmar
