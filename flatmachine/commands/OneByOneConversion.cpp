#include "flatmachine/commands/OneByOneConversion.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CellRows.h"
#include "platform/support/ByteRuns.h"
#include "platform/support/Prefetch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <tuple>

#include <emmintrin.h>

namespace velmar {
namespace {

using compile::CCompileAssist;

// How many rows at the top of a run are doubled cell for cell.
constexpr int kCopiedRunRows = 3;
// The knit code that becomes the pair (0, 254) left of a run's top rows.
constexpr std::uint8_t kShiftedCode = 254;

// The pair of cells each knit code becomes outside the top rows of a run:
// its 1x1 colour on the left and, on a row that names no user-micro group,
// a user-micro colour again on the right.
using Pair = std::array<std::uint8_t, 2>;
using PairMap = std::array<Pair, 256>;
constexpr Pair kShiftedPair{0, kShiftedCode};

PairMap PairsOf(bool guarded) {
    PairMap pairs{};
    for (std::size_t code = 0; code < pairs.size(); ++code) {
        const auto colour = static_cast<std::uint8_t>(code);
        const bool twice = !guarded && CCompileAssist::IsUserMicroColor(colour);
        pairs[code] = {CCompileAssist::Get1x1ConversionColor(colour),
                       twice ? colour : std::uint8_t{0}};
    }
    return pairs;
}
const PairMap& Pairs() {
    static const PairMap pairs = PairsOf(false);
    return pairs;
}
const PairMap& GuardedPairs() {
    static const PairMap pairs = PairsOf(true);
    return pairs;
}
// Writes the pair of each of the `count` cells from `from` to `to`; eight
// pairs at a time, put together in a register and stored at once.
void PairUp(const std::uint8_t* from, int count, std::uint8_t* to, const PairMap& pairs) {
    const auto pairAt = [&](int l) {
        std::uint16_t pair = 0;
        std::memcpy(&pair, pairs[from[l]].data(), sizeof pair);
        return pair;
    };
    constexpr int kBlockPairs = 8;
    int l = 0;
    for (; l + kBlockPairs <= count; l += kBlockPairs) {
        __m128i block = _mm_cvtsi32_si128(pairAt(l));
        block = _mm_insert_epi16(block, pairAt(l + 1), 1);
        block = _mm_insert_epi16(block, pairAt(l + 2), 2);
        block = _mm_insert_epi16(block, pairAt(l + 3), 3);
        block = _mm_insert_epi16(block, pairAt(l + 4), 4);
        block = _mm_insert_epi16(block, pairAt(l + 5), 5);
        block = _mm_insert_epi16(block, pairAt(l + 6), 6);
        block = _mm_insert_epi16(block, pairAt(l + 7), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * l), block);
    }
    for (; l < count; ++l) {
        std::memcpy(to + 2 * l, pairs[from[l]].data(), 2);
    }
}

// How many rows ahead of their use the conversion asks for the rows it reads.
constexpr int kRowsAhead = 2;

// Asks for the whole of canvas row `y`, when the canvas has it: rows read
// only in part stream in far more slowly than whole ones, as the processor
// does not fetch ahead across the cells left out.
void AskForRow(const QImage& canvas, int y) {
    if (y < canvas.height()) {
        platform::prefetchForReading(canvas.constScanLine(y),
                                     static_cast<std::size_t>(canvas.bytesPerLine()));
    }
}

// Where a canvas's result goes: from its data rectangle's left (never right
// of the used area) to the used area's right plus its width, from the used
// area's top to the data rectangle's bottom (never above the used area's).
platform::Rect ResultPlace(platform::Rect data, platform::Rect used) {
    return {std::min(data.left, used.left), used.top, used.right + static_cast<int>(used.width()),
            std::max(data.bottom, used.bottom)};
}

// The knit canvas's pairs, row by row from the top of the used area, and
// the function line with the values doubled on those rows.
class KnitPairs {
public:
    KnitPairs(const PatternCanvases& canvases, platform::Rect used, platform::Rect place,
              QImage& pairs)
        : m_canvases(canvases),
          m_used(used),
          m_pairs(pairs),
          m_pairsLeft(used.left - place.left),
          m_noColumn(static_cast<int>(used.width())) {}

