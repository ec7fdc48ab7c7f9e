/*
 * Draws, hit-tests, edits and stores one shape, with m_kind choosing between the box kinds and the
 * two line kinds. Draw sends lines to drawLine or drawArrowLine with the pen from linePen, and the
 * rest to DrawBox, which strokes the path from boxOutline and then fills it. Box kinds work on the
 * normalized position; line kinds take its raw corners as start and end, so normalizing a line's
 * stored position could swap its ends. Thin solid outlines and some patterned lines are placed
 * cell by cell rather than stroked by Qt.
 */
#include "drawing/objects/DrawRect.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/objects/ArrowCaps.h"
#include "drawing/objects/ObjectBrush.h"
#include "drawing/objects/ObjectHits.h"
#include "drawing/objects/ObjectPaint.h"
#include "drawing/objects/ThinOutline.h"
#include "drawing/properties/PropertiesSheet.h"
#include "platform/archive/Archive.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace sketchkit {
namespace {

// With this style paintWithBrush leaves a line's pen as it is.
constexpr int kSolidStyle = 0;
// No canvas is wider or taller; a larger box comes from a damaged file.
constexpr std::int64_t kLargestCanvasSide = 65535;
// A box filled with this style gets no outline, see DrawBox.
constexpr int kTextureStyle = 2;
// The SetLineProperty kinds beyond the base's width and dash style.
constexpr int kStartCapProperty = 2;
constexpr int kEndCapProperty = 3;

QString rectBrushErrorText(int fillStyle) {
    switch (fillStyle) {
        case 0:
            return u"CDrawRect::Draw err1."_qs;
        case 1:
            return u"CDrawRect::Draw err2."_qs;
        case 2:
            return u"CDrawRect::Draw err3."_qs;
        case 3:
            return u"CDrawRect::Draw err4."_qs;
        default:
            return u"CDrawRect::Draw err5."_qs;
    }
}

// The coordinate `steps` steps from `from` along the shorter axis of a
// slanted line that moves `shorter` cells on it for `longer` on the other:
// the ratio in single precision, rounded half up.
int roundedStep(int from, int steps, int shorter, int longer) {
    // `longer` must not be 0. From 10 with a ratio of 1/2, 3 steps give floor(12.0) = 12 and -3
    // steps give floor(9.0) = 9: a half goes to the larger coordinate in both directions, and
    // floor keeps that true below zero, where a plain cast would not.
    const auto ratio =
        static_cast<double>(static_cast<float>(shorter) / static_cast<float>(longer));
    return static_cast<int>(std::floor(from + steps * ratio + 0.5));
}

bool isLineKind(int kind) {
    return kind == CDrawRect::kLine || kind == CDrawRect::kArrowLine;
}

// The box of `cells` (left, top, width, height) in cell coordinates.
QRectF cellBox(const platform::Rect& cells, qreal grow = 0) {
    // `grow` widens the box to the right and downwards only; the left and top edges stay put.
    return {cells.left + kCellSampleShift, cells.top + kCellSampleShift,
            static_cast<qreal>(cells.width()) + grow, static_cast<qreal>(cells.height()) + grow};
}

QPainterPath rectPath(const QRectF& box) {
    QPainterPath path;
    path.addRect(box);
    return path;
}

// The eight corners of a diamond in the box; a box of odd width and odd
// height turns the corners the other way round at each tip.
std::vector<QPoint> diamondCorners(const platform::Rect& box) {
    // Each tip is a pair of corners at the half side rounded down and rounded up. Sides of 5 give
    // 2 and 3, so the tip is one cell wide; an even side gives the same half twice and the pair
    // falls together.
    const auto w = static_cast<int>(box.width());
    const auto h = static_cast<int>(box.height());
    const int w2 = w / 2;
    const int w2u = (w + 1) / 2;
    const int h2 = h / 2;
    const int h2u = (h + 1) / 2;
    const int l = box.left;
    const int t = box.top;
    const int r = box.right;
    const int b = box.bottom;
    if (w % 2 == 0 || h % 2 == 0) {
        return {{l, t + h2},  {l + w2u, b}, {l + w2, b},  {r, t + h2},
                {r, t + h2u}, {l + w2, t},  {l + w2u, t}, {l, t + h2u}};
    }
    return {{l, t + h2u}, {l + w2, b},  {l + w2u, b}, {r, t + h2u},
            {r, t + h2},  {l + w2u, t}, {l + w2, t},  {l, t + h2}};
}

// The rounded rectangle's corner radii: half the corner size, at most half
// the box.
QSizeF cornerRadii(QSize corner, const QRectF& box) {
    // A corner of 16 has radius 8; in a box 10 wide, 16 >= 10 cuts it to 5, so opposite arcs meet
    // but never overlap.
    qreal rx = corner.width() / 2.0;
    qreal ry = corner.height() / 2.0;
    if (2 * rx >= box.width()) {
        rx = box.width() / 2;
    }
    if (2 * ry >= box.height()) {
        ry = box.height() / 2;
    }
    return {rx, ry};
}

QPainterPath roundRectPath(const QRectF& box, QSize corner) {
    const QSizeF radii = cornerRadii(corner, box);
    QPainterPath path;
    path.addRoundedRect(box, radii.width(), radii.height());
    return path;
}

QPainterPath ellipsePath(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

}  // namespace

CDrawRect::CDrawRect() = default;

CDrawRect::CDrawRect(const platform::Rect& position, int kind) : CDrawObj(position), m_kind(kind) {}

CDrawRect::~CDrawRect() = default;

// The reader below takes the fields in this same order and these widths, so both must change
// together.
void CDrawRect::Serialize(platform::ArchiveWriter& archive) const {
    CDrawObj::Serialize(archive);
    archive.writeU8(static_cast<std::uint8_t>(m_kind));
    archive.writeI32(m_cornerSize.width());
    archive.writeI32(m_cornerSize.height());
}

void CDrawRect::Serialize(platform::ArchiveReader& archive, CDrawDoc* document) {
    CDrawObj::Serialize(archive, document);
    // The byte is kept as read, whatever its value; DrawBox draws nothing for a kind outside the
    // enum.
    m_kind = archive.readU8();
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated: two reads inside the QSize call could swap width and height.
    const std::int32_t width = archive.readI32();
    m_cornerSize = QSize(width, archive.readI32());
    // The dash pattern is not in the archive, so an object that had one goes back to a solid line.
    SetDash(1, 0);
}

int CDrawRect::GetHandleCount() const {
    if (isLineKind(m_kind)) {
        return 2;
    }
    // Handles count from 1, so the number of the corner handle is also the count: eight box
    // handles and the ninth.
    return m_kind == kRoundRectangle ? kCornerHandle : 8;
}

QPoint CDrawRect::GetHandle(int handle) const {
    if (isLineKind(m_kind) && handle == 2) {
        return CDrawObj::GetHandle(5);
    }
    if (m_kind == kRoundRectangle && handle == kCornerHandle) {
        return CornerHandle();
    }
    return CDrawObj::GetHandle(handle);
}

Qt::CursorShape CDrawRect::GetHandleCursor(int handle) const {
    if (isLineKind(m_kind) && handle == 2) {
        return CDrawObj::GetHandleCursor(5);
    }
    if (m_kind == kRoundRectangle && handle == kCornerHandle) {
        return Qt::ArrowCursor;
    }
    return CDrawObj::GetHandleCursor(handle);
}

// The inverse of DragCorner: the handle sits half the corner size in from the right and bottom
// edges. With right 100, bottom 60 and a corner of 16 by 16 it is at (92, 52).
QPoint CDrawRect::CornerHandle() const {
    const platform::Rect box = m_position.normalized();
    return {box.right - m_cornerSize.width() / 2, box.bottom - m_cornerSize.height() / 2};
}

// The caps are stored here, so this branch must do its own repaint and mark the document modified;
// the other kinds are left to the base.
void CDrawRect::SetLineProperty(int kind, int value) {
    if (kind != kStartCapProperty && kind != kEndCapProperty) {
        CDrawObj::SetLineProperty(kind, value);
        return;
    }
    (kind == kStartCapProperty ? m_startCap : m_endCap) = value;
    Invalidate();
    // An object need not belong to a document, and then there is nothing to mark.
    if (CDrawDoc* document = GetDocument()) {
        document->SetModifiedFlag(true);
    }
}

void CDrawRect::SetDash(int on, int off) {
    m_dashOn = on;
    m_dashOff = off;
}

// Built afresh on each call from the current line settings, so callers may change their copy.
QPen CDrawRect::linePen() const {
    QPen pen = MakeObjectPen(m_lineColor, m_lineWidth, m_dashStyle, m_dashCap);
    // The gradient runs over the normalized box, also for a line. When no gradient can be made the
    // pen keeps its plain brush.
    if (m_penBrushMode == 4) {
        if (const auto gradient =
                MakePenGradientBrush(m_lineColor, m_penEndColor, m_penGradientMode,
                                     QRectF(m_position.normalized().toQRect()))) {
            pen.setBrush(*gradient);
        }
    }
    return pen;
}

void CDrawRect::Draw(QPainter& painter, QPoint /*offset*/, bool gammaCorrection,
                     bool /*noTracker*/) {
    // Whatever the branches set on the painter is undone by the restore at the end, so the next
    // object starts from the caller's state.
    painter.save();
    switch (m_kind) {
        case kLine:
            drawLine(painter, linePen(), gammaCorrection);
            break;
        case kArrowLine:
            drawArrowLine(painter, linePen(), gammaCorrection);
            break;
        default:
            DrawBox(painter, gammaCorrection);
            break;
    }
    painter.restore();
}

QPainterPath CDrawRect::boxOutline() const {
    const platform::Rect box = m_position.normalized();
    switch (m_kind) {
        case kRoundRectangle:
            return roundRectPath(cellBox(box), m_cornerSize);
        case kEllipse:
            return ellipsePath(cellBox(box));
        case kDiamond: {
            QPolygonF corners;
            // strokeBox walks the same corners, so the path and the thin outline's cells follow
            // one shape.
            for (const QPoint corner : diamondCorners(box)) {
                corners.append(CellPoint(corner));
            }
            QPainterPath path;
            path.addPolygon(corners);
            path.closeSubpath();
            return path;
        }
        default:
            return rectPath(cellBox(box));
    }
}

void CDrawRect::DrawBox(QPainter& painter, bool gammaCorrection) {
    // Subclasses may call this directly, so line kinds and unknown values are turned away here and
    // not only in Draw.
    if (m_kind < kRectangle || m_kind > kDiamond || isLineKind(m_kind)) {
        return;
    }
    const bool filled = (m_flags & kFill) != 0;
    const QPainterPath outline = boxOutline();
    // The outline goes down before the fill, so the fill paints over the part they share.
    if (!(filled && m_fillStyle == kTextureStyle)) {
        strokeBox(painter, outline);
    }
    if (!filled) {
        return;
    }
    const platform::Rect box = m_position.normalized();
    ShapeFill shape{.outline = outline,
                    .brushBox = QRectF(box.toQRect()),
                    .pictureBox = box.toQRect(),
                    .pictureClip = outline,
                    .placedPicture = m_image};
    // A rectangle 10 wide and 6 high is filled 11 by 7. The picture's box and its clip grow with
    // the outline, or a picture fill would stop one cell short.
    if (m_kind == kRectangle) {
        // The fill covers the cells of the outline's right and bottom edges too.
        shape.outline = rectPath(cellBox(box, 1));
        shape.pictureBox.setSize(shape.pictureBox.size() + QSize(1, 1));
        shape.pictureClip = rectPath(QRectF(shape.pictureBox));
    } else if (m_kind == kDiamond) {
        // A diamond is filled without the object's own picture.
        shape.placedPicture = QImage();
    }
    // A failed fill is only logged; an outline stroked above stays.
    if (!FillShape(painter, fillStyle(), shape, gammaCorrection)) {
        LogObjectError(__LINE__, rectBrushErrorText(m_fillStyle));
    }
}

void CDrawRect::strokeBox(QPainter& painter, const QPainterPath& outline) const {
    // Pens of width 0 and 1 both count as thin. A dashed or wider pen goes to Qt with the path
    // made by boxOutline, while a thin solid one ignores that path and derives its cells from the
    // box again.
    const QPen pen = linePen();
    const platform::Rect box = m_position.normalized();
    // The cell walk takes memory by the box's sides: boxes beyond any canvas
    // are left to Qt, which clips them.
    if (pen.style() != Qt::SolidLine || pen.width() > 1 || box.width() > kLargestCanvasSide ||
        box.height() > kLargestCanvasSide) {
        painter.strokePath(outline, pen);
        return;
    }
    std::vector<QPoint> cells;
    switch (m_kind) {
        case kRoundRectangle: {
            // Only the box's size matters for the radii, so the unshifted box gives the same
            // result as the one in roundRectPath.
            const QSizeF radii = cornerRadii(m_cornerSize, QRectF(box.toQRect()));
            cells = RoundedOutlineCells(box, radii.width(), radii.height());
            break;
        }
        case kEllipse:
            // An ellipse is a rounded box whose radii are half its sides: a box 7 wide has a
            // radius of 3.5.
            cells = RoundedOutlineCells(box, static_cast<double>(box.width()) / 2,
                                        static_cast<double>(box.height()) / 2);
            break;
        case kDiamond:
            cells = PolygonOutlineCells(diamondCorners(box));
            break;
        default:
            // Radii of 0 leave square corners, which is the plain rectangle.
            cells = RoundedOutlineCells(box, 0, 0);
            break;
    }
    // Filling with the pen's brush, not its colour, lets a gradient pen show on thin outlines too.
    FillCells(painter, cells, pen.brush());
}

// Changes the pen in place, and only on success with a style other than solid. Callers hand in a
// copy, and draw nothing when this returns false.
bool CDrawRect::paintWithBrush(QPen& pen, bool gammaCorrection) const {
    if (m_fillStyle == kSolidStyle) {
        return true;
    }
    const QRectF box(m_position.normalized().toQRect());
    const std::optional<QBrush> brush =
        MakeObjectBrush(fillStyle(), box, QPainterPath(), gammaCorrection);
    if (!brush) {
        LogObjectError(__LINE__, rectBrushErrorText(m_fillStyle));
        return false;
    }
    pen.setBrush(*brush);
    return true;
}

void CDrawRect::drawLine(QPainter& painter, const QPen& plainPen, bool gammaCorrection) {
    if ((m_flags & kOutline) == 0) {
        return;
    }
    const QPoint end(m_position.right, m_position.bottom);
    const QPoint start(m_position.left, m_position.top);
    // A line of one cell has no direction to stroke or to pattern, so it becomes a dot in the
    // plain pen, whatever the dash values and fill style say.
    if (end == start) {
        DrawDot(painter, end, plainPen);
        return;
    }
    // Dashes are placed one by one only when there is a gap and a back image. With a gap but no
    // back image the line is stroked whole, its pen painted by the fill style; with no gap the
    // fill style plays no part.
    if (m_dashOff == 0 || m_backImage.isNull()) {
        QPen pen = plainPen;
        if (m_dashOff != 0 && !paintWithBrush(pen, gammaCorrection)) {
            return;
        }
        const std::array<QPointF, 2> line = {CellPoint(end), CellPoint(start)};
        const std::array<QPoint, 2> points = {end, start};
        StrokeThrough(painter, line, points, pen);
        return;
    }
    drawDashes(painter, plainPen);
}

void CDrawRect::drawDashes(QPainter& painter, const QPen& pen) const {
    const QPoint end(m_position.right, m_position.bottom);
    const QPoint start(m_position.left, m_position.top);
    const int m = std::abs(end.x() - start.x());
    const int n = std::abs(end.y() - start.y());
    // The walk goes from the end back to the start, so the signs point that way: end x 10 and
    // start x 4 give -1.
    const int sx = end.x() > start.x() ? -1 : 1;
    const int sy = end.y() > start.y() ? -1 : 1;
    const int period = m_dashOn + m_dashOff;
    // Keeps the remainder in the loop from dividing by zero when both dash values are 0.
    if (period <= 0) {
        return;
    }
    // A straight line's dashes are pen widths long; a slanted one's cells.
    const int width = std::max(1, pen.width());
    const bool straight = m == 0 || n == 0;
    // The width was raised to at least 1, so a pen of width 0 cannot make this divisor 0.
    const int stepLength = straight ? width : 1;
    const int steps = std::max(m, n);
    // Runs up to and including `steps`, so both end cells are visited.
    for (int k = 0; k <= steps; ++k) {
        if ((k / stepLength) % period >= m_dashOn) {
            continue;
        }
        // The longer axis moves one cell a step, which leaves no holes, and the other is rounded
        // to fit. From end (10, 10) to start (4, 7), step 3 is x 7 and y floor(10 - 1.5 + 0.5) =
        // 9. Equal lengths take the second form with a ratio of 1.
        const QPoint cell = m > n ? QPoint(end.x() + k * sx, roundedStep(end.y(), k * sy, n, m))
                                  : QPoint(roundedStep(end.x(), k * sx, m, n), end.y() + k * sy);
        if (straight) {
            // A cell of the line across its whole width.
            const QPointF centre = CellPoint(cell);
            const qreal half = width / 2.0;
            const QRectF across = m == 0 ? QRectF(centre.x() - half, centre.y() - 0.5, width, 1)
                                         : QRectF(centre.x() - 0.5, centre.y() - half, 1, width);
            painter.fillRect(across, pen.brush());
        } else {
            DrawDot(painter, cell, pen);
        }
    }
}

void CDrawRect::drawArrowLine(QPainter& painter, const QPen& plainPen, bool gammaCorrection) {
    if ((m_flags & kOutline) == 0) {
        return;
    }
    QPen pen = plainPen;
    // Unlike in drawLine, the fill style applies here whatever the dash values are, and the dash
    // pattern itself is not used.
    if (!paintWithBrush(pen, gammaCorrection)) {
        return;
    }
    const QPoint end(m_position.right, m_position.bottom);
    const QPoint start(m_position.left, m_position.top);
    DrawCappedLine(painter, CellPoint(end), CellPoint(start),
                   {.code = m_startCap, .size = static_cast<qreal>(m_startArrowSize)},
                   {.code = m_endCap, .size = static_cast<qreal>(m_endArrowSize)}, pen);
}

// Kinds other than the two rounded ones get true without a look at their box, so the caller must
// have tested the box first, as Intersects does.
bool CDrawRect::BoxAreaTouches(const platform::Rect& cells) const {
    const QRectF probe(cells.normalized().toQRect());
    const platform::Rect box = m_position.normalized();
    const QRectF area(box.toQRect());
    switch (m_kind) {
        case kRoundRectangle:
            return roundRectPath(area, m_cornerSize).intersects(probe);
        case kEllipse:
            return ellipsePath(area).intersects(probe);
        default:
            return true;
    }
}

bool CDrawRect::Intersects(const platform::Rect& cells) const {
    // Lines are settled before the base's test, since they are hit by distance from the segment
    // and not by their box.
    if (isLineKind(m_kind)) {
        return LineBandTouches({m_position.left, m_position.top},
                               {m_position.right, m_position.bottom}, m_lineWidth,
                               QRectF(cells.normalized().toQRect()));
    }
    if (!CDrawObj::Intersects(cells)) {
        return false;
    }
    switch (m_kind) {
        case kRectangle:
        case kRoundRectangle:
        case kEllipse:
            return BoxAreaTouches(cells);
        case kDiamond: {
            const platform::Rect box = m_position.normalized();
            // The hit area is a plain four-cornered diamond with its middles rounded down, so a
            // box 9 wide from 0 has its tip at 4. It is simpler than the eight corners that are
            // drawn.
            const int middleX = box.left + static_cast<int>(box.width() / 2);
            const int middleY = box.top + static_cast<int>(box.height() / 2);
            const QPolygonF edgeMiddles({QPointF(box.left, middleY), QPointF(middleX, box.bottom),
                                         QPointF(box.right, middleY), QPointF(middleX, box.top)});
            return AreaTouches(edgeMiddles, Qt::WindingFill, QRectF(cells.normalized().toQRect()));
        }
        default:
            return false;
    }
}

void CDrawRect::DragCorner(QPoint cell) {
    const platform::Rect box = m_position.normalized();
    // Keeps the handle between the box's middle and one cell inside its edge: for a box from 0 to
    // 100, x stays in 50 to 99 and the corner width in 2 to 100. The max keeps the upper limit
    // from falling below the lower one in an empty box, which std::clamp does not allow.
    const int cx = std::clamp(cell.x(), box.left + static_cast<int>(box.width() / 2),
                              std::max(box.left, box.right - 1));
    const int cy = std::clamp(cell.y(), box.top + static_cast<int>(box.height() / 2),
                              std::max(box.top, box.bottom - 1));
    m_cornerSize = QSize(2 * (box.right - cx), 2 * (box.bottom - cy));
    Invalidate();
}

void CDrawRect::MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) {
    if (isLineKind(m_kind)) {
        // Works on the raw position, so an end may be dragged past the other and the line keeps
        // its direction.
        platform::Rect line = m_position;
        if (handle == 2) {
            line.right = square ? line.left : cell.x();
            line.bottom = cell.y();
        } else {
            line.left = square ? line.right : cell.x();
            line.top = cell.y();
        }
        MoveTo(line, view);
        return;
    }
    if (m_kind == kRoundRectangle && handle == kCornerHandle) {
        DragCorner(cell);
        return;
    }
    platform::Rect moved = movedByHandle(handle, cell, square);
    --moved.right;
    --moved.bottom;
    MoveTo(moved, view);
}

