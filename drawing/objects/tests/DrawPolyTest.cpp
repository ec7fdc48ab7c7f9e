/*
 * Checks a drawing object that is a list of points painted as a pencil trace, scribble, curve,
 * closed curve or polygon. Most cases build it with polyOf, which feeds the points through
 * AddPoint, then change it and compare points, box, handles or archive bytes with values worked
 * out by hand. Painting cases go through paintedCells, which turns a picture into rows of text, so
 * a failure shows the shape. Archive cases write an object and read it into a default-constructed
 * one. Cases that drag handles run on a started settings store, because the curve mode there
 * changes what a drag does.
 */
#include "drawing/objects/DrawPoly.h"
#include "drawing/objects/PolySplines.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "platform/archive/Archive.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::Rect;
using sketchkit::CDrawPoly;
using Kind = sketchkit::CDrawPoly::Kind;
// Style bits, joined with | where a test wants both. A shape given kFill alone draws no outline,
// so its painted cells come from the fill.
constexpr std::uint8_t kFill = sketchkit::CDrawObj::kFill;
constexpr std::uint8_t kOutline = sketchkit::CDrawObj::kOutline;

// The kind goes in before the first point, because the box is worked out as points arrive and a
// curve is measured differently from a polygon. AddPoint drops a point equal to the one before it,
// so a list with such repeats yields fewer points than it names.
std::unique_ptr<CDrawPoly> polyOf(Kind kind, const std::vector<QPoint>& points) {
    auto poly = std::make_unique<CDrawPoly>(Rect{});
    poly->SetKind(kind);
    for (const QPoint point : points) {
        // The coordinates are taken as given (false: the x is not held), and with a null view no
        // repaint is asked for.
        poly->AddPoint(point, false, nullptr);
    }
    return poly;
}

