// The piece's geometry, its outline with the current row and read-outs, the
// outline painted into a frame (pixel for pixel as it was first painted),
// and the contour drawn into a knit canvas.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/diagram/CraftCxContour.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"
#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "flatmachine/tests/CraftCxBills.h"

#include "utility/geometry/RectFit.h"

#include <QImage>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace velmar;
using OutlinePlace = CraftCxOutline::ReadOutPlace;
using velmartest::BillRow;

// A sleeve of 100 start needles, symmetric, with the rows the test gives.
struct OutlinePiece {
    // Both symmetry flags start on, so the right side is taken from the left grid. A test that
    // gives the right side rows of its own, or wants the left read-out instead of the centre one,
    // has to clear them first.
    OutlinePiece() {
        fields.StartNeedles = 100;
        fields.NeedlesOffset = 0;
        fields.Side = tagCraftCxFields::WholePiece;
        fields.NeckKind = tagCraftCxFields::Sleeve;
        fields.SymmetryBody = 1;
        fields.SymmetryNeck = 1;
    }

    void SetLeftBody(std::initializer_list<tagCraftCx10DataRow> rows) {
        SetRows(PartLeftBody, rows);
    }
    // Row numbers count from 0 here, and an empty span leaves the grid as it was. The rows are
    // handed over during the call, so a span over a temporary array or a braced list is enough.
    void SetRows(CraftCxPart part, std::span<const tagCraftCx10DataRow> rows) {
        int index = 0;
        for (const tagCraftCx10DataRow& row : rows)
            parts.Rows(part).SetRowData(row, index++);
    }

    // Built anew on each call from the fields and rows as they stand, so set up the piece
    // completely before asking for totals, geometry or an outline.
    CraftCxTotals Totals() { return CraftCxTotals(parts, fields, settings, {}); }

    // The current row is counted from 0, and without one no row is singled out. The page defaults
    // to the left body because the read-outs of a body row are only refreshed while its own page
    // is the active one.
    std::optional<CraftCxOutline> Outline(std::optional<int> leftCurrent = std::nullopt,
                                          std::optional<CraftCxPart> page = PartLeftBody) {
        return OutlineAt(PartLeftBody, leftCurrent, page);
    }
    // With `current` the current row of the grid of `part`.
    std::optional<CraftCxOutline> OutlineAt(CraftCxPart part, std::optional<int> current,
                                            std::optional<CraftCxPart> page) {
        const CraftCxTotals totals = Totals();
        CraftCxOutlineInput input{
            .fields = fields, .totals = totals, .parts = parts, .activePage = page};
        // Only the grid of `part` is given a current row; the entries of the other parts keep the
        // value the input starts with.
        input.currentRows[part] = current;
        return DrawCraftCxOutline(input);
    }

    tagCraftCxFields fields;
    tagCraftCxSettings settings;
    CraftCxPartRows parts;
};

// Keeps the strokes in the order the outline holds them. Tests lean on that order when they take
// front() for the left side and back() for the right one.
std::vector<CraftCxStroke> StrokesOf(const CraftCxOutline& outline, CraftCxPen pen) {
    std::vector<CraftCxStroke> strokes;
    std::ranges::copy_if(outline.strokes, std::back_inserter(strokes),
                         [pen](const CraftCxStroke& stroke) { return stroke.pen == pen; });
    return strokes;
}

