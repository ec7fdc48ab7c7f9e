#include "flatmachine/simulation/NeedleColumns.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using velmar::NeedleColumns;

// Loop bytes whose codes all hold a loop or none.
constexpr std::array<std::uint8_t, 7> kHolding{0x00, 0x01, 0x10, 0x12, 0x24, 0x41, 0x44};

// Every pair of loop codes, at every length around the blocks the columns
// are closed in: the carriers and all flags but the overlaps go, each
// holding code (1, 2, 4) becomes an old loop, and a needle with any other
// code but 0 is told of.
TEST(NeedleColumns, CloseLineKeepsTheHoldingLoopsAsOldLoops) {
    constexpr std::uint32_t kOverlaps =
        1u << velmar::FlagOverlapFront | 1u << velmar::FlagOverlapBack;
    for (const std::size_t count : {1u, 15u, 16u, 17u, 40u, 256u}) {
        // Shift 256 and on: only the bytes that hold, but one.
        for (std::size_t shift = 0; shift < 512; shift += 37) {
            SCOPED_TRACE(testing::Message() << count << " needles from loop byte " << shift);
            NeedleColumns columns;
            columns.Reset(count);
            bool goes = false;
            for (std::size_t p = 0; p < count; ++p) {
                const auto loops = shift < 256          ? static_cast<std::uint8_t>(p + shift)
                                   : p == shift % count ? std::uint8_t{0x35}
                                                        : kHolding[(p + shift) % kHolding.size()];
                columns.loops[p] = loops;
                columns.flags[p] = 0xFFFFFFFFu - static_cast<std::uint32_t>(p);
                columns.yarns[p] = 7;
                for (const int bed : {0, 1}) {
                    const int code = velmar::LoopCode(loops, bed);
                    goes = goes || (code != velmar::LoopEmpty && !velmar::HoldingCode(code));
                }
            }
            EXPECT_EQ(columns.CloseLine(), goes);
            for (std::size_t p = 0; p < count; ++p) {
                const std::uint8_t loops = columns.loops[p];
                std::uint32_t flags = (0xFFFFFFFFu - static_cast<std::uint32_t>(p)) & kOverlaps;
                for (const int bed : {0, 1}) {
                    flags = velmar::WithFlag(flags, velmar::OldLoopFlag(bed),
                                             velmar::HoldingCode(velmar::LoopCode(loops, bed)));
                }
                EXPECT_EQ(columns.flags[p], flags) << "needle " << p;
                EXPECT_EQ(columns.yarns[p], 0u) << "needle " << p;
            }
        }
    }
}

}  // namespace