    // False when the function line cannot be copied.
    bool Convert() {
        int runRows = 0;
        int leftmost = m_noColumn;
        bool stopped = false;
        for (int k = 0; k < m_used.height() && !m_failed; ++k) {
            const int y = m_used.top + k;
            const QImage& funcLine = m_canvases.funcLine;
            stopped = stopped || FuncItem(funcLine, y, funcline::kEndMark) != 0;
            const bool inRun = !stopped && FuncItem(funcLine, y, funcline::kPackageDefinition) != 0;
            runRows = inRun ? runRows + 1 : 0;
            if (!inRun) {
                leftmost = m_noColumn;
            }
            DoubleFuncValues(k, y, inRun && runRows > kCopiedRunRows);
            const bool guarded = FuncItem(funcLine, y, funcline::kUserMicroGroup) != 0;
            ConvertRow(k, y, inRun ? runRows : 0, guarded, leftmost);
        }
        return !m_failed;
    }

    std::optional<QImage>& FuncCopy() { return m_funcCopy; }

private:
    void DoubleFuncValues(int k, int y, bool laterRunRow) {
        const QImage& funcLine = m_canvases.funcLine;
        if (laterRunRow) {
            if (const std::uint8_t v = FuncItem(funcLine, y, funcline::kPackageStep); v != 0) {
                Write(k, funcline::kPackageStep,
                      static_cast<std::uint8_t>(v / 10 * 10 + v % 10 * 2));
            }
            if (const std::uint8_t v = FuncItem(funcLine, y, funcline::kPackageShift); v != 0) {
                Write(k, funcline::kPackageShift, static_cast<std::uint8_t>(v * 2));
            }
        }
        if (const std::uint8_t v = FuncItem(funcLine, y, funcline::kRackingNeedles); v != 0) {
            Write(k, funcline::kRackingNeedles, static_cast<std::uint8_t>(v * 2));
        }
    }

    // The function line is copied on its first doubled value.
    void Write(int k, funcline::ItemId item, std::uint8_t value) {
        if (!m_funcCopy) {
            m_funcCopy = RowsFrom(m_canvases.funcLine, m_used.top);
            m_failed = m_funcCopy->isNull();
        }
        SetFuncItem(*m_funcCopy, k, item, value);
    }

    // `runRow` counts the rows of the run down to this one, 0 outside a run.
    void ConvertRow(int k, int y, int runRow, bool guarded, int& leftmost) {
        std::uint8_t* pair = WritableRow(m_pairs, k);
        if (pair == nullptr) {
            return;
        }
        pair += m_pairsLeft;
        AskForRow(m_canvases.knit, y + kRowsAhead);
        const std::uint8_t* source = m_canvases.knit.constScanLine(y) + m_used.left;
        const auto width = static_cast<int>(m_used.width());
        if (runRow >= 1 && runRow <= kCopiedRunRows) {
            for (int l = 0; l < width; ++l) {
                pair[2 * l] = pair[2 * l + 1] = source[l];
            }
            const std::span<const std::uint8_t> cells(source, static_cast<std::size_t>(width));
            const std::size_t firstSet = cells.front() != 0 ? 0 : platform::runEnd(cells, 0);
            leftmost = std::min(leftmost, static_cast<int>(firstSet));
            return;
        }
        const PairMap& pairs = guarded ? GuardedPairs() : Pairs();
        // Left of the run's top rows, 254 moves to the right cell of its pair.
        const int shiftedUpTo = runRow > kCopiedRunRows ? std::min(leftmost, width) : 0;
        for (int l = 0; l < shiftedUpTo; ++l) {
            const std::uint8_t s = source[l];
            std::memcpy(pair + 2 * l, s == kShiftedCode ? kShiftedPair.data() : pairs[s].data(), 2);
        }
        PairUp(source + shiftedUpTo, width - shiftedUpTo, pair + 2 * shiftedUpTo, pairs);
    }

