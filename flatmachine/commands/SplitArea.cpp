/*
 * Works on rows of 8-bit cells for a split of narrowing rows: it tells where runs of chosen
 * colours begin and go on, marks inserted rows, and picks the way a selection is split. A list of
 * colours becomes a set with one flag per colour, from which both the prefilter and the finder are
 * built. The prefilter cheaply rules out cells that hold none of the colours; the finder then
 * gives exact positions as bits. The split entry point checks the canvases before it uses their
 * size to clip the selection.
 */
#include "flatmachine/commands/SplitArea.h"

#include "flatmachine/commands/CellRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar::narrowing {
namespace {

// What an inserted row must not repeat of the row it was made from: its
// carriers, weave modes and knit settings.
constexpr funcline::ItemId kClearedOnInsertedRows[] = {
    funcline::kCarrier,       funcline::kCarrierB,    funcline::kSplitCarrierA,
    funcline::kSplitCarrierB, funcline::kWeaveMode,   funcline::kWeaveMode2,
    funcline::kWeaveMode3,    funcline::kWeaveValue,  funcline::kTakeOutSide,
    funcline::kExpansion,     funcline::kCarrierMark, funcline::kCarrierOut2,
    funcline::kCarrierOut3,   funcline::kCarrierOut4};

}  // namespace

// A colour listed twice merely sets its flag again, and an empty list leaves every flag false.
ColourSet ChosenColours(const std::vector<std::uint8_t>& colours) {
    ColourSet chosen{};
    for (const std::uint8_t colour : colours) {
        chosen[colour] = true;
    }
    return chosen;
}

ColourPrefilter::ColourPrefilter(const ColourSet& colours) {
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        if (colours[colour]) {
            m_colours.push_back(static_cast<std::uint8_t>(colour));
        }
    }
    // Each colour costs a pass over the cells, so beyond this limit MayHold answers true without
    // searching.
    m_tooMany = m_colours.size() > kMostPasses;
}

// False is certain: none of the colours occurs. True may be a mere guess when there are too many
// colours, so the cells must still be examined.
bool ColourPrefilter::MayHold(std::span<const std::uint8_t> cells) const {
    return m_tooMany || std::any_of(m_colours.begin(), m_colours.end(), [cells](std::uint8_t c) {
               return std::memchr(cells.data(), c, cells.size()) != nullptr;
           });
}

ColourFinder::ColourFinder(const ColourSet& colours) : m_colours(colours) {
    const auto count = static_cast<std::size_t>(std::count(colours.begin(), colours.end(), true));
    if (count == 0 || count > kMostBlockColours) {
        return;
    }
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        if (colours[colour]) {
            m_filled[m_blockColours++] = cellblocks::Filled(static_cast<std::uint8_t>(colour));
        }
    }
}

// Bit i stands for cell base + i, so `count` must not exceed 64. `cells` is the start of the row,
// because with base above 0 the cell before the stretch is read too. With colour 5 chosen and
// cells 5 5 7 5 from base 0, starts has bits 0 and 3 and continues has bit 1. From base 1, bit 0
// is in continues: the run came in from the stretch before.
cellblocks::RunBits ColourFinder::RunsAmong(const std::uint8_t* cells, int base, int count) const {
    const std::uint8_t* first = cells + base;
    std::uint64_t chosen = 0;
    std::uint64_t repeats = 0;  // a cell equal to the one before it
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= count; x += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        __m128i hits = _mm_setzero_si128();
        for (std::size_t i = 0; i < m_blockColours; ++i) {
            const auto colour = static_cast<char>(m_filled[i] & 0xFF);
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(colour)));
        }
        // The row's first cell has none before it: its bit is dropped below.
        const __m128i before =
            base + x == 0 ? _mm_slli_si128(block, 1)
                          : _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x - 1));
        chosen |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))} << x;
        repeats |=
            std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, before)))}
            << x;
    }
#else
    for (; x + cellblocks::kBlock <= count; x += cellblocks::kBlock) {
        const std::uint64_t block = cellblocks::Block(first + x);
        std::uint64_t hits = 0;
        for (std::size_t i = 0; i < m_blockColours; ++i) {
            // The exclusive or turns a cell of this colour into a zero byte, which is then found
            // as an empty cell.
            hits |= cellblocks::EveryEmptyCell(block ^ m_filled[i]);
        }
        // The cells in memory order are the word's bytes from the lowest.
        const std::uint64_t before = base + x == 0 ? block << 8 : cellblocks::Block(first + x - 1);
        chosen |= cellblocks::HighBits(hits) << x;
        repeats |= cellblocks::HighBits(cellblocks::EveryEmptyCell(block ^ before)) << x;
    }
#endif
    // The cells left over after the last whole block, by the same two tests.
    for (; x < count; ++x) {
        chosen |= std::uint64_t{m_colours[first[x]] ? 1u : 0u} << x;
        repeats |= std::uint64_t{base + x > 0 && first[x] == first[x - 1] ? 1u : 0u} << x;
    }
    // The block shift put a 0 before the row's first cell, so a first cell of colour 0 looks like
    // a repeat and its run would have no start.
    if (base == 0) {
        repeats &= ~std::uint64_t{1};
    }
    return {.starts = chosen & ~repeats, .continues = chosen & repeats};
}

void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately) {
    // The row looked up once for all its items: a split marks thousands of
    // rows, and each look-up asks the bitmap whether it is shared.
    std::uint8_t* cells = WritableRow(funcLine, y);
    // Without a writable row nothing is marked, and the caller is not told.
    if (cells == nullptr) {
        return;
    }
    FuncItemAt(funcLine, funcline::kNarrowingMark).SetIn(cells, 1);
    for (const funcline::ItemId item : kClearedOnInsertedRows) {
        FuncItemAt(funcLine, item).SetIn(cells, 0);
    }
    if (clearSeparately) {
        FuncItemAt(funcLine, funcline::kSeparateTransition).SetIn(cells, 0);
    }
}

// With unreadable canvases it returns before `result` is touched.
SplitResult SplitNarrowingRows(const SplitCanvases& canvases, platform::Rect selection,
                               const SplitOptions& options, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return {SplitOutcome::Unreadable};
    }
    selection = selection.intersected({0, 0, canvases.knit.width(), canvases.knit.height()});
    return options.keepColours ? SplitKeepingColours(canvases, selection, options, result)
                               : SplitByTable(canvases, selection, options, result);
}

}  // namespace velmar::narrowing
