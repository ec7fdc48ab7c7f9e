/*
 * Checks parseVersion and IsVersionNew on tables of texts, printing the text of a case that fails.
 */
#include "utility/version/VersionNumber.h"

#include <gtest/gtest.h>

#include <climits>

TEST(VersionNumber, ReadsFourNumbersAsTheCLibraryReadsIntegers) {
    // In "\t5.6x." the tab is skipped, "6x" is read up to the x, and the empty part after the last
    // point gives 0. Numbers too large for int stop at its limits.
    const struct {
        const char* text;
        std::array<int, 4> numbers;
    } cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},   {"1,2 3.4", {1, 2, 3, 4}},
        {"7", {0, 0, 0, 0}},         {"", {0, 0, 0, 0}},
        {"1.2", {1, 2, 0, 0}},       {"1.2.3", {1, 2, 3, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}}, {"a.-3.+4.x", {0, -3, 4, 0}},
        {"\t5.6x.", {5, 6, 0, 0}},   {"99999999999.-99999999999", {INT_MAX, INT_MIN, 0, 0}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(handykit::parseVersion(QString::fromLatin1(test.text)), test.numbers)
            << test.text;
    }
}

TEST(VersionNumber, NewerComparesTheNumbersInOrder) {
    const struct {
        const char* first;
        const char* second;
        bool newer;
    } cases[] = {
        {"2.0.0.0", "1.0.0.5", true},
        {"1.0.0.5", "2.0.0.0", false},
        {"1.2.3.4", "1.2.3.4", false},
        {"1.2.3.5", "1.2.3.4", true},
        {"1.10.0.0", "1.9.0.0", true},
        {"1,2,3,5", "1.2.3.4", true},
        {"1.2", "1.1.9.9", true},
        {"1.2.3.4.9", "1.2.3.4", false},
        {"5", "4", false},
        {"0.0.0.1", "5", true},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(handykit::IsVersionNew(QString::fromLatin1(test.first),
                                         QString::fromLatin1(test.second)),
                  test.newer)
            << test.first << " against " << test.second;
    }
}
