// Flat Machine > "Narrowing Split": the knit selection's rows split as the
// Narrowing Split dialog says.

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/NarrowingDlg.h"
#include "flatmachine/commands/NarrowingSplit.h"
#include "flatmachine/commands/RoomMessages.h"

#include "settings/boxes/Message.h"
#include "utility/bitmap/BitmapBounds.h"

namespace velmar {
namespace {

// The order matters: ExecuteNarrowingSplit picks the bitmaps by their index here.
constexpr std::array<QStringView, 4> kSplitCanvases{
    kViewTypeKnit, kViewTypeIntarsia, kViewTypeJacquard, stitchbed::kViewTypeFuncLine};

}  // namespace

// Returns true with an empty `result` when there is nothing to split, so true alone does not mean
// that canvases changed. Cancelling, an empty selection and a failed split return false.
bool CVelmarType::ExecuteNarrowingSplit(CommandHost& host, BitmapList& result) {
    std::array<const stitchbed::CanvasInfoTag*, kSplitCanvases.size()> canvases{};
    if (FindReadableCanvases(*this, kSplitCanvases, canvases) != CanvasLookup::Readable) {
        return false;
    }
    const narrowing::SplitCanvases cells{.knit = *canvases[0]->pBitmap,
                                         .intarsia = *canvases[1]->pBitmap,
                                         .jacquard = *canvases[2]->pBitmap,
                                         .funcLine = *canvases[3]->pBitmap};
    platform::Rect selection;
    host.GetRangeRect(kViewTypeKnit.toString(), selection);
    selection = selection.normalized();
    // The emptiness is tested before GetBitmapRect and again on the rectangle it leaves, because
    // the split expects a selection shrunk to its knit content.
    if (selection.isEmpty() || !handykit::GetBitmapRect(cells.knit, selection) ||
        selection.isEmpty()) {
        return false;
    }
    CNarrowingDlg dialog;
    // OK with an empty colour list ends the command like Cancel, but by then accept() has already
    // stored that empty list in the settings.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenColours().empty()) {
        return false;
    }
    const narrowing::SplitOptions options{.colours = dialog.ChosenColours(),
                                          .separately = dialog.Separately(),
                                          .keepColours = dialog.KeepColours()};
    const narrowing::SplitResult split =
        narrowing::SplitNarrowingRows(cells, selection, options, result);
    switch (split.outcome) {
        case narrowing::SplitOutcome::Split:
        case narrowing::SplitOutcome::NothingToSplit:
            return true;
        case narrowing::SplitOutcome::NoSplitOrTooManyRows:
            prefsmith::Message(u"don't need split or too much rows"_qs);
            return true;
        case narrowing::SplitOutcome::RowsOutOfRange:
            // rowsNeeded is meaningful for this outcome only.
            prefsmith::Message(RowsOutOfRangeMessage(split.rowsNeeded, cells.knit.size()));
            return false;
        case narrowing::SplitOutcome::Unreadable:
            // Leaves the switch for the final return, so this case fails without a message.
            break;
    }
    return false;
}

}  // namespace velmar