TEST(CraftCxOutline, APieceWithoutRowsIsItsBottomEdgeAroundTheCentre) {
    OutlinePiece piece;
    const std::optional<CraftCxOutline> outline = piece.Outline();
    ASSERT_TRUE(outline);
    // The 100 needles plus a border of 10 units on each side make 120, and no rows plus the same
    // border above and below make 20. The centre is then 10 + 50 = 60.
    EXPECT_EQ(outline->geometry.Width, 120);
    EXPECT_EQ(outline->geometry.Height, 20);
    EXPECT_EQ(outline->geometry.CentreX(), 60);
    EXPECT_TRUE(StrokesOf(*outline, CraftCxPen::Centre).empty()) << "no rows, no centre line";

    // At its own size, centred in a 200 x 200 frame: units (40, 90) on.
    QImage frame(200, 200, QImage::Format_RGB32);
    PaintCraftCxOutline(frame, outline);
    const QRgb cyan = qRgb(0, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    for (const int x : {50, 75, 100, 125, 150})
        EXPECT_EQ(frame.pixel(x, 100), cyan) << x;
    EXPECT_EQ(frame.pixel(49, 100), black) << "50 needles left of the centre";
    EXPECT_EQ(frame.pixel(151, 100), black) << "50 needles right of it";
    EXPECT_EQ(frame.pixel(100, 99), black);
    EXPECT_EQ(frame.pixel(0, 0), black);
}

TEST(CraftCxOutline, NoNeedlesAndNoRowsAreNoPiece) {
    OutlinePiece piece;
    piece.fields.StartNeedles = 0;
    EXPECT_FALSE(piece.Outline());
    EXPECT_FALSE(GetPieceGeometry(piece.fields, piece.Totals()));

    QImage frame(50, 50, QImage::Format_RGB32);
    // White beforehand, so that black can only come from the painter, which has to clear the frame
    // even when there is no outline to draw.
    frame.fill(Qt::white);
    PaintCraftCxOutline(frame, std::nullopt);
    EXPECT_EQ(frame.pixel(25, 25), qRgb(0, 0, 0)) << "the frame stays black";
}

TEST(CraftCxOutline, ARightSideMeasuresItsOwnGridUnlessSymmetric) {
    struct Case {
        const char* name;
        bool symmetricBody;
        bool symmetricNeck;
        int rightBodyRows;
        int rightBodyPeak;
        int rightNeckRows;
    };
    // Rows count as revolutions x 2 x times, and the peak is the needle sum reached. The right
    // body's own grid gives 7 x 2 x 3 + 2 x 2 = 46 rows and -3 + 5 = 2 needles, the left one 10 x
    // 2 x 2 = 40 rows and 8 needles. For the necks it is 3 x 2 x 2 = 12 on the left and 1 x 2 x 3
    // = 6 on the right. The third case shows that each flag acts on its own pair of grids.
    for (const Case& c : {Case{.name = "both symmetric",
                         .symmetricBody = true,
                         .symmetricNeck = true,
                         .rightBodyRows = 40,
                         .rightBodyPeak = 8,
                         .rightNeckRows = 12},
                          Case{.name = "neither",
                          .symmetricBody = false,
                          .symmetricNeck = false,
                          .rightBodyRows = 46,
                          .rightBodyPeak = 2,
                          .rightNeckRows = 6},
                          Case{.name = "the body alone",
                          .symmetricBody = true,
                          .symmetricNeck = false,
                          .rightBodyRows = 40,
                          .rightBodyPeak = 8,
                          .rightNeckRows = 6}}) {
        SCOPED_TRACE(c.name);
        OutlinePiece piece;
        piece.fields.NeckKind = tagCraftCxFields::VNeck;
        piece.fields.SymmetryBody = c.symmetricBody ? 1 : 0;
        piece.fields.SymmetryNeck = c.symmetricNeck ? 1 : 0;
        piece.SetLeftBody({BillRow(10, 4, 2)});
        piece.SetRows(PartRightBody, std::array{BillRow(7, -1, 3), BillRow(2, 5)});
        piece.SetRows(PartLeftNeck, std::array{BillRow(3, 1, 2)});
        piece.SetRows(PartRightNeck, std::array{BillRow(1, 2, 3)});
        const std::optional<tagCraftCxPieceGeometry> g =
            GetPieceGeometry(piece.fields, piece.Totals());
        ASSERT_TRUE(g);
        EXPECT_EQ(g->LeftBodyRows, 40);
        EXPECT_EQ(g->LeftBodyPeak, 8);
        EXPECT_EQ(g->LeftNeckRows, 12);
        EXPECT_EQ(g->RightBodyRows, c.rightBodyRows);
        EXPECT_EQ(g->RightBodyPeak, c.rightBodyPeak);
        EXPECT_EQ(g->RightNeckRows, c.rightNeckRows);
    }
}

TEST(CraftCxOutline, ANarrowingRowStepsTheEdgeInwardTimesOver) {
    OutlinePiece piece;
    piece.SetLeftBody({BillRow(10, -3, 4)});
    const std::optional<CraftCxOutline> outline = piece.Outline();
    ASSERT_TRUE(outline);
    // Ten revolutions are 20 rows, four times over 80, and the two borders of 10 bring the height
    // to 100.
    EXPECT_EQ(outline->geometry.Height, 100);
    EXPECT_EQ(outline->geometry.LeftRoom, 0) << "narrowing needs no room";
    const std::vector<CraftCxStroke> body = StrokesOf(*outline, CraftCxPen::Body);
    ASSERT_FALSE(body.empty());
    // The path starts at the centre of the bottom edge, goes 50 needles out to x = 10, then
    // repeats 20 units up and 3 in four times, and closes along the top back to the centre. Y
    // falls as the knitting rises, from 90 to 10.
    EXPECT_EQ(body.front().points, (std::vector<QPoint>{{60, 90},
                                                        {10, 90},
                                                        {10, 70},
                                                        {13, 70},
                                                        {13, 50},
                                                        {16, 50},
                                                        {16, 30},
                                                        {19, 30},
                                                        {19, 10},
                                                        {22, 10},
                                                        {60, 10}}));
    // The symmetric right side mirrors it.
    ASSERT_EQ(body.size(), 2U);
    // Mirroring about the centre x = 60 turns x into 120 - x, so the left point (13, 50) becomes
    // (107, 50).
    EXPECT_EQ(body.back().points[4], QPoint(107, 50));
}

TEST(CraftCxOutline, OnlySpecialRowsWithoutNeedlesKeepTheEdge) {
    struct Case {
        const char* name;
        int other;
        int moved;
    };
    for (const Case& c : {Case{.name = "mark", .other = OtherMark, .moved = 0},
                          Case{.name = "hole", .other = OtherHole, .moved = 0},
                          Case{.name = "cable", .other = OtherCable, .moved = 0},
                          Case{.name = "clip", .other = OtherClip, .moved = 5},
                          Case{.name = "cotton yarn", .other = OtherCottonYarn, .moved = 5}}) {
        SCOPED_TRACE(c.name);
        OutlinePiece piece;
        // With a symmetric body the read-out would be the full width in the centre place; switched
        // off, the left place shows the half width that this test compares.
        piece.fields.SymmetryBody = 0;
        piece.SetLeftBody({BillRow(10, 5, 1, c.other)});
        const std::optional<CraftCxOutline> outline = piece.Outline(0);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->geometry.Height, 40) << "its rows are drawn all the same";
        // The half width starts at 50 of the 100 needles, and a row that moves the edge adds its 5
        // to make 55. The second number is the height in rows, 10 revolutions x 2 = 20, the same
        // in all five cases.
        EXPECT_EQ(outline->readOuts[OutlinePlace::LeftReadOut].value,
                  (CraftCxReadOut{.isWidth = false, .first = 50 + c.moved, .second = 20}));
    }
}

