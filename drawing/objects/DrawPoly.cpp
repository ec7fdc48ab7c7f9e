/*
 * Stores a drawable object as a list of cell points and turns that list into filled and stroked
 * paths, handles, hit tests and archive records, with the kind choosing the form in each case.
 * Edits to the points go through AddPoint, RemoveLastPoint or MoveHandleTo, which refit the
 * position afterwards with RecalcBounds; SetCurveControlPoint alone does not. The position is
 * therefore derived from the points, except in MoveTo and Offset, which shift both by the same
 * amount. Growth passes through makeRoom, which keeps the count within what the archive can write.
 */
#include "drawing/objects/DrawPoly.h"

#include "drawing/objects/ObjectBrush.h"
#include "drawing/objects/ObjectHits.h"
#include "drawing/objects/ObjectPaint.h"
#include "drawing/objects/PolySplines.h"
#include "drawing/properties/PropertiesSheet.h"
#include "platform/archive/Archive.h"
#include "settings/groups/MainSettings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

namespace sketchkit {
namespace {

// Main setting "CurvenMode": curves take three points, the middle one dragged.
// x and y as 32-bit integers.
constexpr qsizetype kPointBytes = 8;

QString polyBrushErrorText(int fillStyle) {
    switch (fillStyle) {
        case 0:
            return u"CDrawPoly::Draw err2."_qs;
        case 1:
        case 2:
            return u"CDrawPoly::Draw err3."_qs;
        case 3:
            return u"CDrawPoly::Draw err4."_qs;
        default:
            return u"CDrawPoly::Draw err5."_qs;
    }
}

// A spline may swing past its points; its box stops where a record may still
// place it, so whatever is measured is written back readable.
int withinReach(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, -CDrawObj::kFarthestCell, CDrawObj::kFarthestCell));
}

// The path through cell centres and the cells a one-cell line along it
// covers: a fill of the path alone would leave out the cells on its right
// and bottom edges.
QPainterPath WithOutlineCells(const QPainterPath& path) {
    // The one-cell stroke adds half a cell on each side of the path, so a line through a centre at
    // 4.5 covers 4 to 5. The miter join keeps the corner cells square.
    QPainterPathStroker oneCell;
    oneCell.setWidth(1);
    oneCell.setCapStyle(Qt::SquareCap);
    oneCell.setJoinStyle(Qt::MiterJoin);
    return path.united(oneCell.createStroke(path));
}

QPolygonF polygonOf(std::span<const QPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const QPoint point : points) {
        polygon.append(point);
    }
    return polygon;
}

// Whether the band round the line through `points` touches `probe`.
bool bandsTouch(std::span<const QPoint> points, int lineWidth, const QRectF& probe) {
    // A single point has no segment, so it is tested as a line from the point to itself. Otherwise
    // a one-point trace could be drawn but not hit.
    if (points.size() == 1) {
        return LineBandTouches(points[0], points[0], lineWidth, probe);
    }
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round; the loop then does not run and the answer is false.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (LineBandTouches(points[i], points[i + 1], lineWidth, probe)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CDrawPoly::CDrawPoly() = default;

CDrawPoly::CDrawPoly(const platform::Rect& position) : CDrawObj(position) {}

CDrawPoly::~CDrawPoly() = default;

void CDrawPoly::Serialize(platform::ArchiveWriter& archive) const {
    CDrawObj::Serialize(archive);
    // AddPoint keeps the count and the capacity within kMaxPoints, so both
    // fit their 16 bits.
    archive.writeU16(static_cast<std::uint16_t>(m_points.size()));
    // The capacity is stored beside the count so that a reloaded object grows at the same steps as
    // before. The reader takes the fields in this same order.
    archive.writeU16(static_cast<std::uint16_t>(m_capacity));
    archive.writeU8(static_cast<std::uint8_t>(m_kind));
    for (const QPoint point : m_points) {
        archive.writeI32(point.x());
        archive.writeI32(point.y());
    }
}

void CDrawPoly::Serialize(platform::ArchiveReader& archive, CDrawDoc* document) {
    CDrawObj::Serialize(archive, document);
    const int count = archive.readU16();
    const int capacity = archive.readU16();
    const std::uint8_t kind = archive.readU8();
    // Checked before anything is reserved, so a false count cannot cause a large allocation. A
    // count of 100 needs 800 bytes still unread.
    if (count * kPointBytes > archive.remaining()) {
        throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                     "poly object with more points than its record holds");
    }
    // Keeps the capacity from falling below the count, which makeRoom relies on: a record with 12
    // points and a capacity of 10 gets 12.
    m_capacity = std::max(count, capacity);
    m_points.clear();
    m_points.reserve(static_cast<std::size_t>(m_capacity));
    // The bounds round the points keep their margin within reach too.
    constexpr int kFarthestPoint = kFarthestCell - kBoundsMargin;
    for (int i = 0; i < count; ++i) {
        // The coordinates are read in separate statements because the order in which call
        // arguments are evaluated is not fixed, and x comes first in the record.
        const std::int32_t x = archive.readI32();
        const std::int32_t y = archive.readI32();
        if (x < -kFarthestPoint || x > kFarthestPoint || y < -kFarthestPoint ||
            y > kFarthestPoint) {
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         "poly object point far beyond any canvas");
        }
        m_points.emplace_back(x, y);
    }
    m_kind = static_cast<Kind>(kind);
}