    const PatternCanvases& m_canvases;
    platform::Rect m_used;
    QImage& m_pairs;
    int m_pairsLeft;
    int m_noColumn;
    std::optional<QImage> m_funcCopy;
    bool m_failed = false;
};

// The cells of an intarsia or jacquard canvas on the left of their pairs.
void SpreadCells(const QImage& canvas, platform::Rect used, platform::Rect place, QImage& pairs) {
    const int pairsLeft = used.left - place.left;
    for (int k = 0; k < used.height(); ++k) {
        std::uint8_t* pair = WritableRow(pairs, k);
        if (pair == nullptr) {
            return;
        }
        // Each cell on the left of an empty right cell.
        AskForRow(canvas, used.top + k + kRowsAhead);
        const std::uint8_t* source = canvas.constScanLine(used.top + k) + used.left;
        std::uint8_t* target = pair + pairsLeft;
        for (int l = 0; l < used.width(); ++l) {
            target[2 * l] = source[l];
            target[2 * l + 1] = 0;
        }
    }
}

// A new bitmap for the pairs of `place`, with every cell 0 that the pairs of
// `used` do not cover: the columns left of them and the rows below them.
QImage PairsBitmap(const QImage& like, platform::Rect place, platform::Rect used) {
    QImage pairs =
        UnwrittenLike(like, static_cast<int>(place.width()), static_cast<int>(place.height()));
    const auto leftOfPairs = static_cast<std::size_t>(used.left - place.left);
    const int pairRows = std::min(pairs.height(), static_cast<int>(used.height()));
    // Only where there are such columns: called for none, memset still
    // waited on the first cells of each row.
    for (int k = 0; k < pairRows && leftOfPairs > 0; ++k) {
        std::memset(pairs.scanLine(k), 0, leftOfPairs);
    }
    for (int k = pairRows; k < pairs.height(); ++k) {
        ClearCells(pairs, k);
    }
    return pairs;
}

}  // namespace

ConversionResult ConvertOneByOne(const PatternCanvases& canvases, const PatternDataRects& data,
                                 BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return {.outcome = ConversionOutcome::Unreadable};
    }
    const std::optional<UsedCells> cells = FindUsedCells(canvases, data);
    if (!cells) {
        return {.outcome = ConversionOutcome::EmptyKnit};
    }
    const platform::Rect& used = cells->area;
    if (const std::int64_t columns = used.left + 2 * used.width();
        columns > cells->data.knit.width()) {
        return {.outcome = ConversionOutcome::TooWide, .columnsNeeded = static_cast<int>(columns)};
    }
    BitmapList converted;
    const platform::Rect knitPlace = ResultPlace(cells->data.knit, used);
    QImage knit = PairsBitmap(canvases.knit, knitPlace, used);
    if (knit.isNull()) {
        return {.outcome = ConversionOutcome::Unreadable};
    }
    KnitPairs pairs(canvases, used, knitPlace, knit);
    if (!pairs.Convert()) {
        return {.outcome = ConversionOutcome::Unreadable};
    }
    converted.push_back(CellsRecord(std::move(knit), kViewTypeKnit, knitPlace));
    if (std::optional<QImage>& funcCopy = pairs.FuncCopy()) {
        const QImage& funcLine = canvases.funcLine;
        converted.push_back(CellsRecord(std::move(*funcCopy), stitchbed::kViewTypeFuncLine,
                                        {0, used.top, funcLine.width(), funcLine.height()}));
    }
    for (const auto& [canvas, rect, viewType, hasCells] :
         {std::tuple{&canvases.intarsia, cells->data.intarsia, kViewTypeIntarsia, cells->intarsia},
          std::tuple{&canvases.jacquard, cells->data.jacquard, kViewTypeJacquard,
                     cells->jacquard}}) {
        if (!hasCells) {
            continue;
        }
        const platform::Rect place = ResultPlace(rect, used);
        QImage spread = PairsBitmap(*canvas, place, used);
        if (spread.isNull()) {
            return {.outcome = ConversionOutcome::Unreadable};
        }
        SpreadCells(*canvas, used, place, spread);
        converted.push_back(CellsRecord(std::move(spread), viewType, place));
    }
    result.splice(result.end(), converted);
    return {};
}

}  // namespace velmar
