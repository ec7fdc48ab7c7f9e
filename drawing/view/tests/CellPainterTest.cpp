#include "drawing/view/CellPainter.h"
#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Rect;
using sketchkit::CellMapping;
using sketchkit::CellPainter;

constexpr QRgb kBackground = 0xFF808080;

// Index n shows as the opaque grey n x 20 (the canvas text form gives 0 to 9).
QImage greyCanvas(const std::vector<std::string>& rows) {
    QImage canvas = canvasFrom(rows);
    for (int index = 0; index < 10; ++index) {
        canvas.setColor(index, qRgb(index * 20, index * 20, index * 20));
    }
    return canvas;
}

// The frame written back as one character a pixel: the cell's index, or '-'
// for the background.
std::vector<std::string> textOfFrame(const QImage& frame) {
    std::vector<std::string> rows;
    for (int y = 0; y < frame.height(); ++y) {
        std::string row;
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            row += pixel == kBackground ? '-' : static_cast<char>('0' + qRed(pixel) / 20);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> paint(const QImage& picture, QSize frameSize, QPoint origin, int extent,
                               const Rect& cells) {
    QImage frame(frameSize, QImage::Format_RGB32);
    CellPainter painter;
    painter.paint(frame, origin, CellMapping(extent), picture, cells, kBackground);
    return textOfFrame(frame);
}

const std::vector<std::string> kCanvas = {"123", "456"};
const Rect kAll{0, 0, 3, 2};

TEST(CellPainter, PaintsEveryPixelWithTheCellThatOwnsIt) {
    const QImage canvas = greyCanvas(kCanvas);
    EXPECT_EQ(paint(canvas, {5, 3}, {0, 0}, 100, kAll),
              (std::vector<std::string>{"123--", "456--", "-----"}));
    EXPECT_EQ(paint(canvas, {8, 4}, {0, 0}, 300, kAll),
              (std::vector<std::string>{"11122233", "11122233", "11122233", "44455566"}));
    // Scrolled: the frame starts at device pixel (4, 2).
    EXPECT_EQ(paint(canvas, {6, 5}, {4, 2}, 300, kAll),
              (std::vector<std::string>{"22333-", "55666-", "55666-", "55666-", "------"}));
    // Zoom 1.5: cells of one and two pixels in turn.
    EXPECT_EQ(paint(canvas, {5, 3}, {0, 0}, 150, kAll),
              (std::vector<std::string>{"11233", "11233", "44566"}));
    // Zoom 0.5: each pixel shows the first cell at or after its start.
    EXPECT_EQ(paint(greyCanvas({"1234", "5678"}), {3, 2}, {0, 0}, 50, {0, 0, 4, 2}),
              (std::vector<std::string>{"13-", "---"}));
}

TEST(CellPainter, CellsOutsideTheRectangleOrThePictureShowTheBackground) {
    const QImage canvas = greyCanvas(kCanvas);
    EXPECT_EQ(paint(canvas, {4, 2}, {0, 0}, 100, {1, 1, 3, 2}),
              (std::vector<std::string>{"----", "-56-"}));
    // A rectangle larger than the picture reads no row or column past it.
    EXPECT_EQ(paint(canvas, {4, 3}, {0, 0}, 100, {-2, -2, 40, 40}),
              (std::vector<std::string>{"123-", "456-", "----"}));
    EXPECT_EQ(paint(canvas, {2, 2}, {0, 0}, 100, {}), (std::vector<std::string>{"--", "--"}));
}

TEST(CellPainter, ShortColourTablesAndColourPicturesAreRead) {
    QImage shortTable = greyCanvas(kCanvas);
    shortTable.setColorTable({qRgb(0, 0, 0), qRgb(20, 20, 20)});
    // Indexes past the table show black.
    EXPECT_EQ(paint(shortTable, {3, 2}, {0, 0}, 100, kAll),
              (std::vector<std::string>{"100", "000"}));

    const QImage canvas = greyCanvas(kCanvas);
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(paint(canvas.convertToFormat(format), {7, 4}, {2, 0}, 200, kAll),
                  (std::vector<std::string>{"2233---", "2233---", "5566---", "5566---"}));
    }
}

// One painter painting again after a colour of the picture changed shows
// the new colour, and what did not change as before.
TEST(CellPainter, APainterShowsTheColourTableAsItStandsAtEachPaint) {
    QImage canvas = greyCanvas(kCanvas);
    CellPainter painter;
    QImage frame(3, 2, QImage::Format_RGB32);
    painter.paint(frame, {0, 0}, CellMapping(100), canvas, kAll, kBackground);
    EXPECT_EQ(textOfFrame(frame), kCanvas);
    canvas.setColor(2, qRgb(160, 160, 160));
    painter.paint(frame, {0, 0}, CellMapping(100), canvas, kAll, kBackground);
    EXPECT_EQ(textOfFrame(frame), (std::vector<std::string>{"183", "456"}));
}

// Pixel by pixel: the colour of the cell that owns it, as the mapping says.
QImage referenceFrame(const QImage& picture, QSize frameSize, QPoint origin,
                      const CellMapping& mapping, const Rect& cells) {
    QImage frame(frameSize, QImage::Format_RGB32);
    for (int y = 0; y < frameSize.height(); ++y) {
        const auto row = static_cast<int>(mapping.toCell(origin.y() + y));
        for (int x = 0; x < frameSize.width(); ++x) {
            const auto column = static_cast<int>(mapping.toCell(origin.x() + x));
            const bool inside = column >= cells.left && column < cells.right && row >= cells.top &&
                                row < cells.bottom;
            frame.setPixel(x, y, inside ? picture.pixel(column, row) : kBackground);
        }
    }
    return frame;
}

TEST(CellPainter, EveryZoomAndScrollPaintsThePixelsOfAPixelByPixelDraw) {
    QImage picture(37, 23, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int index = 0; index < 256; ++index) {
        colours.append(qRgb(index, 255 - index, (index * 7) % 256));
    }
    picture.setColorTable(colours);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.scanLine(y)[x] = static_cast<uchar>((x * 31 + y * 17) % 256);
        }
    }
    const Rect cells{1, 2, 35, 22};
    CellPainter painter;
    for (const int extent : {100, 150, 200, 250, 300, 400, 500, 700, 800, 1600}) {
        const CellMapping mapping(extent);
        for (const QPoint origin : {QPoint(0, 0), QPoint(3, 1), QPoint(7, 5), QPoint(41, 2)}) {
            SCOPED_TRACE(testing::Message()
                         << extent << " at " << origin.x() << ", " << origin.y());
            const QSize size(61, 29);
            QImage frame(size, QImage::Format_RGB32);
            painter.paint(frame, origin, mapping, picture, cells, kBackground);
            EXPECT_TRUE(frame == referenceFrame(picture, size, origin, mapping, cells));
        }
    }
}