void CDrawRect::OnEditProperties(EditView& view) {
    EditLookUndoably(*this, view, u"CDrawRect::OnEditProperties err."_qs);
}

std::unique_ptr<CDrawObj> CDrawRect::Clone() const {
    auto clone = std::make_unique<CDrawRect>(m_position, m_kind);
    copyCloneState(*clone);
    return clone;
}

void CDrawRect::CopyProperties(const CDrawObj* other) {
    CDrawObj::CopyProperties(other);
    // The kind is copied as well, so taking the properties of an ellipse turns this object into
    // one. From an object of another class only the base's share is taken.
    if (const auto* rect = dynamic_cast<const CDrawRect*>(other)) {
        m_kind = rect->m_kind;
        m_cornerSize = rect->m_cornerSize;
    }
}

QImage CDrawRect::GetBitmap() {
    const platform::Rect box = m_position.normalized();
    QImage picture;
    // The sides are compared before the casts to int, so an oversized box leaves the picture null
    // instead of wrapping round.
    if (box.width() > 0 && box.height() > 0 && box.width() <= INT_MAX && box.height() <= INT_MAX) {
        picture = QImage(static_cast<int>(box.width()), static_cast<int>(box.height()),
                         QImage::Format_ARGB32);
    }
    // Catches both an unusable size and a QImage that could not get its memory.
    if (picture.isNull()) {
        LogObjectError(__LINE__, u"GetBitmap err."_qs);
        return {};
    }
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn.
    picture.fill(Qt::transparent);
    // The picture was sized from the old position. For a 20 by 10 box at the origin the edges move
    // to 19 and 9, the last column and row, so the right and bottom outline still lands inside.
    // The object keeps this smaller position afterwards.
    --m_position.right;
    --m_position.bottom;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Draw(painter);
    return picture;
}

}  // namespace sketchkit
