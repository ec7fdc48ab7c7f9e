#pragma once

#include "machinebase/MachineRecords.h"

#include <cstdint>

// The function-line items that the flat machine's commands read, by type id
// and sub index.
namespace velmar::funcline {

struct ItemId {
    std::uint8_t typeId;
    std::uint8_t subIndex;
};

// The user-micro group of a row.
inline constexpr ItemId kUserMicroGroup{2, 1};
// The pattern's end point: the last row that is knitted.
inline constexpr ItemId kEndMark{20, 1};
// The direction in which the compile knits a row first.
inline constexpr ItemId kYarnDirection{15, 4};
// The yarn carrier a row knits with.
inline constexpr ItemId kCarrier{15, 1};
// The weave mode of a row.
inline constexpr ItemId kWeaveMode{14, 1};
// The expansion setting of a row.
inline constexpr ItemId kExpansion{17, 2};
// The carrier mark of a row.
inline constexpr ItemId kCarrierMark{17, 3};

// The first item of that type id and sub index; null when there is none.
inline const stitchbed::FuncLineItem* FindItem(const stitchbed::CanvasInfoTag& canvas, ItemId id) {
    for (const stitchbed::FuncLineItem& item : canvas.funcItemsInUse()) {
        if (item.byTypeId == id.typeId && item.byTypeIndex == id.subIndex) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace velmar::funcline
