/*
 * Checks three drawing objects by comparing whole small canvases, written as text with one
 * character a cell. Each test builds an object, lets it draw or copy onto a canvas, and compares
 * the cells, or the rectangle it reports, with values worked out by hand. Rectangles are
 * half-open, and several are given with their corners reversed on purpose, so that both orders are
 * covered.
 */
#include "drawing/objects/DrawErase.h"
#include "drawing/objects/DrawRotate.h"
#include "drawing/objects/DrawRowCol.h"
#include "drawing/tests/CellCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CDrawErase;
using sketchkit::CDrawRotate;
using sketchkit::CDrawRowCol;
using Text = std::vector<std::string>;

// The first position has its corners reversed and stands for columns 3 to 5 of rows 1 and 2. The
// picture's fourth column, codes 7 and 8, must not show up anywhere.
TEST(CDrawRowCol, CopiesItsCellsAtThePositionAndDrawsThem) {
    // The position is one column narrower than the picture: only its width is copied.
    CDrawRowCol object(nullptr, {6, 3, 3, 1},
                       cellsFromText({
                           "1237",
                           "4e58",
                       }));
    const QImage canvas = cellsFromText({
        "fffffff",
        "ffffff0",
        "ffff0f0",
    });
    const Text expected = {
        "fffffff",
        "fff1230",
        "fff4e50",
    };

    // CopyToBitmap changes the image it is given, so it gets a copy and `canvas` stays as it was
    // for the second half.
    QImage copied = canvas;
    object.CopyToBitmap(copied, false);
    EXPECT_EQ(textOfCanvas(copied), expected);

    // The same target with its corners in order and a picture of exactly its size, this time drawn
    // instead of copied; the outcome has to be identical.
    CDrawRowCol fitting(nullptr, {3, 1, 6, 3},
                        cellsFromText({
                            "123",
                            "4e5",
                        }));
    EXPECT_EQ(textOfCanvas(drawnCells(fitting, canvas)), expected);
}

// Code 201 plays the shielded cell: with protection it survives, without it the object's code 3
// replaces it. The canvas is made afresh in each pass, so the unprotected copy cannot spoil the
// protected one.
TEST(CDrawRowCol, ProtectedCopyKeepsShieldedCells) {
    CDrawRowCol object(nullptr, {0, 0, 2, 1}, makeCells({2, 1}, 3));
    for (const bool protect : {false, true}) {
        QImage canvas = makeCells({2, 1}, 201);
        object.CopyToBitmap(canvas, protect);
        EXPECT_EQ(canvas.pixelIndex(0, 0), protect ? 201 : 3) << protect;
    }
}

// One inner rectangle to leave alone, and the whole canvas expected once the rest of the outer
// rectangle is painted in code 9.
struct EraseCase {
    const char* name;
    Rect inner;
    Text expected;
};

