/*
 * Runs the converters for older OPT bitmaps, colour codes, user micro value bytes and the files
 * beside a set on small hand-made inputs, and compares single cells or bytes of the output. Inputs
 * mostly carry different values in different places, so an expected number tells which older
 * position it came from. The bitmap tests go through Converted(), which prepares the target before
 * it calls ConvertOtherOpt; the other tests call their converter directly. Cells are named by
 * function line and item, which GetFuncOffset turns into today's columns.
 */
#include "flatmachine/import/OlderForms.h"
#include "flatmachine/import/SetSideFiles.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/DatFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <numeric>

namespace {

using compile::CCompileAssist;
using velmar::OlderOpt;

using OlderFormsBytes = std::vector<std::uint8_t>;

// The colour table has to exist before a test writes cells, since QImage::setPixel rejects an
// index beyond the table of an Indexed8 image. The fill is needed too, because a new QImage holds
// uninitialised pixels.
QImage OlderFormsBlank(int width, int height) {
    QImage blank(width, height, QImage::Format_Indexed8);
    blank.setColorCount(256);
    blank.fill(0);
    return blank;
}

int OlderFormsColumn(std::uint32_t line, std::uint32_t item) {
    return static_cast<int>(CCompileAssist::GetFuncOffset(line, item));
}

struct OlderFormsItem {
    std::uint32_t line, item;
    int value;
};

// An older bitmap of `width` columns whose rows hold `items` (in today's
// columns) and `sources` (at older columns), converted as the import does.
QImage Converted(const OlderOpt& form, int rows, const std::vector<OlderFormsItem>& items,
                 const std::vector<std::pair<int, int>>& sources = {}) {
    QImage older = OlderFormsBlank(form.width, rows);
    for (int y = 0; y < rows; ++y) {
        for (const OlderFormsItem& i : items) {
            older.setPixel(OlderFormsColumn(i.line, i.item), y, static_cast<uint>(i.value));
        }
        // Written after the items, so a source wins where both name the same column.
        for (const auto& [column, value] : sources) {
            older.setPixel(column, y, static_cast<uint>(value));
        }
    }
    QImage converted = OlderFormsBlank(velmar::kOptColumns, rows);
    // The target must already hold the leading columns of the older rows when ConvertOtherOpt is
    // called, except for width 109, whose target starts as zeros. The copy reads kOptColumns bytes
    // per row, so any other width passed in must be at least that large.
    if (form.width != 109) {
        for (int y = 0; y < rows; ++y) {
            std::copy_n(older.constScanLine(y), velmar::kOptColumns, converted.scanLine(y));
        }
    }
    EXPECT_TRUE(velmar::ConvertOtherOpt(older, converted, form));
    return converted;
}

int OlderFormsAt(const QImage& opt, int y, std::uint32_t line, std::uint32_t item) {
    return opt.pixelIndex(OlderFormsColumn(line, item), y);
}

TEST(OlderOpt, A129ColumnBitmapTurnsRackingAndMarksOnlyTheBottomRow) {
    const QImage opt =
        Converted({.width = 129}, 5, {{8, 3, 3}, {8, 4, 3}, {19, 1, 7}}, {{107, 44}});
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE(y);
        // Image rows count from the top, so y 4 of 5 is the bottom one.
        const int bottom = y == 4 ? 1 : 0;
        EXPECT_EQ(OlderFormsAt(opt, y, 8, 3), 1);
        EXPECT_EQ(OlderFormsAt(opt, y, 8, 4), 0);
        EXPECT_EQ(OlderFormsAt(opt, y, 13, 1), bottom);
        EXPECT_EQ(OlderFormsAt(opt, y, 19, 1), bottom);
        EXPECT_EQ(OlderFormsAt(opt, y, 19, 2), 7);
        EXPECT_EQ(OlderFormsAt(opt, y, 18, 1), 44);
    }
}

