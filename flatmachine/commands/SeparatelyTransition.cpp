#include "flatmachine/commands/SeparatelyTransition.h"

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/PatternCanvases.h"

#include <algorithm>

namespace velmar {

QImage SeparatelyTransitionColumn(const QImage& funcLine) {
    const int endMark = FuncColumn(funcLine, funcline::kEndMark);
    const int item = FuncColumn(funcLine, funcline::kSeparateTransition);
    if (endMark < 0 || funcLine.format() != QImage::Format_Indexed8) {
        return {};
    }
    QImage column = UnwrittenLike(funcLine, 1, funcLine.height());
    if (column.isNull()) {
        return column;
    }
    // One pass from the bottom row: the rows up to the first end mark are
    // raised, the rows above it copied.
    const std::uint8_t* rows = funcLine.constBits();
    std::uint8_t* values = column.bits();
    bool passedEndMark = false;
    for (int y = column.height() - 1; y >= 0; --y) {
        const std::uint8_t* row = rows + y * funcLine.bytesPerLine();
        const std::uint8_t value = item >= 0 ? row[item] : 0;
        values[y * column.bytesPerLine()] =
            passedEndMark ? value : std::max<std::uint8_t>(value, 1);
        passedEndMark = passedEndMark || row[endMark] != 0;
    }
    return passedEndMark ? column : QImage{};
}

}  // namespace velmar
