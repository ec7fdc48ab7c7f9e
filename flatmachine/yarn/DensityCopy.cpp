/*
 * Spreads a group's density over four further items of the same row, changing the given image in
 * place and treating groups 1 and 2 independently.
 */
#include "flatmachine/yarn/DensityCopy.h"

#include "flatmachine/commands/CellRows.h"

namespace velmar {

void CopyDensity(QImage& funcLine) {
    constexpr std::uint8_t kDensity = 7;
    constexpr std::uint8_t kFirstCopy = 9;
    constexpr std::uint8_t kLastCopy = 12;
    for (int y = 0; y < funcLine.height(); ++y) {
        for (const std::uint8_t group : {std::uint8_t{1}, std::uint8_t{2}}) {
            const std::uint8_t density = FuncItem(funcLine, y, {kDensity, group});
            // With 5 in (7,2), items (9,2) to (12,2) become 5; a 0 would wipe what they hold, so
            // it is skipped.
            if (density == 0) {
                continue;
            }
            for (std::uint8_t type = kFirstCopy; type <= kLastCopy; ++type) {
                SetFuncItem(funcLine, y, {type, group}, density);
            }
        }
    }
}

}  // namespace velmar
