/*
 * Turns a design into packed 4-bit rows. The pages' offsets first give the blank margins, which
 * the builder adds to the pattern width to size its rows. It then allocates a zeroed buffer,
 * writes the header and puts the comb rows before the design rows, so whatever no step writes,
 * margins included, stays 0.
 */
#include "compiler/convert/knitcad/KnitcadPatPart.h"

#include "compiler/convert/knitcad/KnitcadCodes.h"
#include "compiler/convert/knitcad/KnitcadCombStart.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <limits>
#include <span>

namespace compile {

namespace {

constexpr std::uint8_t MarkerValue = 100;
constexpr std::uint8_t MarkerCode = 15;
constexpr std::size_t HeaderBytes = 6;

// Needle n from 1, `left` blank needles before the first.
void setNeedle(std::span<std::uint8_t> row, std::uint32_t left, std::uint32_t needle,
               std::uint8_t code) {
    // Even positions take the high half of a byte and odd ones the low half, leaving the other
    // half alone. Needle 1 with two blanks before it is position 2, the high half of byte 1.
    const std::uint32_t at = needle - 1 + left;
    std::uint8_t& byte = row[at / 2];
    byte = at % 2 == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | code << 4)
                       : static_cast<std::uint8_t>((byte & 0xF0) | (code & 0x0F));
}

}  // namespace

KnitcadMargins KnitcadMarginsOf(const std::vector<KnitcadWorkPage>& pages) {
    // Starting both at 0 keeps the negation below from going negative: offsets from -3 to 5 pass 3
    // and 5 to roundUpEven, and offsets of 2 and more pass 0 for the left.
    int smallest = 0;
    int largest = 0;
    for (const KnitcadWorkPage& page : pages) {
        for (int system = 1; system <= KnitcadSystems; ++system) {
            for (const bool front : {true, false}) {
                smallest = std::min<int>(smallest, page.Offset(system, front));
                largest = std::max<int>(largest, page.Offset(system, front));
            }
        }
    }
    return {roundUpEven(static_cast<std::uint32_t>(-smallest)),
            roundUpEven(static_cast<std::uint32_t>(largest))};
}

std::uint8_t KnitcadPatCode(std::uint8_t value) {
    // Without its own case 100 would keep its low four bits and become 4. Above it the hundred is
    // taken off, so 103 gives 3, while 37 gives 5.
    if (value == MarkerValue) {
        return MarkerCode;
    }
    return static_cast<std::uint8_t>((value > MarkerValue ? value - MarkerValue : value) & 0x0F);
}

KnitcadStatus BuildKnitcadPat(const KnitcadDesign& design, KnitcadMargins margins, bool combRows,
                              std::vector<std::uint8_t>& pat) {
    const std::uint32_t width = margins.left + design.PatternWidth() + margins.right;
    const std::size_t rowBytes = width / 2;
    const std::size_t startRows = combRows ? KnitcadCombPatRows : 0;
    const std::size_t rows = design.Rows() + startRows;
    // Both refusals come before the buffer is touched, so pat keeps its old contents on an error.
    if (combRows && !KnitcadCombFits(design)) {
        return KnitcadStatus::CombPatError;
    }
    if (rowBytes < HeaderBytes || rows > std::numeric_limits<std::uint16_t>::max()) {
        return KnitcadStatus::PatBodyError;
    }
    // The header takes a full row: width 200 with 50 design rows and 12 comb rows gives 63 rows of
    // 100 bytes.
    pat.assign((1 + rows) * rowBytes, 0);
    platform::storeLe16(pat, 0, static_cast<std::uint16_t>(width));
    platform::storeLe16(pat, 2, static_cast<std::uint16_t>(rows));
    platform::storeLe16(pat, 4, static_cast<std::uint16_t>(startRows));
    const auto rowAt = [&pat, rowBytes](std::size_t row) {
        return std::span(pat).subspan((1 + row) * rowBytes, rowBytes);
    };
    for (std::size_t row = 0; row < startRows; ++row) {
        // The comb covers only the used needles, its columns counted from the first of them.
        for (std::uint32_t n = design.FirstUsedNeedle(); n <= design.LastUsedNeedle(); ++n) {
            setNeedle(rowAt(row), margins.left, n,
                      KnitcadCombPatValue(row, n - design.FirstUsedNeedle()));
        }
    }
    for (std::uint32_t row = 0; row < design.Rows(); ++row) {
        const std::span<std::uint8_t> bytes = rowAt(startRows + row);
        for (std::uint32_t n = 1; n <= design.PatternWidth(); ++n) {
            setNeedle(bytes, margins.left, n, KnitcadPatCode(design.At(row, n - 1)));
        }
    }
    return KnitcadStatus::Converted;
}

}  // namespace compile