// The cells an object paints as the embedding paints it: aliased, one pixel
// per cell, on a clear ARGB picture; '#' for a painted cell.
std::vector<std::string> paintedCells(CDrawPoly& poly, QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read back.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        poly.Draw(painter);
    }
    std::vector<std::string> rows;
    for (int y = 0; y < size.height(); ++y) {
        std::string row;
        for (int x = 0; x < size.width(); ++x) {
            // Any alpha above zero counts, whatever the colour, so these rows tell coverage and
            // cannot tell outline from fill.
            row += qAlpha(picture.pixel(x, y)) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Room is taken ten points at a time: the second (3, 3) is dropped and uses none, and the eleventh
// distinct point raises the capacity from 10 to 20.
TEST(DrawPolyPoints, AddsDistinctPointsAndGrowsByTen) {
    const auto poly = std::make_unique<CDrawPoly>(Rect{});
    poly->SetKind(Kind::Pencil);
    poly->AddPoint({3, 3}, false, nullptr);
    poly->AddPoint({3, 3}, false, nullptr);
    EXPECT_EQ(poly->GetPointCount(), 1);
    EXPECT_EQ(poly->GetCapacity(), 10);
    // x runs from 4 to 12, nine points, which with (3, 3) make ten.
    for (int x = 4; x < 13; ++x) {
        poly->AddPoint({x, 3}, false, nullptr);
    }
    EXPECT_EQ(poly->GetCapacity(), 10) << "ten points fill the first ten";
    poly->AddPoint({13, 3}, false, nullptr);
    EXPECT_EQ(poly->GetPointCount(), 11);
    EXPECT_EQ(poly->GetCapacity(), 20);
}

// With the flag set, a new point takes the x of the existing trace: (6, 6) becomes (5, 6). The
// repeat check works on that changed point, so (7, 6) is dropped although it differs from the
// point before it as passed in.
TEST(DrawPolyPoints, KeepingXMakesAVerticalTraceWithoutRepeats) {
    const auto poly = std::make_unique<CDrawPoly>(Rect{});
    poly->AddPoint({5, 5}, true, nullptr);
    poly->AddPoint({6, 6}, true, nullptr);
    poly->AddPoint({7, 6}, true, nullptr);  // lands on (5, 6) again
    EXPECT_EQ(poly->GetPoints(), (std::vector<QPoint>{{5, 5}, {5, 6}}));
}

// Two points are the least a removal may leave, so a line refuses and stays as it was. After a
// removal the box is measured again with its margin of 20: points (0, 0) and (9, 0) give left -20,
// top -20, right 9 + 20 = 29 and bottom 20.
TEST(DrawPolyPoints, RemovesTheLastPointOnlyFromThreeOn) {
    const auto line = polyOf(Kind::Polygon, {{0, 0}, {9, 0}});
    EXPECT_FALSE(line->RemoveLastPoint(nullptr));
    EXPECT_EQ(line->GetPointCount(), 2);
    const auto triangle = polyOf(Kind::Polygon, {{0, 0}, {9, 0}, {9, 9}});
    EXPECT_TRUE(triangle->RemoveLastPoint(nullptr));
    EXPECT_EQ(triangle->GetPoints(), (std::vector<QPoint>{{0, 0}, {9, 0}}));
    EXPECT_EQ(triangle->GetRect(), (Rect{-20, -20, 29, 20}));
}

// The search stops two points before the end. Of four points it sees the first two; of two points
// it sees none, so even the first point of a line is reported as not contained.
TEST(DrawPolyPoints, ContainsAllButTheLastTwoPoints) {
    const auto poly = polyOf(Kind::Polygon, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_TRUE(poly->ContainsPoint({0, 0}));
    EXPECT_TRUE(poly->ContainsPoint({4, 0}));
    EXPECT_FALSE(poly->ContainsPoint({4, 4}));
    EXPECT_FALSE(poly->ContainsPoint({0, 4}));
    EXPECT_FALSE(polyOf(Kind::Polygon, {{0, 0}, {4, 0}})->ContainsPoint({0, 0}));
}

TEST(DrawPolyBounds, ACurveOfFourPointsIsMeasuredOnItsSpline) {
    // The spline swings above the top points and right of the right ones.
    const std::vector<QPoint> square = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    // The plain box of the square is 0 - 20 to 40 + 20 = 60. The spline swings 5 cells above,
    // right of and below the square, which gives -25 and 65, while the left side stays at -20.
    // Closing the curve adds nothing to the box.
    EXPECT_EQ(polyOf(Kind::Curve, square)->GetRect(), (Rect{-20, -25, 65, 65}));
    EXPECT_EQ(polyOf(Kind::ClosedCurve, square)->GetRect(), (Rect{-20, -25, 65, 65}));
    EXPECT_EQ(polyOf(Kind::Polygon, square)->GetRect(), (Rect{-20, -20, 60, 60}));
    // Three points are still measured on the points themselves, so this curve has the same box as
    // a polygon through them.
    EXPECT_EQ(polyOf(Kind::Curve, {{0, 0}, {40, 0}, {40, 40}})->GetRect(),
              (Rect{-20, -20, 60, 60}));
}

// Adding a point moves the box, so the view is told twice: once for the area to clear and once for
// the area to paint. One point at (30, 30) with the margin of 20 gives 10 to 50 on both axes.
TEST(DrawPolyBounds, ViewSeesTheOldAndTheNewBox) {
    drawtest::TestDocument document;
    drawtest::TestEditView view(document);
    const auto poly = std::make_unique<CDrawPoly>(Rect{});
    poly->AddPoint({30, 30}, false, &view);
    EXPECT_EQ(view.invalidated.size(), 2U);
    EXPECT_EQ(poly->GetRect(), (Rect{10, 10, 50, 50}));
}

// At eight cells a step the first segment alone would take 2^29 / 8 = 2^26 samples, far over the
// 2^20 allowed here, so the steps have to grow with the length. The ends must still be met
// exactly, or the curve would come away from its points.
TEST(DrawPolySpline, ACurveFarBeyondAnyCanvasKeepsToTheSampleBudget) {
    constexpr int far = 1 << 29;
    const std::vector<QPoint> points = {{0, 0}, {far, 0}, {0, far}, {far, far}};
    const std::vector<QPoint> samples = sketchkit::SplinePoints(points);
    EXPECT_LE(samples.size(), (std::size_t{1} << 20) + points.size());
    EXPECT_EQ(samples.front(), QPoint(0, 0));
    EXPECT_EQ(samples.back(), QPoint(far, far));
}

TEST(DrawPolySpline, SamplesEachSegmentInStepsOfEightCells) {
    using sketchkit::SplinePoints;
    // The longer side, 7, is less than one step of eight, so just the two ends come back.
    const std::vector<QPoint> shortSegment = {{0, 0}, {5, 7}};
    EXPECT_EQ(SplinePoints(shortSegment), shortSegment);
    // 16 / 8 = 2 steps put one sample halfway, at (8, 1.5), and the half is dropped to give (8,
    // 1).
    const std::vector<QPoint> twoSteps = {{0, 0}, {16, 3}};
    EXPECT_EQ(SplinePoints(twoSteps), (std::vector<QPoint>{{0, 0}, {8, 1}, {16, 3}}));
    // Each segment spans 30 by 40 cells. The longer side counts: 40 / 8 = 5 steps, where the true
    // length of 50 would give 6. Five steps make six samples, and a point shared by two segments
    // appears twice, so three segments give 18 samples.
    const std::vector<QPoint> zigzag = {{10, 50}, {40, 10}, {70, 50}, {100, 10}};
    const std::vector<QPoint> expected = {
        {10, 50}, {16, 36}, {22, 25}, {27, 15}, {33, 10}, {40, 10}, {40, 10}, {46, 15}, {52, 24},
        {57, 35}, {63, 44}, {70, 50}, {70, 50}, {76, 49}, {82, 44}, {87, 34}, {93, 23}, {100, 10}};
    EXPECT_EQ(SplinePoints(zigzag), expected);
    // A single point has no segment, and the result is empty rather than that point.
    EXPECT_TRUE(SplinePoints(std::vector<QPoint>{{1, 1}}).empty());
}

TEST(DrawPolySpline, AChordOfNoLengthStaysOnTheCurve) {
    // A middle point set onto an end point repeats it: no ratio may divide by zero.
    const std::vector<QPoint> points = {{0, 0}, {0, 0}, {40, 20}};
    for (const QPoint sample : sketchkit::SplinePoints(points)) {
        // The points span x 0 to 40 and y 0 to 20, and the limits allow 40 cells more on each
        // side. That leaves room for the swing of a spline but not for a coordinate blown up by a
        // tiny divisor.
        EXPECT_TRUE(sample.x() >= -40 && sample.x() <= 80 && sample.y() >= -40 && sample.y() <= 60)
            << sample.x() << ", " << sample.y();
    }
}

// Dragging a handle depends on the curve mode in the main settings, so these tests need the store
// started.
class DrawPolyHandles : public StartedStore {};

// Handles are numbered from 1, so handle 3 is the third point. A drag that would make two
// neighbours equal is refused and leaves the point where it was, which keeps the rule AddPoint
// follows for repeats.
TEST_F(DrawPolyHandles, DragsAPointUnlessItLandsOnItselfOrANeighbour) {
    const auto poly = polyOf(Kind::Polygon, {{0, 0}, {10, 0}, {10, 10}});
    poly->MoveHandleTo(3, {20, 20}, false, nullptr);
    EXPECT_EQ(poly->GetHandle(3), QPoint(20, 20));
    poly->MoveHandleTo(3, {10, 0}, false, nullptr);
    EXPECT_EQ(poly->GetHandle(3), QPoint(20, 20)) << "onto the point before";
    poly->MoveHandleTo(1, {10, 0}, false, nullptr);
    EXPECT_EQ(poly->GetHandle(1), QPoint(0, 0)) << "onto the point after";
    // The box follows the accepted drag: the points are now (0, 0), (10, 0) and (20, 20), which
    // with the margin of 20 reach from -20 to 40.
    EXPECT_EQ(poly->GetRect(), (Rect{-20, -20, 40, 40}));
    EXPECT_EQ(poly->GetHandleCursor(1), Qt::ArrowCursor);
}

// In this mode the ends of a short curve stay put. Dragging an end of a two-point curve inserts
// the pointer's cell as a new middle point, and with three points a drag of either end handle
// moves that middle point.
TEST_F(DrawPolyHandles, CurveModeBendsATwoPointCurveThroughANewMiddlePoint) {
    SetMainParameters(MainCurveMode, 1);
    const auto curve = polyOf(Kind::Curve, {{0, 0}, {40, 0}});
    curve->MoveHandleTo(2, {20, 30}, false, nullptr);
    EXPECT_EQ(curve->GetPoints(), (std::vector<QPoint>{{0, 0}, {20, 30}, {40, 0}}));
    // Handle 1 would put the start at (20, 10) if it moved its own point. The start is still (0,
    // 0) afterwards, and the later drag of handle 3 decides where the middle lies.
    curve->MoveHandleTo(1, {20, 10}, false, nullptr);
    curve->MoveHandleTo(3, {25, -10}, false, nullptr);
    EXPECT_EQ(curve->GetPoints(), (std::vector<QPoint>{{0, 0}, {25, -10}, {40, 0}}));

    // The mode belongs to the curve: a polygon still moves its own point.
    const auto polygon = polyOf(Kind::Polygon, {{0, 0}, {40, 0}});
    polygon->MoveHandleTo(2, {20, 30}, false, nullptr);
    EXPECT_EQ(polygon->GetPoints(), (std::vector<QPoint>{{0, 0}, {20, 30}}));
}

// The hit test takes pixels, ten to a cell, so (20, 20) is the first point (2, 2) and (30, 20) is
// the second, (3, 2). The pencil answers 0 even right on a point, while a scribble through the
// same points answers with the handle's number.
TEST(DrawPolyTracker, APencilTraceShowsNoHandles) {
    drawtest::TestDocument document;
    drawtest::TestEditView view(document, 1, -1);
    const auto pencil = polyOf(Kind::Pencil, {{2, 2}, {3, 2}});
    EXPECT_EQ(pencil->GetHandleCount(), 0);
    EXPECT_EQ(pencil->HitTest(QPoint(20, 20), view, true), 0);
    const auto scribble = polyOf(Kind::Scribble, {{2, 2}, {3, 2}});
    EXPECT_EQ(scribble->GetHandleCount(), 2);
    EXPECT_EQ(scribble->HitTest(QPoint(30, 20), view, true), 2);
}

TEST(DrawPolyMoves, PointsFollowTheBoxCornerAndOffsets) {
    const auto poly = polyOf(Kind::Polygon, {{0, 0}, {10, 5}});
    // The box was {-20, -20, 30, 25}, so its corner moves by (5, 10) and the points go with it.
    // The new box is also 5 cells wider, but the points are shifted and not stretched.
    poly->MoveTo(Rect{-15, -10, 40, 35}, nullptr);
    EXPECT_EQ(poly->GetPoints(), (std::vector<QPoint>{{5, 10}, {15, 15}}));
    poly->Offset(-5, 1);
    EXPECT_EQ(poly->GetPoints(), (std::vector<QPoint>{{0, 11}, {10, 16}}));
    // Offset shifts the box it finds and does not measure it again: the right side is 40 - 5 = 35,
    // where the points alone would give 10 + 20 = 30.
    EXPECT_EQ(poly->GetRect(), (Rect{-20, -9, 35, 36}));
}

// A clone takes over the shape and its style but starts without the picture, so a caller that
// needs a textured copy has to set the image again.
TEST(DrawPolyCopies, CloneKeepsKindPointsAndCapacityButNoPictures) {
    const auto poly = polyOf(Kind::ClosedCurve, {{0, 0}, {10, 5}, {3, 9}});
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    poly->SetImage(picture);
    poly->SetLineWidth(3);
    // Clone hands back the base type, and the cast also proves that the copy is a poly object and
    // not a plain base.
    const std::unique_ptr<sketchkit::CDrawObj> clone = poly->Clone();
    const auto* copy = dynamic_cast<const CDrawPoly*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), Kind::ClosedCurve);
    EXPECT_EQ(copy->GetPoints(), poly->GetPoints());
    EXPECT_EQ(copy->GetCapacity(), 10);
    EXPECT_EQ(copy->GetRect(), poly->GetRect());
    EXPECT_EQ(copy->GetLineWidth(), 3);
    EXPECT_TRUE(copy->GetImage().isNull());
}

// Yields the whole record, the base object's fields first and the poly's own fields last. The
// tests below reach those by counting bytes from the end.
QByteArray archived(const CDrawPoly& poly) {
    platform::ArchiveWriter archive;
    poly.Serialize(archive);
    return archive.data();
}

TEST(DrawPolyArchive, RoundTripsCountCapacityKindAndPoints) {
    const auto poly = polyOf(Kind::Scribble, {{-3, 4}, {70000, -2}, {5, 5}});
    const QByteArray bytes = archived(*poly);
    // The poly's part is a 2-byte count, a 2-byte capacity, a 1-byte kind and 8 bytes a point: 5 +
    // 24 = 29 bytes. The numbers are stored low byte first, so the head reads 3 points, room for
    // 10, kind 2. The x of 70000 would not survive in 16 bits.
    const QByteArray tail = bytes.right(2 + 2 + 1 + 3 * 8);
    EXPECT_EQ(tail.left(5), QByteArray::fromHex("03000a0002"));

    platform::ArchiveReader reader(bytes);
    CDrawPoly read;
    read.Serialize(reader, nullptr);
    // The reader must use up exactly what the writer wrote, or whatever follows in a longer
    // archive would be read out of step.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.GetPoints(), poly->GetPoints());
    EXPECT_EQ(read.GetCapacity(), 10);
    EXPECT_EQ(read.GetKind(), Kind::Scribble);
    EXPECT_EQ(read.GetRect(), poly->GetRect());
}

TEST(DrawPolyArchive, ACurveSwingingBeyondTheReachIsWrittenReadable) {
    // Chosen so that the box of the bare points ends exactly at the reach: edge + kBoundsMargin =
    // kFarthestCell. The spline swings past the right-hand points, so the measured box would go
    // further if it were not held at the limit. Reading it back shows that the held box is
    // accepted.
    constexpr int edge = sketchkit::CDrawObj::kFarthestCell - CDrawPoly::kBoundsMargin;
    const auto curve = polyOf(Kind::Curve, {{0, 0}, {edge, 0}, {edge, edge}, {0, edge}});
    constexpr int reach = sketchkit::CDrawObj::kFarthestCell;
    EXPECT_EQ(curve->GetRect().right, reach);

    platform::ArchiveReader reader(archived(*curve));
    CDrawPoly read;
    read.Serialize(reader, nullptr);
    EXPECT_EQ(read.GetRect(), curve->GetRect());
}

TEST(DrawPolyArchive, RefusesMorePointsThanTheRecordHolds) {
    QByteArray bytes = archived(*polyOf(Kind::Polygon, {{1, 1}, {2, 2}}));
    // The count still says two points, but the last coordinate is now a byte short.
    bytes.chop(1);
    platform::ArchiveReader reader(bytes);
    CDrawPoly read;
    // EXPECT_THROW would check just the type; catching by hand lets the test look at the cause as
    // well.
    try {
        read.Serialize(reader, nullptr);
        FAIL() << "a short record was read";
    } catch (const platform::ArchiveError& error) {
        EXPECT_EQ(error.cause(), platform::ArchiveError::Cause::BadFormat);
    }
}

// The archive keeps the count in 16 bits, so an object that is full has to turn further points
// away, or the written count would no longer match the points behind it.
TEST(DrawPolyArchive, HoldsNoMorePointsThanTheArchiveCanCount) {
    // A full object read back (with a capacity below its count), then one more point.
    const auto full = polyOf(Kind::Pencil, {{0, 0}});
    QByteArray bytes = archived(*full);
    // Cuts off count, capacity, kind and the one point, 13 bytes in all, which leaves the base
    // object's part to put a new tail behind.
    bytes.chop(2 + 2 + 1 + 8);
    platform::ArchiveWriter tail;
    tail.writeU16(CDrawPoly::kMaxPoints);
    // A capacity of 10 is far below the count. The reader has to raise it to the count, which the
    // check for kMaxPoints below shows.
    tail.writeU16(10);
    tail.writeU8(1);
    for (int i = 0; i < CDrawPoly::kMaxPoints; ++i) {
        tail.writeI32(i);
        tail.writeI32(0);
    }
    platform::ArchiveReader reader(bytes + tail.data());
    CDrawPoly read;
    read.Serialize(reader, nullptr);
    EXPECT_EQ(read.GetCapacity(), CDrawPoly::kMaxPoints);
    // This point differs from the last one read, so it is the limit that refuses it and not the
    // rule against repeats.
    read.AddPoint({-1, -1}, false, nullptr);
    EXPECT_EQ(read.GetPointCount(), CDrawPoly::kMaxPoints);
    const QByteArray written = archived(read);
    EXPECT_EQ(written.size(), bytes.size() + tail.data().size());
}

// One row of the hit table. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct HitCase {
    const char* name;
    Kind kind;
    std::vector<QPoint> points;
    QPoint probe;
    bool hits;
};

