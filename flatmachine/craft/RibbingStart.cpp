// The start ribbing of a new pattern: its choices in "Set Canvas Size" and
// its fill into the fresh canvases.

#include "flatmachine/craft/RibbingStart.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/CraftCxLists.h"
#include "flatmachine/craft/RibbingFill.h"
#include "flatmachine/craft/draw/RibbingTable.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"

namespace velmar {

RibbingCatalogue StartRibbingCatalogue(int factoryId) {
    return {.kinds = TranslatedEach(RibbingKindEntries(factoryId)),
            .variants = TranslatedEach(RibbingSideEntries()),
            .cycleOf = [](int kind, int variant) {
                RibbingCycle cycle;
                // GetRibbingCycle hands its result back through the last three arguments, in the
                // order front start, cycle, back start.
                GetRibbingCycle(kind, variant, cycle.frontStart, cycle.cycle, cycle.backStart);
                return cycle;
            }};
}

void CVelmarType::FillRibbing(stitchbed::CanvasInfoTag* knit, stitchbed::CanvasInfoTag* funcLine) {
    // With the setting at 0 or either canvas missing, the new pattern stays as it is and no
    // message appears.
    if (GetVelmarParameters(VelmarCreateRibbing) == 0 || knit == nullptr || funcLine == nullptr) {
        return;
    }
    const RibbingChoice choice = RibbingChoiceOfSettings();
    // The needles take columns 1 to needles, so the canvas must be at least one column wider: 100
    // needles pass on 101 columns but are refused on 100, and the message is then given 101.
    if (choice.needles >= m_pattern.m_nCanvasWidth) {
        // Column 0 stays free for the start mark.
        prefsmith::Message(ColsOutOfRangeMessage(choice.needles + 1, CanvasSize()));
        return;
    }
    const tagCraftCxSettings craft = LoadCraftCxSettings();
    if (!knit->pBitmap || !funcLine->pBitmap) {
        return;
    }
    const LockedCanvas knitCells = LockedCanvas::Of(*knit->pBitmap);
    const LockedCanvas funcCells = LockedCanvas::Of(*funcLine->pBitmap);
    if (knitCells.bytes == nullptr || funcCells.bytes == nullptr) {
        return;
    }
    // The filler is a temporary that does all its painting within this statement, so the captured
    // this and the local canvases outlive it. How many rows were painted is not passed on.
    RibbingFill(choice, craft, knitCells, *funcLine, funcCells, [this](int rows) {
        return AssertRibbing(rows);
    }).Fill();
}

}  // namespace velmar
