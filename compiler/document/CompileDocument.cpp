/*
 * Resets parts of a compile document to their defaults, in place.
 */
#include "compiler/document/CompileDocument.h"

namespace compile {

namespace {

constexpr std::uint16_t kDefaultWord = 180;
constexpr std::uint8_t kDefaultTableByte = 40;

}  // namespace

void ClearCanvasRecord(CanvasInfoTag& canvas) {
    canvas = CanvasInfoTag{};
}

void ResetWorkBlock(OlderWorkLayout& block) {
    block.value = 0;
    block.firstTable.fill(kDefaultWord);
    for (auto& table : block.byteTables) {
        table.fill(kDefaultTableByte);
    }
    for (std::size_t i = 0; i < block.lastTable.size(); ++i) {
        // Bytes 0 and 1 get 2, bytes 14 and 15 get 16, and byte 16 starts again at 2.
        block.lastTable[i] = static_cast<std::uint8_t>((i / 2) % 8 * 2 + 2);
    }
}

}  // namespace compile
