#include "drawing/view/CellPainter.h"
#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
                          sketchkit::LineBand(lines, 0));
            EXPECT_TRUE(frame == expected);
        }
    }
}

// A line as the view lays it out, painted pixel by pixel over a finished
// frame for the pixels to compare with.
struct Line {
    bool vertical;
    int at;
    int from;
    int to;
    QRgb colour;
    sketchkit::LineLayer::Pen pen = sketchkit::LineLayer::Pen::Set;
};

void paintOverByPixel(QImage& frame, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        for (int along = line.from; along < line.to; ++along) {
            const int x = line.vertical ? line.at : along;
            const int y = line.vertical ? along : line.at;
            const QRgb pixel = frame.pixel(x, y);
            frame.setPixel(
                x, y,
                line.pen == sketchkit::LineLayer::Pen::Set ? line.colour : pixel ^ line.colour);
        }
    }
}

// The lines of a grid view over a frame showing `cells` from `origin` on:
// grid columns, grid rows across the cells, the data edges of part of them,
// a middle line and the inverting cross, in the view's order.
std::vector<Line> viewLines(QSize frame, QPoint origin, const CellMapping& mapping,
                            const Rect& cells) {
    const auto toFrame = [](std::int64_t device, int start, int length) {
        return static_cast<int>(std::clamp<std::int64_t>(device - start, 0, length));
    };
    const int left = toFrame(mapping.toDevice(cells.left), origin.x(), frame.width());
    const int right = toFrame(mapping.toDevice(cells.right), origin.x(), frame.width());
    const int top = toFrame(mapping.toDevice(cells.top), origin.y(), frame.height());
    const int bottom = toFrame(mapping.toDevice(cells.bottom), origin.y(), frame.height());
    std::vector<Line> lines;
    for (int cell = cells.left + 1; cell < cells.right; ++cell) {
        const auto x = static_cast<int>(mapping.toDevice(cell) - origin.x());
        if (x >= 0 && x < frame.width()) {
            lines.push_back({true, x, top, bottom, cell % 3 == 0 ? 0xFF00FF00 : 0xFF008000});
        }
    }
    for (int cell = cells.top + 1; cell < cells.bottom; ++cell) {
        const auto y = static_cast<int>(mapping.toDevice(cell) - origin.y());
        if (y >= 0 && y < frame.height()) {
            // Every third row stops short of the cells' right edge.
            const int end = cell % 3 == 0 ? std::max(left, right - 3) : right;
            lines.push_back({false, y, left, end, 0xFF0000FF});
        }
    }
    lines.push_back({true, std::min(right, frame.width() - 1), 0, frame.height(), 0xFFFF0000});
    lines.push_back({true, frame.width() / 2, 0, frame.height(), 0xFFFFFF00});
    lines.push_back({false, frame.height() / 3, 0, frame.width(), 0x00FFFFFF,
                     sketchkit::LineLayer::Pen::Invert});
    lines.push_back({true, frame.width() / 3, 0, frame.height(), 0x00FFFFFF,
                     sketchkit::LineLayer::Pen::Invert});
    lines.push_back({false, frame.height() / 2, 1, frame.width() - 1, 0xFFFF00FF});
    return lines;
}

sketchkit::LineLayer layerOf(const std::vector<Line>& lines) {
    sketchkit::LineLayer layer;
    for (const Line& line : lines) {
        if (line.vertical) {
            layer.addColumn(line.at, line.from, line.to, line.colour, line.pen);
        } else {
            layer.addRow(line.at, line.from, line.to, line.colour, line.pen);
        }
    }
    return layer;
}

// A frame painted in bands, each with the rows of one layer that they show,
// gives the pixels of the cells with the view's lines painted over them pixel
// by pixel: whatever the lines hide of the cells or of each other.
TEST(CellPainter, BandsOfOneLayerPaintTheLinesAsOverTheFinishedFrame) {
    const QImage picture = greyCanvas({"123456789123", "234567891234", "345678912345",
                                       "456789123456", "567891234567", "678912345678"});
    const Rect cells{1, 0, 11, 6};
    CellPainter painter;
    for (const QSize size : {QSize(40, 33), QSize(97, 71)}) {
        for (const int extent : {100, 150, 200, 300, 400, 500, 700, 1700}) {
            const CellMapping mapping(extent);
            for (const QPoint origin : {QPoint(0, 0), QPoint(3, 2), QPoint(13, 9)}) {
                for (const int band : {7, 16, 71}) {
                    SCOPED_TRACE(testing::Message()
                                 << size.width() << " x " << size.height() << " at zoom " << extent
                                 << " from " << origin.x() << ", " << origin.y() << " in bands of "
                                 << band);
                    const std::vector<Line> lines = viewLines(size, origin, mapping, cells);
                    QImage expected(size, QImage::Format_RGB32);
                    painter.paint(expected, origin, mapping, picture, cells, kBackground);
                    paintOverByPixel(expected, lines);
                    const sketchkit::LineLayer layer = layerOf(lines);
                    QImage frame(size, QImage::Format_RGB32);
                    for (int top = 0; top < size.height(); top += band) {
                        QImage rows(frame.scanLine(top), size.width(),
                                    std::min(band, size.height() - top), frame.bytesPerLine(),
                                    QImage::Format_RGB32);
                        painter.paint(rows, origin + QPoint(0, top), mapping, picture, cells,
                                      kBackground, {}, sketchkit::LineBand(layer, top));
                    }
                    ASSERT_TRUE(frame == expected);
                }
            }
        }
    }
}

}  // namespace
