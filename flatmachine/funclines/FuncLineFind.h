#pragma once

#include "cntformat/FuncLineItems.h"
#include "machinebase/MachineRecords.h"

// The function-line items that the flat machine's commands read, and where a
// canvas holds them.
namespace velmar::funcline {

using namespace cntfile::funcline;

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
