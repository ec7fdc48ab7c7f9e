// Flat Machine > "Change To Background", "1x1 Conversion", "Set Separately
// Transition" and "Auto Compress Empty".

#include "flatmachine/commands/PatternCommands.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/AutoEmpty.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/ChangeToBackground.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/OneByOneConversion.h"
#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/commands/SeparatelyTransition.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"

namespace velmar {

bool CVelmarType::ExecuteToBackground(BitmapList& result) {
    const std::optional<FoundCanvases> found = FindPatternCanvases(*this);
    const bool brandMode = GetVelmarParameters(VelmarBrevane) != 0;
    // The test of `found` comes first, so the canvases are touched only when all four were read;
    // otherwise the command reports false.
    return found && TurnToBackground(found->cells, found->data, brandMode, result);
}

bool CVelmarType::Execute1x1Conversion(BitmapList& result) {
    const std::optional<FoundCanvases> found = FindPatternCanvases(*this);
    if (!found) {
        return false;
    }
    const ConversionResult converted = ConvertOneByOne(found->cells, found->data, result);
    // Only Converted reports success. Too wide a result is explained to the user, while an empty
    // knit or unreadable canvases end the command without a message from here.
    switch (converted.outcome) {
        case ConversionOutcome::Converted:
            return true;
        case ConversionOutcome::TooWide:
            prefsmith::Message(
                ColsOutOfRangeMessage(converted.columnsNeeded, found->data.knit.toQRect().size()));
            return false;
        case ConversionOutcome::EmptyKnit:
        case ConversionOutcome::Unreadable:
            break;
    }
    return false;
}

std::unique_ptr<QImage> CVelmarType::ExecuteSetTransition() {
    // The order matters, as the function line is taken by index 1 below. The knit canvas is not
    // used further, but the command still stops when it cannot be read.
    constexpr std::array<QStringView, 2> kRead{kViewTypeKnit, stitchbed::kViewTypeFuncLine};
    std::array<const stitchbed::CanvasInfoTag*, kRead.size()> canvases{};
    if (FindReadableCanvases(*this, kRead, canvases) != CanvasLookup::Readable) {
        return nullptr;
    }
    QImage column = SeparatelyTransitionColumn(*canvases[1]->pBitmap);
    // A null column becomes a null pointer, so the caller has one test for both kinds of failure;
    // otherwise it owns the returned image.
    return column.isNull() ? nullptr : std::make_unique<QImage>(std::move(column));
}

bool CVelmarType::ExecuteAutoEmpty(BitmapList& result) {
    const std::optional<FoundCanvases> found = FindPatternCanvases(*this);
    // Only the cells are passed on; the data rectangles that came with them play no part in this
    // command.
    return found && CompressEmptyRows(found->cells, result);
}

bool PasteSeparatelyTransition(VelmarContext& context, CommandHost& host) {
    constexpr int kTransitionIndicator = 21;
    // The bitmap is passed on unchecked and is null when ExecuteSetTransition failed. Type and
    // sub-index come from the same kSeparateTransition entry, so they stay a matching pair, and
    // row 0 puts the column at the top of the function line.
    return RunBitmapCommand(host, {.bitmap = context.machine.ExecuteSetTransition(),
                                   .where = {.typeId = funcline::kSeparateTransition.typeId,
                                             .subIndex = funcline::kSeparateTransition.subIndex,
                                             .row = 0},
                                   .indicator = kTransitionIndicator});
}

}  // namespace velmar
