/*
 * Checks the cell-level moves, fills and colour tests that row and column edits are built from.
 * The planes under test lie inside a larger guarded buffer, so a write past an edge can be seen.
 * Runs of steps are compared with simple loops that take one step at a time, for both origins
 * where rows are concerned; the fills, colour tests and data bounds are compared with worked
 * values.
 */
#include "machinebase/rowcol/RowColPrimitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

using namespace stitchbed::rowcol;

// Cells of a plane kept inside a larger buffer whose border must never change.
class GuardedPlane {
public:
    static constexpr int kBorder = 3;
    // The seeded cells run from 1 to 200, so no cell of a fresh plane looks like the guard value
    // 238.
    static constexpr std::uint8_t kGuard = 0xEE;

    // A plane of 5 by 10 gets a stride of 11 and a buffer of 11 times 16 cells. The seed is fixed
    // by default, so two planes of the same size start with the same cells.
    GuardedPlane(int width, int height, bool originAtTop, unsigned seed = 1)
        : m_width(width),
          m_height(height),
          m_stride(width + 2 * kBorder),
          m_buffer(static_cast<std::size_t>(m_stride * (height + 2 * kBorder)), kGuard),
          m_originAtTop(originAtTop) {
        std::mt19937 random(seed);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Zero is left out because it is the blank value; a cell that an edit blanks can
                // then be told from one it left alone.
                cell(x, y) = static_cast<std::uint8_t>(1 + random() % 200);
            }
        }
    }

    void clear() {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                cell(x, y) = 0;
            }
        }
    }

    // The pointer is to the top left cell inside the border, also when the origin is at the
    // bottom. It points into m_buffer, so the plane must not be used after this object is gone.
    CellPlane plane() {
        return {{&m_buffer[static_cast<std::size_t>(kBorder * m_stride + kBorder)], m_stride,
                 m_width, m_height},
                m_originAtTop};
    }
    // Here y counts from the top whatever the origin, and coordinates from -3 reach into the
    // border.
    std::uint8_t& cell(int x, int y) {
        return m_buffer[static_cast<std::size_t>((y + kBorder) * m_stride + x + kBorder)];
    }
    // The cells as lines counted from the origin.
    std::vector<std::vector<std::uint8_t>> lines() {
        std::vector<std::vector<std::uint8_t>> lines;
        for (int position = 0; position < m_height; ++position) {
            // With the origin at the bottom and a height of 10, position 0 is y 9. The same
            // expected lines therefore serve both origins.
            const int y = m_originAtTop ? position : m_height - 1 - position;
            std::vector<std::uint8_t> line;
            for (int x = 0; x < m_width; ++x) {
                line.push_back(cell(x, y));
            }
            lines.push_back(line);
        }
        return lines;
    }
    // Turns the cells sideways so that the one-step helpers, which move whole lines, can check
    // column edits as well. The origin plays no part here.
    std::vector<std::vector<std::uint8_t>> columns() {
        std::vector<std::vector<std::uint8_t>> columns;
        for (int x = 0; x < m_width; ++x) {
            std::vector<std::uint8_t> column;
            for (int y = 0; y < m_height; ++y) {
                column.push_back(cell(x, y));
            }
            columns.push_back(column);
        }
        return columns;
    }
    bool borderUntouched() {
        for (int y = -kBorder; y < m_height + kBorder; ++y) {
            for (int x = -kBorder; x < m_width + kBorder; ++x) {
                const bool inside = x >= 0 && x < m_width && y >= 0 && y < m_height;
                if (!inside && cell(x, y) != kGuard) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    int m_width;
    int m_height;
    // Must stay declared before m_buffer: members are initialised in this order, and the buffer's
    // size is worked out from the stride.
    int m_stride;
    std::vector<std::uint8_t> m_buffer;
    bool m_originAtTop;
};

using Lines = std::vector<std::vector<std::uint8_t>>;

// The edits one step at a time, written as plainly as the steps are told.
void insertOneByOne(Lines& lines, int pos, int n) {
    const int count = static_cast<int>(lines.size());
    for (int q = count - 1; q >= pos + n; --q) {
        lines[static_cast<std::size_t>(q)] = lines[static_cast<std::size_t>(q - n)];
    }
}

void deleteOneByOne(Lines& lines, int pos, int n) {
    const int count = static_cast<int>(lines.size());
    for (int q = pos; q < count; ++q) {
        const bool pulled = q + n < count;
        lines[static_cast<std::size_t>(q)] =
            pulled ? lines[static_cast<std::size_t>(q + n)]
                   : std::vector<std::uint8_t>(lines.front().size(), 0);
    }
}

// Each position counts the lines as the earlier steps of the run have left them. The runs are made
// for ten lines: some steps touch each other, {0, 20} is longer than the plane and {8, 5} runs
// past its end.
const std::vector<std::vector<LineStep>> kRuns = {
    {{0, 1}},
    {{3, 2}},
    {{0, 1}, {3, 1}, {6, 1}},
    {{0, 1}, {3, 2}, {7, 3}},
    {{1, 4}, {5, 4}},
    {{2, 1}, {3, 1}, {4, 1}},
    {{0, 20}},
    {{8, 5}},
};

TEST(RowColPrimitives, ARunOfRowStepsEqualsTheStepsTakenOneByOne) {
    for (const bool originAtTop : {true, false}) {
        for (const bool inserting : {true, false}) {
            for (const auto& run : kRuns) {
                SCOPED_TRACE(testing::Message() << (originAtTop ? "top " : "bottom ")
                                                << (inserting ? "insert " : "delete ") << run.size()
                                                << " steps from " << run[0].position);
                GuardedPlane cells(5, 10, originAtTop);
                Lines expected = cells.lines();
                for (const LineStep& step : run) {
                    (inserting ? insertOneByOne : deleteOneByOne)(expected, step.position,
                                                                  step.count);
                }
                // Into a blank plane while copying, and in place.
                GuardedPlane copy(5, 10, originAtTop);
                // Without this the copy would hold the same seeded cells as the source, and a row
                // that was never written could pass unnoticed.
                copy.clear();
                (inserting ? insertRowsInto : deleteRowsInto)(readOnly(cells.plane()), copy.plane(),
                                                              run);
                EXPECT_EQ(copy.lines(), expected);
                (inserting ? insertRows : deleteRows)(cells.plane(), 0, 5, run);
                // The in-place form is run last because it overwrites the cells that the copying
                // form reads.
                EXPECT_EQ(cells.lines(), expected);
                EXPECT_TRUE(cells.borderUntouched());
            }
        }
    }
}

TEST(RowColPrimitives, ARunOfColumnStepsEqualsTheStepsTakenOneByOne) {
    for (const bool inserting : {true, false}) {
        for (const auto& run : kRuns) {
            // Ten columns, to suit the same runs that the ten rows use above.
            GuardedPlane cells(10, 3, true);
            Lines expected = cells.columns();
            for (const LineStep& step : run) {
                (inserting ? insertOneByOne : deleteOneByOne)(expected, step.position, step.count);
            }
            (inserting ? insertCols : deleteCols)(cells.plane(), 0, 3, run);
            EXPECT_EQ(cells.columns(), expected);
        }
    }
}

TEST(RowColPrimitives, RowStepsLeaveTheCellsOutsideTheirColumnsAlone) {
    GuardedPlane cells(6, 6, true);
    const Lines before = cells.lines();
    const LineStep step{1, 2};
    // The columns are given as a half-open range: 2 and 3 are moved, while 4 is the first one that
    // must stay.
    insertRows(cells.plane(), 2, 4, {&step, 1});
    for (int y = 0; y < 6; ++y) {
        for (const int x : {0, 1, 4, 5}) {
            EXPECT_EQ(cells.cell(x, y),
                      before[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
}

// Passes each combination of the ten values as positions, ranges and counts, so steps come out of
// order, reversed and overflowing. Only the border is checked; what ends up inside the plane does
// not matter here.
TEST(RowColPrimitives, NeverWriteOutsideThePlaneWhateverTheyAreGiven) {
    // Around the 4 by 5 plane these give values inside it, on its edges, just past them and at the
    // ends of int, where adding a position and a count would overflow.
    const int values[] = {INT_MIN, -7, -1, 0, 1, 3, 4, 5, 9, INT_MAX};
    GuardedPlane clipCells(2, 3, true);
    const ConstCellPlane clip = readOnly(clipCells.plane());
    for (const bool originAtTop : {true, false}) {
        GuardedPlane cells(4, 5, originAtTop);
        const CellPlane plane = cells.plane();
        for (const int a : values) {
            for (const int b : values) {
                for (const int n : values) {
                    const LineStep steps[] = {{a, n}, {b, n}};
                    insertRows(plane, a, b, steps);
                    deleteRows(plane, a, b, steps);
                    insertCols(plane, a, b, steps);
                    deleteCols(plane, a, b, steps);
                    for (const FillMode mode :
                         {FillMode::Blank, FillMode::Clip, FillMode::ClipWhereData}) {
                        fillRows(plane, clip, a, b, n, n, mode);
                        fillCols(plane, clip, a, b, n, n, mode);
                    }
                    repeatRow(plane, a, b, n, n);
                    repeatCol(plane, a, b, n, n);
                    // The results are dropped. These two only read, so the border check cannot
                    // tell anything about them; the calls just have to come back.
                    isRowOf(readOnly(plane), a, b, n, n);
                    isColOf(readOnly(plane), a, b, n, n);
                }
            }
        }
        // Checked once per origin after the loops, so a failure does not tell which combination
        // caused it.
        EXPECT_TRUE(cells.borderUntouched());
    }
}

TEST(RowColPrimitives, FillRowsTakesTheClipRowsFromTheLastInsertedRowBackwards) {
    const struct {
        int n;
        int clipHeight;
        std::vector<std::uint8_t> clipRows;  // for the rows at pos, pos + 1, ...
    } cases[] = {
        {3, 3, {2, 1, 0}},
        {2, 3, {1, 0}},
        {5, 2, {0, 1, 0, 1, 0}},
        // n a multiple of the clip height: the first row wraps to the last clip row.
        {4, 2, {1, 0, 1, 0}},
    };
    // Row k takes clip row (n - 1 - k) modulo the clip height. With n 5 and height 2 that is 4, 3,
    // 2, 1, 0 modulo 2, so 0, 1, 0, 1, 0.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "n " << test.n << ", clip height " << test.clipHeight);
        // Clip row r holds r + 1 in both columns.
        GuardedPlane clipCells(2, test.clipHeight, true);
        for (int y = 0; y < test.clipHeight; ++y) {
            // The value is one above the row number so that clip row 0 does not look blank.
            clipCells.cell(0, y) = clipCells.cell(1, y) = static_cast<std::uint8_t>(y + 1);
        }
        // The fill starts at row 1, so the plane has one row more than n. It is also wider than
        // the clip, which makes the clip's columns repeat.
        GuardedPlane cells(3, test.n + 1, true);
        fillRows(cells.plane(), readOnly(clipCells.plane()), 1, 0, 3, test.n, FillMode::Clip);
        for (int k = 0; k < test.n; ++k) {
            const std::uint8_t value =
                static_cast<std::uint8_t>(test.clipRows[static_cast<std::size_t>(k)] + 1);
            EXPECT_EQ(cells.lines()[static_cast<std::size_t>(1 + k)],
                      (std::vector<std::uint8_t>{value, value, value}))
                << "row " << k;
        }
    }
}

TEST(RowColPrimitives, FillsKeepBlankOrTakeTheClipWhereTheInsertionLineHoldsData) {
    GuardedPlane clipCells(2, 2, true);
    clipCells.cell(0, 0) = 1;
    clipCells.cell(1, 0) = 2;
    clipCells.cell(0, 1) = 3;
    clipCells.cell(1, 1) = 4;
    const ConstCellPlane clip = readOnly(clipCells.plane());
    const auto plane3x3 = [](GuardedPlane& cells) {
        // Insertion row and column 0: 5 0 6 / 0 . . / 7 . .
        cells.cell(0, 0) = 5;
        cells.cell(1, 0) = 0;
        cells.cell(2, 0) = 6;
        cells.cell(0, 1) = 0;
        cells.cell(0, 2) = 7;
    };
    {
        GuardedPlane cells(3, 3, true);
        plane3x3(cells);
        const Lines before = cells.lines();
        fillRows(cells.plane(), clip, 0, 0, 3, 2, FillMode::Keep);
        EXPECT_EQ(cells.lines(), before);
        // The first inserted row takes clip row 1, which is 3 4, and the second takes clip row 0.
        // Column 2 wraps to clip column 0. Column 1 is blank in both rows because the insertion
        // row holds 0 there, although the cell below it held data.
        fillRows(cells.plane(), clip, 0, 0, 3, 2, FillMode::ClipWhereData);
        EXPECT_EQ(cells.lines()[0], (std::vector<std::uint8_t>{3, 0, 3}));
        EXPECT_EQ(cells.lines()[1], (std::vector<std::uint8_t>{1, 0, 1}));
        // A clip mode with an empty clip blanks the row instead of leaving it as it was.
        fillRows(cells.plane(), {}, 0, 0, 3, 1, FillMode::Clip);
        EXPECT_EQ(cells.lines()[0], (std::vector<std::uint8_t>{0, 0, 0}));
    }
    {
        GuardedPlane cells(3, 3, true);
        plane3x3(cells);
        // Columns take the clip forwards, unlike rows: column 0 gets clip column 0 and column 1
        // gets clip column 1. The middle row stays blank because the insertion column holds 0
        // there.
        fillCols(cells.plane(), clip, 0, 0, 3, 2, FillMode::ClipWhereData);
        EXPECT_EQ(cells.columns()[0], (std::vector<std::uint8_t>{1, 0, 1}));
        EXPECT_EQ(cells.columns()[1], (std::vector<std::uint8_t>{2, 0, 2}));
        // Five columns are asked for from column 1, but the plane ends after column 2. The clip's
        // columns count from the insertion point, so column 1 starts again at clip column 0.
        fillCols(cells.plane(), clip, 1, 0, 3, 5, FillMode::Clip);
        EXPECT_EQ(cells.columns()[1], (std::vector<std::uint8_t>{1, 3, 1}));
        EXPECT_EQ(cells.columns()[2], (std::vector<std::uint8_t>{2, 4, 2}));
    }
}

TEST(RowColPrimitives, TellWhetherALineIsOfOneColour) {
    GuardedPlane cells(3, 2, false);
    for (int x = 0; x < 3; ++x) {
        cells.cell(x, 1) = 7;
    }
    cells.cell(0, 0) = 7;
    cells.cell(1, 0) = 1;
    const ConstCellPlane plane = readOnly(cells.plane());
    // Origin at the bottom: position 0 is the bottom row.
    EXPECT_TRUE(isRowOf(plane, 0, 0, 3, 7));
    EXPECT_FALSE(isRowOf(plane, 1, 0, 3, 7));
    // The range covers column 0 alone, so the 1 in the next column does not count.
    EXPECT_TRUE(isRowOf(plane, 1, 0, 1, 7));
    // A colour beyond 8 bits must not be cut down to 7 before it is compared.
    EXPECT_FALSE(isRowOf(plane, 0, 0, 3, 7 + 256));
    EXPECT_TRUE(isColOf(plane, 0, 0, 2, 7));
    EXPECT_FALSE(isColOf(plane, 1, 0, 2, 7));
    // Column 3 is just outside the plane, which gives false and not a match.
    EXPECT_FALSE(isColOf(plane, 3, 0, 2, 7));
}

TEST(RowColPrimitives, DataBoundsSkipBlankCellsAndHighFunctionLineValues) {
    GuardedPlane cells(5, 4, true);
    cells.clear();
    const ConstCellPlane plane = readOnly(cells.plane());
    // A plane without data has no bounds at all, as opposed to an empty rectangle.
    EXPECT_FALSE(dataBounds(plane, false));
    cells.cell(3, 1) = 4;
    cells.cell(1, 2) = 9;
    cells.cell(4, 3) = 230;
    // Right and bottom are one past the last data cell, so the cell at column 4, row 3 gives 5 and
    // 4. With the flag set, its value 230 is skipped, and the cells holding 4 and 9 alone give the
    // bounds.
    EXPECT_EQ(dataBounds(plane, false), (platform::Rect{1, 1, 5, 4}));
    EXPECT_EQ(dataBounds(plane, true), (platform::Rect{1, 1, 4, 3}));
}

}  // namespace
