#pragma once

#include "flatmachine/commands/CommandHost.h"

#include <QImage>

#include <functional>
#include <list>
#include <memory>

// The forms in which the machine menu runs a pattern command and hands its
// results to the main window.
namespace velmar {

using BitmapList = std::list<stitchbed::BitmapInfoTag>;

// Lets go of the bitmap of every record (records without one are skipped),
// then empties the list.
void ReleaseBitmapList(BitmapList& result);

// A list-form command fills an empty list with new bitmaps and answers
// whether the list is to be applied; it may answer true with an empty list.
using ListCommand = std::function<bool(BitmapList&)>;

// Runs `command` on an empty list. On true the list goes to the host as one
// edit, even when empty; on false every bitmap in it is let go and nothing
// is applied. The command's answer.
bool RunListCommand(CommandHost& host, const ListCommand& command);

// What a bitmap-form command gives: a new function-line bitmap (null when
// there is nothing to apply), where it goes, and the indicator entry to
// select afterwards.
struct FuncLineBitmap {
    std::unique_ptr<QImage> bitmap;
    stitchbed::FuncLinePasteTag where;
    int indicator = 0;
};

// Hands the bitmap to the host at its place, selects the indicator entry and
// marks the document modified; false, sending nothing, without a bitmap.
bool RunBitmapCommand(CommandHost& host, FuncLineBitmap result);

}  // namespace velmar
