// The function-line writers: columns found by (type id, item number) through
// the canvas record, the switch, and the section writers' column lists.
#include "flatmachine/craft/draw/FuncLineWriter.h"
#include "machinebase/MachineRecords.h"

#include <gtest/gtest.h>

#include <QList>

#include <map>
#include <vector>

namespace {

using velmar::FuncLineSections;
using velmar::FuncLineWriter;
using velmar::LockedCanvas;

// Checks that the function-line writers put a value in the right column of the right lines of an
// indexed canvas and nowhere else. The fixture fills a canvas record from a small table of such
// items, each a type id, an item number and a column, and makes writers on one shared image. A
// test calls a writer and then compares the cells, mostly through ExpectWritten, which checks the
// whole image. Cases with the switch off must leave the image as it was.
struct FuncLineWriterItem {
    std::uint8_t typeId;
    std::uint8_t number;
    int column;
};

// Items at their own columns; (15, 1) twice, (20, 1) beyond the canvas.
const FuncLineWriterItem kFuncLineWriterItems[] = {
    {7, 1, 1},  {7, 2, 2},  {9, 1, 3},   {9, 2, 4},   {10, 1, 5},  {10, 2, 6},  {11, 1, 7},
    {11, 2, 8}, {12, 1, 9}, {12, 2, 10}, {13, 1, 11}, {15, 1, 12}, {19, 1, 13}, {22, 1, 14},
    {8, 1, 15}, {8, 2, 16}, {8, 3, 17},  {15, 1, 18}, {20, 1, 40}};

// Columns 0 to 20. The item at column 40 lies outside, while 0, 19 and 20 belong to no item and
// must stay 0.
constexpr int kFuncLineWriterWidth = 21;
constexpr int kLines = 5;
// The lines every case writes; the others stay 0.
constexpr int kFirst = 1;
constexpr int kCount = 2;

// Column to value, on the lines written.
using Columns = std::map<int, int>;

// Owns the record and the image that the writers work on, so both have to outlive a writer; gtest
// makes them anew for each test.
class FuncLineWriterTest : public testing::Test {
protected:
    FuncLineWriterTest() : m_image(kFuncLineWriterWidth, kLines, QImage::Format_Indexed8) {
        // An indexed image needs a table entry for an index to be valid. With 256 equal greys the
        // tests can use any byte, and only the index matters.
        m_image.setColorTable(QList<QRgb>(256, 0xFF808080));
        m_image.fill(0);
        m_record.nFuncCount = static_cast<int>(std::size(kFuncLineWriterItems));
        // Keeps the table's order in the record, because the first of two items with the same pair
        // is the one to be found.
        for (std::size_t k = 0; k < std::size(kFuncLineWriterItems); ++k) {
            stitchbed::FuncLineItem& item = m_record.funcItems[k];
            item.byTypeId = kFuncLineWriterItems[k].typeId;
            item.byTypeIndex = kFuncLineWriterItems[k].number;
            item.rcColumn = {kFuncLineWriterItems[k].column, 0, kFuncLineWriterItems[k].column + 1,
                             kLines};
        }
    }

    // Makes a new writer on the image as it is now, so a test may set pixels or clear the image
    // between two calls.
    FuncLineWriter Writer(bool switchedOn = true) {
        return FuncLineWriter(m_record, LockedCanvas::Of(m_image), switchedOn);
    }

    // Every cell of the canvas: `columns` on the lines written, 0 elsewhere.
    void ExpectWritten(const Columns& columns) {
        for (int line = 0; line < kLines; ++line) {
            const bool written = line >= kFirst && line < kFirst + kCount;
            for (int column = 0; column < kFuncLineWriterWidth; ++column) {
                const auto found = columns.find(column);
                const int expected = written && found != columns.end() ? found->second : 0;
                EXPECT_EQ(m_image.pixelIndex(column, line), expected)
                    << "line " << line << " column " << column;
            }
        }
    }

