/*
 * Builds a half for a single call and lets it draw into the shared run. The half object is gone
 * when the call returns, so the caller must hand the left side's end row to the right half itself.
 */
#include "flatmachine/craft/generator/CraftCxBodySides.h"

#include "flatmachine/craft/generator/CraftCxBodySide.h"
#include "flatmachine/craft/generator/CraftCxRun.h"

namespace velmar {

void CraftCxBodySides::GetLeftBodyBitmap(int startRow, CraftCxPart bodyGrid, CraftCxPart neckGrid,
                                         tagCraftCxSideState& state) {
    CraftCxLeftBody(m_run, {startRow, bodyGrid, neckGrid}).Draw(state);
}

void CraftCxBodySides::GetRightBodyBitmap(int startRow, CraftCxPart bodyGrid, CraftCxPart neckGrid,
                                          int leftEndRow, tagCraftCxSideState& state) {
    CraftCxRightBody(m_run, {startRow, bodyGrid, neckGrid}, leftEndRow).Draw(state);
}

}  // namespace velmar
