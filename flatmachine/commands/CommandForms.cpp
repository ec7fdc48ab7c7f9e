/*
 * Runs a pattern command and passes its outcome to the host; a list's bitmaps are released here
 * only when the command fails, and a single bitmap is moved out to the host.
 */
#include "flatmachine/commands/CommandForms.h"

#include "machinebase/BitmapList.h"

namespace velmar {

void ReleaseBitmapList(BitmapList& result) {
    stitchbed::RemoveBitmapList(result);
    result.clear();
}

bool RunListCommand(CommandHost& host, const ListCommand& command) {
    BitmapList result;
    if (!command(result)) {
        // A command that fails midway may already have put bitmaps in the list.
        ReleaseBitmapList(result);
        return false;
    }
    host.ReplaceCanvases(result, false);
    // The main window has taken the bitmaps; the records stay ours.
    result.clear();
    return true;
}

bool RunBitmapCommand(CommandHost& host, FuncLineBitmap result) {
    if (!result.bitmap) {
        return false;
    }
    host.PasteFuncBitmap(std::move(result.bitmap), result.where);
    host.SelectFuncIndicator(result.indicator);
    host.SetModified();
    return true;
}

}  // namespace velmar