int CDrawPoly::GetHandleCount() const {
    return m_kind == Kind::Pencil ? 0 : GetPointCount();
}

QPoint CDrawPoly::GetHandle(int handle) const {
    // Handles count from 1. For any other number, and for an object without points, the top-left
    // corner of the position stands in.
    if (handle < 1 || handle > GetPointCount()) {
        return {m_position.left, m_position.top};
    }
    return m_points[static_cast<std::size_t>(handle - 1)];
}

Qt::CursorShape CDrawPoly::GetHandleCursor(int /*handle*/) const {
    return Qt::ArrowCursor;
}

void CDrawPoly::Draw(QPainter& painter, QPoint /*offset*/, bool gammaCorrection,
                     bool /*noTracker*/) {
    if (m_points.empty()) {
        return;
    }
    std::vector<QPointF> cells;
    cells.reserve(m_points.size() + 1);
    std::transform(m_points.begin(), m_points.end(), std::back_inserter(cells), CellPoint);
    // The first point is repeated at the end for the closed shapes. The span below is taken after
    // this, when the vector no longer changes, and leaves the repeated point out for the open
    // lines.
    cells.push_back(cells.front());
    const std::span<const QPointF> line(cells.data(), m_points.size());
    const QPen pen = MakeObjectPen(m_lineColor, m_lineWidth, m_dashStyle, m_dashCap);

    painter.save();
    switch (m_kind) {
        case Kind::Polygon:
        case Kind::ClosedCurve: {
            const QPainterPath path = outline(cells);
            // The fill reaches the cells the outline runs through, on every
            // side, so it goes first and the outline stays on top.
            if ((m_flags & kFill) != 0) {
                fillInside(painter, WithOutlineCells(path), gammaCorrection);
            }
            if ((m_flags & kOutline) != 0) {
                painter.strokePath(path, pen);
            }
            break;
        }
        case Kind::Pencil:
            // A pencil trace of one point has no line to stroke and becomes a dot; from two points
            // on it is drawn like a scribble.
            if (m_points.size() < 2) {
                DrawDot(painter, m_points.front(), pen);
                break;
            }
            [[fallthrough]];
        case Kind::Scribble:
            StrokeThrough(painter, line, m_points, pen);
            break;
        case Kind::Curve:
            painter.strokePath(CardinalCurve(line), pen);
            break;
    }
    painter.restore();
}

QPainterPath CDrawPoly::outline(const std::vector<QPointF>& cells) const {
    if (m_kind == Kind::ClosedCurve) {
        return CardinalCurve(cells);
    }
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(cells.begin(), cells.end())));
    // Closing the subpath makes the pen join the last edge to the first, where two loose ends
    // would get caps.
    path.closeSubpath();
    return path;
}

void CDrawPoly::fillInside(QPainter& painter, const QPainterPath& path,
                           bool gammaCorrection) const {
    // This is the position with its margin, so brushes and pictures are laid out over a box that
    // reaches kBoundsMargin cells beyond the drawn line.
    const QRect area = m_position.normalized().toQRect();
    // A closed curve shows a picture shown once in its whole box.
    QPainterPath pictureClip = path;
    if (m_kind != Kind::Polygon && m_stretchPicture == 0) {
        pictureClip = QPainterPath();
        pictureClip.addRect(area);
    }
    const ShapeFill shape{.outline = path,
                          .brushBox = QRectF(area),
                          .pictureBox = area,
                          .pictureClip = pictureClip,
                          .placedPicture = m_image};
    if (!FillShape(painter, fillStyle(), shape, gammaCorrection)) {
        LogObjectError(__LINE__, polyBrushErrorText(m_fillStyle));
    }
}