class DrawPolyHits : public testing::TestWithParam<HitCase> {};

TEST_P(DrawPolyHits, TouchesTheBandOrTheArea) {
    const HitCase& test = GetParam();
    const auto poly = polyOf(test.kind, test.points);
    const QPoint at = test.probe;
    // The probe is a box of one cell, its right and bottom one past the cell.
    EXPECT_EQ(poly->Intersects(Rect{at.x(), at.y(), at.x() + 1, at.y() + 1}), test.hits);
}

// Width 1: the band reaches (1 + 10) / 2 = 5 cells to each side, and the
// probe one more.
const std::vector<QPoint> kVee = {{0, 0}, {20, 20}, {40, 0}};
// The notch runs from the bottom edge up to (20, 10), so (20, 30) lies within the box of the
// points and yet outside the polygon.
const std::vector<QPoint> kNotched = {{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}};

// The pencil rows pin the band's edge: the line is at y 10, so a probe at 16 still touches and one
// at 17 does not. The open kinds are hit along their line and not between its arms: (20, 5) is
// about 10.6 cells from both arms of the vee and misses. The closed kinds are hit inside as well.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DrawPolyHits,
    testing::Values(HitCase{"pencil_on_line", Kind::Pencil, {{0, 10}, {40, 10}}, {20, 10}, true},
                    HitCase{"pencil_band_edge", Kind::Pencil, {{0, 10}, {40, 10}}, {20, 16}, true},
                    HitCase{
                        "pencil_beyond_band", Kind::Pencil, {{0, 10}, {40, 10}}, {20, 17}, false},
                    HitCase{"scribble_second_segment", Kind::Scribble, kVee, {30, 10}, true},
                    HitCase{"scribble_inside_the_vee", Kind::Scribble, kVee, {20, 5}, false},
                    HitCase{"pencil_dot", Kind::Pencil, {{10, 10}}, {13, 12}, true},
                    HitCase{"polygon_inside", Kind::Polygon, kNotched, {35, 20}, true},
                    HitCase{"polygon_in_the_notch", Kind::Polygon, kNotched, {20, 30}, false},
                    HitCase{"curve_on_line", Kind::Curve, kVee, {20, 20}, true},
                    HitCase{"curve_inside_the_vee", Kind::Curve, kVee, {20, 2}, false},
                    HitCase{"closed_curve_inside", Kind::ClosedCurve, kNotched, {35, 20}, true},
                    HitCase{"outside_the_box", Kind::Polygon, kNotched, {70, 20}, false}),
    [](const testing::TestParamInfo<HitCase>& hit) { return std::string(hit.param.name); });

