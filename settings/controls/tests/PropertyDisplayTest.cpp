/*
 * Checks the functions that turn property values into the text a cell shows, along with the
 * numbers that go with it and the search for an option. Input that fits nothing, such as an index
 * out of range or a total of 0, gives an empty text, 0 or -1.
 */
#include "settings/controls/PropertyDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PropertyDisplay, CutsNumbersToTheirDecimalPlaces) {
    struct Case {
        double value;
        int decimals;
        bool negatives;
        const char* text;
        double stored;
    };
    // Numbers are rounded and lose their trailing zeros: 1.996 becomes 2.00 and shows as "2", and
    // -7.5 goes away from zero to -8. Without negatives the sign is dropped, so -3.456 gives 3.46.
    // The stored value is the rounded one, not the input.
    const Case cases[] = {
        {.value = 3.14159, .decimals = 2, .negatives = true, .text = "3.14", .stored = 3.14},
        {.value = 1.05, .decimals = 2, .negatives = true, .text = "1.05", .stored = 1.05},
        {.value = 1.996, .decimals = 2, .negatives = true, .text = "2", .stored = 2.0},
        {.value = 2.5, .decimals = 3, .negatives = true, .text = "2.5", .stored = 2.5},
        {.value = -7.5, .decimals = 0, .negatives = true, .text = "-8", .stored = -8.0},
        {.value = -3.456, .decimals = 2, .negatives = false, .text = "3.46", .stored = 3.46},
        {.value = 0.0, .decimals = 1, .negatives = true, .text = "0", .stored = 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const prefsmith::CutNumber cut = prefsmith::cutNumber(c.value, c.decimals, c.negatives);
        EXPECT_EQ(cut.text, c.text);
        EXPECT_DOUBLE_EQ(cut.value, c.stored);
    }
}

TEST(PropertyDisplay, ACutToZeroKeepsItsSign) {
    const prefsmith::CutNumber cut = prefsmith::cutNumber(-0.04, 1, true);
    EXPECT_EQ(cut.text, "-0");
    EXPECT_EQ(cut.value, 0.0);
    // Needed beside the check above, because -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(cut.value));
}

TEST(PropertyDisplay, ShowsEntriesProgressPasswordsAndFonts) {
    const QStringList entries{"Low", "High"};
    EXPECT_EQ(prefsmith::entryText(entries, 1), "High");
    EXPECT_EQ(prefsmith::entryText(entries, 5), "");
    EXPECT_EQ(prefsmith::entryText(entries, -1), "");
    EXPECT_EQ(prefsmith::entryText(entries, QVariant()), "");
    // 25 of 200 is 12.5 percent, cut to 12; the fill is 80 * 25 / 200 = 10 pixels.
    EXPECT_EQ(prefsmith::progressText(25, 200), "12%");
    EXPECT_EQ(prefsmith::progressFill(80, 25, 200), 10);
    // A total of 0 would mean a division by zero, so it shows no text and no fill.
    EXPECT_EQ(prefsmith::progressText(5, 0), "");
    EXPECT_EQ(prefsmith::progressFill(80, 5, 0), 0);
    EXPECT_EQ(prefsmith::passwordText("abc"), "***");
    EXPECT_EQ(prefsmith::fontText("Serif", 12), "Serif(12)");
    // QFont reports a point size of -1 when its size was set in pixels, so the size is left out.
    EXPECT_EQ(prefsmith::fontText("Serif", -1), "Serif");
}

TEST(PropertyDisplay, FindsOptionsWithoutCase) {
    EXPECT_EQ(prefsmith::optionIndex({"No", "YES"}, "yes"), 1);
    // The first match wins when two entries differ only in case.
    EXPECT_EQ(prefsmith::optionIndex({"yes", "YES"}, "Yes"), 0);
    EXPECT_EQ(prefsmith::optionIndex({"No"}, "yes"), -1);
}

}  // namespace
