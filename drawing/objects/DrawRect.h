#pragma once

#include "drawing/document/DrawObj.h"

#include <QImage>
#include <QSize>

class QPainterPath;
class QPen;

namespace sketchkit {

struct FillStyle;

// The object of the shape tools: a rectangle, rounded rectangle, ellipse or
// diamond in the box of its position, or a straight or arrow line from the
// position's left/top (its start) to its right/bottom (its end).
class VEK_EXPORT CDrawRect : public CDrawObj {
public:
    enum Kind : int {
        kRectangle = 0,
        kRoundRectangle = 1,
        kEllipse = 2,
        kLine = 3,
        kArrowLine = 4,
        kDiamond = 5,
    };
    // The corner handle of a rounded rectangle.
    static constexpr int kCornerHandle = 9;

    CDrawRect();
    explicit CDrawRect(const platform::Rect& position, int kind = kRectangle);
    ~CDrawRect() override;

    // The base, then the kind (1 byte) and the corner size (two 32-bit
    // numbers); the dash values are not kept.
    void Serialize(platform::ArchiveWriter& archive) const override;
    void Serialize(platform::ArchiveReader& archive, CDrawDoc* document) override;

    // A line has its start (handle 1) and its end (handle 2, the place of
    // handle 5); a rounded rectangle adds its corner handle.
    int GetHandleCount() const override;
    QPoint GetHandle(int handle) const override;
    Qt::CursorShape GetHandleCursor(int handle) const override;
    // Kinds 2 and 3 also set the start and the end cap.
    void SetLineProperty(int kind, int value) override;
    // One pixel a cell: the outline's pen is the line width wide and centred
    // on the cells of the box's edges, a fill covers the box's cells.
    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;
    // Within the shape's area; a line within a band round it.
    bool Intersects(const platform::Rect& cells) const override;
    // A line's handle 2 moves its end, any other its start; `square` keeps
    // it vertical. A box spans to one cell inside the pointer.
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    // Of the same kind and style, its dash values back at 1 and 0.
    std::unique_ptr<CDrawObj> Clone() const override;
    // "Properties": the line page alone, as one undoable "Editing" step.
    void OnEditProperties(EditView& view) override;
    void CopyProperties(const CDrawObj* other) override;

    // The object drawn into a picture of its position's size, after its
    // right and bottom edges move in by a cell; a null picture (logged)
    // when the picture cannot be made. For an object built at the origin.
    QImage GetBitmap();

    int GetKind() const { return m_kind; }
    bool HasArrowEnds() const override { return m_kind == kArrowLine; }
    void SetKind(int kind) { m_kind = kind; }
    QSize GetCornerSize() const { return m_cornerSize; }
    void SetCornerSize(QSize size) { m_cornerSize = size; }
    // A patterned line: `on` cells drawn, `off` skipped; off 0 is solid.
    void SetDash(int on, int off);
    int GetDashOn() const { return m_dashOn; }
    int GetDashOff() const { return m_dashOff; }

protected:
    // The shape of a box kind: its outline, then its fill. The text object
    // draws its frame with it.
    void DrawBox(QPainter& painter, bool gammaCorrection);
    // The corner size as handle 9 dragged to `cell` sets it.
    void DragCorner(QPoint cell);
    // Where handle 9 sits.
    QPoint CornerHandle() const;
    // Whether `cells` touch the area of the box kinds 1 and 2, or of any
    // other kind's box.
    bool BoxAreaTouches(const platform::Rect& cells) const;

private:
    void drawLine(QPainter& painter, const QPen& pen, bool gammaCorrection);
    void drawArrowLine(QPainter& painter, const QPen& pen, bool gammaCorrection);
    // The cells of a patterned line, from its end back to its start.
    void drawDashes(QPainter& painter, const QPen& pen) const;
    // The outline of a box kind with the line pen; a thin solid pen's cells
    // are placed one by one.
    void strokeBox(QPainter& painter, const QPainterPath& outline) const;
    // The outline of the box kinds in cell coordinates.
    QPainterPath boxOutline() const;
    QPen linePen() const;
    // The brush that paints a line's pen, when the fill style asks for one;
    // false (logged) when it cannot be made.
    bool paintWithBrush(QPen& pen, bool gammaCorrection) const;

    int m_kind = kRectangle;
    QSize m_cornerSize{16, 16};
    int m_dashOn = 1;
    int m_dashOff = 0;
};

}  // namespace sketchkit
