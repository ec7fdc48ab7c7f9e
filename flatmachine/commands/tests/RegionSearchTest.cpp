/*
 * Checks velmar's region searches on indexed canvases by turning each result into rows of digits
 * and comparing them with rows written by hand or found by a slow flood fill. A RegionList gets
 * its extent when it is made, and GetFloodFill then adds regions in one of two ways: given just an
 * area, or given colours as well. The two differ in seed order and in whether a region may grow
 * past the area. ConnectedSpans is held against the same search, span by span. The random canvases
 * use fixed seeds, so a failing round comes back on the next run.
 */
#include "flatmachine/commands/RegionSearch.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

using vektest::TextRows;
using velmar::RegionList;

// The region number of every cell, row by row, as digits ('.' for none).
TextRows Numbers(const RegionList& regions, int width, int height) {
    TextRows rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Index 0 means no region, so real numbers start at 1. Past nine the characters run on
            // after '9', region 10 being ':'. PlainNumbers encodes its numbers the same way, so
            // the rows still compare.
            const int index = regions.PointInRegionIndex(x, y);
            row += index == 0 ? '.' : static_cast<char>('0' + index);
        }
        rows.push_back(row);
    }
    return rows;
}

struct SearchCase {
    const char* name;
    TextRows cells;
    // Left, top, right, bottom, with right and bottom exclusive: {0, 0, 2, 1} covers just the
    // cells (0, 0) and (1, 0).
    platform::Rect area;
    // Picks the overload; `colours` and `chosen` are read only when this is true.
    bool byColour;
    std::vector<std::uint8_t> colours;
    // True searches the listed colours alone, false every colour but the listed ones and 0. With
    // an empty list, false therefore takes all non-zero colours.
    bool chosen;
    TextRows numbers;
};

TEST(RegionSearch, RegionsAreNumberedInTheirSearchesSeedOrder) {
    // Some cases share their cells so that only the search differs. For "1000" over "0022" the
    // column order meets the 1 in column 0 before the 2 in column 2, while the bottom-up row order
    // meets the 2s first, so the numbers swap.
    const SearchCase cases[] = {
        {.name = "all cells: column by column, each from the top",
         .cells = {"1000", "0022"},
         .area = {0, 0, 4, 2},
         .byColour = false,
         .colours = {},
         .chosen = false,
         .numbers = {"1...", "..22"}},
        {.name = "by colour: row by row from the bottom",
         .cells = {"1000", "0022"},
         .area = {0, 0, 4, 2},
         .byColour = true,
         .colours = {},
         .chosen = false,
         .numbers = {"2...", "..11"}},
        {.name = "a region found later in the rows may come first in the columns",
         .cells = {"0001", "0000", "0111"},
         .area = {0, 0, 4, 3},
         .byColour = false,
         .colours = {},
         .chosen = false,
         .numbers = {"...2", "....", ".111"}},
        {.name = "diagonal cells do not join, colours do",
         .cells = {"12", "03"},
         .area = {0, 0, 2, 2},
         .byColour = false,
         .colours = {},
         .chosen = false,
         .numbers = {"11", ".1"}},
        {.name = "the first search grows a region beyond the area",
         .cells = {"1110", "0010", "0110"},
         .area = {0, 0, 2, 1},
         .byColour = false,
         .colours = {},
         .chosen = false,
         .numbers = {"111.", "..1.", ".11."}},
        {.name = "the second keeps to the area",
         .cells = {"1110", "0010", "0110"},
         .area = {0, 0, 2, 1},
         .byColour = true,
         .colours = {},
         .chosen = false,
         .numbers = {"11..", "....", "...."}},
        {.name = "chosen colours only",
         .cells = {"1551", "1551"},
         .area = {0, 0, 4, 2},
         .byColour = true,
         .colours = {5},
         .chosen = true,
         .numbers = {".11.", ".11."}},
        {.name = "every colour but the chosen, and never 0",
         .cells = {"1501", "1501"},
         .area = {0, 0, 4, 2},
         .byColour = true,
         .colours = {5},
         .chosen = false,
         .numbers = {"1..2", "1..2"}},
        {.name = "a U is one region",
         .cells = {"1001", "1001", "1111"},
         .area = {0, 0, 4, 3},
         .byColour = false,
         .colours = {},
         .chosen = false,
         .numbers = {"1..1", "1..1", "1111"}},
    };
    for (const SearchCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage canvas = vektest::canvasFromText(test.cells);
        // A fresh list for each case makes the numbers start at 1 again. The extent equals the
        // canvas, since a larger one would make the search add nothing.
        RegionList regions({0, 0, canvas.width(), canvas.height()});
        if (test.byColour) {
            regions.GetFloodFill(canvas, test.area, test.colours, test.chosen);
        } else {
            regions.GetFloodFill(canvas, test.area);
        }
        EXPECT_EQ(Numbers(regions, canvas.width(), canvas.height()), test.numbers);
    }
}

