#include "platform/support/ByteRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// A run ends at the first byte of another value, found within a word, on
// a word's edge, in the bytes after the last whole word, or at the end.
TEST(ByteRuns, EndAtTheFirstByteOfAnotherValue) {
    struct Case {
        std::size_t size;
        std::size_t from;
        std::size_t otherAt;  // size: none
    };
    for (const Case& c : {Case{20, 0, 5}, Case{20, 3, 9}, Case{20, 0, 8}, Case{20, 2, 18},
                          Case{20, 0, 20}, Case{20, 19, 20}, Case{1, 0, 1}, Case{30, 4, 4 + 1}}) {
        std::vector<std::uint8_t> bytes(c.size, 7);
        if (c.otherAt < c.size) {
            bytes[c.otherAt] = 8;
            // A byte past the run's end that matches again must not count.
            if (c.otherAt + 1 < c.size) {
                bytes[c.otherAt + 1] = 7;
            }
        }
        EXPECT_EQ(platform::runEnd(bytes, c.from), c.otherAt)
            << c.size << " from " << c.from << " other at " << c.otherAt;
    }
}

// Every start and end within and across the blocks compared at once, from
// either side, for the lowest and highest byte values.
TEST(ByteRuns, EndWhereAByteAtATimeScanEnds) {
    for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{255}}) {
        const auto other = static_cast<std::uint8_t>(value ^ 1U);
        for (std::size_t size = 1; size <= 140; ++size) {
            for (std::size_t otherAt = 0; otherAt <= size; ++otherAt) {
                std::vector<std::uint8_t> bytes(size, value);
                if (otherAt < size) {
                    bytes[otherAt] = other;
                }
                for (std::size_t from = 0; from < size; ++from) {
                    std::size_t end = from + 1;
                    while (end < size && bytes[end] == bytes[from]) {
                        ++end;
                    }
                    ASSERT_EQ(platform::runEnd(bytes, from), end)
                        << int{value} << ": " << size << " from " << from << " other at "
                        << otherAt;
                    const std::size_t to = from + 1;
                    std::size_t start = from;
                    while (start > 0 && bytes[start - 1] == bytes[from]) {
                        --start;
                    }
                    ASSERT_EQ(platform::runStart(bytes, to), start)
                        << int{value} << ": " << size << " to " << to << " other at " << otherAt;
                }
            }
        }
    }
}

// The runs visited are those of a byte at a time scan, for runs that start
// and end within and across the blocks compared at once.
TEST(ByteRuns, EachRunIsVisitedOnceInOrder) {
    struct Run {
        std::uint8_t value;
        std::size_t from;
        std::size_t to;
        bool operator==(const Run&) const = default;
    };
    for (std::size_t runLength = 1; runLength <= 70; ++runLength) {
        for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16},
                                       std::size_t{17}, std::size_t{79}, std::size_t{150}}) {
            std::vector<std::uint8_t> bytes;
            std::vector<Run> expected;
            for (std::size_t run = 0; bytes.size() < size; ++run) {
                const std::size_t from = bytes.size();
                const std::size_t to = std::min(size, from + runLength + run % 3);
                const auto value = static_cast<std::uint8_t>(run % 2 == 0 ? 0 : 255 - run % 4);
                bytes.insert(bytes.end(), to - from, value);
                expected.push_back({value, from, to});
            }
            std::vector<Run> visited;
            platform::forEachRun(bytes, [&](std::uint8_t value, std::size_t from, std::size_t to) {
                visited.push_back({value, from, to});
            });
            ASSERT_EQ(visited, expected) << "runs of " << runLength << ", " << size << " bytes";
        }
    }
}

// A byte is found at its first place from where the search starts, and
// not at all before it or past the end.
TEST(ByteRuns, FindByteFindsTheFirstFromWhereItStarts) {
    const std::vector<std::uint8_t> bytes{3, 7, 3, 0, 7};
    struct Case {
        std::size_t from;
        std::uint8_t value;
        std::size_t found;
    };
    for (const Case& c : {Case{0, 7, 1}, Case{2, 7, 4}, Case{0, 0, 3}, Case{4, 3, 5}, Case{0, 9, 5},
                          Case{5, 7, 5}, Case{8, 7, 5}}) {
        EXPECT_EQ(platform::findByte(bytes, c.from, c.value), c.found)
            << int{c.value} << " from " << c.from;
    }
}