TEST(CraftCxOutline, ASymmetricBodyReadsOutItsWidthInTheCentre) {
    OutlinePiece piece;
    piece.SetLeftBody({BillRow(10, -3, 4)});
    const std::optional<CraftCxOutline> outline = piece.Outline(0);
    ASSERT_TRUE(outline);
    // Each side loses 4 x 3 = 12 needles, which leaves 100 - 24 = 76 across at a height of 80
    // rows.
    EXPECT_EQ(outline->readOuts[OutlinePlace::CentreReadOut].value,
              (CraftCxReadOut{.isWidth = true, .first = 76, .second = 80}));
    // A place that is changed but holds no value is to be emptied, while one that is not changed
    // keeps what it shows. The side places need the first kind here, or an earlier half width
    // would stay beside the centre width.
    for (const OutlinePlace emptied : {OutlinePlace::LeftReadOut, OutlinePlace::RightReadOut}) {
        EXPECT_TRUE(outline->readOuts[emptied].changed);
        EXPECT_FALSE(outline->readOuts[emptied].value);
    }

    const std::optional<CraftCxOutline> elsewhere = piece.Outline(0, PartLeftNeck);
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(elsewhere->readOuts[OutlinePlace::CentreReadOut].changed)
        << "another page leaves the body's read-outs";
    // The row's four repeats follow one another without a break and join into one red stroke a
    // side, so the symmetric body has two. The active page decides about the read-outs, not about
    // the red strokes.
    EXPECT_TRUE(StrokesOf(*elsewhere, CraftCxPen::Current).size() == 2U) << "still red";
}

