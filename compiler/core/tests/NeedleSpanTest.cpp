#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The code bits of any stretch of needles, from either parity to either,
// over runs of one pair of codes and past the line, are those of its
// needles one by one.
TEST(NeedleCodeBits, AreTheBitsOfEachNeedlesCode) {
    const std::vector<std::uint8_t> line{0x11, 0x11, 0x11, 0x12, 0x33, 0x33, 0x45, 0x11, 0x11};
    for (std::size_t from = 0; from <= 2 * line.size() + 3; ++from) {
        for (std::size_t to = from; to <= 2 * line.size() + 3; ++to) {
            std::uint16_t expected = 0;
            for (std::size_t needle = from; needle < to; ++needle) {
                expected |= static_cast<std::uint16_t>(1U << compile::GetNeedleCode(line, needle));
            }
            EXPECT_EQ(compile::NeedleCodeBits(line, from, to), expected) << from << ".." << to;
        }
    }
}

// A stretch of needles from either parity to either, and past the line,
// takes its code as a needle-by-needle setting does, and no needle beside
// it changes.
TEST(NeedleCodes, FillIsEachNeedleSet) {
    const std::vector<std::uint8_t> before{0x12, 0x34, 0x56, 0x78, 0x9A};
    for (std::size_t from = 0; from <= 2 * before.size() + 2; ++from) {
        for (std::size_t to = from; to <= 2 * before.size() + 2; ++to) {
            std::vector<std::uint8_t> expected = before;
            for (std::size_t needle = from; needle < std::min(to, 2 * before.size()); ++needle) {
                compile::SetNeedleCode(expected, needle, 0xC);
            }
            std::vector<std::uint8_t> filled = before;
            compile::FillNeedleCodes(filled, from, to, 0xC);
            EXPECT_EQ(filled, expected) << from << ".." << to;
        }
    }
}

// The span of any row of up to 40 needles with counting colours at two
// places (or one, or none) over a background of runs of colours that do
// not count is the one a needle-by-needle walk finds, for a colour test and
// for the coloured span.
TEST(NeedleSpan, SpansAreTheWalkedOnes) {
    const auto walk = [](const std::vector<std::uint8_t>& colours,
                         auto counts) -> std::optional<compile::NeedleSpan> {
        const auto first = std::find_if(colours.begin(), colours.end(), counts);
        if (first == colours.end()) {
            return std::nullopt;
        }
        const auto last = std::find_if(colours.rbegin(), colours.rend(), counts);
        return compile::NeedleSpan{static_cast<std::uint32_t>(first - colours.begin()),
                                   static_cast<std::uint32_t>(colours.rend() - last - 1)};
    };
    const auto odd = [](std::uint8_t c) { return c % 2 == 1; };
    const auto coloured = [](std::uint8_t c) { return c != 0; };
    const auto expectSame = [](const std::optional<compile::NeedleSpan>& found,
                               const std::optional<compile::NeedleSpan>& walked) {
        ASSERT_EQ(found.has_value(), walked.has_value());
        if (walked) {
            EXPECT_EQ(found->first, walked->first);
            EXPECT_EQ(found->last, walked->last);
        }
    };
    for (const std::size_t backgroundRun : {1U, 3U, 9U, 40U}) {
        for (std::size_t size = 0; size <= 40; ++size) {
            for (std::size_t first = 0; first <= size; ++first) {
                for (std::size_t last = first; last <= size; ++last) {
                    // Runs of 0 and 2 take turns: neither is odd, only 2 is coloured.
                    std::vector<std::uint8_t> colours(size);
                    for (std::size_t at = 0; at < size; ++at) {
                        colours[at] = static_cast<std::uint8_t>(2 * (at / backgroundRun % 2));
                    }
                    for (const std::size_t at : {first, last}) {
                        if (at < size) {
                            colours[at] = 7;
                        }
                    }
                    SCOPED_TRACE(testing::Message()
                                 << backgroundRun << ": " << size << " " << first << " " << last);
                    expectSame(compile::FindNeedleSpan(colours, odd), walk(colours, odd));
                    expectSame(compile::FindColouredSpan(colours), walk(colours, coloured));
                }
            }
        }
    }
}

TEST(ColourRuns, AreWholeRunsOfTheColoursKept) {
    const auto kAnyColour = [](std::uint8_t colour) { return colour != 0; };
    // Each run of a colour kept is one, long or short, and a run of 0
    // between two of one colour keeps them apart.
    std::vector<std::uint8_t> row(40, 0);
    std::fill(row.begin() + 2, row.begin() + 7, 5);
    std::fill(row.begin() + 7, row.begin() + 30, 6);
    row[31] = 6;
    std::fill(row.begin() + 35, row.end(), 5);
    std::vector<compile::ColourRun> runs{{0, 1, 9}};
    compile::CollectColourRuns(row, runs, kAnyColour);
    EXPECT_EQ(runs,
              (std::vector<compile::ColourRun>{{2, 7, 5}, {7, 30, 6}, {31, 32, 6}, {35, 40, 5}}));
    compile::CollectColourRuns(std::vector<std::uint8_t>(20, 0), runs, kAnyColour);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
