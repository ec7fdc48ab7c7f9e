#pragma once

#include "drawing/tools/RangeCopyTool.h"
#include "drawing/tools/RangeEdits.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace sketchkit {

class CDrawMatrixImage;
class CDrawObj;
class CDrawRange;

// The shapes of the repeating copies.
enum CopyShape : int { kShapeLineCopy = 18, kShapeMatrixCopy = 19 };

// "Line Copy" and "Matrix Copy": a press inside the range starts a copy of
// its cells repeated along a line or over a grid as far as the pointer goes;
// the next press (or, with Main "SeclectionMode" 0, the release of a drag)
// embeds it as one undoable step. A press outside every range draws a range
// first, as the range tool does. The option dialogs make the copy from a
// direction and a count instead of the pointer.
class VEK_EXPORT CCopyTool : public RangeCopyTool<RangeEditTool, CDrawMatrixImage> {
public:
    explicit CCopyTool(int shape);

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // Falls back to the selection tool only while no copy is made, for a
    // request at the last press.
    void OnCancel(EditView& view, QPoint point) override;
    void OnEditProperties(EditView& view) override;
    bool CancelAction(EditView& view, bool all) override;
    // The range drawn is kept as it is; the copy is embedded.
    void FinishAction(EditView& view) override;
    // While the page has a range.
    bool CanEditProperties(EditView& view) override;
    // While a copy is made: from the press to the pointer.
    bool GetDrawSize(EditView& view, QSize& size) override;
    bool CanCancel(EditView& view) override;

    // The "Line Copy" dialog, then the copy it describes.
    void LineCopyProperties(EditView& view);
    // The "Matrix Copy" dialog, then the copy it describes.
    void MatrixCopyProperties(EditView& view);
    // The copy of the range that the LineCopy or MatrixCopy settings
    // describe, embedded at once; nothing without a range.
    void CopyAlongLine(EditView& view);
    void CopyAsMatrix(EditView& view);

    // Where the far corner of a line copy of `range` goes on a page of
    // `page` cells: `angle` degrees (0 to 359), counted clockwise for
    // direction 0, `number` copies besides the range.
    static QPoint LineCopyEnd(const platform::Rect& range, QSize page, int direction, int angle,
                              int number);
    // Where the far corner of a matrix copy of `range` goes on a page of
    // `page` cells: towards corner `direction` (0 left up, 1 right up, 2 left
    // down, 3 right down), `horz` and `vert` copies besides the range.
    static QPoint MatrixCopyEnd(const platform::Rect& range, QSize page, int direction, int horz,
                                int vert);

private:
    // The range repeated in the shape's mode, added by the view's pending
    // edit.
    CDrawMatrixImage* startCopy(EditView& view, const CDrawObj& range, const Failures& failures);
    // The copy of the page's range stretched to `end`, clipped to the page,
    // and embedded.
    void copyTo(EditView& view, const Failures& failures,
                QPoint (*end)(const platform::Rect& range, QSize page));
    void keepRange(EditView& view) override;
    // The copy embedded as one undoable step.
    void embedCopy(EditView& view);
    // Embeds the copy and lets go of the shape.
    void putDown(EditView& view) override;
    void pickUp(EditView& view, const CDrawObj& range) override;
    void pressOutside(EditView& view, QPoint cell) override;
    int actionType() const;

    // From the pressed cell (left, top) to the pointer's cell (right,
    // bottom).
    platform::Rect m_dragRect;
};

}  // namespace sketchkit
