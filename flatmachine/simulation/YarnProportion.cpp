/*
 * Turns simulated knit lines into yarn shares in two steps. A first pass adds loop counts and
 * start-to-end distances from the lines into one accumulator per carrier. The second pass weighs
 * these as one amount each, sums them, and scales each row against that sum, so no row can be made
 * before all lines are counted.
 */
#include "flatmachine/simulation/YarnProportion.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velmar {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiLessOne = 2.141592653589793;

struct CarrierYarn {
    std::int64_t Loops = 0;
    std::int64_t BothBeds = 0;  // positions where both beds took a loop
    std::int64_t Span = 0;      // needles from start to end point, summed over the lines

    // A position looped on both beds adds 2 to Loops and 1 to BothBeds, so it weighs pi + (pi -
    // 1), about 5.28.
    double Amount() const {
        return static_cast<double>(BothBeds) * kPi +
               static_cast<double>(Loops - BothBeds) * kPiLessOne + static_cast<double>(Span);
    }
};

using CarrierYarns = std::array<CarrierYarn, SimulateCarriers>;

void CountLine(const tagSimulateKnitLine& line, CarrierYarns& yarns) {
    std::array<int, SimulateCarriers> lastStart;
    std::array<int, SimulateCarriers> lastEnd;
    // -1 means not seen, since position 0 is a valid point.
    lastStart.fill(-1);
    lastEnd.fill(-1);
    const std::vector<tagSimulateNeedle> needles = line.Needles();
    for (std::size_t position = 0; position < needles.size(); ++position) {
        const tagSimulateNeedle& needle = needles[position];
        const int front = needle.HoldsLoop(0) ? 1 : 0;
        const int back = needle.HoldsLoop(1) ? 1 : 0;
        for (std::size_t k = 0; k < yarns.size(); ++k) {
            // Bit k of the mask stands for carrier k + 1.
            if ((needle.Yarns >> k & 1u) == 0) {
                continue;
            }
            yarns[k].Loops += front + back;
            yarns[k].BothBeds += front & back;
            // The flag belongs to the needle, so it counts for every carrier working there; a
            // later position replaces an earlier one.
            if (needle.TestFlag(FlagYarnStart)) {
                lastStart[k] = static_cast<int>(position);
            }
            if (needle.TestFlag(FlagYarnEnd)) {
                lastEnd[k] = static_cast<int>(position);
            }
        }
    }
    for (std::size_t k = 0; k < yarns.size(); ++k) {
        if (lastStart[k] >= 0 && lastEnd[k] >= 0) {
            // Start may lie above end; both points count, so 18 and 21 give 4, and a single needle
            // gives 1.
            yarns[k].Span += std::abs(lastStart[k] - lastEnd[k]) + 1;
        }
    }
}

}  // namespace

std::vector<tagYarnProportion> CountYarnProportion(std::span<const tagSimulateKnitLine> lines,
                                                   const std::function<int(int carrier)>& colorNo) {
    CarrierYarns yarns{};
    for (const tagSimulateKnitLine& line : lines) {
        if (!line.TestLineFlag(LineNoStatistics)) {
            CountLine(line, yarns);
        }
    }
    double total = 0.0;
    for (const CarrierYarn& yarn : yarns) {
        total += yarn.Amount();
    }
    std::vector<tagYarnProportion> rows;
    // Also keeps the division by total below away from zero.
    if (total < 1.0) {
        return rows;
    }
    for (std::size_t k = 0; k < yarns.size(); ++k) {
        // Any line with both points adds at least 1, so zero means there was none; such a
        // carrier's loops still stay in total.
        if (yarns[k].Span == 0) {
            continue;
        }
        tagYarnProportion& row = rows.emplace_back();
        row.ColorNo = static_cast<std::uint8_t>(colorNo(static_cast<int>(k) + 1));
        row.Circles = static_cast<std::int32_t>(std::trunc(yarns[k].Amount() / kPi));
        // In ten-thousandths, from the already truncated circles: a lone carrier with amount 10
        // has 3 circles and gets 9424, not 10000.
        row.Proportion = static_cast<std::int32_t>(std::trunc(row.Circles * kPi / total * 10000.0));
    }
    return rows;
}

}  // namespace velmar