// Lines painted with the rows, and each row copied down while they cross the
// rows below alike, give the pixels of lines painted over the finished frame:
// in their order, set or inverted, over cells and background alike.
TEST(CellPainter, LinesPaintedWithTheRowsLieAsOverTheFinishedFrame) {
    const QImage picture = greyCanvas({"1234567", "2345678", "3456789", "4567891", "5678912"});
    const Rect cells{0, 0, 7, 5};
    const QSize size(40, 33);
    sketchkit::LineLayer lines;
    using Pen = sketchkit::LineLayer::Pen;
    for (int x = 0; x < size.width(); x += 5) {
        lines.addColumn(x, 2, 26, 0xFF00FF00);
    }
    for (int y = 0; y < size.height(); y += 4) {
        lines.addRow(y, 3, 37, 0xFF0000FF);
    }
    lines.addColumn(11, 0, size.height(), 0xFFFF0000);
    lines.addRow(9, 0, size.width(), 0x00FFFFFF, Pen::Invert);
    lines.addColumn(17, 0, size.height(), 0x00FFFFFF, Pen::Invert);
    lines.addColumn(5, 10, 12, 0xFFFFFF00);
    CellPainter painter;
    for (const int extent : {100, 200, 400, 500}) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(3, 2)}) {
            SCOPED_TRACE(testing::Message() << extent << " at " << origin.x());
            QImage expected(size, QImage::Format_RGB32);
            painter.paint(expected, origin, CellMapping(extent), picture, cells, kBackground);
            lines.paintOver(expected);
            QImage frame(size, QImage::Format_RGB32);
            painter.paint(frame, origin, CellMapping(extent), picture, cells, kBackground, {},
                          lines);
            EXPECT_TRUE(frame == expected);
        }
    }
}

}  // namespace
