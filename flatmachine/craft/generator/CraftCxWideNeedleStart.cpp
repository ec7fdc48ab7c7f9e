// The ribbing start's way 3, "Wide Needle Knit": the waste rows on one bed,
// then transfer rows that move the needles of the other bed over, thinning
// the edge's moves from row to row.
#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/generator/CraftCxRibbingStart.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <array>

namespace velmar {
namespace {

constexpr int kTransferRows = 3;
constexpr std::uint8_t kWideNeedleBackMove = 91;

using Codes = std::span<std::uint8_t>;
using Source = std::span<const std::uint8_t>;

// A copy of `codes` transformed into itself.
template <typename Transform>
void InPlace(Codes codes, Transform transform) {
    // The transform reads its source while it writes its target, so it gets a copy to read from.
    // `codes` must not be longer than a RibbingCodes.
    RibbingCodes copy{};
    std::ranges::copy(codes, copy.begin());
    transform(Source(copy.data(), codes.size()), codes);
}

bool IsBackSide(int side) {
    return side >= 3 && side <= 5;
}

}  // namespace

// True for a side outside 3 to 5 with a front fall, or a side from 3 to 5 with a back fall: side 1
// with FrontFall set matches, side 4 does not. It decides whether transfer codes are swapped and
// whether the closing rows lose their edges.
bool CraftCxRibbingStart::SideMatchesFall() const {
    const bool frontFall = m_run.Fields().FrontFall != 0;
    const int side = m_run.Fields().RibbingSide;
    return (IsOutsideRange3To5(side) && frontFall) || (IsBackSide(side) && !frontFall);
}

// Works from two variants of the same ribbing triple. `working` has its edges filled with the bed
// code and its cycle cleared for the fall's bed; `codes` has cleared edges whose gaps are filled.
// The waste rows and an edge row come first, then either a second edge row or the transfer rows,
// and last the end mark and the fall rows. Each drawing step can fail, and the first failure ends
// the method with false, leaving the rows already drawn.
bool CraftCxRibbingStart::DrawWideNeedle() {
    const tagCraftCxFields& f = m_run.Fields();
    const bool frontFall = f.FrontFall != 0;
    const RibbingTriple original = Triple();
    RibbingTriple working = original;
    FillRowBedCode(working.Left(), frontFall);
    FillRowBedCode(working.Right(), frontFall);
    RibbingRowClearBed(working.Cycle(), frontFall);
    RibbingTriple codes = original;
    RibbingRowClearBed(codes.Left(), frontFall);
    RibbingRowClearBed(codes.Right(), frontFall);
    const auto fillEmpty = [frontFall](Source source, Codes target) {
        CopyRowFillEmpty(source, target, frontFall);
    };
    InPlace(codes.Left(), fillEmpty);
    // The cycle is filled from `working`, not from `original`, so its bed has to be cleared before
    // this line.
    fillEmpty(working.Cycle(), codes.Cycle());
    InPlace(codes.Right(), fillEmpty);

    const std::array<std::uint8_t, 2> pair = frontFall
                                                 ? std::array<std::uint8_t, 2>{kBackRibbing, 20}
                                                 : std::array<std::uint8_t, 2>{kFrontRibbing, 40};
    const std::array<std::uint8_t, 2> swapped{pair[1], pair[0]};
    const int split = Setting(CraftCxSectionSplitYarn);
    const int yarn1 = Setting(CraftCxYarn1);
    const LockedCanvas& knit = m_run.Knit();
    // The second row swaps the two codes, so over both rows each needle gets each code once.
    for (const auto& codesOfRow : {pair, swapped}) {
        if (!Row(
                [&](const platform::Rect& rect) {
                    FillRectPatternPhase(knit, rect, codesOfRow, false);
                },
                split, yarn1)) {
            return false;
        }
    }
    // The edges with the pair's first code between them.
    const EdgePattern pairEdges{working.Left(), std::span(pair).first(1), working.Right(),
                                m_run.GetRibbingMode() != 0};
    const int kind = f.RibbingKind;
    const bool plain = kind == kNoRibbing || kind == kRibbingAll || kind == kRibbingSingle;
    // The plain kinds repeat the edge row in place of the transfer rows that the other kinds get
    // below.
    if (!EdgeRow(pairEdges, split, yarn1) || (plain && !EdgeRow(pairEdges, split, yarn1))) {
        return false;
    }
    if (!plain && !DrawWideTransfers(working, codes, pair[0])) {
        return false;
    }
    MarkEnd(yarn1);
    return FallRows(false, Setting(CraftCxSplitYarn) != 0 || kind == kRibbingSingle);
}

// Draws one transfer row: the left edge marked for `count` transfers, then the given cycle and
// right edge.
bool CraftCxRibbingStart::WideTransferRow(const RibbingTriple& codes, Source cycle, Source right,
                                          int count, int first, int runs, int moves) {
    const bool frontFall = m_run.Fields().FrontFall != 0;
    RibbingCodes left{};
    const Codes rowLeft = std::span(left).first(static_cast<std::size_t>(codes.leftLength));
    CopyRowMarkTransfers(codes.Left(), rowLeft, count, frontFall);
    const EdgePattern edges{rowLeft, cycle, right, m_run.GetRibbingMode() != 0};
    if (!EdgeRow(edges, Setting(CraftCxSectionSplitYarn), Setting(CraftCxYarn1))) {
        return false;
    }
    if (SideMatchesFall()) {
        // The swap works on the row EdgeRow has just added, so it must come after it. It treats
        // the left edge from the column before its first transfer code, and the cycle from its
        // first column.
        const platform::Rect rect = m_run.FullRows(m_run.Rows() - 1);
        SwapRectTransferCodes(m_run.Knit(), rect, first - 1, runs, frontFall);
        SwapRectTransferCodes(m_run.Knit(), rect, codes.leftLength, moves, frontFall);
    }
    return true;
}

bool CraftCxRibbingStart::DrawWideTransfers(const RibbingTriple& working,
                                            const RibbingTriple& codes, std::uint8_t pairFirst) {
    const tagCraftCxFields& f = m_run.Fields();
    const bool frontFall = f.FrontFall != 0;
    const int kind = f.RibbingKind;
    const int side = f.RibbingSide;
    int first = 0;
    int runs = 0;
    FindTransferCodes(codes.Left(), first, runs);
    // Taken before any transfer row exists, so that `put` can later find these rows again by their
    // offset.
    const int startRow = m_run.Rows();
    const Source none;
    // The cycle of transfer row `k`: thinned from the code cycle over the
    // first `thinned` rows, the working cycle (with its right edge) after.
    const auto rows = [&](int moves, int thinned) {
        // The left edge's count falls by one a row: with runs = 3 the rows get 3, 2 and 1. The
        // cycle follows `moves` in the same way, so rows(2, 2) marks 2, then 1, and knits the
        // third row from the working cycle.
        for (int k = 0; k < kTransferRows; ++k) {
            RibbingCodes cycle{};
            const Codes rowCycle =
                std::span(cycle).first(static_cast<std::size_t>(codes.cycleLength));
            const bool fromCodes = k < thinned;
            if (fromCodes) {
                if (moves == 1) {
                    std::ranges::copy(codes.Cycle(), rowCycle.begin());
                } else {
                    CopyRowMarkTransfers(codes.Cycle(), rowCycle, moves - k, frontFall);
                }
            }
            if (!WideTransferRow(codes, fromCodes ? Source(rowCycle) : working.Cycle(),
                                 fromCodes ? none : working.Right(), runs - k, first, runs,
                                 moves)) {
                return false;
            }
        }
        return true;
    };
    // Overwrites the first cells of a transfer row already drawn, counted from `startRow`, so it
    // may only be called after `rows`.
    const auto put = [&](int row, std::initializer_list<std::uint8_t> cells) {
        SetRowPattern(m_run.Knit(), m_run.LineOfRow(startRow + row), m_run.Values().BaseColumn,
                      std::span(cells.begin(), cells.size()), static_cast<int>(cells.size()));
    };
    const auto diagonal = [&] {
        put(0, {kWideNeedleBackMove, kBackRibbing, kBackRibbing});
        put(1, {0, kWideNeedleBackMove, kBackRibbing});
        put(2, {0, 0, kWideNeedleBackMove});
    };
    const auto twoRows = [&] {
        put(0, {kWideNeedleBackMove, kBackRibbing});
        put(1, {0, kWideNeedleBackMove});
    };
    // A copy, since `clearEnds` empties its edges while `working` stays as it was. `endRows`
    // refers to this copy, so clearing has to come first.
    RibbingTriple ends = working;
    const auto clearEnds = [&] {
        if (SideMatchesFall()) {
            std::ranges::fill(ends.Left(), 0);
            std::ranges::fill(ends.Right(), 0);
        }
    };
    const int split = Setting(CraftCxSectionSplitYarn);
    const int yarn1 = Setting(CraftCxYarn1);
    const auto endRows = [&] { return EdgeRow(ends, split, yarn1) && EdgeRow(ends, split, yarn1); };
    switch (kind) {
        case 1:
        case 2:
        case 6:
        case 9:
            // One move needs one thinned row: the first row takes the code cycle unchanged, the
            // other two the working cycle with its right edge.
            if (!rows(1, 1)) {
                return false;
            }
            // The overlay at the left end depends on the side. Side 1 gets two rows except for
            // kind 2; on side 2 kind 2 gets the two rows and the others the three-row diagonal.
            if (frontFall && kind != 2 && side == 1) {
                twoRows();
            } else if (frontFall && side == 2) {
                kind == 2 ? twoRows() : diagonal();
            }
            break;
        case 3:
        case 4:
            if (!rows(2, 2)) {
                return false;
            }
            if (frontFall && kind == 3 && side == 2) {
                diagonal();
            }
            break;
        case 5:
            // Three moves thin through all three rows, so no row uses the working cycle. This kind
            // closes with two end rows whatever its repeat is.
            if (!rows(3, 3)) {
                return false;
            }
            clearEnds();
            return endRows();
        default: {
            // Kinds without transfers of their own get a single edge row.
            const EdgePattern edges{working.Left(), std::span(&pairFirst, 1), working.Right(),
                                    m_run.GetRibbingMode() != 0};
            return EdgeRow(edges, split, yarn1);
        }
    }
    // Only a repeat of 3 adds the two closing rows.
    if (GetRibbingRepeat(side) != 3) {
        return true;
    }
    clearEnds();
    return endRows();
}

}  // namespace velmar
