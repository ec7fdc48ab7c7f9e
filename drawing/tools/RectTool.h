#pragma once

#include "drawing/tools/ObjectTool.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>
#include <QString>

#include <memory>

namespace sketchkit {

class CDrawRect;

// Draws lines, rectangles, rounded rectangles, ellipses, arrow lines and
// diamonds: a press starts the shape at its cell, the pointer reshapes it,
// and the next press completes it, or, with Main setting "SeclectionMode"
// at 0, the release after a drag. Shift (and, for lines, the function-line
// view) keeps boxes square and lines vertical; with Rect setting
// "Concentric" a box grows round the press. Its option dialog can also
// paste a shape of a typed size.
class VEK_EXPORT CRectTool : public CObjectTool {
public:
    // One of the shapes 2, 3, 4, 5, 7 and 15.
    explicit CRectTool(int shape);

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonDblClk(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // The line dialog for lines, the rectangle dialog for boxes.
    void OnEditProperties(EditView& view) override;
    bool CanEditProperties(EditView& view) override;
    // The cells of the shape in progress.
    bool GetDrawSize(EditView& view, QSize& size) override;
    // The shape mirrored about the middle lines, as an edit of its own.
    bool DrawSymmetryBitmap(EditView& view) override;

    // Where a line's moving end goes for the pointer at `pointer`, its
    // fixed end at `fixed`: horizontal, vertical, at 1 : 2 or at 45 degrees,
    // whichever lies nearest, once both offsets are non-zero and differ.
    static QPoint SnapLineEnd(QPoint fixed, QPoint pointer);

protected:
    // The rectangle kind of the tool's shape.
    int Kind() const;
    // A shape of the tool's kind on `position`; lines take the dash of the
    // pen-brush line settings.
    std::unique_ptr<CDrawRect> MakeShape(const platform::Rect& position) const;

private:
    void startShape(EditView& view, unsigned flags, QPoint point);
    // The rectangle dialog under `caption`; its "Output" pastes a shape of
    // the typed size.
    void rectProperties(EditView& view, const QString& caption);
    // The shape in progress follows the pointer at `cell`.
    void reshape(EditView& view, CDrawRect& shape, unsigned flags, QPoint cell);
    bool isBox() const;

    QPoint m_centre;
};

}  // namespace sketchkit