TEST(RegionSearch, ASecondSearchAppendsAndLeavesTheListedCells) {
    const QImage canvas = vektest::canvasFromText({"1551", "1551"});
    RegionList regions({0, 0, canvas.width(), canvas.height()});
    const std::uint8_t separation[] = {5};
    regions.GetFloodFill(canvas, {0, 0, 4, 2}, separation, true);
    // The first search made the two columns of 5 region 1. This one takes the other colours and
    // carries the count on, so column 0 becomes 2 and column 3 becomes 3.
    regions.GetFloodFill(canvas, {0, 0, 4, 2}, separation, false);
    EXPECT_EQ(Numbers(regions, 4, 2), (TextRows{"2113", "2113"}));
    ASSERT_EQ(regions.Count(), 3);
    EXPECT_EQ(regions.Region(2).bounds, (platform::Rect{0, 0, 1, 2}));
    // Region() takes the same one-based number that PointInRegionIndex gives. A point outside the
    // extent is no error: it yields null or 0.
    EXPECT_EQ(regions.PointInRegion(1, 0), &regions.Region(1));
    EXPECT_EQ(regions.PointInRegion(-1, 0), nullptr);
    EXPECT_EQ(regions.PointInRegionIndex(4, 0), 0);

    RegionList beyond({0, 0, 5, 2});
    beyond.GetFloodFill(canvas, {0, 0, 4, 2});
    EXPECT_EQ(beyond.Count(), 0) << "a bitmap smaller than the extent adds nothing";
    // This extent starts at column 1, so column 0 stays out although the area covers it and its
    // cells are filled.
    RegionList inner({1, 0, 4, 2});
    inner.GetFloodFill(canvas, {0, 0, 4, 2});
    EXPECT_EQ(Numbers(inner, 4, 2), (TextRows{".111", ".111"})) << "nothing beyond the extent";
}

// The cells of each region, found the plain way: a seed in the search's
// order, then every cell that a chain of neighbours reaches.
TextRows PlainNumbers(const QImage& canvas, platform::Rect area) {
    // The area bounds only the seeds; growth is bounded by the canvas alone, which is the rule of
    // the search without colours. The seed loops must keep columns outside and rows inside,
    // because the compared numbers depend on that order.
    const int width = canvas.width();
    const int height = canvas.height();
    std::vector<int> numbers(static_cast<std::size_t>(width * height), 0);
    const auto number = [&](int x, int y) -> int& {
        return numbers[static_cast<std::size_t>(y * width + x)];
    };
    int count = 0;
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (canvas.pixelIndex(x, y) == 0 || number(x, y) != 0) {
                continue;
            }
            ++count;
            std::vector<std::pair<int, int>> open{{x, y}};
            number(x, y) = count;
            while (!open.empty()) {
                const auto [cx, cy] = open.back();
                open.pop_back();
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        canvas.pixelIndex(nx, ny) != 0 && number(nx, ny) == 0) {
                        // A cell is numbered when it is pushed, not when it is popped, so it
                        // enters `open` at most once and the loop ends.
                        number(nx, ny) = count;
                        open.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    TextRows rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += number(x, y) == 0 ? '.' : static_cast<char>('0' + number(x, y));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(RegionSearch, RandomCanvasesGiveThePlainSearchsRegions) {
    std::mt19937 random(86);
    for (int round = 0; round < 200; ++round) {
        QImage canvas(9, 7, QImage::Format_Indexed8);
        // On an indexed image setPixel refuses an index beyond the colour table, so the table has
        // to be in place before the cells are written. A new QImage is uninitialised, which is why
        // the empty cells are written as 0 too.
        canvas.setColorTable(QList<QRgb>(256, 0xFF808080));
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // About three cells in five are filled. Two colours are used so that joining
                // across a colour change is tested as well.
                canvas.setPixel(x, y, random() % 5 < 3 ? static_cast<uint>(1 + random() % 2) : 0u);
            }
        }
        const auto below = [&random](int bound) {
            return static_cast<int>(random() % static_cast<unsigned>(bound));
        };
        const int left = below(9);
        const int top = below(7);
        // The area holds at least one cell and stays inside the 9 x 7 canvas: with left = 6,
        // below(3) gives 0 to 2, so right is 7 to 9. Items in braces are evaluated left to right,
        // which keeps the order of the random draws fixed.
        const platform::Rect area{left, top, left + 1 + below(9 - left), top + 1 + below(7 - top)};
        RegionList regions({0, 0, canvas.width(), canvas.height()});
        regions.GetFloodFill(canvas, area);
        const TextRows plain = PlainNumbers(canvas, area);
        ASSERT_EQ(Numbers(regions, canvas.width(), canvas.height()), plain) << "round " << round;
    }
}