TEST(OlderOpt, A130ColumnBitmapMovesCarriersIntoLine17) {
    const QImage plain =
        Converted({.width = 130}, 1, {{15, 6, 2}, {15, 1, 4}, {17, 5, 9}, {14, 1, 2}, {21, 1, 2}},
                  {{119, 2}, {122, 5}, {125, 6}, {104, 11}});
    EXPECT_EQ(OlderFormsAt(plain, 0, 17, 3), 4);
    EXPECT_EQ(OlderFormsAt(plain, 0, 15, 6), 0);
    EXPECT_EQ(OlderFormsAt(plain, 0, 17, 5), 0);
    EXPECT_EQ(OlderFormsAt(plain, 0, 15, 7), 2);
    EXPECT_EQ(OlderFormsAt(plain, 0, 14, 1), 0);
    EXPECT_EQ(OlderFormsAt(plain, 0, 21, 1), 0);
    EXPECT_EQ(OlderFormsAt(plain, 0, 17, 6), 3);
    EXPECT_EQ(OlderFormsAt(plain, 0, 17, 1), 5);
    EXPECT_EQ(OlderFormsAt(plain, 0, 17, 2), 6);
    EXPECT_EQ(OlderFormsAt(plain, 0, 18, 1), 11);

    // With a PXP member mode 7 is the carriage side, and mode 2 stays.
    const QImage pxp = Converted({.width = 130, .pxpPresent = true}, 2, {{14, 1, 7}, {21, 1, 2}});
    EXPECT_EQ(OlderFormsAt(pxp, 1, 15, 7), 2);
    EXPECT_EQ(OlderFormsAt(pxp, 1, 14, 1), 0);
    EXPECT_EQ(OlderFormsAt(pxp, 1, 21, 1), 2);
}

TEST(OlderOpt, Narrower107And111FormsTakeLine18FromTheirLastColumns) {
    for (const int width : {107, 111}) {
        SCOPED_TRACE(width);
        const QImage opt = Converted({.width = width}, 1, {{14, 1, 31}, {14, 2, 17}, {23, 1, 5}},
                                     {{104, 3}, {105, 4}});
        EXPECT_EQ(OlderFormsAt(opt, 0, 18, 1), 3);
        EXPECT_EQ(OlderFormsAt(opt, 0, 18, 2), 4);
        EXPECT_EQ(OlderFormsAt(opt, 0, 23, 1), 0);
        EXPECT_EQ(OlderFormsAt(opt, 0, 14, 2), width == 111 ? 1 : 17);
    }
}

TEST(OlderOpt, A109ColumnRowIsBuiltFromItsOwnColumns) {
    const std::vector<std::pair<int, int>> sources{{1, 21}, {5, 71}, {6, 16},  {28, 3},
                                                   {55, 6}, {60, 1}, {80, 1},  {107, 3},
                                                   {52, 9}, {95, 1}, {33, 12}, {40, 99}};
    for (const auto& [systems, side] : {std::pair{2, 2}, std::pair{3, 3}}) {
        SCOPED_TRACE(systems);
        const QImage opt = Converted({.width = 109, .systems = systems}, 1, {}, sources);
        EXPECT_EQ(OlderFormsAt(opt, 0, 1, 1), 21);
        EXPECT_EQ(OlderFormsAt(opt, 0, 14, 1), 81);
        EXPECT_EQ(OlderFormsAt(opt, 0, 14, 2), 16);  // 71 is no knit mode of the 16-to-1 rule
        EXPECT_EQ(OlderFormsAt(opt, 0, 8, 3), 2);
        EXPECT_EQ(OlderFormsAt(opt, 0, 15, 1), 6);
        EXPECT_EQ(OlderFormsAt(opt, 0, 17, 3), 6);
        EXPECT_EQ(OlderFormsAt(opt, 0, 15, 7), side);
        EXPECT_EQ(OlderFormsAt(opt, 0, 2, 1), 5);
        EXPECT_EQ(OlderFormsAt(opt, 0, 19, 1), 9);
        EXPECT_EQ(OlderFormsAt(opt, 0, 20, 1), 1);
        EXPECT_EQ(OlderFormsAt(opt, 0, 9, 1), 12);
        // Older column 40 is the only source of 99, so a single hit anywhere in the row means that
        // it was carried over.
        const uchar* row = opt.constScanLine(0);
        EXPECT_EQ(std::count(row, row + velmar::kOptColumns, 99), 0) << "a column not named";
    }
}