// A lone point has no segment to stroke and still must show. It paints a square as wide as the
// line, centred on the point: width 3 covers x 1 to 3 and y 0 to 2.
TEST(DrawPolyDrawing, AOnePointPencilPaintsOneCell) {
    const auto dot = polyOf(Kind::Pencil, {{2, 1}});
    EXPECT_EQ(paintedCells(*dot, {5, 3}), (std::vector<std::string>{".....", "..#..", "....."}));
    dot->SetLineWidth(3);
    EXPECT_EQ(paintedCells(*dot, {5, 3}), (std::vector<std::string>{".###.", ".###.", ".###."}));
}

TEST(DrawPolyDrawing, APencilTracePaintsTheCellsOfItsPoints) {
    const auto horizontal = polyOf(Kind::Pencil, {{1, 1}, {3, 1}, {6, 1}});
    EXPECT_EQ(paintedCells(*horizontal, {8, 3}),
              (std::vector<std::string>{"........", ".######.", "........"}));
    // From (0, 0) to (4, 2) the row rises half a cell a step: 0, 0.5, 1, 1.5, 2 paint rows 0, 0,
    // 1, 1, 2. The second segment then goes straight down from the shared cell (4, 2).
    const auto bent = polyOf(Kind::Pencil, {{0, 0}, {4, 2}, {4, 4}});
    EXPECT_EQ(paintedCells(*bent, {6, 5}),
              (std::vector<std::string>{"##....", "..##..", "....#.", "....#.", "....#."}));
    // Drawn up and to the left in one-cell steps, as the pointer moves.
    const auto upwards = polyOf(Kind::Pencil, {{1, 4}, {1, 3}, {1, 2}, {1, 1}});
    EXPECT_EQ(paintedCells(*upwards, {3, 6}),
              (std::vector<std::string>{"...", ".#.", ".#.", ".#.", ".#.", "..."}));
    const auto leftwards = polyOf(Kind::Pencil, {{4, 1}, {3, 1}, {2, 1}});
    EXPECT_EQ(paintedCells(*leftwards, {6, 3}),
              (std::vector<std::string>{"......", "..###.", "......"}));
}

