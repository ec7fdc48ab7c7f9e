#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/support/Rect.h"

#include <cstdint>
#include <span>

// Transforms of ribbing code rows (8 front, 9 back, 10 both beds) into the
// variants that ribbing and transition lines need: one bed only, transfer
// codes (21 and 31 front, 41 and 51 back), move codes (61 and 71 front, 81
// and 91 back) and bed masks (110 front, 100 back). A transform from a source
// into a target reads as many codes as both hold; the two must not overlap.
namespace velmar {

enum class RibbingBedMode {
    BothToThisBed = 0,   // 10 becomes the bed's code
    OnlyThisBed = 1,     // every code but the bed's becomes 0
    BothToOtherBed = 2,  // 10 becomes the other bed's code
};
void RibbingRowToBack(std::span<std::uint8_t> row, RibbingBedMode mode);
void RibbingRowToFront(std::span<std::uint8_t> row, RibbingBedMode mode);

// Front codes 8 become the transfer pair 21, 31, back codes 9 stay and every
// other code becomes 0. An 8 before a 9, or alone in the row, becomes 31 with
// `second` set and 21 without.
void RibbingRowFrontTransfer(std::span<std::uint8_t> row, bool second);
// The same for the back bed: 9 into 41, 51 (`second`), 8 stays.
void RibbingRowBackTransfer(std::span<std::uint8_t> row, bool second);

// With `front`, 8 gives 110; else 9 gives 100. Every other code gives 0.
void RibbingRowToCode100(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                         bool front);
// 8 gives 110, or 100 between two 8s; 9 and 10 give 100; others 0.
void RibbingRowToCode100Both(std::span<const std::uint8_t> source, std::span<std::uint8_t> target);
// 9 gives 100, or 110 between two 9s; 8 and 10 give 110; others 0.
void RibbingRowToMask(std::span<const std::uint8_t> source, std::span<std::uint8_t> target);

// With `keepBack` 8 becomes 0 and 10 becomes 9; else 9 becomes 0 and 10 8.
void RibbingRowClearBed(std::span<std::uint8_t> row, bool keepBack);
// Every code becomes 9 (`back`) or 8.
void FillRowBedCode(std::span<std::uint8_t> row, bool back);
// A copy whose empty codes become 81 (`back`) or 61.
void CopyRowFillEmpty(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                      bool back);
// A copy in which each run of the move code 81 (`back`) or 61 keeps it only
// on its `count`-th code: the codes before become the bed's ribbing code (9
// or 8), those after 0.
void CopyRowMarkTransfers(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                          int count, bool back);
// On each line of `rect` that holds the move code 81 (`back`) or 61 within the
// `count` cells from its left column plus `columnOffset`, those cells are
// mirrored and the move code becomes 91 or 71. Cells off the canvas are left
// out of the run.
void SwapRectTransferCodes(const LockedCanvas& canvas, const platform::Rect& rect, int columnOffset,
                           int count, bool back);
// The number of move codes (61, 71, 81, 91) and the 1-based position of the
// first of them, 0 when there is none.
void FindTransferCodes(std::span<const std::uint8_t> row, int& first, int& count);
// Exchanges knit and ribbing: 1 and 8, 2 and 9, 3 and 10.
void SwapKnitRibbingCodes(std::span<std::uint8_t> row);

}  // namespace velmar