TEST(CraftCxOutline, ACycledCurrentRowIsRedEachTimeAndReadOutAfterTheLast) {
    OutlinePiece piece;
    // Without symmetry only the left side adds red strokes, so the count below is that of the
    // cycle's passes alone.
    piece.fields.SymmetryBody = 0;
    piece.SetLeftBody({BillRow(5, 1, 1), BillRow(2, 0, 1), BillRow(1, 0, 1)});
    // Cycles number their rows from 1, unlike the current row passed to Outline, so this repeats
    // the first two rows three times and leaves the third row outside.
    ASSERT_TRUE(piece.parts.Rows(PartLeftBody).AddCycle(1, 2, 3));
    const std::optional<CraftCxOutline> outline = piece.Outline(0);
    ASSERT_TRUE(outline);
    const std::vector<CraftCxStroke> red = StrokesOf(*outline, CraftCxPen::Current);
    ASSERT_EQ(red.size(), 3U) << "the cycle's second row parts them";
    for (const CraftCxStroke& stroke : red)
        EXPECT_EQ(stroke.points.size(), 3U) << "10 rows up, 1 needle out";
    // 10 + 4 + 10 + 4 + 10 rows up to the end of the third.
    EXPECT_EQ(outline->readOuts[OutlinePlace::LeftReadOut].value,
              (CraftCxReadOut{.isWidth = false, .first = 53, .second = 38}));
}

// The outline as it was first painted: every corner mapped by a scaling
// QTransform, every line filled as the normalised QRect between its corners
// clipped to the image, and the left body's own centre line drawn first.
namespace first_painting {

std::vector<CraftCxStroke> Strokes(const tagCraftCxFields& fields, const CraftCxOutline& outline) {
    std::vector<CraftCxStroke> strokes = outline.strokes;
    const tagCraftCxPieceGeometry& g = outline.geometry;
    const int bottom = g.Height - tagCraftCxPieceGeometry::kBorder;
    // A right side piece gets no such line, and a left body of zero rows would shrink it to a
    // single point. Put in front of the others, it is painted first, so strokes that cross it
    // later win the shared pixels. With height 100 and 80 rows it runs from y = 10 to y = 90;
    // negative rows make it run below the bottom edge.
    if (!fields.IsRightSide() && g.LeftBodyRows != 0)
        strokes.insert(
            strokes.begin(),
            {CraftCxPen::Centre, {{g.CentreX(), bottom - g.LeftBodyRows}, {g.CentreX(), bottom}}});
    return strokes;
}

// Nothing when the outline does not fit.
std::optional<QTransform> ToImage(QSize size, const tagCraftCxPieceGeometry& g) {
    const platform::Rect box =
        handykit::StretchRect({0, 0, size.width(), size.height()}, g.Width, g.Height);
    // A box without width or height would give a scale of zero and press the outline into a single
    // line or point. Painted leaves the image black in that case.
    if (box.isEmpty())
        return std::nullopt;
    // QTransform applies the scale to a point first and the translation after it, so the box
    // offset is not scaled. With a box at (40, 90) of the outline's own size 120 x 20, the point
    // (60, 10) maps to (100, 100).
    return QTransform::fromTranslate(box.left, box.top)
        .scale(static_cast<double>(box.width()) / g.Width,
               static_cast<double>(box.height()) / g.Height);
}

QImage Painted(QSize size, const tagCraftCxFields& fields, const CraftCxOutline& outline) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::optional<QTransform> toImage = ToImage(size, outline.geometry);
    if (!toImage)
        return image;
    // The order matters: a later stroke overwrites the pixels it shares with an earlier one, which
    // decides the colour where red, centre and body lines meet.
    for (const CraftCxStroke& stroke : Strokes(fields, outline)) {
        for (std::size_t k = 1; k < stroke.points.size(); ++k) {
            // QRect takes both corners as inclusive, so a level or upright line is one pixel
            // thick. Strokes also run leftwards and upwards, and without normalising, the loops
            // below would run from the larger to the smaller edge and paint nothing. Clipping
            // keeps setPixel inside the image.
            const QRect line =
                QRect(toImage->map(stroke.points[k - 1]), toImage->map(stroke.points[k]))
                    .normalized()
                    .intersected(image.rect());
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = line.left(); x <= line.right(); ++x)
                    image.setPixel(x, y, CraftCxPenColour(stroke.pen));
        }
    }
    return image;
}

}  // namespace first_painting

