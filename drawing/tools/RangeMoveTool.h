#pragma once

#include "drawing/tools/RangeEdits.h"
#include "platform/support/Export.h"

namespace sketchkit {

class EditView;

// The ways a range moves by one cell.
enum RangeMove : int { kMoveUp = 0, kMoveLeft = 1, kMoveRight = 2, kMoveDown = 3 };

// The tool that "Smooth Move" steps: the first step lifts the selected range
// into a floating copy, each step moves the copy one cell, FinishAction keeps
// it where it is and CancelAction(view, true) takes the move back.
class VEK_EXPORT RangeMoveTool : public RangeEditTool {
public:
    using RangeEditTool::RangeEditTool;

    // One cell in `direction`, a RangeMove; the first step leaves the source
    // cells cleared when `cut` is set. Nothing without a document or a range.
    virtual void MoveDrawRange(EditView& view, int direction, int cut) = 0;
};

}  // namespace sketchkit
