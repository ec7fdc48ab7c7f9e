#pragma once

// The keys of the InsertRowCol settings group: the options of the row and
// column commands.

namespace sketchkit::insertrowcol {

enum Key {
    kMode = 0,
    kPassNumber = 1,
    kInsertNumber = 2,
    kIncrementInsert = 3,
    kIncrementPass = 4,
    kColStart = 5,
    kColEnd = 6,
    kRowStart = 7,
    kRowEnd = 8,
    kLocalSplit = 9,
    kSplitFuncLine = 10,
    kUseClip = 11,
    kFillAvailable = 12,
    kDeleteColorId = 13,
    kDeleteUseColorId = 14,
    kInsertColorId = 15,
    kInsertColors = 16,
};

}  // namespace sketchkit::insertrowcol
