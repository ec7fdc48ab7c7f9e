#include "flatmachine/commands/SeparatelyTransition.h"

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/PatternCanvases.h"

#include <algorithm>
#include <optional>

namespace velmar {

QImage SeparatelyTransitionColumn(const QImage& funcLine) {
    const std::optional<int> endRow = LowestRowWith(funcLine, funcline::kEndMark);
    if (!endRow) {
        return {};
    }
    QImage column = UnwrittenLike(funcLine, 1, funcLine.height());
    for (int y = 0; y < column.height(); ++y) {
        const std::uint8_t value = FuncItem(funcLine, y, kSeparatelyTransition);
        column.scanLine(y)[0] = y >= *endRow ? std::max<std::uint8_t>(value, 1) : value;
    }
    return column;
}

}  // namespace velmar