// Scans line by line from the top and gives the colours as decimal QRgb values. Both images must
// have the same size, since only the size of `painted` bounds the loops. The test streams it into
// a failed expectation, so equal images don't pay for this second pass.
std::string FirstDifference(const QImage& painted, const QImage& expected) {
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixel(x, y) != expected.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(painted.pixel(x, y)) + " instead of " +
                       std::to_string(expected.pixel(x, y));
    return "none";
}

using Rows = std::vector<tagCraftCx10DataRow>;

// The defaults describe a whole, symmetric sleeve of 100 needles with no rows, so each table entry
// names only what differs. Designated initialisers have to follow the order of declaration, so
// moving a member here breaks entries that use it.
struct Garment {
    const char* name = "";
    int startNeedles = 100;
    int needlesOffset = 0;
    int neckKind = tagCraftCxFields::Sleeve;
    int side = tagCraftCxFields::WholePiece;
    bool symmetricBody = true;
    bool symmetricNeck = true;
    int middleNeedles = 0;
    std::array<Rows, PartCount> rows{};
    // A cycle of the left body's rows: first and last number, times.
    std::optional<std::array<int, 3>> leftCycle{};
    std::optional<std::pair<CraftCxPart, int>> current{};
    std::optional<CraftCxPart> page = PartLeftBody;

    // Meant for a newly made piece: the grids are filled from row 0 and nothing clears rows
    // already there. The cycle comes last because it names rows by number, and those have to be in
    // the grid first.
    void Dress(OutlinePiece& piece) const {
        piece.fields.StartNeedles = startNeedles;
        piece.fields.NeedlesOffset = needlesOffset;
        piece.fields.NeckKind = neckKind;
        piece.fields.Side = side;
        piece.fields.SymmetryBody = symmetricBody ? 1 : 0;
        piece.fields.SymmetryNeck = symmetricNeck ? 1 : 0;
        piece.fields.MiddleNeedles = middleNeedles;
        for (int part = 0; part < PartCount; ++part)
            piece.SetRows(static_cast<CraftCxPart>(part), rows[static_cast<std::size_t>(part)]);
        if (leftCycle) {
            // An expectation rather than an assertion: a refused cycle fails the test, but the
            // remaining garments are still painted.
            EXPECT_TRUE(piece.parts.Rows(PartLeftBody)
                            .AddCycle((*leftCycle)[0], (*leftCycle)[1], (*leftCycle)[2]));
        }
    }
    std::optional<CraftCxOutline> Outline(OutlinePiece& piece) const {
        return current ? piece.OutlineAt(current->first, current->second, page)
                       : piece.Outline(std::nullopt, page);
    }
};

// Left body, right body, left neck, right neck.
std::array<Rows, PartCount> GarmentRows(Rows leftBody, Rows rightBody = {}, Rows leftNeck = {},
                                        Rows rightNeck = {}) {
    // The positions have to match the values of CraftCxPart, because Dress uses the array index as
    // the part.
    return {std::move(leftBody), std::move(rightBody), std::move(leftNeck), std::move(rightNeck)};
}

