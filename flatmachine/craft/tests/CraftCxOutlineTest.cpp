// The piece's geometry, its outline with the current row and read-outs, the
// outline painted into a frame, and the contour drawn into a knit canvas.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/diagram/CraftCxContour.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"
#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "flatmachine/tests/CraftCxBills.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

namespace {

using namespace velmar;
using OutlinePlace = CraftCxOutline::ReadOutPlace;
using velmartest::BillRow;

// A sleeve of 100 start needles, symmetric, with the rows the test gives.
struct OutlinePiece {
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
    void SetRows(CraftCxPart part, std::span<const tagCraftCx10DataRow> rows) {
        int index = 0;
        for (const tagCraftCx10DataRow& row : rows)
            parts.Rows(part).SetRowData(row, index++);
    }

    CraftCxTotals Totals() { return CraftCxTotals(parts, fields, settings, {}); }

    std::optional<CraftCxOutline> Outline(std::optional<int> leftCurrent = std::nullopt,
                                          std::optional<CraftCxPart> page = PartLeftBody) {
        const CraftCxTotals totals = Totals();
        CraftCxOutlineInput input{
            .fields = fields, .totals = totals, .parts = parts, .activePage = page};
        input.currentRows[PartLeftBody] = leftCurrent;
        return DrawCraftCxOutline(input);
    }

    tagCraftCxFields fields;
    tagCraftCxSettings settings;
    CraftCxPartRows parts;
};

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
    EXPECT_EQ(outline->geometry.Height, 100);
    EXPECT_EQ(outline->geometry.LeftRoom, 0) << "narrowing needs no room";
    const std::vector<CraftCxStroke> body = StrokesOf(*outline, CraftCxPen::Body);
    ASSERT_FALSE(body.empty());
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
        piece.fields.SymmetryBody = 0;
        piece.SetLeftBody({BillRow(10, 5, 1, c.other)});
        const std::optional<CraftCxOutline> outline = piece.Outline(0);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->geometry.Height, 40) << "its rows are drawn all the same";
        EXPECT_EQ(outline->readOuts[OutlinePlace::LeftReadOut].value,
                  (CraftCxReadOut{.isWidth = false, .first = 50 + c.moved, .second = 20}));
    }
}

TEST(CraftCxOutline, ASymmetricBodyReadsOutItsWidthInTheCentre) {
    OutlinePiece piece;
    piece.SetLeftBody({BillRow(10, -3, 4)});
    const std::optional<CraftCxOutline> outline = piece.Outline(0);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->readOuts[OutlinePlace::CentreReadOut].value,
              (CraftCxReadOut{.isWidth = true, .first = 76, .second = 80}));
    for (const OutlinePlace emptied : {OutlinePlace::LeftReadOut, OutlinePlace::RightReadOut}) {
        EXPECT_TRUE(outline->readOuts[emptied].changed);
        EXPECT_FALSE(outline->readOuts[emptied].value);
    }

    const std::optional<CraftCxOutline> elsewhere = piece.Outline(0, PartLeftNeck);
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(elsewhere->readOuts[OutlinePlace::CentreReadOut].changed)
        << "another page leaves the body's read-outs";
    EXPECT_TRUE(StrokesOf(*elsewhere, CraftCxPen::Current).size() == 2U) << "still red";
}

TEST(CraftCxOutline, ACycledCurrentRowIsRedEachTimeAndReadOutAfterTheLast) {
    OutlinePiece piece;
    piece.fields.SymmetryBody = 0;
    piece.SetLeftBody({BillRow(5, 1, 1), BillRow(2, 0, 1), BillRow(1, 0, 1)});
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

// The knit canvas of a contour, one character a cell: '#' knit front.
struct ContourCanvas {
    ContourCanvas(int width, int height) : image(width, height, QImage::Format_Indexed8) {
        image.fill(0);
    }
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
    for (int x = 13; x <= 50; ++x)
        EXPECT_TRUE(canvas.At(x, 20)) << "top edge " << x;
    EXPECT_FALSE(canvas.At(1, 79)) << "the first vertical ends at its step";
    EXPECT_FALSE(canvas.At(12, 19)) << "nothing above the top";
    // The symmetric right side, mirrored about the middle of columns 50 and 51.
    EXPECT_TRUE(canvas.At(100, 90));
    EXPECT_TRUE(canvas.At(98, 80));
    EXPECT_TRUE(canvas.At(88, 20));
    EXPECT_FALSE(canvas.At(89, 19));
}

}  // namespace
