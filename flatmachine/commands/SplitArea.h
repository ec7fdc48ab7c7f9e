#pragma once

#include "flatmachine/commands/CellBlocks.h"
#include "flatmachine/commands/NarrowingSplit.h"
#include "flatmachine/commands/RebuiltArea.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

// What both modes of the narrowing split share: the chosen colours and the
// marks of inserted rows.
namespace velmar::narrowing {

// One flag per colour code.
using ColourSet = std::array<bool, 256>;
ColourSet ChosenColours(const std::vector<std::uint8_t>& colours);

// A quick test that a row holds none of a set of colours. Most rows of a
// pattern hold no narrowing colour, and a memchr pass for each of a few
// colours costs far less than a look-up per cell.
class ColourPrefilter {
public:
    explicit ColourPrefilter(const ColourSet& colours);

    // False only when no cell of `cells` has one of the colours.
    bool MayHold(std::span<const std::uint8_t> cells) const;
    // The colours, each tried on its own; empty when there are too many
    // for that.
    std::span<const std::uint8_t> EachColour() const {
        return m_tooMany ? std::span<const std::uint8_t>{} : m_colours;
    }

private:
    // Beyond this many colours the passes cost more than they save.
    static constexpr std::size_t kMostPasses = 16;

    std::vector<std::uint8_t> m_colours;
    bool m_tooMany = false;
};

// Finds the cells of a set of colours along a row: with a few colours a
// block of eight cells is compared with each at once, else each cell is
// looked up.
class ColourFinder {
public:
    explicit ColourFinder(const ColourSet& colours);

    // The first cell of `cells` from `x` on, before `end`, of one of the
    // colours; `end` for none.
    int Next(const std::uint8_t* cells, int x, int end) const {
        if (m_blockColours == 0) {
            return cellblocks::NextMarked(cells, x, end, m_colours, true);
        }
        for (; x + cellblocks::kBlock <= end; x += cellblocks::kBlock) {
            const std::uint64_t block = cellblocks::Block(cells + x);
            std::uint64_t met = 0;
            for (std::size_t i = 0; i < m_blockColours; ++i) {
                met |= cellblocks::EmptyCells(block ^ m_filled[i]);
            }
            if (met != 0) {
                // The lowest byte marked is a cell of one of the colours.
                return x + std::countr_zero(met) / 8;
            }
        }
        while (x < end && !m_colours[cells[x]]) {
            ++x;
        }
        return x;
    }

    // Calls `take(start, end)` for each maximal run of cells of one of the
    // colours among the `count` from `cells`, from the left: with a few
    // colours, read off bit masks of 64 cells at a time.
    template <typename Take>
    void ForEachRun(const std::uint8_t* cells, int count, Take&& take) const {
        if (m_blockColours == 0) {
            for (int x = Next(cells, 0, count); x < count; x = Next(cells, x, count)) {
                const int start = x;
                while (++x < count && cells[x] == cells[start]) {
                }
                take(start, x);
            }
            return;
        }
        cellblocks::ForEachRunOfBits(
            0, count, [this, cells](int base, int n) { return RunsAmong(cells, base, n); }, take);
    }

private:
    // Where the runs of the colours begin and go on among the `count` cells
    // from `base`: a cell of one of them begins a run unless it repeats the
    // cell before it, and goes on with that cell's run if it does.
    cellblocks::RunBits RunsAmong(const std::uint8_t* cells, int base, int count) const;

    // Beyond this many colours, looking the cells up costs less.
    static constexpr std::size_t kMostBlockColours = 4;

    ColourSet m_colours;
    // Blocks of each colour; none when there are too many colours.
    std::array<std::uint64_t, kMostBlockColours> m_filled{};
    std::size_t m_blockColours = 0;
};

// Function-line row `y` as an inserted row: the inserted-row mark set, the
// carrier, weave-mode and knit-setting items cleared, and with
// `clearSeparately` the separately-transition item too.
void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately);

}  // namespace velmar::narrowing
