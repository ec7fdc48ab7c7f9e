#pragma once

#include "drawing/document/DrawObj.h"

#include <QPoint>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

class QPainterPath;

namespace sketchkit {

struct FillStyle;

// A list of points drawn as a polygon, a pencil or scribble trace, or an
// open or closed curve. Its position is the box of what it draws, widened by
// 20 cells; a curve's box follows the spline through its points.
class VEK_EXPORT CDrawPoly : public CDrawObj {
public:
    // The point tool that made the object decides what the points draw.
    enum class Kind : std::uint8_t {
        Polygon = 0,
        Pencil = 1,
        Scribble = 2,
        Curve = 3,
        ClosedCurve = 4,
    };

    // The most points the archive form can count.
    static constexpr int kMaxPoints = 65535;
    // The number of points by which the point array grows when full.
    static constexpr int kGrowBy = 10;
    // How far the box reaches beyond what the object draws.
    static constexpr int kBoundsMargin = 20;

    CDrawPoly();
    explicit CDrawPoly(const platform::Rect& position);
    ~CDrawPoly() override;

    void Serialize(platform::ArchiveWriter& archive) const override;
    // Throws platform::ArchiveError (BadFormat) for more points than the
    // record holds.
    void Serialize(platform::ArchiveReader& archive, CDrawDoc* document) override;

    // One handle per point, none for a pencil trace; handle n is point n - 1.
    int GetHandleCount() const override;
    QPoint GetHandle(int handle) const override;
    Qt::CursorShape GetHandleCursor(int handle) const override;
    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;
    // Moves the points with the rectangle's top-left corner; no scaling.
    void MoveTo(const platform::Rect& position, EditView* view) override;
    // Polygons by their area, traces and curves by a band round their line
    // near `cells`' top-left corner, a closed curve by either.
    bool Intersects(const platform::Rect& cells) const override;
    // Moves the point of `handle`, unless it would land on itself or a
    // neighbour. A curve in the three-point curve mode (Main setting
    // "CurvenMode") sets its middle point instead, whatever the handle.
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    // Of the same kind, points and style on the same page; without the copy
    // mode and the pictures.
    std::unique_ptr<CDrawObj> Clone() const override;
    // "Properties": the line page alone, as one undoable "Editing" step.
    void OnEditProperties(EditView& view) override;
    void Offset(int dx, int dy) override;
    void CopyProperties(const CDrawObj* other) override;

    // Appends `point` unless it equals the last point; with `keepX` it takes
    // the last point's x first. Adds nothing (and logs) when the array cannot
    // grow or already holds kMaxPoints.
    void AddPoint(QPoint point, bool keepX, EditView* view);
    // Drops the last point; false, dropping nothing, with fewer than 3.
    bool RemoveLastPoint(EditView* view);
    // Whether `point` is one of the points but the last two.
    bool ContainsPoint(QPoint point) const;
    // A two-point curve gets `point` as its new middle point; a three-point
    // curve's middle point moves there; other counts are left alone.
    void SetCurveControlPoint(QPoint point);
    // Fits the position to the points; true when it changed.
    bool RecalcBounds(EditView* view);

    Kind GetKind() const { return m_kind; }
    void SetKind(Kind kind) { m_kind = kind; }
    const std::vector<QPoint>& GetPoints() const { return m_points; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // The points the array holds room for.
    int GetCapacity() const { return m_capacity; }

private:
    // Grows the array by kGrowBy when it is full; false when it cannot.
    bool makeRoom();
    // The outline of a polygon or closed curve through `cells` (the points
    // with the first one repeated at the end).
    QPainterPath outline(const std::vector<QPointF>& cells) const;
    void fillInside(QPainter& painter, const QPainterPath& outline, bool gammaCorrection) const;
    FillStyle fillStyle() const;

    std::vector<QPoint> m_points;
    int m_capacity = 0;
    Kind m_kind = Kind::Polygon;
};

}  // namespace sketchkit