// A step from either end goes a byte, or a whole run when it is long, and
// never past the run it starts in.
TEST(ByteRuns, StepsGoAByteOrALongRunAtATime) {
    constexpr std::size_t kLong = 8;
    for (std::size_t runLength = 1; runLength <= 20; ++runLength) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t run = 0; bytes.size() < 80; ++run) {
            bytes.insert(bytes.end(), runLength + run % 3, static_cast<std::uint8_t>(run % 2));
        }
        for (std::size_t from = 0; from < bytes.size(); ++from) {
            const std::size_t end = platform::runEnd(bytes, from);
            const std::size_t expectedOver = end - from >= kLong ? end : from + 1;
            ASSERT_EQ(platform::stepOver(bytes, from), expectedOver) << runLength << " " << from;
            const std::size_t to = from + 1;
            const std::size_t start = platform::runStart(bytes, to);
            const std::size_t expectedBack = to - start >= kLong ? start : to - 1;
            ASSERT_EQ(platform::stepBack(bytes, to), expectedBack) << runLength << " " << to;
        }
    }
}

// Repeats of short periods that stop anywhere within or across the blocks
// compared at once.
TEST(ByteRuns, RepeatsEndWhereAByteAtATimeScanEnds) {
    for (const std::size_t period : {1U, 2U, 3U, 8U, 9U}) {
        for (std::size_t size = period; size <= 70; ++size) {
            for (std::size_t changedAt = period; changedAt <= size; ++changedAt) {
                std::vector<std::uint8_t> bytes(size);
                for (std::size_t i = 0; i < size; ++i) {
                    bytes[i] = static_cast<std::uint8_t>(250 + i % period);
                }
                if (changedAt < size) {
                    bytes[changedAt] ^= 0x80;
                }
                for (std::size_t from = period; from <= size; ++from) {
                    std::size_t end = from;
                    while (end < size && bytes[end] == bytes[end - period]) {
                        ++end;
                    }
                    ASSERT_EQ(platform::repeatEnd(bytes, from, period), end)
                        << "period " << period << ": " << size << " from " << from << " changed at "
                        << changedAt;
                }
            }
        }
    }
}

TEST(ByteRuns, RepeatForwardCopiesThePeriodUpToTheEnd) {
    struct Case {
        std::size_t from;
        std::size_t period;
        std::size_t end;
    };
    for (const Case& c : {Case{3, 2, 4}, Case{3, 2, 5}, Case{3, 2, 6}, Case{0, 2, 37},
                          Case{5, 3, 40}, Case{1, 1, 64}}) {
        std::vector<std::uint8_t> expected(70);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expected[i] = static_cast<std::uint8_t>(i + 1);
        }
        std::vector<std::uint8_t> bytes = expected;
        for (std::size_t i = c.from + c.period; i < c.end; ++i) {
            expected[i] = expected[i - c.period];
        }
        platform::repeatForward(bytes, c.from, c.period, c.end);
        EXPECT_EQ(bytes, expected) << c.from << " " << c.period << " " << c.end;
    }
}

// One odd byte anywhere in a run or a repeat is met, and a table entry of
// bytes past the end is not.
TEST(ByteRuns, EntriesOrMeetsEveryByte) {
    std::array<std::uint8_t, 256> table{};
    table[7] = 0x01;
    table[8] = 0x02;
    table[200] = 0x40;
    for (const std::size_t period : {1U, 3U, 8U, 11U}) {
        for (std::size_t size = 0; size <= 80; ++size) {
            for (std::size_t oddAt = 0; oddAt <= size; ++oddAt) {
                std::vector<std::uint8_t> bytes(size);
                for (std::size_t i = 0; i < size; ++i) {
                    bytes[i] = static_cast<std::uint8_t>(7 + i % period % 2);
                }
                if (oddAt < size) {
                    bytes[oddAt] = 200;
                }
                std::uint8_t expected = 0;
                for (const std::uint8_t byte : bytes) {
                    expected |= table[byte];
                }
                ASSERT_EQ(platform::entriesOr(bytes, table), expected)
                    << "period " << period << ": " << size << ", odd at " << oddAt;
            }
        }
    }
}

// A single byte that is not 0 is found wherever it stands.
TEST(ByteRuns, AnyNonZeroFindsAByteAnywhere) {
    for (std::size_t size = 0; size <= 80; ++size) {
        EXPECT_FALSE(platform::anyNonZero(std::vector<std::uint8_t>(size, 0))) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::vector<std::uint8_t> bytes(size, 0);
            bytes[at] = 0x80;
            ASSERT_TRUE(platform::anyNonZero(bytes)) << size << " at " << at;
        }
    }
}

}  // namespace