TEST(CraftCxOutline, EveryPixelIsPaintedAsAtFirst) {
    // The entries vary what decides the strokes and the scale: which side is higher, the sign of
    // the rows, necks, single sides, cycles and the current row. The taller left side has 20 x 2 x
    // 3 = 120 rows against 40, the equal pair 12 x 2 x 2 = 48 against 6 x 2 x 4 = 48, and the pair
    // knitted backwards -20 against -4.
    const Garment garments[] = {
        {.name = "the redraw benchmark's sleeve, its second row current",
         .startNeedles = 2000,
         .rows = GarmentRows({BillRow(625, 40, 2), BillRow(625, 20, 2), BillRow(625, -20, 2),
                              BillRow(625, -40, 2)}),
         .current = std::pair(PartLeftBody, 1)},
        {.name = "a narrowed and widened sleeve without a current row",
         .rows = GarmentRows({BillRow(10, -3, 4), BillRow(5, 2, 2)}),
         .page = std::nullopt},
        {.name = "the left taller than the right, a right row current",
         .symmetricBody = false,
         .rows = GarmentRows({BillRow(20, -2, 3)}, {BillRow(10, 4, 2)}),
         .current = std::pair(PartRightBody, 0),
         .page = PartRightBody},
        {.name = "the right taller than the left, needles offset",
         .startNeedles = 61,
         .needlesOffset = 7,
         .symmetricBody = false,
         .rows = GarmentRows({BillRow(5, 1, 2)}, {BillRow(15, -1, 4), BillRow(3, 0, 1)}),
         .current = std::pair(PartLeftBody, 0)},
        {.name = "the left and right as tall, not symmetric",
         .symmetricBody = false,
         .rows = GarmentRows({BillRow(12, 3, 2)}, {BillRow(6, -2, 4)})},
        {.name = "the left knitted backwards, the right ahead",
         .symmetricBody = false,
         .rows = GarmentRows({BillRow(-5, 1, 2)}, {BillRow(3, -1, 2)})},
        {.name = "both knitted backwards, the left further",
         .symmetricBody = false,
         .rows = GarmentRows({BillRow(-5, 1, 2)}, {BillRow(-2, 2, 1)})},
        {.name = "a v neck, a neck row current",
         .startNeedles = 30,
         .neckKind = tagCraftCxFields::VNeck,
         .rows = GarmentRows({BillRow(24)}, {}, {BillRow(1, 1, 8)}),
         .current = std::pair(PartLeftNeck, 0),
         .page = PartLeftNeck},
        {.name = "a circle neck whose sides are not symmetric",
         .startNeedles = 30,
         .neckKind = tagCraftCxFields::CircleNeck,
         .symmetricNeck = false,
         .middleNeedles = 6,
         .rows = GarmentRows({BillRow(24)}, {}, {BillRow(2, 3), BillRow(6, 3)}, {BillRow(4, 2, 2)}),
         .current = std::pair(PartRightNeck, 0),
         .page = PartRightNeck},
        {.name = "the left side alone",
         .side = tagCraftCxFields::LeftSide,
         .rows = GarmentRows({BillRow(10, -3, 4)}),
         .current = std::pair(PartLeftBody, 0)},
        {.name = "the right side alone",
         .side = tagCraftCxFields::RightSide,
         .symmetricBody = false,
         .rows = GarmentRows({}, {BillRow(8, 2, 3)}),
         .current = std::pair(PartRightBody, 0),
         .page = PartRightBody},
        {.name = "a cycled current row",
         .rows = GarmentRows({BillRow(5, 1, 1), BillRow(2, 0, 1), BillRow(1, 0, 1)}),
         .leftCycle = std::array{1, 2, 3},
         .current = std::pair(PartLeftBody, 0)},
        {.name = "no rows, the bottom edge alone"},
    };
    // The dialog's frame, a pixel, thin and odd frames, and one larger than
    // most outlines both ways.
    const QSize frames[] = {{200, 492}, {1, 1},    {2, 3},     {5, 1},
                            {17, 9},    {61, 203}, {199, 491}, {640, 480}};
    // Sized like the first frame because it is compared with that one only; keep a frame large
    // enough to show every garment in first place.
    QImage black(frames[0], QImage::Format_RGB32);
    black.fill(Qt::black);
    for (const Garment& garment : garments) {
        // A new piece for each garment, so that no rows, cycle or fields carry over from the one
        // before.
        OutlinePiece piece;
        garment.Dress(piece);
        const std::optional<CraftCxOutline> outline = garment.Outline(piece);
        ASSERT_TRUE(outline) << garment.name;
        for (const QSize& size : frames) {
            SCOPED_TRACE(std::string(garment.name) + " in " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            QImage painted(size, QImage::Format_RGB32);
            // The expected image starts black, so a pixel the painter fails to reach stays white
            // and shows up as a difference.
            painted.fill(Qt::white);
            PaintCraftCxOutline(painted, outline);
            const QImage expected = first_painting::Painted(size, piece.fields, *outline);
            EXPECT_TRUE(painted == expected) << FirstDifference(painted, expected);
            // Two blank images would also be equal, so this makes sure something was drawn. It is
            // left to the first frame, since in a tiny one the outline may not fit and black is
            // then the expected result.
            if (size == frames[0]) {
                EXPECT_FALSE(painted == black) << "the outline shows";
            }
        }
    }
}

// The knit canvas of a contour, one character a cell: '#' knit front.
struct ContourCanvas {
    ContourCanvas(int width, int height) : image(width, height, QImage::Format_Indexed8) {
        // A new QImage holds arbitrary pixels; index 0 gives the empty cells that the negative
        // checks rely on.
        image.fill(0);
    }
    // Compares the raw palette index, so no colour table is needed. Lines count from the top,
    // which puts the first knitted row on the last line.
    bool At(int x, int line) const { return image.pixelIndex(x, line) == 1; }
    QImage image;
};

TEST(CraftCxContour, TheNarrowingIsAStaircaseOfVerticalsAndThreeCellSteps) {
    OutlinePiece piece;
    piece.SetLeftBody({BillRow(10, -3, 4)});
    const std::optional<tagCraftCxPieceGeometry> geometry =
        GetPieceGeometry(piece.fields, piece.Totals());
    ASSERT_TRUE(geometry);
    ContourCanvas canvas(120, 100);
    DrawCraftCxContour(LockedCanvas::Of(canvas.image), *geometry, piece.fields, piece.Totals(),
                       piece.parts);
    // Bottom edge on the last line, then each time 20 lines up and 3 in.
    for (int x = 2; x <= 51; ++x)
        EXPECT_TRUE(canvas.At(x, 99)) << x;
    for (int step = 0; step < 4; ++step) {
        const int column = 1 + 3 * step;
        const int top = 80 - 20 * step;
        for (int line = top + 1; line <= std::min(99, top + 20); ++line)
            EXPECT_TRUE(canvas.At(column, line)) << column << ',' << line;
        for (int x = column; x < column + 3; ++x)
            EXPECT_TRUE(canvas.At(x, top)) << x << ',' << top;
        EXPECT_FALSE(canvas.At(column + 1, top + 1)) << "inside the piece";
    }
    // The fourth step ends in column 12 on this same line, and the top edge carries on from 13 to
    // the centre.
    for (int x = 13; x <= 50; ++x)
        EXPECT_TRUE(canvas.At(x, 20)) << "top edge " << x;
    EXPECT_FALSE(canvas.At(1, 79)) << "the first vertical ends at its step";
    EXPECT_FALSE(canvas.At(12, 19)) << "nothing above the top";
    // The symmetric right side, mirrored about the middle of columns 50 and 51.
    EXPECT_TRUE(canvas.At(100, 90));
    // A column x has its mirror at 101 - x: 98 stands for column 3, the end of the first step, 88
    // for column 13, where the top edge begins, and 89 for column 12, which is empty above the
    // top.
    EXPECT_TRUE(canvas.At(98, 80));
    EXPECT_TRUE(canvas.At(88, 20));
    EXPECT_FALSE(canvas.At(89, 19));
}

}  // namespace
