// Flat Machine > "Partial separation": the pieces side by side in the knit
// selection split one above the other, or let fall back, as the dialog
// says.

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/PartSeparation.h"
#include "flatmachine/commands/PartSplitDlg.h"
#include "flatmachine/commands/RoomMessages.h"

#include "settings/boxes/Message.h"

namespace velmar {

bool CVelmarType::ExecutePartSplit(CommandHost& host, BitmapList& result) {
    CPartSplitDlg dialog;
    // Only Finish accepts the dialog, and it sets the mode and colours first, so Chosen() is Split
    // or Revert past this point. An empty colour list ends the command as Cancel does.
    if (dialog.exec() != QDialog::Accepted || dialog.CollectedColours().empty()) {
        return false;
    }
    // The cells are references into the machine's bitmaps, so those must stay in place until the
    // message below has read the knit size.
    const std::optional<FoundCanvases> found = FindPatternCanvases(*this);
    if (!found) {
        return false;
    }
    platform::Rect selection;
    host.GetRangeRect(kViewTypeKnit.toString(), selection);
    const std::vector<std::uint8_t>& colours = dialog.CollectedColours();
    const PartResult separated = dialog.Chosen() == CPartSplitDlg::Mode::Split
                                     ? DoPartSplit(found->cells, selection, colours, result)
                                     : DoPartConvert(found->cells, selection, colours, result);
    switch (separated.outcome) {
        case PartOutcome::Separated:
            return true;
        case PartOutcome::RowsOutOfRange:
            // For a split, a canvas of 100 rows with its pattern starting at row 3 and a band
            // growing by 5 needs 100 - 3 + 5 = 102 rows.
            prefsmith::Message(
                RowsOutOfRangeMessage(separated.rowsNeeded, found->cells.knit.size()));
            return false;
        case PartOutcome::Unchanged:
        case PartOutcome::Unreadable:
            break;
    }
    return false;
}

}  // namespace velmar
