/*
 * Pins down how CDrawObj behaves as a shape on a page: where its handles lie and what they hit,
 * how dragging one reshapes the rectangle, how style is taken on or cloned, and how the object
 * goes through an archive. Two objects count as equal here when their archived bytes match, so the
 * clone and read-back tests lean on the byte layout that a later test spells out. Damaged or
 * absurd records must end in an ArchiveError. The hit, clone and read-back tests use a test
 * document or view, while the others work on a bare object.
 */
#include "drawing/document/DrawObj.h"
#include "drawing/document/DrawObjProp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using sketchkit::CDrawObj;

QByteArray archived(const CDrawObj& object) {
    platform::ArchiveWriter archive;
    object.Serialize(archive);
    return archive.data();
}

TEST(DrawObjHandles, HandlesRunClockwiseFromTheTopLeftOnTheStoredPosition) {
    // The corners are given in reverse and must stay so: handle 1 is the stored left and top, (10,
    // 20), although it has the larger coordinates. The side handles use midpoints, (10 + 2) / 2 =
    // 6 and (20 + 4) / 2 = 12. Sorting the corners on construction would put handle 1 at (2, 4).
    const CDrawObj object(Rect{10, 20, 2, 4});  // a line from (10, 20) to (2, 4)
    const std::vector<QPoint> handles = {{10, 20}, {6, 20}, {2, 20}, {2, 12},
                                         {2, 4},   {6, 4},  {10, 4}, {10, 12}};
    for (int handle = 1; handle <= 8; ++handle) {
        EXPECT_EQ(object.GetHandle(handle), handles[static_cast<std::size_t>(handle - 1)]);
    }
    // Zero is outside the ring of eight and answers with the same point as handle 1.
    EXPECT_EQ(object.GetHandle(0), QPoint(10, 20));
    EXPECT_EQ(object.GetHandleCursor(3), Qt::SizeBDiagCursor);
    EXPECT_EQ(object.GetHandleCursor(9), Qt::SizeFDiagCursor);
}

TEST(DrawObjHandles, HitsOnlyOnItsOwnPageAndAttachCanvas) {
    drawtest::TestDocument document;
    drawtest::TestEditView view(document, 2, -1);
    CDrawObj object(Rect{1, 1, 4, 4});
    object.SetPlace(2, -1);
    EXPECT_EQ(object.HitTest({3, 3}, view, false), 1);
    EXPECT_EQ(object.HitTest({4, 3}, view, false), 0) << "right and bottom lie outside";
    // Handle 5 at cell (4, 4) is at client (40, 40) in the test view.
    EXPECT_EQ(object.HitTest({45, 35}, view, true), 5);
    // A handle's reach ends between 5 and 7 client pixels: (45, 35) is 5 off on both axes and
    // hits, (47, 40) is 7 off in x and misses.
    EXPECT_EQ(object.HitTest({47, 40}, view, true), 0);
    // The page still matches the view and the attach canvas no longer does, which alone must turn
    // off both the body test and the handle test.
    object.SetPlace(2, 0);
    EXPECT_EQ(object.HitTest({3, 3}, view, false), 0);
    EXPECT_EQ(object.HitTest({40, 40}, view, true), 0);
}

TEST(DrawObjHandles, ALineCountsAsOneCellWideWhenInside) {
    const CDrawObj line(Rect{3, 2, 3, 6});
    // The width of 3 to 3 is read as 3 to 4, so the line fits a rectangle one cell wide but, on
    // the next line, not its own zero-width rectangle.
    EXPECT_TRUE(line.IsInside(Rect{3, 2, 4, 6}));
    EXPECT_FALSE(line.IsInside(Rect{3, 2, 3, 6}));
    EXPECT_FALSE(line.Intersects(Rect{0, 0, 10, 10})) << "a line has no area";
}

struct HandleDrag {
    Rect start;
    int handle;
    QPoint to;
    bool square;
    Rect expected;
};

class DrawObjDrags : public testing::TestWithParam<HandleDrag> {};

