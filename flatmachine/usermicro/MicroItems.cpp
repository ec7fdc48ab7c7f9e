/*
 * Selects the function lines flagged as micro and finds the column a command's offset leads to; a
 * line's index in the result is its value column.
 */
#include "flatmachine/usermicro/MicroItems.h"

#include "flatmachine/usermicro/UwdPages.h"

#include <algorithm>

namespace velmar {

std::vector<stitchbed::FuncLineItem> MicroItems(const stitchbed::CanvasInfoTag* canvas) {
    std::vector<stitchbed::FuncLineItem> micro;
    if (canvas == nullptr) {
        return micro;
    }
    for (const stitchbed::FuncLineItem& item : canvas->funcItemsInUse()) {
        // Lines past kValues are dropped, because a row has no value byte for them.
        if (item.bFuncMicro && micro.size() < static_cast<std::size_t>(UwdPages::kValues)) {
            micro.push_back(item);
        }
    }
    return micro;
}

std::optional<int> MicroValueColumn(std::span<const stitchbed::FuncLineItem> micro,
                                    const QString& typeName, int offset) {
    const auto first = std::find_if(
        micro.begin(), micro.end(),
        [&typeName](const stitchbed::FuncLineItem& item) { return item.strTypeName == typeName; });
    if (first == micro.end()) {
        return std::nullopt;
    }
    // If the type first stands at column 3, offset 2 gives column 5, whatever type that column
    // has; offset -4 gives -1 and so none.
    const std::ptrdiff_t column = (first - micro.begin()) + offset;
    if (column < 0 || column >= static_cast<std::ptrdiff_t>(micro.size())) {
        return std::nullopt;
    }
    return static_cast<int>(column);
}

}  // namespace velmar