FillStyle CDrawPoly::fillStyle() const {
    FillStyle fill = CDrawObj::fillStyle();
    // A poly object's solid fill keeps the fill colour as it is.
    fill.transparency = std::nullopt;
    return fill;
}

void CDrawPoly::MoveTo(const platform::Rect& position, EditView* view) {
    if (position == m_position) {
        return;
    }
    // Only the top-left corner counts: moving left from 10 to 25 adds 15 to the x of each point,
    // whatever the new width. The points must shift before the base call replaces m_position.
    const QPoint shift(position.left - m_position.left, position.top - m_position.top);
    for (QPoint& point : m_points) {
        point += shift;
    }
    CDrawObj::MoveTo(position, view);
}

bool CDrawPoly::Intersects(const platform::Rect& cells) const {
    // The box test comes first and spares the points and the spline for objects that are out of
    // range.
    if (!CDrawObj::Intersects(cells)) {
        return false;
    }
    const platform::Rect area = cells.normalized();
    // A square of two by two around the top-left corner gives thin lines some tolerance: for a
    // corner at (50, 40) it spans 49 to 51 and 39 to 41. The rest of the cells' area is not used
    // for lines.
    const QRectF probe(area.left - 1, area.top - 1, 2, 2);
    switch (m_kind) {
        case Kind::Polygon:
            return AreaTouches(polygonOf(m_points), Qt::OddEvenFill, QRectF(area.toQRect()));
        case Kind::Pencil:
        case Kind::Scribble:
            return bandsTouch(m_points, m_lineWidth, probe);
        case Kind::Curve:
        case Kind::ClosedCurve:
            if (bandsTouch(SplinePoints(m_points), m_lineWidth, probe)) {
                return true;
            }
            // The inside of a closed curve is judged by the straight-edged polygon through its
            // points, not by the spline.
            return m_kind == Kind::ClosedCurve &&
                   AreaTouches(polygonOf(m_points), Qt::OddEvenFill, QRectF(area.toQRect()));
    }
    return false;
}

void CDrawPoly::MoveHandleTo(int handle, QPoint cell, bool /*square*/, EditView* view) {
    if (m_kind == Kind::Curve && GetMainParameters(MainCurveMode) != 0) {
        SetCurveControlPoint(cell);
    } else if (handle >= 1 && handle <= GetPointCount()) {
        const auto index = static_cast<std::size_t>(handle - 1);
        // The search covers the point itself and its direct neighbours, cut off at the ends of the
        // list. With 4 points, handle 1 compares points 0 and 1, and handle 3 compares points 1 to
        // 3. The first and last points do not count as neighbours, even in closed shapes.
        const std::size_t first = index == 0 ? 0 : index - 1;
        const std::size_t last = std::min(index + 1, m_points.size() - 1);
        const auto begin = m_points.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = m_points.begin() + static_cast<std::ptrdiff_t>(last) + 1;
        if (std::find(begin, end, cell) == end) {
            m_points[index] = cell;
        }
    }
    // The repaint is requested whatever RecalcBounds returns, since a point can move inside the
    // box without changing it.
    RecalcBounds(view);
    Invalidate();
}

void CDrawPoly::OnEditProperties(EditView& view) {
    EditLookUndoably(*this, view, u"CDrawPoly::OnEditProperties err."_qs);
}

std::unique_ptr<CDrawObj> CDrawPoly::Clone() const {
    auto clone = std::make_unique<CDrawPoly>(m_position);
    // Brings over the look and the kind. The points are not part of the properties and are copied
    // separately below.
    clone->CopyProperties(this);
    clone->m_points = m_points;
    clone->m_capacity = m_capacity;
    return clone;
}

void CDrawPoly::Offset(int dx, int dy) {
    CDrawObj::Offset(dx, dy);
    for (QPoint& point : m_points) {
        point += QPoint(dx, dy);
    }
}

