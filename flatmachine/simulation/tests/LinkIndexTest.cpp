#include "flatmachine/simulation/LinkIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

using velmar::LinkIndex;

// The link words of both beds, by bed and position.
using Words = std::array<std::vector<std::uint16_t>, 2>;

// Unlink and Relink as a scan of every link word of the array.
void ScanUnlink(Words& words, int bed, int position) {
    for (std::vector<std::uint16_t>& bedWords : words) {
        for (std::uint16_t& word : bedWords) {
            if (LinkIndex::Names(word, bed, position)) {
                word = 0;
            }
        }
    }
}

void ScanRelink(Words& words, int fromBed, int from, int toBed, int to) {
    for (std::vector<std::uint16_t>& bedWords : words) {
        for (std::uint16_t& word : bedWords) {
            if (LinkIndex::Names(word, fromBed, from)) {
                word = static_cast<std::uint16_t>(velmar::LinkWord(toBed, to, false) |
                                                  (word & velmar::LinkDescending));
            }
        }
    }
}

// Links written, cleared behind the index's back, unlinked and relinked at
// random leave the same words as scanning every needle does.
TEST(LinkIndex, FindsTheSameWordsAsAScanOfEveryNeedle) {
    constexpr int kPositions = 12;
    std::mt19937 random(77);
    const auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    Words indexed{std::vector<std::uint16_t>(kPositions), std::vector<std::uint16_t>(kPositions)};
    Words scanned = indexed;
    const velmar::LinkWords links{indexed[0], indexed[1]};
    LinkIndex index;
    index.Reset(kPositions);
    for (int step = 0; step < 20000; ++step) {
        const int bed = pick(2);
        const int position = pick(kPositions);
        const int otherBed = pick(2);
        const int other = pick(kPositions);
        switch (pick(4)) {
            case 0: {
                const std::uint16_t word = velmar::LinkWord(otherBed, other, pick(2) == 1);
                index.Set(links, bed, position, word);
                scanned[static_cast<std::size_t>(bed)][static_cast<std::size_t>(position)] = word;
                break;
            }
            case 1:  // a loop cleared: its own word goes without the index
                indexed[static_cast<std::size_t>(bed)][static_cast<std::size_t>(position)] = 0;
                scanned[static_cast<std::size_t>(bed)][static_cast<std::size_t>(position)] = 0;
                break;
            case 2:
                index.Unlink(links, bed, position);
                ScanUnlink(scanned, bed, position);
                break;
            default:
                if (otherBed != bed || other != position) {
                    index.Relink(links, bed, position, otherBed, other);
                    ScanRelink(scanned, bed, position, otherBed, other);
                }
                break;
        }
        ASSERT_EQ(indexed, scanned) << "step " << step;
    }
}

}  // namespace