// The first call has a width that is not converted. The second has a known width but 3 rows
// against the 2 of the target, so the heights must agree.
TEST(OlderOpt, OtherSizesAreRefused) {
    QImage converted = OlderFormsBlank(velmar::kOptColumns, 2);
    EXPECT_FALSE(velmar::ConvertOtherOpt(OlderFormsBlank(108, 2), converted, {.width = 108}));
    EXPECT_FALSE(velmar::ConvertOtherOpt(OlderFormsBlank(129, 3), converted, {.width = 129}));
}

// Each byte must be mapped once, from its older value: 111 becomes 88 and 131 becomes 105, while
// 88 and 105 are older codes themselves and turn into 0 and 228. Replacing one code after another
// over the whole buffer could convert a byte twice.
TEST(OlderColours, The109GenerationCodesBecomeTodays) {
    OlderFormsBytes codes{170, 150, 225, 88, 141, 105, 108, 111, 121, 131, 138, 0, 87};
    velmar::ConvertBmp506(codes);
    EXPECT_EQ(codes, (OlderFormsBytes{130, 0, 225, 0, 1, 228, 112, 88, 109, 105, 118, 0, 87}));
}

TEST(OlderUserMicros, ValueBytesMoveToTheirNewOffsets) {
    std::array<std::uint8_t, velmar::kOlderUwdValueBytes> older{};
    // Older byte i starts as 100 + i, so a result gives away its source: 103 at offset 0 is byte
    // 3, and 142 at offset 46 is byte 42.
    std::iota(older.begin(), older.end(), std::uint8_t{100});
    older[0] = 71;
    older[1] = 16;
    std::array<std::uint8_t, compile::UwdValueBytes> values{};
    // A filler that no expected result uses, so the zeros at offsets 3 and 45 prove that the
    // conversion writes there too.
    values.fill(0xEE);
    velmar::ConvertUwd506(values, older);
    EXPECT_EQ(values[20], 81);
    EXPECT_EQ(values[21], 16);
    EXPECT_EQ(values[0], 103);
    EXPECT_EQ(values[4], 107);
    EXPECT_EQ(values[19], 122);
    // Older byte 24 arrives twice, here and at offset 36.
    EXPECT_EQ(values[22], 124);
    EXPECT_EQ(values[36], 124);
    EXPECT_EQ(values[46], 142);
    EXPECT_EQ(values[3], 0);
    EXPECT_EQ(values[45], 0);

    // With 21 in byte 0 the 16 of byte 1 becomes 1, which it did not with 71. Byte 29 drops from
    // 129 to 0, and offset 36 is now expected to be 0. The values are not refilled, so the second
    // conversion has to overwrite the first.
    older[0] = 21;
    older[29] = 0;
    velmar::ConvertUwd506(values, older);
    EXPECT_EQ(values[21], 1);
    EXPECT_EQ(values[36], 0);
}

TEST(SetSideFiles, YsyFormsReplaceWhatTheyCarry) {
    velmar::YsyHeader header;
    velmar::YsyBlocks blocks;
    // A 7 marks what a read leaves alone. The reads below share header and blocks, so their order
    // matters: the second one can only show that blocks are cleared because the first left the 7s
    // in them.
    header.fill(7);
    for (auto& block : blocks) {
        block.fill(7);
    }
    OlderFormsBytes sixteen(16);
    std::iota(sixteen.begin(), sixteen.end(), std::uint8_t{1});
    velmar::ReadYsyFile(sixteen, {.optWidth = 106}, header, blocks);
    EXPECT_TRUE(std::equal(sixteen.begin(), sixteen.end(), header.begin()));
    EXPECT_TRUE(std::all_of(header.begin() + 16, header.end(), [](auto b) { return b == 7; }));
    EXPECT_EQ(blocks[0][0], 7);

    // Beside a 109-column OPT: records of 16 bytes from byte 240, one value
    // from the low nibbles of bytes 4i and 4i + 1.
    OlderFormsBytes older(240 + 16, 0);
    // The low nibbles 3 and 4 join to 0x34; the high nibbles A and F do not count.
    older[240] = 0xA3;
    older[241] = 0xF4;
    velmar::ReadYsyFile(older, {.optWidth = 109}, header, blocks);
    EXPECT_EQ(blocks[0][0], 0x34);
    EXPECT_EQ(blocks[0][1], 0);
    EXPECT_EQ(blocks[1][0], 0) << "blocks are cleared first";

    // The tag decides the form although the width is 109. Behind its 4 bytes come 128 header bytes
    // and then whole block bytes, so the two last 9s land in blocks[0][0] and blocks[0][1].
    OlderFormsBytes tagged{'Z', 'D', 'Y', '1'};
    tagged.resize(4 + 128 + 2, 9);
    velmar::ReadYsyFile(tagged, {.optWidth = 109}, header, blocks);
    EXPECT_EQ(header[127], 9);
    EXPECT_EQ(blocks[0][1], 9);
    EXPECT_EQ(blocks[0][2], 0);
}