TEST_P(DrawObjDrags, MovesTheHandleAndSquaresTheResult) {
    const HandleDrag& drag = GetParam();
    CDrawObj object(drag.start);
    object.MoveHandleTo(drag.handle, drag.to, drag.square, nullptr);
    // The stored rectangle is compared with its corners unsorted. Dragging handle 9 of {4, 4, 6,
    // 6} to (1, 5) has to leave left at 6 and right at 1.
    EXPECT_EQ(object.GetRect(), drag.expected);
}

// In the squared cases a corner handle shrinks the longer side to the shorter one, while a side
// handle sets the length for both. Handle 2 dragged to y = 1 leaves a height of 3, so the right
// edge comes in from 10 to 3; handle 8 dragged to x = 2 leaves a width of 8, so the bottom goes
// down from 4 to 8.
INSTANTIATE_TEST_SUITE_P(
    Handles, DrawObjDrags,
    testing::Values(
        // A 10 x 4 rectangle squared from its top-left corner: the left edge gives way.
        HandleDrag{{0, 0, 10, 4}, 1, {0, 0}, true, {6, 0, 10, 4}},
        HandleDrag{{0, 0, 10, 4}, 5, {12, 4}, false, {0, 0, 12, 4}},
        // Taller than wide: the corner's y edge follows.
        HandleDrag{{0, 0, 3, 9}, 5, {3, 9}, true, {0, 0, 3, 3}},
        HandleDrag{{0, 0, 10, 4}, 2, {5, 1}, true, {0, 1, 3, 4}},
        HandleDrag{{0, 0, 10, 4}, 4, {6, 0}, true, {0, 0, 6, 6}},
        HandleDrag{{0, 0, 10, 4}, 8, {2, 0}, true, {2, 0, 10, 8}},
        // Handle 0 spans the anchor and the cell, never less than the anchor.
        HandleDrag{{4, 4, 6, 6}, 0, {1, 8}, false, {1, 4, 6, 9}},
        HandleDrag{{4, 4, 6, 6}, 0, {5, 5}, false, {4, 4, 6, 6}},
        // Handle 9 grows from the anchor to the side of the cell.
        HandleDrag{{4, 4, 6, 6}, 9, {9, 5}, false, {4, 4, 9, 6}},
        HandleDrag{{4, 4, 6, 6}, 9, {1, 5}, false, {6, 4, 1, 6}}));

TEST(DrawObjStyle, ClonesArePlainObjectsWithTheStyleOnThePage) {
    drawtest::TestDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 8});
    CDrawObj original(Rect{1, 2, 5, 6});
    original.SetPlace(0, -1);
    original.SetLineColor(0xFF123456);
    original.SetArrow(CDrawObj::kEndArrow, 20);
    QImage picture(2, 2, QImage::Format_Indexed8);
    picture.setColorTable(drawtest::canvasColorTable());
    // On an indexed image fill takes a palette index, so this sets code 3 and not a colour.
    picture.fill(3);
    original.SetImage(picture);

    CDrawObj* clone = original.CloneInto(document);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    EXPECT_EQ(clone->GetDocument(), &document);
    EXPECT_TRUE(clone->IsOn(0, -1));
    EXPECT_EQ(archived(*clone), archived(original));
    // Asking for an end that was not set up gives no cap instead of failing.
    EXPECT_EQ(original.GetArrow(42), CDrawObj::kNoCap);
}

TEST(DrawObjStyle, ToolsGiveNewObjectsTheDrawingProperties) {
    QImage fill(3, 1, QImage::Format_ARGB32);
    fill.fill(Qt::red);
    sketchkit::DrawObjPropTag properties;
    properties.lineWidth = 3;
    properties.colour = 0xFF00FF00;
    properties.filled = true;
    // The tag is handed the address of a local image, so `fill` has to stay alive until InitObject
    // has run.
    properties.firstImage = &fill;
    CDrawObj object(Rect{0, 0, 4, 4});
    object.InitObject(properties);
    EXPECT_EQ(object.GetLineWidth(), 3);
    EXPECT_EQ(object.GetFillColor(), 0xFF00FF00);
    EXPECT_EQ(object.GetFlags(), CDrawObj::kFill);
    // An ARGB picture went in, and the object must hold palette indexes, as the canvas does.
    EXPECT_EQ(object.GetImage().format(), QImage::Format_Indexed8);
    EXPECT_EQ(object.GetFillStyle(), 2);
}

