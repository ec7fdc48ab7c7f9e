/*
 * Checks the page bytes, the file reader, the typed colour number and the micro-item lookup
 * directly, without a window. Each test makes its own objects, so none depends on another.
 * Expected sizes are worked out from the layout, so they pin where a cell lies as well as how many
 * bytes count as used. Typing times are passed in, so nothing has to wait.
 */
#include "flatmachine/usermicro/ColorNumberEntry.h"
#include "flatmachine/usermicro/MicroItems.h"
#include "flatmachine/usermicro/UwdFile.h"
#include "flatmachine/usermicro/UwdPages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using velmar::UwdPages;
using UwdPagesBytes = std::vector<std::uint8_t>;

constexpr std::size_t kUwdPagesItemBytes = 7168;
constexpr std::size_t kUwdPagesRowBytes = 112;

// The used size is the last set offset plus one: page index 2, row 5, value 9 gives 14336 + 560 +
// 64 + 9 + 1 = 14970. Page -1 is out of range, so its write is ignored and the size is 0.
TEST(UwdPages, UsedBytesEndAtTheLastNonZeroByte) {
    const struct {
        const char* name;
        int page, row, index;
        bool value;
        std::size_t used;
    } cases[] = {
        {.name = "nothing painted", .page = -1, .row = 0, .index = 0, .value = false, .used = 0},
        {.name = "page 1, row 1, colour 120",
         .page = 0,
         .row = 0,
         .index = 0,
         .value = false,
         .used = 1},
        {.name = "a value on page 3",
         .page = 2,
         .row = 5,
         .index = 9,
         .value = true,
         .used = 2 * kUwdPagesItemBytes + 5 * kUwdPagesRowBytes + 64 + 9 + 1},
        {.name = "the last value of the last page",
         .page = 63,
         .row = 63,
         .index = 47,
         .value = true,
         .used = UwdPages::kBytes},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // On the heap because one object takes 458752 bytes, 64 pages of 7168.
        auto pages = std::make_unique<UwdPages>();
        if (test.value) {
            pages->SetValue(test.page, test.row, test.index, 1);
        } else {
            pages->SetColour(test.page, test.row, test.index, 1);
        }
        EXPECT_EQ(pages->UsedBytes().size(), test.used);
    }
}

TEST(UwdPages, AssignCutsAfterSixtyFourPagesAndClearsWhatItLacks) {
    auto pages = std::make_unique<UwdPages>();
    pages->SetColour(10, 0, 0, 9);
    // The closing 5 lies past the last page and is cut, so the 7 at index 3 ends the used part, 4
    // bytes long.
    UwdPagesBytes longer(UwdPages::kBytes + 100, 0);
    longer[3] = 7;
    longer.back() = 5;
    pages->Assign(longer);
    EXPECT_EQ(pages->Colour(0, 0, 3), 7);
    EXPECT_EQ(pages->Colour(10, 0, 0), 0);
    EXPECT_EQ(pages->UsedBytes().size(), 4u);
}

TEST(UwdPages, PagesCopyAndClearAsWholesAndNothingOutOfRange) {
    auto pages = std::make_unique<UwdPages>();
    pages->SetColour(3, 63, 63, 4);
    pages->SetValue(3, 0, 0, 6);
    pages->CopyPage(3, 2);
    EXPECT_EQ(pages->Colour(2, 63, 63), 4);
    EXPECT_EQ(pages->Value(2, 0, 0), 6);
    pages->CopyPage(63, 64);
    pages->CopyPage(-1, 0);
    pages->ClearPage(3);
    EXPECT_EQ(pages->Colour(3, 63, 63), 0);
    EXPECT_EQ(pages->Colour(2, 63, 63), 4);
    // An index one past its range writes nothing. By offset alone, row 64 of page 0 would be row 0
    // of page 1, and value 48 of row 0 the first colour of row 1.
    pages->SetColour(64, 0, 0, 1);
    pages->SetValue(0, 64, 0, 1);
    pages->SetValue(0, 0, 48, 1);
    EXPECT_EQ(pages->Value(0, 0, 48), 0);
    EXPECT_EQ(pages->UsedBytes().size(), 2 * kUwdPagesItemBytes + 63 * kUwdPagesRowBytes + 64);
}

