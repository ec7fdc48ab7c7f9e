/*
 * Checks the sides and emptiness of a Rect for ordinary, degenerate and extreme corners, including
 * those whose difference does not fit 32 bits.
 */
#include "platform/support/Rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using platform::Rect;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// The largest distance between two corners, 2^32 - 1; Max is widened first because the subtraction
// would overflow in 32 bits.
constexpr std::int64_t Span = std::int64_t{Max} - Min;

TEST(Rect, SidesAndEmptinessHoldForEveryCorner) {
    // Sides keep their sign: left Max and right Min give Min - Max, which is -Span, and the
    // rectangle is empty. One side without extent is enough for that, as with width 0 and height
    // 3.
    const struct {
        const char* name;
        Rect rect;
        std::int64_t width;
        std::int64_t height;
        bool empty;
    } cases[] = {
        {.name = "ordinary", .rect = {2, 1, 6, 4}, .width = 4, .height = 3, .empty = false},
        {.name = "no width", .rect = {2, 1, 2, 4}, .width = 0, .height = 3, .empty = true},
        {.name = "bottom far above the top",
         .rect = {0, 2, 6, Min},
         .width = 6,
         .height = std::int64_t{Min} - 2,
         .empty = true},
        {.name = "right far left of the left",
         .rect = {Max, 0, Min, 1},
         .width = -Span,
         .height = 1,
         .empty = true},
        {.name = "every int",
         .rect = {Min, Min, Max, Max},
         .width = Span,
         .height = Span,
         .empty = false},
        {.name = "from the largest int",
         .rect = {Max, 0, Max, 1},
         .width = 0,
         .height = 1,
         .empty = true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.rect.width(), test.width);
        EXPECT_EQ(test.rect.height(), test.height);
        EXPECT_EQ(test.rect.isEmpty(), test.empty);
    }
}

}  // namespace
