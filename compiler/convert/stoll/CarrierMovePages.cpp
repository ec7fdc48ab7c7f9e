/*
 * Turns a list of idle carrier moves into pairs of pages appended to the program. The moves are
 * split by resting side, each side is framed if its first page would run the wrong way, and its
 * carriers are then taken two at a time.
 */
#include "compiler/convert/stoll/CarrierMovePages.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <algorithm>

namespace compile::stoll {

namespace {

constexpr std::size_t FirstStretchTicks = 20;

// The needles a record's carrier walks on the first or second page.
struct Stretch {
    int from;
    int to;
};

// For a move from 40 to 25, StayFirst gives 40 to 40 and then 40 to 25, while MoveFirst gives 40
// to 25 and then 25 to 25.
Stretch stretchOf(const tagYarnPos& move, MoveOrder order, bool secondPage) {
    const bool moving = (order == MoveOrder::StayFirst) == secondPage;
    if (moving) {
        return {.from = move.Position, .to = move.TargetPosition};
    }
    const int rest = order == MoveOrder::StayFirst ? move.Position : move.TargetPosition;
    return {.from = rest, .to = rest};
}

void addMove(tagCntDataPage2& page, int system, const tagYarnPos& move, MoveOrder order,
             bool secondPage) {
    const Stretch stretch = stretchOf(move, order, secondPage);
    AddCarrierStretch(page, system, move.CarrierNo, static_cast<std::uint16_t>(stretch.from),
                      static_cast<std::uint16_t>(stretch.to));
}

// The two pages of one or two carriers, the first on system 1.
void addPair(std::vector<tagCntDataPage2>& pages, std::span<const tagYarnPos> pair,
             MoveOrder order) {
    tagCntDataPage2 page;
    for (std::size_t k = 0; k < pair.size(); ++k) {
        const int system = static_cast<int>(k) + 1;
        page.SetYarnMask(system, page.GetYarnMask(system) | CarrierBitOf(pair[k].CarrierNo));
        addMove(page, system, pair[k], order, false);
    }
    page.MovePageFlag = 1;
    pages.push_back(page);

    // The second page starts as a copy of the first and keeps its masks and flag. The old ticks
    // are cleared so that the new stretches do not join those of the first page.
    for (std::size_t index = 0; index < FirstStretchTicks; ++index) {
        SetStollTick(page, index, {});
    }
    for (std::size_t k = 0; k < pair.size(); ++k) {
        addMove(page, static_cast<int>(k) + 1, pair[k], order, true);
    }
    pages.push_back(page);
}

void addGroup(std::vector<tagCntDataPage2>& pages, std::span<const tagYarnPos> group,
              MoveOrder order, bool framed) {
    if (group.empty()) {
        return;
    }
    if (framed) {
        pages.emplace_back();
    }
    // With an odd number of carriers the last pair holds one, on system 1.
    for (std::size_t first = 0; first < group.size(); first += 2) {
        addPair(pages, group.subspan(first, std::min<std::size_t>(2, group.size() - first)), order);
    }
    if (framed) {
        pages.emplace_back();
    }
}

}  // namespace

void InsertCarrierMoves(std::vector<tagCntDataPage2>& pages, std::span<const tagYarnPos> moves,
                        bool odd, MoveOrder order) {
    std::vector<tagYarnPos> left;
    std::vector<tagYarnPos> right;
    for (const tagYarnPos& move : moves) {
        (move.Side == RestingLeft ? left : right).push_back(move);
    }
    // After three pages the next is page 4, which runs left, so the left group needs a frame. The
    // group adds an even number of pages, so odd still holds for the right group.
    addGroup(pages, left, order, odd);
    addGroup(pages, right, order, !odd);
}

}  // namespace compile::stoll