TEST(DrawPolyDrawing, ACurvePassesThroughTheCellsOfItsPoints) {
    const auto straight = polyOf(Kind::Curve, {{1, 1}, {3, 1}, {6, 1}});
    EXPECT_EQ(paintedCells(*straight, {8, 3}),
              (std::vector<std::string>{"........", ".######.", "........"}));
    const auto arch = polyOf(Kind::Curve, {{0, 6}, {5, 0}, {10, 6}});
    const std::vector<std::string> cells = paintedCells(*arch, {11, 7});
    EXPECT_EQ(cells[6][0], '#');
    EXPECT_EQ(cells[0], ".....#.....") << "the arch peaks at its middle point";
    EXPECT_EQ(cells[6][10], '#');
    // Nothing is painted between the two ends, so the open curve is not joined back to its start.
    EXPECT_EQ(cells[6][5], '.');
}

TEST(DrawPolyDrawing, AFilledPolygonCoversItsInsideAndOutlineCells) {
    const auto polygon = polyOf(Kind::Polygon, {{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    polygon->SetFillColor(qRgb(255, 0, 0));
    polygon->SetLineColor(qRgb(0, 0, 255));
    QImage picture(7, 6, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        polygon->Draw(painter);
    }
    // The outline runs through the corner cells, over the fill.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 255));
    // One cell inside the right and bottom outline, where the fill shows uncovered.
    EXPECT_EQ(picture.pixel(4, 3), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(5, 4), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(5, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(picture.pixel(6, 2)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(0, 2)), 0);
}

// A poly object whose style the tests set as the property pages would.
class StyledPoly : public CDrawPoly {
public:
    // The kind stays at its default, which the fill tests below use as a closed polygon.
    explicit StyledPoly(const std::vector<QPoint>& points) {
        SetLineWidth(1);
        for (const QPoint point : points) {
            AddPoint(point, false, nullptr);
        }
    }
    // Writes the members directly and replaces all flags at once, so a call with kFill alone also
    // switches the outline off.
    void setFill(int fillStyle, std::uint8_t flags, int wrapMode = 0) {
        m_fillStyle = fillStyle;
        m_flags = flags;
        m_wrapMode = wrapMode;
    }
};

TEST(DrawPolyDrawing, AFilledPolygonWithoutOutlineFillsCornerToCorner) {
    // Corners at 0 and 39 mean 40 cells a side, 40 x 40 = 1600, and the triangle has 40 x 41 / 2 =
    // 820. The fill has to cover the right and bottom edge cells itself, as no outline is there to
    // do it. The two shapes also run round in opposite directions, so the result may not depend on
    // the order of the points.
    StyledPoly square({{0, 39}, {39, 39}, {39, 0}, {0, 0}});
    StyledPoly triangle({{0, 0}, {39, 0}, {0, 39}});
    // The triangle's cells: 40 + 39 + ... + 1.
    for (auto [what, polygon, filled] :
         {std::tuple{"square", &square, 1600}, std::tuple{"triangle", &triangle, 820}}) {
        polygon->setFill(0, kFill);
        int cells = 0;
        for (const std::string& row : paintedCells(*polygon, {40, 40})) {
            cells += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        EXPECT_EQ(cells, filled) << what;
    }
}

TEST(DrawPolyDrawing, AMissingPictureLosesOnlyTheFill) {
    // As a clone of a textured polygon, which carries no picture.
    StyledPoly polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    // Fill style 2 takes its paint from a picture, and none has been set. The outline still
    // appears and the inside stays clear.
    polygon.setFill(2, kOutline | kFill);
    const std::vector<std::string> cells = paintedCells(polygon, {7, 6});
    EXPECT_EQ(cells[1], ".#####.");
    EXPECT_EQ(cells[2], ".#...#.");
}

TEST(DrawPolyDrawing, ACentredPictureIsClippedToThePolygon) {
    // A triangle over cells 20 to 24 at the box's middle, outline cells
    // included; the 40 x 40 picture covers the box.
    StyledPoly polygon({{20, 20}, {24, 20}, {20, 24}});
    // The box is the points with the margin of 20, so 0 to 44, and a centred 40 x 40 picture lies
    // over the whole triangle. Unclipped it would paint far outside. Row 23 keeps two cells, 20
    // and 21, and row 24 keeps one.
    polygon.setFill(2, kFill, 4);
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    polygon.SetImage(picture);
    const std::vector<std::string> cells = paintedCells(polygon, {26, 26});
    EXPECT_EQ(cells[20].substr(19, 7), ".#####.");
    EXPECT_EQ(cells[23].substr(19, 7), ".##....");
    EXPECT_EQ(cells[24].substr(19, 7), ".#.....");
    EXPECT_EQ(cells[25].substr(19, 7), ".......");
}

}  // namespace