// The inner rectangle lies inside, touches an edge, sticks out or is empty. In the second case its
// corners are reversed across, so it stands for columns 2 and 3 of rows 1 and 2. The one sticking
// out adds only row 0, which the outer rectangle does not hold, so both cases expect the same
// cells. An empty one spares nothing.
TEST(CDrawErase, PaintsTheOuterCellsAroundTheInnerRectangle) {
    // The outer rectangle is (1, 1) to (6, 5) on a 7 x 6 canvas.
    const EraseCase cases[] = {
        {.name = "inside",
         .inner = {2, 2, 4, 4},
         .expected =
             {
                 "0000000",
                 "0999990",
                 "0900990",
                 "0900990",
                 "0999990",
                 "0000000",
             }},
        {.name = "touching the top, leaving three pieces",
         .inner = {4, 1, 2, 3},
         .expected =
             {
                 "0000000",
                 "0900990",
                 "0900990",
                 "0999990",
                 "0999990",
                 "0000000",
             }},
        {.name = "touching the left",
         .inner = {1, 2, 3, 4},
         .expected =
             {
                 "0000000",
                 "0999990",
                 "0009990",
                 "0009990",
                 "0999990",
                 "0000000",
             }},
        {.name = "reaching past the outer",
         .inner = {2, 0, 4, 3},
         .expected =
             {
                 "0000000",
                 "0900990",
                 "0900990",
                 "0999990",
                 "0999990",
                 "0000000",
             }},
        {.name = "empty",
         .inner = {3, 3, 3, 3},
         .expected =
             {
                 "0000000",
                 "0999990",
                 "0999990",
                 "0999990",
                 "0999990",
                 "0000000",
             }},
    };
    const QImage canvas = makeCells({7, 6});
    for (const EraseCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Given without alpha, the colour is painted opaque.
        CDrawErase object(Rect{6, 5, 1, 1}, test.inner, codeColour(9) & 0x00FFFFFF);
        EXPECT_EQ(textOfCanvas(drawnCells(object, canvas)), test.expected);
        // The rectangle comes back as it was given, corners still reversed, although the painting
        // covers columns 1 to 5 of rows 1 to 4.
        EXPECT_EQ(object.GetRect(), (Rect{6, 5, 1, 1}));
    }

    // Without an inner rectangle the whole outer one is painted: (5, 4) to (2, 1) stands for
    // columns 2 to 4 of rows 1 to 3.
    CDrawErase whole(Rect{5, 4, 2, 1}, codeColour(9));
    EXPECT_EQ(textOfCanvas(drawnCells(whole, canvas)), (Text{
                                                           "0000000",
                                                           "0099900",
                                                           "0099900",
                                                           "0099900",
                                                           "0000000",
                                                           "0000000",
                                                       }));
}

// A plus round the centre (3, 3), each arm its own code, in the range (2, 2)
// to (5, 5) of a 7 x 7 canvas.
const Text kPlus = {
    "0000000", "0000000", "0001000", "0045200", "0003000", "0000000", "0000000",
};
const Rect kPlusRange{2, 2, 5, 5};
const QPoint kPlusCentre(3, 3);

// Draws the turned `range` over the same canvas it was taken from, so cells that are not cleared
// or covered still show their old codes. Code 9 is the colour handed to the object; the free-angle
// test finds it in the cell the turn has left.
QImage rotated(const QImage& canvas, const Rect& range, QPoint centre, int angle,
               bool clear = false, bool displayOnly = false) {
    CDrawRotate object(Rect{0, 0, canvas.width(), canvas.height()}, canvas, range, centre, angle,
                       clear, displayOnly, codeColour(9));
    return drawnCells(object, canvas);
}

// Clockwise as seen with rows counted downwards: at 90 degrees the arm above the centre, code 1,
// moves to its right, and code 2 from the right moves below. The centre, code 5, stays in place at
// each angle.
TEST(CDrawRotate, QuarterTurnsMoveWholeCellsClockwise) {
    const Text right = {
        "0000000", "0000000", "0004000", "0035100", "0002000", "0000000", "0000000",
    };
    const Text half = {
        "0000000", "0000000", "0003000", "0025400", "0001000", "0000000", "0000000",
    };
    const Text left = {
        "0000000", "0000000", "0002000", "0015300", "0004000", "0000000", "0000000",
    };
    // Angles count modulo 360, negative ones too: -270 equals 90, and -450 equals -90 and so 270.
    // Whole turns must give back the plus unchanged.
    const struct {
        int angle;
        const Text& expected;
    } cases[] = {{90, right},  {-270, right}, {180, half},  {-180, half},  {270, left}, {-90, left},
                 {-450, left}, {0, kPlus},    {360, kPlus}, {-360, kPlus}, {720, kPlus}};
    const QImage canvas = cellsFromText(kPlus);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.angle);
        EXPECT_EQ(textOfCanvas(rotated(canvas, kPlusRange, kPlusCentre, test.angle)),
                  test.expected);
    }
}

