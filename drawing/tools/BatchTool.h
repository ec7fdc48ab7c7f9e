#pragma once

#include "drawing/tools/BatchHistory.h"
#include "drawing/tools/RangeCopyTool.h"
#include "drawing/tools/RangeEdits.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

namespace sketchkit {

class CDrawMatrixCopy;
class CDrawObj;
class CDrawRange;

inline constexpr int kShapeBatchCopy = 20;

// "Batch Copy": a press inside the range picks up a first copy of its cells,
// and where it is put down sets the step of the batch. Every later press
// outside the range embeds the next copy one step further, with its
// left-to-right mirrored twin while symmetric drawing is on. Without a range,
// or before the step is known, a press outside draws a range. The option
// dialog places several copies at once or clears beside the placements.
class VEK_EXPORT CBatchTool : public RangeCopyTool<RangeEditTool, CDrawMatrixCopy> {
public:
    CBatchTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // Falls back to the selection tool only while no first copy moves, for a
    // request at the last press.
    void OnCancel(EditView& view, QPoint point) override;
    // The "Batch Copy" dialog: more placements, or clearing beside them.
    void OnEditProperties(EditView& view) override;
    // Ends the batch: the next press outside the range draws a range.
    bool CancelAction(EditView& view, bool all) override;
    // The range drawn is kept; a moving first copy is embedded with its twin,
    // and the batch goes on.
    void FinishAction(EditView& view) override;
    // While the page has a range.
    bool CanEditProperties(EditView& view) override;
    // How far the first copy has moved from the range.
    bool GetDrawSize(EditView& view, QSize& size) override;
    bool CanCancel(EditView& view) override;
    // The mirrored twin of the last placement, embedded; false while
    // symmetric drawing is off or the twin falls off the page.
    bool DrawSymmetryBitmap(EditView& view) override;

    // Whether a step is known, so that presses place copies.
    bool HasBatch() const;
    // `count` further placements, as that many presses outside the range.
    void PlaceCopies(EditView& view, int count);
    // Clears beside every placement of the batch on `side`, as one undoable
    // step; nothing without a batch.
    void ClearBeside(EditView& view, BatchSide side);

private:
    void resetBatch();
    // The batch's counter that the dialog shows.
    static void setTimes(int times);
    void dropSymmetry();
    // A press inside the range starts a batch with a first copy of its cells.
    void pickUp(EditView& view, const CDrawObj& range) override;
    // The first copy, put down, sets the step of the batch.
    void putDown(EditView& view) override;
    void keepRange(EditView& view) override;
    // The next placement of the batch, or a new range.
    void pressOutside(EditView& view, QPoint cell) override;
    void placeNext(EditView& view);
    // Adds `copy` as one step of the batch and embeds it; false when the
    // edit cannot be made.
    bool embed(EditView& view, std::unique_ptr<CDrawMatrixCopy> copy, const QString& failure);
    bool buildSymmetry(EditView& view);
    // Embeds the mirrored twin of the copy at `placed`.
    bool placeTwinOf(EditView& view, const platform::Rect& placed);
    // Whether a corner cell of `cells` lies on the page canvas.
    static bool touchesCanvas(const EditView& view, const platform::Rect& cells);

    // The range's cells mirrored left to right, colours through their
    // mirror partners; built when first needed in a batch.
    QImage m_symmetry;
    platform::Rect m_source;
    platform::Rect m_current;
    QPoint m_step;
    QPoint m_dragOffset;
    BatchHistory m_history;
};

}  // namespace sketchkit
