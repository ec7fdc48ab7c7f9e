#pragma once

#include "flatmachine/craft/draw/CanvasFills.h"

#include <array>
#include <cstdint>

// The ribbing patterns: for a ribbing kind (the ribbing list's position, 1 to
// 9; 0, -1 and above 9 are no kind) and side (0 to 2 front 1 to 3, 3 to 5
// back 1 to 3; others no side), a left edge, a cycle repeated across the
// line and a right edge of codes 8 (front), 9 (back) and 10 (both beds). A
// full ribbing line of N needles is the left edge, the cycle repeated and the
// right edge, so N less both edges is a multiple of the cycle.
namespace velmar {

// "ribbing all": every needle ribs, so its lines are always full.
inline constexpr int kRibbingKindAll = 7;

// No pattern is longer than 6 codes; the arrays keep room for 8.
inline constexpr int kRibbingCodes = 6;
using RibbingCodes = std::array<std::uint8_t, 8>;

// The lengths of the left edge, the cycle and the right edge. No kind gives
// 0, 1, 0; the cycle is never 0.
void GetRibbingCycle(int kind, int side, int& left, int& cycle, int& right);
// Clears the first 6 codes of each array, then writes the patterns whose
// lengths GetRibbingCycle gives. No kind gives the cycle 10.
void GetRibbingPattern(int kind, int side, RibbingCodes& left, RibbingCodes& cycle,
                       RibbingCodes& right);
// The patterns of a kind and side as one line of FillRectEdgePattern; they
// stay valid for the life of the program.
EdgePattern RibbingEdgePattern(int kind, int side, bool withRight);

// 1 for "ribbing all", else the RibbingMode setting (0 free, 1 full ribbing).
int GetRibbingMode(int kind, int ribbingModeSetting);

// False for the kinds without a side: 0 (the cycle), 8 (single) and -1 (no
// kind).
bool HasRibbingSide(int kind);

// True for the kinds with as many front as back needles and no both-bed
// needle in their cycle: 1, 3, 5 and 6.
bool IsBalancedRibbingKind(int kind);
// 1 for sides 0 and 3, 2 for 1 and 4, 3 for 2 and 5, 0 for no side.
int GetRibbingRepeat(int side);
// True below 3 and above 5: the front sides and no side.
bool IsOutsideRange3To5(int value);

}  // namespace velmar