TEST(DrawObjArchive, ReadsBackWhatItWrote) {
    drawtest::TestDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 8});
    CDrawObj original(Rect{-3, 2, 7, 9});
    original.SetPlace(0, 2);
    original.SetLineWidth(5);
    // QImage pads its lines to 4 bytes, so a width of 3 leaves one spare byte a row. Together with
    // the six different codes, 0 to 5, this shows up a reader or writer that confuses width with
    // line length.
    QImage picture(3, 2, QImage::Format_Indexed8);
    picture.setColorTable(drawtest::canvasColorTable());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.setPixel(x, y, static_cast<uint>(x + 3 * y));
        }
    }
    original.SetImage(picture);

    const QByteArray bytes = archived(original);
    CDrawObj read;
    platform::ArchiveReader reader(bytes);
    read.Serialize(reader, &document);
    // Reading must use up exactly the bytes written, or whatever follows an object in a longer
    // archive would be read from the wrong place.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(archived(read), bytes);
    EXPECT_EQ(read.GetDocument(), &document);
    EXPECT_EQ(read.GetImage().pixelIndex(2, 1), 5);
    EXPECT_EQ(read.GetImage().color(1), drawtest::kItemColors[1]) << "the canvas colours";
}

TEST(DrawObjArchive, WithoutAnImageTwoZerosStandForItAndTheTransparencyTwice) {
    const CDrawObj object(Rect{0, 0, 1, 1});
    const QByteArray bytes = archived(object);
    // 32 of rectangles, 1 + 4 + 1 of flags and styles, 16 of colours, 7 of
    // widths and caps, 3 of the empty name, 5 of picture options, the second
    // transparency, 8 of indexes, 8 of the image size and the copy mode.
    ASSERT_EQ(bytes.size(), 32 + 6 + 16 + 7 + 4 + 5 + 1 + 8 + 8 + 1);
    // The last byte is the copy mode, so the 8 before it are the width and height, both zero.
    EXPECT_EQ(bytes.mid(bytes.size() - 9, 8), QByteArray(8, '\0'));
    // The first transparency follows 32 + 1 + 4 bytes, hence offset 37. The second stands before 8
    // of indexes, 8 of size and 1 of copy mode, hence 18 from the end.
    EXPECT_EQ(bytes[37], bytes[bytes.size() - 18]) << "the transparency stands twice";

    CDrawObj read;
    platform::ArchiveReader reader(bytes);
    read.Serialize(reader, nullptr);
    EXPECT_TRUE(read.GetImage().isNull());
}

TEST(DrawObjArchive, RefusesAnImageLargerThanItsRecord) {
    CDrawObj object(Rect{0, 0, 1, 1});
    QByteArray bytes = archived(object);
    // Cuts off the image size and the copy mode, so that the new tail claims 100000 by 100000
    // cells with no picture data behind it.
    bytes.chop(9);
    platform::ArchiveWriter tail;
    tail.writeI32(100000);
    tail.writeI32(100000);
    bytes += tail.data();
    CDrawObj read;
    platform::ArchiveReader reader(bytes);
    EXPECT_THROW(read.Serialize(reader, nullptr), platform::ArchiveError);
}

TEST(DrawObjArchive, RefusesAPlaceFarBeyondAnyCanvas) {
    for (const Rect place : {Rect{0, 0, 1 << 25, 4}, Rect{-(1 << 25), 0, 4, 4}}) {
        CDrawObj object(place);
        CDrawObj read;
        platform::ArchiveReader reader(archived(object));
        // Writing happens outside the expectation, because the limit is enforced when reading.
        EXPECT_THROW(read.Serialize(reader, nullptr), platform::ArchiveError);
    }
    // 70000 does not fit in 16 bits, so this also shows that coordinates keep their full value on
    // both sides of zero.
    CDrawObj reachable(Rect{-70000, 0, 70000, 4});
    CDrawObj read;
    platform::ArchiveReader reader(archived(reachable));
    read.Serialize(reader, nullptr);
    EXPECT_EQ(read.GetRect(), reachable.GetRect());
}

}  // namespace