// Connected spans hold the cells and the regions of a search of the whole
// bitmap, whatever numbers they give: one number for each region.
TEST(ConnectedSpans, HoldTheWholeSearchsRegions) {
    std::mt19937 random(147);
    for (int round = 0; round < 100; ++round) {
        const int width = 1 + static_cast<int>(random() % 150);
        const int height = 1 + static_cast<int>(random() % 12);
        QImage canvas(width, height, QImage::Format_Indexed8);
        canvas.setColorTable(QList<QRgb>(256, 0xFF808080));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                canvas.setPixel(x, y, random() % 5 < 3 ? static_cast<uint>(1 + random() % 2) : 0u);
            }
        }
        RegionList regions({0, 0, width, height});
        regions.GetFloodFill(canvas, {0, 0, width, height});
        const velmar::ConnectedSpans connected(canvas);
        std::map<int, int> regionOfNumber;
        std::map<int, int> numberOfRegion;
        for (int y = 0; y < height; ++y) {
            const std::span<const velmar::RegionSpan> spans = connected.RowSpans(y);
            const std::span<const velmar::RegionSpan> searched = regions.RowSpans(y);
            // The sizes must agree before the loop, which indexes both rows with the same k.
            ASSERT_EQ(spans.size(), searched.size()) << "round " << round << " row " << y;
            for (std::size_t k = 0; k < spans.size(); ++k) {
                ASSERT_EQ(spans[k].left, searched[k].left);
                ASSERT_EQ(spans[k].right, searched[k].right);
                // Two maps are needed to show a one-to-one match. try_emplace keeps the first
                // partner seen: if number 5 met region 1 and later region 2, regionOfNumber would
                // still hold 1 and the check would fail. numberOfRegion catches the reverse, one
                // region under two numbers.
                const auto [region, newNumber] =
                    regionOfNumber.try_emplace(spans[k].number, searched[k].number);
                const auto [number, newRegion] =
                    numberOfRegion.try_emplace(searched[k].number, spans[k].number);
                ASSERT_EQ(region->second, searched[k].number) << "round " << round;
                ASSERT_EQ(number->second, spans[k].number) << "round " << round;
            }
        }
    }
    // An image that is not 8-bit indexed has no spans, but its rows can still be asked for.
    EXPECT_TRUE(velmar::ConnectedSpans(QImage(4, 4, QImage::Format_RGB32)).RowSpans(0).empty());
}

TEST(RegionSearch, OneRegionOfTwentyMillionCellsNeedsNoDeepStack) {
    constexpr int kWidth = 2000;
    constexpr int kHeight = 10000;
    QImage canvas(kWidth, kHeight, QImage::Format_Indexed8);
    canvas.fill(0);
    // A snake of whole rows joined at alternate ends: a fill that called
    // itself per span would go ten thousand spans deep.
    for (int y = 0; y < kHeight; ++y) {
        // scanLine gives the raw bytes, one for each cell in this format, so no colour table is
        // needed here, unlike with setPixel.
        uchar* row = canvas.scanLine(y);
        if (y % 2 == 0) {
            std::memset(row, 1, kWidth);
        } else {
            // Rows 1, 5, 9 and so on join at the right end, rows 3, 7, 11 at the left, so the fill
            // has to run through each full row from end to end. The joining cells have colour 2
            // and still belong, as this search ignores colour changes.
            row[y % 4 == 1 ? kWidth - 1 : 0] = 2;
        }
    }
    RegionList regions({0, 0, kWidth, kHeight});
    regions.GetFloodFill(canvas, {0, 0, kWidth, kHeight});
    ASSERT_EQ(regions.Count(), 1);
    EXPECT_EQ(regions.Region(1).bounds, (platform::Rect{0, 0, kWidth, kHeight}));
    // 9999 % 4 is 3, so the last row's single cell is in column 0, at the far end of the snake.
    // Cell (1, 1) lies in a gap between two full rows.
    EXPECT_EQ(regions.PointInRegionIndex(0, kHeight - 1), 1);
    EXPECT_EQ(regions.PointInRegionIndex(1, 1), 0);
}

}  // namespace
