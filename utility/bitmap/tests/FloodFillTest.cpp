/*
 * Checks the flood fill that gathers the connected cells of a canvas into a QRegion. The area
 * grows from a start cell to the neighbours above, below, left and right that are not blank,
 * whatever their index, and the start cell belongs to it even if it is blank itself. Drawn cases
 * pin down these rules, and random canvases are then compared with a simple fill that works one
 * cell at a time. A found area is added to the region passed in, and a refused start leaves that
 * region alone.
 */
#include "utility/bitmap/FloodFill.h"

#include "utility/tests/CanvasFixture.h"

#include <gtest/gtest.h>

#include <queue>
#include <random>

namespace {

// The cells of a region drawn as the canvas text: '#' inside, '.' outside.
std::vector<std::string> cellsOf(const QRegion& region, int width, int height) {
    // Comparing drawn cells ignores how the region is split into rectangles. Cells beyond width
    // and height are not drawn and would go unnoticed.
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += region.contains(QPoint(x, y)) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The area as the contract states it, one cell at a time.
std::vector<std::string> areaCellByCell(const QImage& canvas, QPoint start) {
    std::vector<std::string> rows(static_cast<std::size_t>(canvas.height()),
                                  std::string(static_cast<std::size_t>(canvas.width()), '.'));
    const auto cell = [&](QPoint at) -> char& {
        return rows[static_cast<std::size_t>(at.y())][static_cast<std::size_t>(at.x())];
    };
    std::queue<QPoint> next;
    // The start is marked without looking at its index, which is what makes a blank start part of
    // the area.
    cell(start) = '#';
    next.push(start);
    while (!next.empty()) {
        const QPoint at = next.front();
        next.pop();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint neighbour = at + step;
            // The bounds test has to come first, since neither the canvas nor rows may be read
            // outside.
            if (canvas.valid(neighbour) && canvas.pixelIndex(neighbour) != 0 &&
                cell(neighbour) == '.') {
                // Marked when queued, not when taken out, so a cell enters the queue once and the
                // loop ends.
                cell(neighbour) = '#';
                next.push(neighbour);
            }
        }
    }
    return rows;
}

}  // namespace

TEST(GetFloodFill, SelectsTheFourConnectedArea) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        QPoint start;
        // In the hole case the fill climbs from (3, 2) to the top row and comes down the left side
        // as far as (0, 3). The blobs touch only diagonally, from (1, 1) to (2, 2), so the second
        // one stays out.
        std::vector<std::string> expected;
    } cases[] = {
        {"blobs touching at a corner",
         {"1100", "1100", "0022", "0022"},
         {0, 0},
         {"##..", "##..", "....", "...."}},
        {"any non-zero index joins", {"1Q30", "0040", "5670"}, {0, 0}, {"###.", "..#.", "###."}},
        {"around a hole and back",
         {"1111", "1001", "1011", "1000"},
         {3, 2},
         {"####", "#..#", "#.##", "#..."}},
        {"blank start cell is itself the area",
         {"101", "000", "101"},
         {1, 1},
         {"...", ".#.", "..."}},
        {"blank start cell joins its neighbours in the row",
         {"000", "101", "000"},
         {1, 1},
         {"...", "###", "..."}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage canvas = canvasFrom(test.rows);
        QRegion region;
        EXPECT_TRUE(handykit::GetFloodFill(canvas, test.start, region));
        EXPECT_EQ(cellsOf(region, canvas.width(), canvas.height()), test.expected);
    }
}

TEST(GetFloodFill, AddsToAnExistingRegion) {
    // This square lies off the 2 by 2 canvas and must survive the fill. The exclusive-or with the
    // expected region is empty only if both cover the same cells.
    QRegion region(5, 5, 2, 2);
    EXPECT_TRUE(handykit::GetFloodFill(canvasFrom({"11", "01"}), {1, 1}, region));
    EXPECT_TRUE(
        (region ^ (QRegion(5, 5, 2, 2) | QRegion(0, 0, 2, 1) | QRegion(1, 1, 1, 1))).isEmpty());
}

TEST(GetFloodFill, RefusesStartsOutsideAndNonCanvases) {
    const QRegion before(1, 1, 1, 1);
    QRegion region = before;
    // The canvas is 2 wide, so column 2 is the first one outside.
    EXPECT_FALSE(handykit::GetFloodFill(canvasFrom({"11"}), {2, 0}, region));
    EXPECT_FALSE(handykit::GetFloodFill(canvasFrom({"11"}), {0, -1}, region));
    EXPECT_FALSE(handykit::GetFloodFill(QImage(2, 1, QImage::Format_RGB32), {0, 0}, region));
    EXPECT_EQ(region, before);
}

TEST(GetFloodFill, FillsALargeSerpentineWithoutDeepRecursion) {
    // A one-cell wide path that turns at every row end: each row is a run of its own.
    const int width = 64;
    // An odd height makes the last row a full one, so each connecting cell has a full row on both
    // sides.
    const int height = 999;
    QImage canvas(width, height, QImage::Format_Indexed8);
    canvas.fill(0);
    for (int y = 0; y < height; y += 2) {
        std::fill_n(canvas.scanLine(y), width, std::uint8_t{1});
        if (y + 1 < height) {
            // The link to the next full row is at the right end after row 0, at the left after row
            // 2, and so on, so each row is crossed from end to end.
            canvas.scanLine(y + 1)[(y / 2) % 2 == 0 ? width - 1 : 0] = 1;
        }
    }
    QRegion region;
    EXPECT_TRUE(handykit::GetFloodFill(canvas, {0, 0}, region));
    qint64 cells = 0;
    for (const QRect& rect : region) {
        cells += qint64{rect.width()} * rect.height();
    }
    // That is 500 full rows of 64 cells and 499 links, 32499 in all.
    EXPECT_EQ(cells, qint64{width} * ((height + 1) / 2) + (height / 2));
}

TEST(GetFloodFill, MatchesACellByCellFillOnNoisyCanvases) {
    // Blank cells scattered at several densities make areas of every shape:
    // holes, runs touching several runs above and below, dead ends.
    std::mt19937 random(7);
    // The generator starts from a fixed seed, so a failing canvas turns up again on the next run.
    for (const int blankPercent : {10, 35, 45, 60}) {
        for (int round = 0; round < 20; ++round) {
            const int width = 1 + static_cast<int>(random() % 40);
            const int height = 1 + static_cast<int>(random() % 30);
            QImage canvas(width, height, QImage::Format_Indexed8);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool blank = static_cast<int>(random() % 100) < blankPercent;
                    // The index is drawn from 1 to 255 and cannot be 0, so the share of blank
                    // cells depends on blankPercent alone.
                    canvas.scanLine(y)[x] = blank ? 0 : static_cast<uchar>(1 + random() % 255);
                }
            }
            // The start may well fall on a blank cell, which puts that rule to the test as well.
            const QPoint start(static_cast<int>(random() % static_cast<unsigned>(width)),
                               static_cast<int>(random() % static_cast<unsigned>(height)));
            SCOPED_TRACE(testing::Message()
                         << blankPercent << "% blank, " << width << " x " << height << ", start "
                         << start.x() << "," << start.y());
            QRegion region;
            ASSERT_TRUE(handykit::GetFloodFill(canvas, start, region));
            EXPECT_EQ(cellsOf(region, width, height), areaCellByCell(canvas, start));
        }
    }
}