TEST(UwdPages, FillValueCoversBothEndRowsInEitherOrder) {
    auto pages = std::make_unique<UwdPages>();
    pages->FillValue(1, 4, 6, 2, 9);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(pages->Value(1, row, 4), row >= 2 && row <= 6 ? 9 : 0) << row;
    }
}

// 500 ms between digits still joins them, 501 ms does not. 255 is the largest number; after 30
// another 0 would make 300, and the result is 0.
TEST(ColorNumberEntry, DigitsWithinHalfASecondBuildANumberBelow256) {
    using namespace std::chrono_literals;
    const struct {
        const char* name;
        std::vector<int> digits;
        std::chrono::milliseconds gap;
        std::vector<int> numbers;
    } cases[] = {
        {"1, 2, 5 quickly", {1, 2, 5}, 100ms, {1, 12, 125}},
        {"3, 0, 0 quickly", {3, 0, 0}, 100ms, {3, 30, 0}},
        {"2, 5, 5 at the limit", {2, 5, 5}, 500ms, {2, 25, 255}},
        {"1, 2 after a pause", {1, 2}, 501ms, {1, 2}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        velmar::ColorNumberEntry entry;
        auto now = velmar::ColorNumberEntry::Clock::now();
        std::vector<int> numbers;
        for (const int digit : test.digits) {
            numbers.push_back(entry.Type(digit, now));
            now += test.gap;
        }
        EXPECT_EQ(numbers, test.numbers);
    }
}

class UwdFile : public testing::Test {
protected:
    // The file closes when `file` goes out of scope, so its bytes are written before the caller
    // reads the path. Each call replaces the last contents.
    QString Write(const QByteArray& bytes) {
        const QString path = m_folder.filePath(u"MICRO.UWD"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_folder;
};

// The tag alone gives an empty result, not none, and two bytes are too short for a tag and so
// count as data. The limit of 4 keeps four of ten bytes.
TEST_F(UwdFile, RawAndTaggedFormsGiveTheDataCutAtTheLimit) {
    EXPECT_EQ(velmar::ReadUwdFile(Write(QByteArray("\x01\x02\x03", 3)), 100),
              (UwdPagesBytes{1, 2, 3}));
    EXPECT_EQ(velmar::ReadUwdFile(Write(QByteArray("ZDU1\x07\x08", 6)), 100),
              (UwdPagesBytes{7, 8}));
    EXPECT_EQ(velmar::ReadUwdFile(Write(QByteArray("ZDU1", 4)), 100), UwdPagesBytes{});
    EXPECT_EQ(velmar::ReadUwdFile(Write(QByteArray("ZD", 2)), 100), (UwdPagesBytes{'Z', 'D'}));
    EXPECT_EQ(velmar::ReadUwdFile(Write(QByteArray(10, '\x05')), 4), UwdPagesBytes(4, 5));
    EXPECT_FALSE(velmar::ReadUwdFile(m_folder.filePath(u"NONE.UWD"_qs), 100));
}

// Start is no micro item and drops out, leaving Speed at 0 and 1 and Stitch at 2. Group 1 of Speed
// is 0 + 1 = 1; group 1 of Stitch would be 3, past the end, and -2 lies before the start.
TEST(MicroItems, ValueColumnsCountFromTheTypesFirstMicroItem) {
    stitchbed::CanvasInfoTag canvas;
    const struct {
        const char16_t* type;
        bool micro;
    } items[] = {{u"Start", false}, {u"Speed", true}, {u"Speed", true}, {u"Stitch", true}};
    for (const auto& item : items) {
        stitchbed::FuncLineItem& added =
            canvas.funcItems[static_cast<std::size_t>(canvas.nFuncCount++)];
        added.strTypeName = QString::fromUtf16(item.type);
        added.bFuncMicro = item.micro;
    }
    const auto micro = velmar::MicroItems(&canvas);
    ASSERT_EQ(micro.size(), 3u);
    EXPECT_EQ(velmar::MicroValueColumn(micro, u"Speed"_qs, 1), 1);
    EXPECT_EQ(velmar::MicroValueColumn(micro, u"Stitch"_qs, 0), 2);
    EXPECT_FALSE(velmar::MicroValueColumn(micro, u"Stitch"_qs, 1));
    EXPECT_FALSE(velmar::MicroValueColumn(micro, u"Speed"_qs, -2));
    EXPECT_FALSE(velmar::MicroValueColumn(micro, u"Start"_qs, 0));
    EXPECT_TRUE(velmar::MicroItems(nullptr).empty());
}

}  // namespace
