/*
 * Checks StretchRect on pictures smaller than, equal to and larger than their area and on extreme
 * areas, and XorRect on overlapping and separate rectangles.
 */
#include "utility/geometry/RectFit.h"

#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Rect;

TEST(RectFit, StretchCentresSmallPicturesAndShrinksLargeOnes) {
    const Rect area{10, 20, 210, 220};
    // Tall: 400 / 50 is steeper than 200 / 200, so the width becomes 50 / (400 / 200) = 25 and
    // left is 10 + 175 / 2 = 97. Odd shrink: 200 / (300 / 100) = 66.7 is cut to 66, and (100 - 66)
    // / 2 = 17. No width: 0 / 0 is not a number, so the height becomes 0, centred at 5.
    const struct {
        const char* name;
        Rect area;
        int width, height;
        Rect box;
    } cases[] = {
        {"smaller both ways", area, 100, 50, {60, 95, 160, 145}},
        {"wide", area, 400, 200, {10, 70, 210, 170}},
        {"tall", area, 50, 400, {97, 20, 122, 220}},
        {"same size", area, 200, 200, area},
        {"as high as the area", area, 100, 200, {60, 20, 160, 220}},
        {"odd shrink truncates", {0, 0, 100, 100}, 300, 200, {0, 17, 100, 83}},
        {"no width anywhere", {0, 0, 0, 10}, 0, 5, {0, 5, 0, 5}},
        {"area of every int",
         {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
          std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
         100,
         50,
         {-51, -26, 49, 24}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(handykit::StretchRect(test.area, test.width, test.height), test.box);
    }
}

TEST(RectFit, XorRectIsTheOverlapOfTheNormalisedRectangles) {
    // Normalised, these are {0, 0, 10, 10} and {5, 5, 15, 20}.
    EXPECT_EQ(handykit::XorRect({10, 10, 0, 0}, {5, 20, 15, 5}), (Rect{5, 5, 10, 10}));
    const Rect apart = handykit::XorRect({0, 0, 10, 10}, {20, 30, 25, 35});
    EXPECT_EQ(apart, (Rect{20, 30, 10, 10}));
    EXPECT_TRUE(apart.isEmpty());
}
