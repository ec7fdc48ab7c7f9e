#include "app/views/FuncLineValues.h"

#include "machinebase/StitchbedType.h"
#include "machinebase/funclines/FuncLineCommand.h"

#include <algorithm>

namespace tarvex {
namespace {

using stitchbed::FuncLineChoice;
using stitchbed::FuncLineItem;

bool Matches(const FuncLineItem& item, QPoint cell) {
    const auto holds = [&item](QPoint point) {
        return point.x() >= item.rcColumn.left && point.x() < item.rcColumn.right &&
               point.y() >= item.rcColumn.top && point.y() < item.rcColumn.bottom;
    };
    return holds(cell) || holds(cell + QPoint(1, 0)) || holds(cell - QPoint(1, 0));
}

// Where the two values of a sub-menu entry go, by the owner mode the machine
// gives: the owner value into the line before or into this one.
std::vector<FuncLineWrite> SubMenuWrites(const FuncLineChoice& choice, int ownerValue, int mode) {
    const auto value = static_cast<std::uint8_t>(choice.value);
    const auto owner = static_cast<std::uint8_t>(ownerValue);
    switch (mode) {
        case -1:
            return {{choice.group, value}};
        case 0:
            return {{choice.group - 1, owner}, {choice.group, value}};
        case 1:
            return {{choice.group, owner}, {choice.group + 1, value}};
        default:
            return {};
    }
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
    const auto first = std::find_if(items.begin(), items.end(), [&type](const FuncLineItem& item) {
        return item.strTypeName == type;
    });
    const std::ptrdiff_t target = (first - items.begin()) + offset;
    if (offset < 0 || target >= static_cast<std::ptrdiff_t>(items.size()) ||
        items[static_cast<std::size_t>(target)].strTypeName != type) {
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(target)].rcColumn.left;
}

std::optional<FuncLineCommandResult> ResolveFuncLineCommand(std::uint32_t id,
                                                            const QString& typeName,
                                                            stitchbed::CStitchbedType& machine,
                                                            const AskFuncLineValue& ask) {
    const std::optional<FuncLineChoice> choice = stitchbed::DecodeFuncLineChoice(id);
    if (!choice) {
        return std::nullopt;
    }
    FuncLineCommandResult result{.writes = {}, .value = choice->value};
    switch (choice->kind) {
        case FuncLineChoice::Kind::Range: {
            QString caption;
            int minimum = 0;
            int maximum = 0;
            if (machine.GetFuncLineCaption(typeName, choice->group, choice->entry, caption, minimum,
                                           maximum) == 0) {
                return result;
            }
            const std::optional<int> typed = ask(caption, minimum, maximum);
            if (!typed) {
                return std::nullopt;
            }
            result.value = *typed;
            result.writes = {{choice->group, static_cast<std::uint8_t>(*typed)}};
            return result;
        }
        case FuncLineChoice::Kind::Option:
            result.writes = {{choice->group, static_cast<std::uint8_t>(choice->value)}};
            return result;
        case FuncLineChoice::Kind::SubMenuValue: {
            int ownerValue = 0;
            int mode = 0;
            if (machine.GetFuncOwnerId(typeName, choice->group, choice->entry, ownerValue, mode) !=
                0) {
                result.writes = SubMenuWrites(*choice, ownerValue, mode);
            }
            return result;
        }
    }
    return result;
}

std::vector<int> StepFuncTypeEntries(std::span<const FuncLineItem> items, QPoint cell,
                                     bool backwards) {
    std::vector<int> entries;
    if (items.empty()) {
        return entries;
    }
    const int lastType = items.back().byTypeId;
    for (const int index : FuncLineItemsAt(items, cell)) {
        const int type = items[static_cast<std::size_t>(index)].byTypeId;
        const int stepped = backwards ? std::max(type - 1, 1) : std::min(type + 1, lastType);
        entries.push_back(stepped - 1);
    }
    return entries;
}

}  // namespace tarvex