void CDrawPoly::CopyProperties(const CDrawObj* other) {
    CDrawObj::CopyProperties(other);
    // Another type of object can pass on its common look only; the kind then stays as it was.
    if (const auto* poly = dynamic_cast<const CDrawPoly*>(other)) {
        m_kind = poly->m_kind;
    }
}

void CDrawPoly::AddPoint(QPoint point, bool keepX, EditView* view) {
    // Room is made before the point is compared, so a repeated point may still raise the capacity,
    // and a list already at kMaxPoints logs an error even for a repeat.
    if (!makeRoom()) {
        LogObjectError(__LINE__, u"AddPoint err."_qs);
        return;
    }
    if (!m_points.empty()) {
        // The x is replaced before the comparison: after (10, 5), the point (14, 9) becomes (10,
        // 9), while (14, 5) becomes (10, 5) and is dropped as a repeat.
        if (keepX) {
            point.setX(m_points.back().x());
        }
        if (point == m_points.back()) {
            return;
        }
    }
    m_points.push_back(point);
    // A point that falls inside the present box leaves the position alone, so the repaint has to
    // be requested here.
    if (!RecalcBounds(view)) {
        Invalidate();
    }
}

bool CDrawPoly::makeRoom() {
    if (GetPointCount() < m_capacity) {
        return true;
    }
    if (m_capacity >= kMaxPoints) {
        return false;
    }
    // The last step is shortened to end exactly at the limit: 65530 grows to 65535, not 65540.
    const int grown = std::min(m_capacity + kGrowBy, kMaxPoints);
    try {
        // If reserve throws, the vector keeps its points and m_capacity still has its old value,
        // so the object remains usable at its present size.
        m_points.reserve(static_cast<std::size_t>(grown));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_capacity = grown;
    return true;
}

bool CDrawPoly::RemoveLastPoint(EditView* view) {
    if (m_points.size() < 3) {
        return false;
    }
    m_points.pop_back();
    // Requested while m_position is still the old box, which may shrink in the next step.
    Invalidate();
    RecalcBounds(view);
    return true;
}

bool CDrawPoly::ContainsPoint(QPoint point) const {
    if (m_points.size() < 3) {
        return false;
    }
    // The size check above keeps this iterator inside the list. Of the points A, B, C and D, only
    // A and B are searched.
    const auto end = m_points.end() - 2;
    return std::find(m_points.begin(), end, point) != end;
}

void CDrawPoly::SetCurveControlPoint(QPoint point) {
    // The position is not refitted here; a caller must follow with RecalcBounds, as MoveHandleTo
    // does. If no room can be made, the two points stay as they are.
    if (m_points.size() == 2 && makeRoom()) {
        m_points.insert(m_points.begin() + 1, point);
    } else if (m_points.size() == 3) {
        m_points[1] = point;
    }
}

bool CDrawPoly::RecalcBounds(EditView* view) {
    if (m_points.empty()) {
        return false;
    }
    const bool onSpline =
        (m_kind == Kind::Curve || m_kind == Kind::ClosedCurve) && m_points.size() > 3;
    const std::vector<QPoint> spline = onSpline ? SplinePoints(m_points) : std::vector<QPoint>{};
    // The span only refers to its points, so the spline has to be a named local that lives until
    // the box is built.
    const std::span<const QPoint> reached = onSpline ? spline : std::span<const QPoint>(m_points);
    const auto [minX, maxX] = std::minmax_element(reached.begin(), reached.end(),
                                                  [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(reached.begin(), reached.end(),
                                                  [](QPoint a, QPoint b) { return a.y() < b.y(); });
    // The margin is applied in 64 bits so that it cannot overflow before the clamp. Points with x
    // from 5 to 30 give a box from -15 to 50.
    const platform::Rect box{withinReach(std::int64_t{minX->x()} - kBoundsMargin),
                             withinReach(std::int64_t{minY->y()} - kBoundsMargin),
                             withinReach(std::int64_t{maxX->x()} + kBoundsMargin),
                             withinReach(std::int64_t{maxY->y()} + kBoundsMargin)};
    if (box == m_position) {
        return false;
    }
    // The base version is called on purpose: CDrawPoly::MoveTo would shift the points by the
    // change of the box they were just measured for.
    CDrawObj::MoveTo(box, view);
    return true;
}

}  // namespace sketchkit
