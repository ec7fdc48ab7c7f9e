/*
 * Works out, from a list of function-line items and a cell alone, which items the cell means,
 * which canvas column a value goes to and which indicator entries the type keys reach. Nothing is
 * kept between calls. Both lookups share the hit test in Matches, and StepFuncTypeEntries builds
 * on FuncLineItemsAt.
 */
#include "app/views/FuncLineValues.h"

#include "machinebase/StitchbedType.h"
#include "machinebase/funclines/FuncLineCommand.h"

#include <algorithm>

namespace tarvex {
namespace {

using stitchbed::FuncLineItem;

// The column's left and top edges belong to it, the right and bottom ones do not. A column with
// left 4 and right 5 is therefore met by cells with x 3, 4 or 5.
bool Matches(const FuncLineItem& item, QPoint cell) {
    const auto holds = [&item](QPoint point) {
        return point.x() >= item.rcColumn.left && point.x() < item.rcColumn.right &&
               point.y() >= item.rcColumn.top && point.y() < item.rcColumn.bottom;
    };
    return holds(cell) || holds(cell + QPoint(1, 0)) || holds(cell - QPoint(1, 0));
}

}  // namespace

int FindFuncLineItem(std::span<const FuncLineItem> items, QPoint cell) {
    const auto found = std::find_if(items.begin(), items.end(), [cell](const FuncLineItem& item) {
        return Matches(item, cell);
    });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

std::vector<int> FuncLineItemsAt(std::span<const FuncLineItem> items, QPoint cell) {
    std::vector<int> matched;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Matches(items[i], cell)) {
            matched.push_back(static_cast<int>(i));
        }
    }
    return matched;
}

std::optional<int> FuncLineTargetColumn(std::span<const FuncLineItem> items, int selected,
                                        int offset) {
    if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) {
        return std::nullopt;
    }
    const QString& type = items[static_cast<std::size_t>(selected)].strTypeName;
    // Counting starts at the type's first item, so the result is the same whichever item of the
    // type was selected. With types A, A, B and item 1 selected, offset 1 gives item 1, while
    // offset 2 meets B and gives none.
    const auto first = std::find_if(items.begin(), items.end(), [&type](const FuncLineItem& item) {
        return item.strTypeName == type;
    });
    const std::ptrdiff_t target = (first - items.begin()) + offset;
    // The two range tests must come before the name test, which indexes the list with target.
    if (offset < 0 || target >= static_cast<std::ptrdiff_t>(items.size()) ||
        items[static_cast<std::size_t>(target)].strTypeName != type) {
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(target)].rcColumn.left;
}

std::vector<int> StepFuncTypeEntries(std::span<const FuncLineItem> items, QPoint cell,
                                     bool backwards) {
    std::vector<int> entries;
    if (items.empty()) {
        return entries;
    }
    // Taking the last item's id as the upper limit relies on the ids rising along the list.
    const int lastType = items.back().byTypeId;
    for (const int index : FuncLineItemsAt(items, cell)) {
        const int type = items[static_cast<std::size_t>(index)].byTypeId;
        // Ids count from 1 and entries from 0, hence the 1 taken off below. With last type 5,
        // stepping on from 5 stays at entry 4, and stepping back from 1 stays at entry 0.
        const int stepped = backwards ? std::max(type - 1, 1) : std::min(type + 1, lastType);
        entries.push_back(stepped - 1);
    }
    return entries;
}

}  // namespace tarvex
