#include "flatmachine/craft/generator/CraftCxBodySides.h"

#include "flatmachine/craft/generator/CraftCxRun.h"

namespace velmar {

void CraftCxBodySides::GetLeftBodyBitmap(int /*startRow*/, CraftCxPart /*bodyGrid*/,
                                         CraftCxPart /*neckGrid*/, tagCraftCxSideState& state) {
    state = {};
}

void CraftCxBodySides::GetRightBodyBitmap(int /*startRow*/, CraftCxPart /*bodyGrid*/,
                                          CraftCxPart /*neckGrid*/, int /*leftEndRow*/,
                                          tagCraftCxSideState& state) {
    state = {};
}

}  // namespace velmar