// The two flags act separately. `clear` decides whether code 2 vanishes from its old cell,
// `displayOnly` whether its turned copy below the centre is cut off. With both set it is gone from
// the canvas altogether; with neither it appears twice.
TEST(CDrawRotate, DisplayOnlyLosesCellsTurnedOutOfTheRange) {
    // The range holds the centre and the cell right of it; at 90 degrees that
    // cell lands below the centre, outside the range.
    const QImage canvas = cellsFromText({
        "00000",
        "00120",
        "00000",
    });
    const Rect range{2, 1, 4, 2};
    const struct {
        bool displayOnly;
        bool clear;
        Text expected;
    } cases[] = {
        {.displayOnly = true,
         .clear = false,
         .expected =
             {
                 "00000",
                 "00120",
                 "00000",
             }},
        {.displayOnly = true,
         .clear = true,
         .expected =
             {
                 "00000",
                 "00100",
                 "00000",
             }},
        {.displayOnly = false,
         .clear = false,
         .expected =
             {
                 "00000",
                 "00120",
                 "00200",
             }},
        {.displayOnly = false,
         .clear = true,
         .expected =
             {
                 "00000",
                 "00100",
                 "00200",
             }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.displayOnly << test.clear);
        EXPECT_EQ(textOfCanvas(rotated(canvas, range, {2, 1}, 90, test.clear, test.displayOnly)),
                  test.expected);
    }
}

// The position runs from the centre minus the reach to the centre plus the reach, then is cut to
// the area. For the second case the furthest corner is 1.4 cells off, so the reach is 2 and 4 to 8
// is cut to 4 to 7.
TEST(CDrawRotate, PositionIsTheReachOfTheRangeCutToTheCanvas) {
    const QImage canvas = makeCells({7, 7});
    const Rect area{0, 0, 7, 7};
    const struct {
        Rect range;
        QPoint centre;
        Rect position;
    } cases[] = {
        // The furthest corner (2, 2) lies 2.8 cells off: a reach of 3.
        {.range = {0, 0, 2, 2}, .centre = {0, 0}, .position = {0, 0, 3, 3}},
        {.range = {5, 5, 7, 7}, .centre = {6, 6}, .position = {4, 4, 7, 7}},
        {.range = kPlusRange, .centre = kPlusCentre, .position = {0, 0, 6, 6}},
    };
    for (const auto& test : cases) {
        CDrawRotate object(area, canvas, test.range, test.centre, 90, false, false, 0);
        EXPECT_EQ(object.GetRect(), test.position);
    }
    // For display only the position is the range itself with its corners put in order. The reach
    // of 2 would have given (0, 0) to (4, 4) instead.
    CDrawRotate displayOnly(area, canvas, {3, 3, 1, 1}, {2, 2}, 90, false, true, 0);
    EXPECT_EQ(displayOnly.GetRect(), (Rect{1, 1, 3, 3}));
}

// Relative to the corner (6, 3), the middle of the cell (10, 3) lies at (4.5, 0.5). Turned by 150
// degrees it comes to about (-4.15, 1.82), which is (1.85, 4.82) on the canvas and so inside cell
// (1, 4).
TEST(CDrawRotate, FreeAngleTurnsAboutTheCentreCellsCorner) {
    // The cell 4 right of the centre (6, 3), turned 150 degrees about the
    // corner (6, 3), covers the pixel centre of (1, 4); about the centre
    // cell's middle it would land on (3, 5).
    QImage canvas = makeCells({12, 8});
    // The range given below holds this one cell and not the centre, so the cell travels well
    // outside the range. As `clear` is set, its old place ends up as code 9.
    canvas.scanLine(3)[10] = 7;
    EXPECT_EQ(textOfCanvas(rotated(canvas, {10, 3, 11, 4}, {6, 3}, 150, true)), (Text{
                                                                                    "000000000000",
                                                                                    "000000000000",
                                                                                    "000000000000",
                                                                                    "000000000090",
                                                                                    "070000000000",
                                                                                    "000000000000",
                                                                                    "000000000000",
                                                                                    "000000000000",
                                                                                }));
}

}  // namespace
