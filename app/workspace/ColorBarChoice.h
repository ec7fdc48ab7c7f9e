#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvex {

// The colour bar a palette shows for a view type, with its colour ids in bar
// order and the item name of each.
struct ColorBarChoice {
    const stitchbed::ColorBarInfoTag* bar = nullptr;
    std::vector<std::uint8_t> ids;
    QStringList labels;
};

// True when `bar` serves `viewType`: exactly, or as "VIEW_TYPE_ALL".
bool ServesViewType(const stitchbed::ColorBarInfoTag& bar, const QString& viewType);

// The first bar of `bars` that serves `viewType` (exactly, or as
// "VIEW_TYPE_ALL"). An id that `items` lacks repeats the label before it.
// None without a suitable bar.
std::optional<ColorBarChoice> ChooseColorBar(const stitchbed::ColorBarList& bars,
                                             const QString& viewType,
                                             const stitchbed::ColorItemMap& items);

}  // namespace tarvex
