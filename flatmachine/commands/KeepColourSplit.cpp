// The narrowing split that keeps the colours as drawn: a knit row with
// narrowing cells becomes two rows, its base stitches below and the
// narrowing cells above, or three when neighbouring narrowing cells are to
// move in rows of their own.

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/SplitArea.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar::narrowing {
namespace {

using Cells = std::span<std::uint8_t>;
using ConstCells = std::span<const std::uint8_t>;

// The weave mode of a row whose knit cells are two pieces side by side.
constexpr std::uint8_t kTwoPieces = 91;

// What a narrowing cell becomes on its own row, by colour code: 0 for a
// colour that is no narrowing colour.
using BaseStitches = std::array<std::uint8_t, 256>;

// A chosen colour narrows when it is a user micro, or when it knits a plain
// stitch on a bed and moves stitches.
BaseStitches NarrowingBaseStitches(const ColourSet& chosen) {
    compile::ColorActionTable actions;
    compile::CCompileAssist::InitColorAction(actions, false);
    BaseStitches bases{};
    for (std::size_t colour = 0; colour < bases.size(); ++colour) {
        const compile::tagColorAction& action = actions[colour];
        const bool plainStitch = action.frontCode == 1 || action.backCode == 1;
        const bool moves = action.specialClass != 0 || action.moveClass != 0 ||
                           action.moveSide != 0 || action.secondMoveClass != 0;
        const auto code = static_cast<std::uint8_t>(colour);
        if (!chosen[colour] ||
            !(compile::CCompileAssist::IsUserMicroColor(code) || (plainStitch && moves))) {
            continue;
        }
        if (action.backCode == 1) {
            bases[colour] = action.frontCode == 1 ? 3 : 2;
        } else {
            bases[colour] = 1;
        }
    }
    return bases;
}

// The rows a knit row adds: 1 with a narrowing cell, 2 when neighbouring
// narrowing cells move separately.
int RowsToInsert(ConstCells cells, const ColourFinder& narrowing, bool separately) {
    int rows = 0;
    int lastEnd = -1;
    narrowing.ForEachRun(cells.data(), static_cast<int>(cells.size()), [&](int start, int end) {
        const bool neighbours = end - start > 1 || start == lastEnd;
        rows = std::max(rows, separately && neighbours ? 2 : 1);
        lastEnd = end;
    });
    return rows;
}

// One walk over the narrowing cells from a piece edge, taking every second
// one into the middle row.
struct EdgeWalk {
    bool rightward;
    int start;
    int end;  // exclusive
};

// The runs of non-zero cells: the first two for a row of two pieces.
std::vector<EdgeWalk> EdgeWalks(ConstCells row, bool twoPieces) {
    const int width = static_cast<int>(row.size());
    const auto nonZero = [&row](int x) { return row[static_cast<std::size_t>(x)] != 0; };
    if (!twoPieces) {
        int left = 0;
        while (left < width && !nonZero(left)) {
            ++left;
        }
        if (left == width) {
            return {};
        }
        int right = width;
        while (!nonZero(right - 1)) {
            --right;
        }
        return {{.rightward = true, .start = left, .end = width},
                {.rightward = false, .start = 0, .end = right}};
    }
    std::vector<EdgeWalk> pieces;
    for (int x = 0; x < width && pieces.size() < 2;) {
        if (!nonZero(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && nonZero(x)) {
            ++x;
        }
        pieces.push_back({.rightward = true, .start = start, .end = x});
    }
    std::vector<EdgeWalk> walks = pieces;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        walks.push_back({.rightward = false, .start = piece->start, .end = piece->end});
    }
    return walks;
}

// The middle row of a three-row group: alternate narrowing cells from each
// piece edge, then every narrowing cell left without a neighbour there.
class MiddleRow {
public:
    MiddleRow(ConstCells narrowing, Cells middle) : m_narrowing(narrowing), m_middle(middle) {
        std::fill(m_middle.begin(), m_middle.end(), 0);
    }

    void Fill(const std::vector<EdgeWalk>& walks) {
        for (const EdgeWalk& walk : walks) {
            walk.rightward ? WalkRight(walk) : WalkLeft(walk);
        }
        for (int x = 0; x < Width(); ++x) {
            if (Free(x)) {
                Take(x);
            }
        }
    }

private:
    int Width() const { return static_cast<int>(m_middle.size()); }
    std::uint8_t Narrowing(int x) const {
        return x >= 0 && x < Width() ? m_narrowing[static_cast<std::size_t>(x)] : 0;
    }
    std::uint8_t Middle(int x) const {
        return x >= 0 && x < Width() ? m_middle[static_cast<std::size_t>(x)] : 0;
    }
    // Neither the cell nor its neighbours are in the middle row yet.
    bool Free(int x) const { return Middle(x) == 0 && Middle(x - 1) == 0 && Middle(x + 1) == 0; }
    void Take(int x) { m_middle[static_cast<std::size_t>(x)] = Narrowing(x); }

    void WalkRight(const EdgeWalk& walk) {
        for (int x = walk.start; x < walk.end && Narrowing(x) != 0; ++x) {
            Take(x);
            if (Narrowing(x + 1) != 0) {
                ++x;
            }
        }
    }
    void WalkLeft(const EdgeWalk& walk) {
        for (int x = walk.end - 1; x >= walk.start && Narrowing(x) != 0; --x) {
            if (Free(x)) {
                Take(x);
                if (Narrowing(x - 1) != 0) {
                    --x;
                }
            }
        }
    }

    ConstCells m_narrowing;
    Cells m_middle;
};

// Rebuilds the pattern box row by row from the bottom, splitting the rows of
// the selection.
class KeepColourWalk {
public:
    KeepColourWalk(const SplitCanvases& canvases, RebuiltArea& area, platform::Rect box,
                   const BaseStitches& bases, const ColourFinder& narrowing)
        : m_canvases(canvases),
          m_area(area),
          m_left(box.left),
          m_bases(bases),
          m_finder(narrowing),
          m_narrowing(static_cast<std::size_t>(area.Width())),
          m_middle(static_cast<std::size_t>(area.Width())) {}

    // Splits source row `sourceY`, copied to row `y` of the area already:
    // writes the row and the `inserted` rows of its group above it, as
    // RowsToInsert gave them, and answers `inserted`.
    int SplitRow(int sourceY, int y, int inserted);

private:
    // Writes the lower row's knit cells; the narrowing cells go to the
    // narrowing buffer.
    void TakeNarrowingCells(ConstCells source, int y);
    void WriteKnit(int y, ConstCells cells) {
        if (std::uint8_t* row = WritableRow(m_area.Knit(), y)) {
            std::copy(cells.begin(), cells.end(), row);
        }
    }

    const SplitCanvases& m_canvases;
    RebuiltArea& m_area;
    int m_left;
    const BaseStitches& m_bases;
    const ColourFinder& m_finder;
    std::vector<std::uint8_t> m_narrowing;
    std::vector<std::uint8_t> m_middle;
};

// A row holds a few runs of narrowing cells among many others: the row is
// copied whole and only the runs are looked up.
void KeepColourWalk::TakeNarrowingCells(ConstCells source, int y) {
    std::uint8_t* lower = WritableRow(m_area.Knit(), y);
    std::copy(source.begin(), source.end(), lower);
    std::fill(m_narrowing.begin(), m_narrowing.end(), 0);
    m_finder.ForEachRun(source.data(), static_cast<int>(source.size()), [&](int start, int end) {
        const std::uint8_t colour = source[static_cast<std::size_t>(start)];
        std::fill(m_narrowing.begin() + start, m_narrowing.begin() + end, colour);
        std::fill(lower + start, lower + end, m_bases[colour]);
    });
}

int KeepColourWalk::SplitRow(int sourceY, int y, int inserted) {
    // Rows already inserted by a split, and rows without narrowing cells.
    if (inserted == 0) {
        return 0;
    }
    const QImage& funcLine = m_canvases.funcLine;
    const ConstCells source{ReadableRow(m_canvases.knit, sourceY) + m_left, m_narrowing.size()};
    TakeNarrowingCells(source, y);
    const bool threeRows = inserted == 2;
    // Only the top row of the group keeps the row's end mark.
    QImage& rebuiltLine = m_area.FuncLine();
    m_area.ClearRow(y - 1);
    m_area.CopyFuncRow(y, y - 1);
    SetFuncItem(rebuiltLine, y, funcline::kEndMark, 0);
    MarkInsertedRow(rebuiltLine, y - 1, threeRows);
    if (!threeRows) {
        WriteKnit(y - 1, m_narrowing);
        return 1;
    }
    const bool twoPieces = FuncItem(funcLine, sourceY, funcline::kWeaveMode) == kTwoPieces;
    MiddleRow(m_narrowing, m_middle).Fill(EdgeWalks(source, twoPieces));
    for (std::size_t x = 0; x < m_narrowing.size(); ++x) {
        if (m_middle[x] != 0) {
            m_narrowing[x] = 0;
        }
    }
    m_area.ClearRow(y - 2);
    WriteKnit(y - 1, m_middle);
    WriteKnit(y - 2, m_narrowing);
    m_area.CopyFuncRow(y - 1, y - 2);
    SetFuncItem(rebuiltLine, y - 1, funcline::kEndMark, 0);
    return 2;
}

}  // namespace

SplitResult SplitKeepingColours(const SplitCanvases& canvases, platform::Rect selection,
                                const SplitOptions& options, BitmapList& result) {
    platform::Rect box{0, 0, canvases.knit.width(), selection.bottom};
    if (!handykit::GetBitmapRect(canvases.knit, box)) {
        return {SplitOutcome::NothingToSplit};
    }
    selection = selection.intersected(box);
    const BaseStitches bases = NarrowingBaseStitches(ChosenColours(options.colours));
    ColourSet narrowing{};
    std::transform(bases.begin(), bases.end(), narrowing.begin(),
                   [](std::uint8_t base) { return base != 0; });
    const ColourPrefilter prefilter(narrowing);
    const ColourFinder finder(narrowing);
    const auto boxWidth = static_cast<std::size_t>(box.width());
    // Selected rows below the knit content leave no rows at all.
    std::vector<int> rowsToInsert(
        static_cast<std::size_t>(std::max<std::int64_t>(0, selection.height())));
    int inserted = 0;
    for (int y = selection.top; y < selection.bottom; ++y) {
        if (FuncItem(canvases.funcLine, y, funcline::kNarrowingMark) == 0) {
            const ConstCells cells{ReadableRow(canvases.knit, y) + box.left, boxWidth};
            const int rows =
                prefilter.MayHold(cells) ? RowsToInsert(cells, finder, options.separately) : 0;
            rowsToInsert[static_cast<std::size_t>(y - selection.top)] = rows;
            inserted += rows;
        }
    }
    // The rows go into the empty rows above the pattern.
    if (inserted == 0 || inserted > box.top) {
        return {SplitOutcome::NoSplitOrTooManyRows};
    }
    const platform::Rect selectedRows{box.left, selection.top, box.right, selection.bottom};
    const bool intarsia = HasCells(canvases.intarsia, selectedRows);
    const bool jacquard = HasCells(canvases.jacquard, selectedRows);
    const int sourceTop = box.top;
    box.top -= inserted;
    std::optional<RebuiltArea> area = RebuiltArea::Create(canvases, box, intarsia, jacquard);
    if (!area) {
        return {SplitOutcome::Unreadable};
    }
    KeepColourWalk walk(canvases, *area, box, bases, finder);
    const auto insertedAt = [&](int sourceY) {
        return sourceY < selection.top
                   ? 0
                   : rowsToInsert[static_cast<std::size_t>(sourceY - selection.top)];
    };
    int y = area->Height() - 1;
    for (int sourceY = box.bottom - 1; sourceY >= sourceTop && y >= 0;) {
        // The rows up to the next one to split are copied together with it:
        // a few rows copied at once go much faster than each on its own.
        int top = sourceY;
        while (top > sourceTop && insertedAt(top) == 0) {
            --top;
        }
        const int count = std::min(sourceY - top + 1, y + 1);
        sourceY -= count;
        y -= count;
        area->CopyRows(canvases, sourceY + 1, y + 1, count);
        y -= walk.SplitRow(sourceY + 1, y + 1, insertedAt(sourceY + 1));
    }
    area->ClearRowsUpTo(y);
    std::move(*area).AppendTo(result);
    return {SplitOutcome::Split};
}

}  // namespace velmar::narrowing