TEST(SetSideFiles, UwdFormsByTagAndOptWidth) {
    const OlderFormsBytes raw{1, 2, 3};
    EXPECT_EQ(velmar::ReadSetUwdFile(raw, {.optWidth = 106}), raw);
    // Here too the tag outranks the width: it is taken off and the rest is returned as it is.
    EXPECT_EQ(velmar::ReadSetUwdFile(OlderFormsBytes{'Z', 'D', 'U', '1', 5}, {.optWidth = 109}),
              OlderFormsBytes{5});

    // An older row has 110 bytes and a converted one 112, so byte 110 opens the second row and
    // lands at 112. The begun row counts in full, which gives 2 * 112 = 224 bytes. Colour codes
    // are mapped on the way, 170 to 130 and 160 to 120.
    OlderFormsBytes older(111, 0);
    older[0] = 170;
    older[110] = 160;
    const OlderFormsBytes rows = velmar::ReadSetUwdFile(older, {.optWidth = 109});
    ASSERT_EQ(rows.size(), 224u);
    EXPECT_EQ(rows[0], 130);
    EXPECT_EQ(rows[112], 120);
    EXPECT_TRUE(std::all_of(rows.begin() + 113, rows.end(), [](auto b) { return b == 0; }));

    // One block is the limit, so the ten bytes beyond it are cut off.
    const OlderFormsBytes huge(compile::UwdBlockBytes + 10, 1);
    EXPECT_EQ(velmar::ReadSetUwdFile(huge, {}).size(), compile::UwdBlockBytes);
}

TEST(SetSideFiles, OneByOneBitmapsOfOneAndEightBits) {
    // Qt's reader would swap this palette's colours and the bits with them.
    const std::optional<velmar::OneByOneTable> bits = velmar::ReadOneByOne(
        velmartest::OneBitBmp({"10000000", "00000000", "01000000", "00000001"}));
    // Rows come top first and the leftmost bit is column 0, so the third string sets cells[2][1].
    ASSERT_TRUE(bits);
    EXPECT_EQ(bits->rows, 4);
    EXPECT_EQ(bits->columns, 8);
    EXPECT_EQ(bits->cells[0][0], 1);
    EXPECT_EQ(bits->cells[2][1], 1);
    EXPECT_EQ(bits->cells[3][7], 1);
    EXPECT_EQ(bits->cells[0][1], 0);
    EXPECT_EQ(bits->cells[1][0], 0);

    // The image exceeds the 64 x 64 table in both directions, which makes (63, 63) the last cell
    // kept. Its index 5 must come out as 1.
    QImage large = OlderFormsBlank(70, 66);
    large.setPixel(63, 63, 5);
    QByteArray saved;
    QBuffer buffer(&saved);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && large.save(&buffer, "BMP"));
    const std::optional<velmar::OneByOneTable> clipped =
        velmar::ReadOneByOne({reinterpret_cast<const std::uint8_t*>(saved.constData()),
                              static_cast<std::size_t>(saved.size())});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->rows, 64);
    EXPECT_EQ(clipped->columns, 64);
    EXPECT_EQ(clipped->cells[63][63], 1);
    EXPECT_EQ(clipped->cells[0][0], 0);

    // The signature alone is not enough: four bytes end before the bitmap headers do.
    EXPECT_FALSE(velmar::ReadOneByOne(OlderFormsBytes{'B', 'M', 1, 2}));
}

}  // namespace
