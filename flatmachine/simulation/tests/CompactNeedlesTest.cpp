#include "flatmachine/simulation/CompactNeedles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using velmar::CompactNeedles;
using velmar::NeedleColumns;
using velmar::tagSimulateNeedle;

std::vector<tagSimulateNeedle> NeedlesOf(const NeedleColumns& columns) {
    std::vector<tagSimulateNeedle> needles;
    const NeedleColumns::Entries entries = columns.Read();
    for (std::size_t p = 0; p < columns.size(); ++p) {
        needles.push_back(entries.At(p));
    }
    return needles;
}

// Columns whose fields mostly repeat or step by a small amount, from values
// just below where 32- and 16-bit numbers wrap: steps of +1 then +2 (whose
// mean rounds onto the middle entry) and steps across the wrap are as
// common as the steps a prediction may take. The back links start as words
// that are not valid but name positions farther off than any valid one.
NeedleColumns SteppingColumns(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const auto step = [&random] { return std::uniform_int_distribution<int>(-1, 2)(random); };
    const auto rarely = [&random] {
        return std::uniform_int_distribution<int>(0, 15)(random) == 0;
    };
    NeedleColumns columns;
    columns.Reset(count);
    std::array<std::uint32_t, 2> numbers{0xFFFFFFF0u, 5};
    std::array<std::uint16_t, 2> links{0xFFF0, 0x0FFE};
    for (std::size_t p = 0; p < count; ++p) {
        columns.yarns[p] = rarely() ? 3u : 1u;
        columns.stopYarns[p] = rarely() ? 2u : 0u;
        columns.loops[p] = rarely() ? std::uint8_t{0x12} : std::uint8_t{0x10};
        columns.flags[p] = rarely() ? 1u << velmar::FlagAddedFront : 0u;
        for (std::size_t bed = 0; bed < 2; ++bed) {
            numbers[bed] += static_cast<std::uint32_t>(step());
            links[bed] = static_cast<std::uint16_t>(links[bed] + step());
            columns.stitchNos[bed][p] = numbers[bed];
            columns.links[bed][p] = links[bed];
        }
    }
    return columns;
}

// Packed from the replay's columns, needles come back exactly, with the
// reach of their links, for every length around the blocks the columns are
// compared in: the packing from a plain array, which compares nothing
// ahead, packs the same.
TEST(CompactNeedles, ColumnsUnpackAsTheyWereAtEveryLength) {
    for (const std::size_t count : {0u, 1u, 2u, 17u, 18u, 19u, 33u, 40u, 255u, 2032u}) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << count << " needles, seed " << seed);
            const NeedleColumns columns = SteppingColumns(count, seed);
            const std::vector<tagSimulateNeedle> needles = NeedlesOf(columns);
            const CompactNeedles packed(columns);
            const CompactNeedles plain{std::span<const tagSimulateNeedle>(needles)};
            EXPECT_EQ(packed.Unpack(), needles);
            EXPECT_EQ(packed.LinkReach(), plain.LinkReach());
            EXPECT_EQ(packed.HeldBytes(), plain.HeldBytes());
        }
    }
}

}  // namespace
