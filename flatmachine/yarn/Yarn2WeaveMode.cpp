/*
 * Replaces carriers by weave modes in a cut-out of the function line. The column offsets are
 * looked up first, then the block is built from them row by row, with the first mode's index
 * turned into its stored code. The source image is only read; the caller pastes the block back at
 * columns.first.
 */
#include "flatmachine/yarn/Yarn2WeaveMode.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/assist/FuncLineItemNames.h"

#include <array>

namespace velmar {

std::uint8_t GetWeaveModeCode(int weaveMode1) {
    // Indexed by the choice in the first weave mode's list: 3 gives 41. Anything outside 1 to 7
    // gives 0.
    constexpr std::array<std::uint8_t, 8> kCodes{0, 21, 31, 41, 51, 61, 81, 91};
    return weaveMode1 > 0 && weaveMode1 < static_cast<int>(kCodes.size())
               ? kCodes[static_cast<std::size_t>(weaveMode1)]
               : 0;
}

bool IsJacquardWeaveMode(int weaveMode1) {
    return weaveMode1 >= 1 && weaveMode1 <= 5;
}

WeaveModeColumns FuncLineWeaveModeColumns() {
    using compile::CCompileAssist;
    namespace funcline = compile::funcline;
    const auto first = static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kWeaveMode));
    // Relative to the first column, so they index a block's row directly; the carrier's offset
    // also sets the block's width.
    return {.first = first,
            .mode2 = static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kWeaveMode2)) - first,
            .mode3 = static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kWeaveMode3)) - first,
            .carrier = static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kCarrier)) - first};
}

QImage WeaveModeBlock(const QImage& funcLine, const WeaveModeColumns& columns, int top, int bottom,
                      const Yarn2WeaveModeMap& modes) {
    const int first = columns.first;
    // Cells are read and written as single bytes, which needs an Indexed8 image, and rows and
    // columns must lie inside it.
    if (first < 0 || funcLine.format() != QImage::Format_Indexed8 || top < 0 ||
        bottom > funcLine.height() || top >= bottom ||
        first + columns.carrier >= funcLine.width()) {
        return {};
    }
    QImage block(columns.carrier + 1, bottom - top, QImage::Format_Indexed8);
    if (block.isNull()) {
        return {};
    }
    block.setColorTable(funcLine.colorTable());
    block.fill(0);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t carrier = funcLine.constScanLine(row)[first + columns.carrier];
        std::uint8_t* cells = block.scanLine(row - top);
        const auto mode = modes.find(carrier);
        // Carrier 0 is no carrier, even if the map has it. A matched row leaves its carrier cell
        // at the 0 from fill().
        if (carrier == 0 || mode == modes.end()) {
            cells[columns.carrier] = carrier;
            continue;
        }
        cells[0] = GetWeaveModeCode(mode->second.weaveMode1);
        cells[columns.mode2] = static_cast<std::uint8_t>(mode->second.weaveMode2 & 0xFF);
        cells[columns.mode3] = static_cast<std::uint8_t>(mode->second.weaveMode3 & 0xFF);
    }
    return block;
}

}  // namespace velmar
