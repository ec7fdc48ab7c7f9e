/*
 * Checks LinkIndex by running it against a plain scan as the reference. Two equal needle arrays
 * get the same random operations: one through the index, the other by visiting every link word.
 * After each step the arrays must be equal, so the index may neither miss a word that names a
 * needle nor touch another one. The generator has a fixed seed, so the order of operations repeats
 * from run to run.
 */
#include "flatmachine/simulation/LinkIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using velmar::LinkIndex;
using velmar::tagSimulateNeedle;

// Packs a link into one word: valid bit, bed, direction and position in the low bits. The position
// is not masked, so it must stay below the bed and flag bits.
std::uint16_t Word(int bed, int position, bool descending) {
    return static_cast<std::uint16_t>(velmar::LinkValid | bed << velmar::LinkBedShift |
                                      (descending ? velmar::LinkDescending : 0) | position);
}

// Unlink and Relink as a scan of every link word of the array.
void ScanUnlink(std::vector<tagSimulateNeedle>& needles, int bed, int position) {
    for (tagSimulateNeedle& needle : needles) {
        for (const int b : {0, 1}) {
            if (LinkIndex::Names(needle.GetLink(b), bed, position)) {
                needle.SetLink(b, 0);
            }
        }
    }
}

// The holder's own direction bit is carried over; only the bed and position it names are replaced.
void ScanRelink(std::vector<tagSimulateNeedle>& needles, int fromBed, int from, int toBed, int to) {
    for (tagSimulateNeedle& needle : needles) {
        for (const int b : {0, 1}) {
            const std::uint16_t word = needle.GetLink(b);
            if (LinkIndex::Names(word, fromBed, from)) {
                needle.SetLink(b, static_cast<std::uint16_t>(Word(toBed, to, false) |
                                                             (word & velmar::LinkDescending)));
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
    std::vector<tagSimulateNeedle> indexed(kPositions);
    std::vector<tagSimulateNeedle> scanned(kPositions);
    LinkIndex index;
    index.Reset(kPositions);
    for (int step = 0; step < 20000; ++step) {
        const int bed = pick(2);
        const int position = pick(kPositions);
        const int otherBed = pick(2);
        const int other = pick(kPositions);
        switch (pick(4)) {
            case 0: {
                const std::uint16_t word = Word(otherBed, other, pick(2) == 1);
                index.Set(indexed, bed, position, word);
                scanned[static_cast<std::size_t>(position)].SetLink(bed, word);
                break;
            }
            case 1:  // a loop cleared: its own word goes without the index
                indexed[static_cast<std::size_t>(position)].SetLink(bed, 0);
                scanned[static_cast<std::size_t>(position)].SetLink(bed, 0);
                break;
            case 2:
                index.Unlink(indexed, bed, position);
                ScanUnlink(scanned, bed, position);
                break;
            default:
                // Relinking a needle to itself is left out, so such a draw changes neither array.
                if (otherBed != bed || other != position) {
                    index.Relink(indexed, bed, position, otherBed, other);
                    ScanRelink(scanned, bed, position, otherBed, other);
                }
                break;
        }
        // Comparing after every step stops the run at the first operation that makes the arrays
        // differ.
        ASSERT_EQ(indexed, scanned) << "step " << step;
    }
}

}  // namespace