    stitchbed::CanvasInfoTag m_record;
    QImage m_image;
};

// The carrier pair is (15, 1), found at column 12 first; its second item at column 18 must stay 0.
// Writing 0 afterwards is an ordinary write and clears the cells.
TEST_F(FuncLineWriterTest, AValueGoesIntoTheFirstItemOfItsPairOnTheLinesGiven) {
    Writer().SetFuncLineValue(kFirst, kCount, velmar::funcline::kCarrier, 7);
    ExpectWritten({{12, 7}});
    Writer().SetFuncLineValue(kFirst, kCount, velmar::funcline::kCarrier, 0);
    ExpectWritten({});

    // A pair without an item, an item beyond the canvas.
    Writer().SetFuncLineValue(kFirst, kCount, velmar::funcline::kCarrierB, 7);
    Writer().SetFuncLineValue(kFirst, kCount, velmar::funcline::kEndMark, 7);
    ExpectWritten({});

    Writer().SetFuncLineValue(-3, 50, velmar::funcline::kKnittingSpeed, 4);
    for (int line = 0; line < kLines; ++line) {
        EXPECT_EQ(m_image.pixelIndex(11, line), 4) << "every line the canvas has";
    }
}

TEST_F(FuncLineWriterTest, AReplacementChangesOnlyTheOldValue) {
    m_image.setPixel(12, 1, 3);
    m_image.setPixel(12, 2, 5);
    m_image.setPixel(12, 3, 3);
    Writer().ReplaceFuncLineValue(kFirst, kCount, velmar::funcline::kCarrier, 9, 3);
    EXPECT_EQ(m_image.pixelIndex(12, 1), 9);
    EXPECT_EQ(m_image.pixelIndex(12, 2), 5);
    EXPECT_EQ(m_image.pixelIndex(12, 3), 3) << "past the run";
}

TEST_F(FuncLineWriterTest, SectionWritersFillTheirItemsAndLeaveTheColumnsOfZeros) {
    using Write = void (*)(const FuncLineWriter&, const FuncLineSections&);
    // Lambdas without captures, so that they convert to the plain function pointer and the three
    // writers fit one table.
    const Write sections = [](const FuncLineWriter& w, const FuncLineSections& v) {
        w.SetFuncLineSections(kFirst, kCount, v);
    };
    const Write sections2 = [](const FuncLineWriter& w, const FuncLineSections& v) {
        w.SetFuncLineSections2(kFirst, kCount, v);
    };
    const Write type8 = [](const FuncLineWriter& w, const FuncLineSections& v) {
        w.SetFuncLineType8(kFirst, kCount, v.a, v.b, v.c);
    };
    // Six different values, so each number found in a column tells which section it came from. In
    // the first writer a goes to item 1 and b to item 2 of types 7, 9, 10, 11 and 12; in the
    // second a to d fill types 7 and 9, and e and f serve types 10 to 12.
    const FuncLineSections values{.a = 1, .b = 2, .c = 3, .d = 4, .e = 5, .f = 6};
    const struct {
        const char* name;
        Write write;
        FuncLineSections values;
        Columns columns;
    } cases[] = {
        {"sections, all 0", sections, {}, {}},
        {"sections, only c", sections, {.c = 3}, {{12, 3}}},
        {"sections",
         sections,
         values,
         {{1, 1},
          {3, 1},
          {5, 1},
          {7, 1},
          {9, 1},
          {2, 2},
          {4, 2},
          {6, 2},
          {8, 2},
          {10, 2},
          {12, 3},
          {11, 4},
          {13, 5},
          {14, 6}}},
        {"sections 2",
         sections2,
         values,
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 5}, {9, 5}, {6, 6}, {8, 6}, {10, 6}}},
        {"type 8: the last value into item 1", type8, values, {{15, 3}, {16, 1}, {17, 2}}},
        {"type 8 without the last value", type8, {.a = 1, .b = 2}, {{16, 1}, {17, 2}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_image.fill(0);
        test.write(Writer(), test.values);
        ExpectWritten(test.columns);

        // The same values once more with the switch off, on a cleared image, must leave it all 0.
        m_image.fill(0);
        test.write(Writer(false), test.values);
        ExpectWritten({});
    }
}

TEST_F(FuncLineWriterTest, SwitchedOffItWritesNothingAtAll) {
    // Holds the old value that the replacement looks for, so the switch alone keeps it from
    // becoming 9.
    m_image.setPixel(12, 1, 3);
    Writer(false).SetFuncLineValue(kFirst, kCount, velmar::funcline::kCarrier, 7);
    Writer(false).ReplaceFuncLineValue(kFirst, kCount, velmar::funcline::kCarrier, 9, 3);
    EXPECT_EQ(m_image.pixelIndex(12, 1), 3);
    EXPECT_EQ(m_image.pixelIndex(12, 2), 0);
}

}  // namespace
