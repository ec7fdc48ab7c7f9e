#include "flatmachine/commands/SeparatelyTransition.h"

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/PatternCanvases.h"

#include <algorithm>
#include <optional>

namespace velmar {

QImage SeparatelyTransitionColumn(const QImage& funcLine) {
    const std::optional<int> endRow = LowestRowWith(funcLine, funcline::kEndMark);
    const int item = FuncColumn(funcLine, kSeparatelyTransition);
    if (!endRow) {
        return {};
    }
    QImage column = UnwrittenLike(funcLine, 1, funcLine.height());
    if (column.isNull()) {
        return column;
    }
    const std::uint8_t* rows = funcLine.constBits();
    std::uint8_t* values = column.bits();
    for (int y = 0; y < column.height(); ++y) {
        const std::uint8_t* row = rows + y * funcLine.bytesPerLine();
        const std::uint8_t value = item >= 0 ? row[item] : 0;
        values[y * column.bytesPerLine()] = y >= *endRow ? std::max<std::uint8_t>(value, 1) : value;
    }
    return column;
}

}  // namespace velmar
