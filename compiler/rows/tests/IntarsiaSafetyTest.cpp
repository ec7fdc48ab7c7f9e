#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compiletest::CompileFailure;
using compiletest::Failed;

using compiletest::KnitWidth;
constexpr std::uint32_t IntarsiaSafetyRow = 2;
// Colour 1 knits the front bed, 2 the back; 20 moves its loop; 21 moves
// it one needle to the left.
constexpr std::uint8_t IntarsiaSafetyFront = 1;
constexpr std::uint8_t IntarsiaSafetyBack = 2;
constexpr std::uint8_t Moves = 20;
constexpr std::uint8_t MovesLeft = 21;
constexpr std::uint8_t Marker = 254;

class SafetyEngine : public compiletest::KnitRowCore {
public:
    SafetyEngine()
        : KnitRowCore(KnitWidth, 1), next(KnitWidth, IntarsiaSafetyFront), flags(KnitWidth, 0) {
        Option(compile::OptionIntarsiaSafeNeedle, 3);
        StartAt(IntarsiaSafetyRow);
    }

    // An area of `colour` over needles `first` to `last`.
    static std::vector<std::uint8_t> Area(std::uint32_t first, std::uint32_t last,
                                          std::uint8_t colour = IntarsiaSafetyFront) {
        std::vector<std::uint8_t> area(KnitWidth, 0);
        std::fill(area.begin() + first, area.begin() + last + 1, colour);
        return area;
    }

    bool Safe(const std::vector<std::uint8_t>& area, std::uint8_t side) {
        return core->Intarsia().IsIntarsiaSafe(area, next, flags, side);
    }

    std::vector<std::uint8_t> next;
    std::vector<std::uint8_t> flags;
};

TEST(IntarsiaSafety, TheNextRowsBedDecides) {
    SafetyEngine engine;
    EXPECT_TRUE(engine.Safe(SafetyEngine::Area(2, 7), 1));
    engine.next.assign(KnitWidth, IntarsiaSafetyBack);
    EXPECT_FALSE(engine.Safe(SafetyEngine::Area(2, 7), 1));
    EXPECT_FALSE(engine.Safe(SafetyEngine::Area(2, 7), 2));
    EXPECT_TRUE(engine.Safe(SafetyEngine::Area(2, 7, IntarsiaSafetyBack), 2));
    engine.Option(compile::OptionIntarsiaSafeNeedle, 0);
    EXPECT_TRUE(engine.Safe(SafetyEngine::Area(2, 7), 1));
}

TEST(IntarsiaSafety, OnlyTheNeedlesNearTheCarrierCount) {
    SafetyEngine engine;
    std::vector<std::uint8_t> area = SafetyEngine::Area(2, 7);
    area[7] = Moves;
    EXPECT_TRUE(engine.Safe(area, 2));
    EXPECT_FALSE(engine.Safe(area, 1));
    // A marker is no knitting needle: the search starts beside it.
    area = SafetyEngine::Area(2, 7);
    area[2] = Marker;
    area[5] = Moves;
    EXPECT_FALSE(engine.Safe(area, 2));
    area[5] = IntarsiaSafetyFront;
    area[6] = Moves;
    EXPECT_TRUE(engine.Safe(area, 2));
}

// A connect colour beside the area moves a loop onto its edge needle, onto
// the bed the next row does not knit there.
TEST(IntarsiaSafety, ALoopMovedInFromBesideCounts) {
    SafetyEngine engine;
    EXPECT_TRUE(engine.Safe(SafetyEngine::Area(2, 7), 1));
    engine.flags[8] = MovesLeft;
    EXPECT_FALSE(engine.Safe(SafetyEngine::Area(2, 7), 1));
    EXPECT_TRUE(engine.Safe(SafetyEngine::Area(2, 7), 2)) << "far from the carrier";
}

TEST(IntarsiaSafety, Failures) {
    SafetyEngine engine;
    EXPECT_EQ(CompileFailure([&] { engine.Safe(SafetyEngine::Area(2, 7), 0); }),
              (Failed{3, {int{IntarsiaSafetyRow} + 1}}));
    EXPECT_EQ(CompileFailure([&] { engine.Safe(SafetyEngine::Area(0, 3, MovesLeft), 1); }),
              (Failed{38, {int{IntarsiaSafetyRow} + 1, 1}}));
}

}  // namespace
