#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "platform/support/Export.h"

#include <span>
#include <vector>

// Pages that knit nothing and only move idle carriers sideways, two carriers
// to a pair of pages (systems 1 and 2). Pages alternate in direction, odd
// ones to the right: carriers resting at the left start on a page to the
// right, those at the right on one to the left, so a group that would start
// the other way is framed by an empty page before and after it. Every
// insertion adds an even number of pages.
namespace compile::stoll {

// Needle positions of a carrier beside the bed.
inline constexpr int LeftEnd = 0;
inline constexpr int BeyondRightEnd = 8000;

// Where an idle carrier rests.
enum YarnSide : int {
    OutOfWork = 0,
    RestingLeft = 1,  // its last page ran to the left
    RestingRight = 2,
};

// Where a carrier rests and where it is to go.
struct tagYarnPos {
    int CarrierNo = 0;  // 1 to 8 or 11 to 18
    int Position = 0;   // a needle, LeftEnd or BeyondRightEnd
    int Side = OutOfWork;
    bool StoppedInside = false;  // its last row ended inside the knitted width
    int TargetPosition = 0;

    friend bool operator==(const tagYarnPos&, const tagYarnPos&) = default;
};

// How the two pages of a pair move their carriers.
enum class MoveOrder {
    StayFirst,  // the first page holds the carriers where they are, the second moves them
    MoveFirst,  // the first page moves them, the second holds them at their targets
};

// Appends the pages that move the carriers of `moves` (each resting at the
// left or the right) to `pages`, which held an odd number of pages when
// `odd`.
VEK_EXPORT void InsertCarrierMoves(std::vector<tagCntDataPage2>& pages,
                                   std::span<const tagYarnPos> moves, bool odd, MoveOrder order);

}  // namespace compile::stoll
