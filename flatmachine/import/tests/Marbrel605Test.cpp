/*
 * Checks the conversion of Marbrel sets, four indexed bitmaps of options, knit, intarsia and
 * jacquard, into canvases and a function line, along with the readers for the two side files. Most
 * tests fill a few cells of a blank in-memory set, convert it and read single cells back, so a
 * failure points at one rule. The function line is read through the compiler's own offsets, which
 * ties the expected values to what the compiler looks up. The last group writes a set to a scratch
 * folder and imports it through the machine object, checking the bitmaps, the settings taken over
 * and the message boxes shown.
 */
#include "flatmachine/import/Marbrel605.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/DatFiles.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include "compiler/assist/CompileAssist.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using compile::CCompileAssist;
using velmar::MarbrelCodes;
using Bytes = std::vector<std::uint8_t>;

// A new QImage holds uninitialised pixels, so the fill is what makes an untouched cell read 0. The
// 256 colours have to be there before any pixel is set, because Qt rejects an index outside the
// colour table.
QImage Blank(int width, int height) {
    QImage blank(width, height, QImage::Format_Indexed8);
    blank.setColorCount(256);
    blank.fill(0);
    return blank;
}

// Rows are counted from the bottom, as the import walks them.
void Put(QImage& bitmap, int x, int row, int value) {
    // On an indexed image setPixel takes a palette index, not a colour. In a bitmap of 3 rows, row
    // 0 is written at y = 3 - 1 - 0 = 2.
    bitmap.setPixel(x, bitmap.height() - 1 - row, static_cast<uint>(value));
}
// Reads the palette index, since the codes live in the indices and the colours say nothing about
// them.
int Marbrel605At(const QImage& bitmap, int x, int row) {
    return bitmap.pixelIndex(x, bitmap.height() - 1 - row);
}
// The compiler numbers function-line cells by line and item; GetFuncOffset turns such a pair into
// the bitmap column.
int Marbrel605Item(const QImage& funcLine, int row, std::uint32_t line, std::uint32_t item) {
    return Marbrel605At(funcLine, static_cast<int>(CCompileAssist::GetFuncOffset(line, item)), row);
}

// A made-up Marbrel set of `width` x `rows` cells, empty until filled.
struct MadeSet {
    MadeSet(int width, int rows)
        : opt(Blank(velmar::kMarbrelOptColumns, rows)),
          knit(Blank(width, rows)),
          intarsia(Blank(width, rows)),
          jacquard(Blank(width, rows)) {}
    velmar::MarbrelSources Sources() const {
        return {.opt = opt, .knit = knit, .intarsia = intarsia, .jacquard = jacquard};
    }
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns one. When the conversion fails, the failure is recorded and the
    // caller goes on with empty canvases. The default of 1000 rows leaves room for the splits of
    // the tests that do not pass a limit.
    velmar::MarbrelCanvases Converted(int systems = 2, int canvasRows = 1000) const {
        const std::optional<velmar::MarbrelCanvases> canvases = velmar::ConvertMarbrel605(
            Sources(), {.systems = systems, .canvasRows = canvasRows, .palette = {}});
        EXPECT_TRUE(canvases.has_value());
        return canvases.value_or(velmar::MarbrelCanvases{});
    }
    QImage opt, knit, intarsia, jacquard;
};

TEST(Marbrel605Codes, TheTableGivesFirstAndSecondRowCodes) {
    struct Case {
        int code;
        MarbrelCodes codes;
    };
    // The first number goes into the row itself, the second into the extra row a split adds above
    // it. Code 88 knits 1 and then 15; 109 has no second code; 161 to 167 have only a second one,
    // which matters for rows made of nothing else.
    const Case cases[] = {
        {.code = 88, .codes = {1, 15}},   {.code = 99, .codes = {3, 17}},
        {.code = 119, .codes = {2, 15}},  {.code = 109, .codes = {111, 0}},
        {.code = 117, .codes = {233, 0}}, {.code = 130, .codes = {123, 0}},
        {.code = 140, .codes = {140, 0}}, {.code = 150, .codes = {124, 0}},
        {.code = 159, .codes = {1, 0}},   {.code = 161, .codes = {0, 21}},
        {.code = 167, .codes = {0, 27}},  {.code = 170, .codes = {127, 0}},
        {.code = 188, .codes = {19, 0}},  {.code = 220, .codes = {142, 0}},
        {.code = 237, .codes = {0, 97}},  {.code = 238, .codes = {146, 0}},
        {.code = 239, .codes = {3, 249}}, {.code = 255, .codes = {183, 0}},
        {.code = 16, .codes = {16, 0}},   {.code = 0, .codes = {0, 0}},
        {.code = 11, .codes = {1, 0}},    {.code = 13, .codes = {3, 0}},
        {.code = 14, .codes = {4, 0}},    {.code = 15, .codes = {5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velmar::MarbrelKnitCodes(static_cast<std::uint8_t>(c.code)), c.codes)
            << "code " << c.code;
    }
}

// Source row 0 holds a code with two halves, so it fills output rows 0 and 1, and source row 1
// moves up to row 2. That makes 4 rows out of 3.
TEST(Marbrel605Rows, Code88SplitsTheRowAndRewritesTheCopiedFunctionLine) {
    MadeSet set(8, 3);
    Put(set.knit, 2, 0, 88);
    Put(set.knit, 4, 1, 5);
    Put(set.jacquard, 1, 0, 7);
    // Pairs of option column and value, all put in row 0, the row that splits.
    const std::pair<int, int> options[] = {{1, 250}, {5, 22}, {6, 2},   {7, 3},
                                           {10, 2},  {25, 7}, {126, 1}, {134, 4}};
    for (const auto& [column, value] : options) {
        Put(set.opt, column, 0, value);
    }
    const velmar::MarbrelCanvases out = set.Converted();
    ASSERT_EQ(out.knit.height(), 4);
    EXPECT_EQ(out.rowsLeftOut, 0);
    EXPECT_EQ(Marbrel605At(out.knit, 2, 0), 1);
    EXPECT_EQ(Marbrel605At(out.knit, 2, 1), 15);
    EXPECT_EQ(Marbrel605At(out.knit, 4, 2), 5);
    EXPECT_EQ(Marbrel605At(out.jacquard, 1, 0), 7);
    // No intarsia cell was set and no row asks for pieces, so there is no intarsia canvas at all
    // rather than a blank one.
    EXPECT_TRUE(out.intarsia.isNull());
    EXPECT_EQ(out.funcLine.width(), velmar::kMarbrelOptColumns);
    // The option value 250 does not arrive as it is: the function line holds 199.
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 1, 1), 199);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 3, 1), 7);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 14, 1), 21);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 14, 2), 2);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 14, 3), 3);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 15, 1), 2);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 17, 1), 4);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 17, 6), 1);
    // The copy above keeps what the second row does not rewrite.
    EXPECT_EQ(Marbrel605Item(out.funcLine, 1, 1, 1), 199);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 1, 3, 1), 1);
    // These cells were filled in the first row and must be 0 in the second, or the copied row
    // would repeat settings that belong to the first half only.
    for (const auto& [line, item] :
         {std::pair{14u, 1u}, {14u, 3u}, {15u, 1u}, {17u, 1u}, {17u, 6u}}) {
        EXPECT_EQ(Marbrel605Item(out.funcLine, 1, line, item), 0) << line << "," << item;
    }
    // Source row 1 has no options, so nothing of the split row below may carry over into it.
    EXPECT_EQ(Marbrel605Item(out.funcLine, 2, 3, 1), 0);
}

// Codes 161 to 167 have no first half, so their second codes, 21 to 27, go straight into the one
// row and the height stays 2.
TEST(Marbrel605Rows, ARowOfTransfersOnlyIsNotSplit) {
    MadeSet set(8, 2);
    for (int x = 0; x < 7; ++x) {
        Put(set.knit, x, 0, 161 + x);
    }
    Put(set.opt, 134, 0, 4);
    const velmar::MarbrelCanvases out = set.Converted();
    ASSERT_EQ(out.knit.height(), 2);
    EXPECT_EQ(Marbrel605At(out.knit, 0, 0), 21);
    EXPECT_EQ(Marbrel605At(out.knit, 6, 0), 27);
    // The row gets the same 1 that the second half of a split gets, but option 134 keeps its 4
    // here, as there is no first half to hold it.
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 3, 1), 1);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 17, 1), 4);
}

// Three split rows turn 100 source rows into 103, so the mark in source row 99 is found at row
// 102.
TEST(Marbrel605Rows, SplitsGrowTheBitmapsAsFarAsTheCanvasAllows) {
    MadeSet set(4, 100);
    for (int row = 0; row < 3; ++row) {
        Put(set.knit, 0, row, 88);
    }
    Put(set.knit, 1, 99, 5);
    EXPECT_EQ(set.Converted(2, 200).knit.height(), 103);
    EXPECT_EQ(Marbrel605At(set.Converted(2, 200).knit, 1, 102), 5);
    // With 100 canvas rows, source rows 0 to 2 use six of them and the remaining 94 take rows 3 to
    // 96, leaving out 97, 98 and 99.
    const velmar::MarbrelCanvases cut = set.Converted(2, 100);
    EXPECT_EQ(cut.knit.height(), 100);
    EXPECT_EQ(cut.rowsLeftOut, 3);  // the walk ends after source row 96
    // One more canvas row lets source row 97 in, so two are left out.
    EXPECT_EQ(set.Converted(2, 101).rowsLeftOut, 2);
}

TEST(Marbrel605Rows, PiecesTakeCarriersWhenTheRowAsksForThem) {
    // Pieces at columns 0-1, 3, 5, ..., 23: twelve pieces.
    MadeSet set(24, 1);
    Put(set.knit, 0, 0, 1);
    for (int x = 1; x < 24; x += 2) {
        Put(set.knit, x, 0, 1);
    }
    // Option 81 is what makes the row ask for pieces. With 9 in option 10 and nothing in the later
    // carrier columns, no piece gets a carrier, and so no intarsia canvas is made.
    Put(set.opt, 81, 0, 1);
    Put(set.opt, 10, 0, 9);
    const velmar::MarbrelCanvases uncoloured = set.Converted();
    EXPECT_TRUE(uncoloured.intarsia.isNull());
    EXPECT_EQ(Marbrel605Item(uncoloured.funcLine, 0, 15, 1), 0);

    Put(set.opt, 10, 0, 2);
    // Piece 0 reads option 10, and pieces 1 to 8 read options 14 to 21. The value is p + 2, except
    // that piece 3 gets 9, the value that gives no carrier; piece 7 comes to 9 as well, by 7 + 2.
    for (int p = 1; p < 9; ++p) {
        Put(set.opt, 13 + p, 0, p == 3 ? 9 : p + 2);
    }
    const velmar::MarbrelCanvases out = set.Converted();
    // Pieces are runs of knit cells with gaps between them. From piece 1 on, piece n stands at
    // column 2n + 1, which gives the columns read below.
    EXPECT_EQ(out.pieces, 12);
    ASSERT_FALSE(out.intarsia.isNull());
    EXPECT_EQ(Marbrel605At(out.intarsia, 0, 0), 2);
    EXPECT_EQ(Marbrel605At(out.intarsia, 1, 0), 2);
    // Column 2 is a gap between two pieces, so it takes no carrier.
    EXPECT_EQ(Marbrel605At(out.intarsia, 2, 0), 0);
    EXPECT_EQ(Marbrel605At(out.intarsia, 3, 0), 3);    // piece 1: opt 14
    EXPECT_EQ(Marbrel605At(out.intarsia, 7, 0), 0);    // piece 3: opt 16 is 9
    EXPECT_EQ(Marbrel605At(out.intarsia, 17, 0), 10);  // piece 8: opt 21
    EXPECT_EQ(Marbrel605At(out.intarsia, 23, 0), 10);  // piece 11 takes the ninth's
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 14, 1), 81);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 14, 2), 3);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 0, 15, 1), 0);
}

// Row 1 asks for pieces but its knit is blank, so none can be found and the walk stops there. Row
// 2 has intarsia, jacquard and an option in the source, and all three must come out as 0.
TEST(Marbrel605Rows, PiecesOfAnEmptyKnitEndTheWalkAndLeaveTheRowsAboveEmpty) {
    MadeSet set(4, 3);
    set.intarsia.fill(5);
    set.jacquard.fill(6);
    Put(set.opt, 81, 1, 1);
    Put(set.opt, 1, 2, 7);
    const velmar::MarbrelCanvases out = set.Converted();
    ASSERT_FALSE(out.intarsia.isNull());
    // Row 1 asks for pieces: its intarsia and jacquard are copied, no more.
    EXPECT_EQ(Marbrel605At(out.intarsia, 3, 1), 5);
    EXPECT_EQ(Marbrel605At(out.jacquard, 3, 1), 6);
    EXPECT_EQ(Marbrel605At(out.intarsia, 0, 2), 0);
    EXPECT_EQ(Marbrel605At(out.jacquard, 0, 2), 0);
    EXPECT_EQ(Marbrel605Item(out.funcLine, 2, 1, 1), 0);
    EXPECT_EQ(out.pieces, 0);
    // Row 2 was emptied in the output only. The set still shares its images with the caller, so
    // the conversion must not write through to them.
    EXPECT_EQ(Marbrel605At(set.intarsia, 0, 2), 5);  // the set is left as it was
}

TEST(Marbrel605Rows, ASetWithoutSplitsMovedInBecomesItsCanvases) {
    MadeSet made(4, 2);
    Put(made.knit, 0, 0, 1);
    Put(made.knit, 1, 1, 17);  // recoded to 14
    Put(made.intarsia, 2, 0, 3);
    Put(made.jacquard, 3, 1, 4);
    // The addresses have to be taken before the moves below, which leave the images in `made`
    // without their pixels. constBits is used because bits() could detach and copy the data.
    const std::array<const uchar*, 3> bits{made.knit.constBits(), made.intarsia.constBits(),
                                           made.jacquard.constBits()};
    velmar::MarbrelSources set{.opt = std::move(made.opt),
                               .knit = std::move(made.knit),
                               .intarsia = std::move(made.intarsia),
                               .jacquard = std::move(made.jacquard)};
    const std::optional<velmar::MarbrelCanvases> out = velmar::ConvertMarbrel605(
        std::move(set), {.systems = 2, .canvasRows = 10, .palette = QList<QRgb>(256, 0xFF00FF00)});
    ASSERT_TRUE(out);
    // Equal addresses show that the conversion recoded the pixels in place and made no second
    // buffer. This holds for a set that is handed over by move and needs no extra rows.
    EXPECT_EQ(out->knit.constBits(), bits[0]);
    EXPECT_EQ(out->intarsia.constBits(), bits[1]);
    EXPECT_EQ(out->jacquard.constBits(), bits[2]);
    EXPECT_EQ(Marbrel605At(out->knit, 0, 0), 1);
    EXPECT_EQ(Marbrel605At(out->knit, 1, 1), 14);
    EXPECT_EQ(Marbrel605At(out->intarsia, 2, 0), 3);
    EXPECT_EQ(Marbrel605At(out->jacquard, 3, 1), 4);
    // The pixels keep their indices; the palette passed in gives them their colours.
    EXPECT_EQ(out->knit.color(1), 0xFF00FF00);
}

TEST(Marbrel605Rows, OptionColumnsByTheirTables) {
    struct Case {
        int systems, column, value;
        std::uint32_t line, item;
        int expected;
    };
    // Some options depend on the number of systems. Option 87 with value 2 gives the system count
    // itself, 2, 3 or 4, while value 5 gives 1 on one system and 0 on two.
    const Case cases[] = {
        {.systems = 2, .column = 87, .value = 2, .line = 15, .item = 7, .expected = 2},
        {.systems = 3, .column = 87, .value = 2, .line = 15, .item = 7, .expected = 3},
        {.systems = 4, .column = 87, .value = 2, .line = 15, .item = 7, .expected = 4},
        {.systems = 3, .column = 87, .value = 3, .line = 15, .item = 7, .expected = 2},
        {.systems = 1, .column = 87, .value = 5, .line = 15, .item = 7, .expected = 1},
        {.systems = 2, .column = 87, .value = 5, .line = 15, .item = 7, .expected = 0},
        {.systems = 2, .column = 5, .value = 71, .line = 14, .item = 2, .expected = 1},
        {.systems = 2, .column = 8, .value = 140, .line = 15, .item = 4, .expected = 2},
        {.systems = 2, .column = 43, .value = 4, .line = 8, .item = 3, .expected = 3},
        {.systems = 2, .column = 34, .value = 6, .line = 22, .item = 1, .expected = 1},
        {.systems = 2, .column = 102, .value = 3, .line = 20, .item = 1, .expected = 1},
        {.systems = 2, .column = 127, .value = 2, .line = 17, .item = 6, .expected = 3},
        {.systems = 2, .column = 131, .value = 6, .line = 17, .item = 2, .expected = 6},
        {.systems = 2, .column = 116, .value = 8, .line = 2, .item = 1, .expected = 8},
    };
    for (const Case& c : cases) {
        // Each case starts from a blank set, so an option of an earlier case cannot affect the
        // result.
        MadeSet set(2, 1);
        Put(set.opt, c.column, 0, c.value);
        EXPECT_EQ(Marbrel605Item(set.Converted(c.systems).funcLine, 0, c.line, c.item), c.expected)
            << "opt " << c.column << " = " << c.value << " on " << c.systems << " systems";
    }
}

TEST(Marbrel605Rows, MembersOfAnotherSizeAreNamed) {
    MadeSet set(6, 4);
    EXPECT_EQ(velmar::MismatchedMarbrelMember(set.Sources()), QString());
    // The wrong sizes pile up from here on, and each step expects the newest one to be named. This
    // fixes the order of the checks: options before intarsia, intarsia before jacquard.
    set.jacquard = Blank(6, 5);
    EXPECT_EQ(velmar::MismatchedMarbrelMember(set.Sources()), u".JQD"_qs);
    set.intarsia = Blank(5, 4);
    EXPECT_EQ(velmar::MismatchedMarbrelMember(set.Sources()), u".INA"_qs);
    set.opt = Blank(velmar::kMarbrelOptColumns, 3);
    EXPECT_EQ(velmar::MismatchedMarbrelMember(set.Sources()), u".OPT"_qs);
}

// Builds a 272-byte header with the mark in its first 5 bytes and the values 40 to 55 at bytes 32
// to 47, followed by the 8-byte records. The mark must have at least 5 characters, as that many
// are copied.
Bytes MarbrelYsy(const char* mark, const std::vector<std::array<std::uint8_t, 8>>& records) {
    Bytes file(272, 0);
    std::copy_n(mark, 5, file.begin());
    for (std::size_t i = 0; i < 16; ++i) {
        file[32 + i] = static_cast<std::uint8_t>(40 + i);
    }
    for (const auto& record : records) {
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

TEST(Marbrel605SideFiles, AV605YsyInAnyCaseReplacesHeaderAndBlocks) {
    velmar::YsyHeader header{};
    header.fill(1);
    velmar::YsyBlocks blocks{};
    // No record reaches this cell, so it can become 0 only if the reader clears the blocks before
    // filling them.
    blocks[5][5] = 9;
    std::vector<std::array<std::uint8_t, 8>> records(130);
    // The first byte counts sixteens and the third is added to it: 3 and 4 give 0x34. Record 129
    // lands in block 1 at place 1, as a block takes 128 records, and its 0x1F2 does not fit in a
    // byte.
    records[0] = {3, 0, 4};
    records[129] = {0x1F, 0, 0x02};
    ASSERT_TRUE(velmar::ReadMarbrelYsy(MarbrelYsy("v6.05", records), header, blocks));
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[15], 55);
    // Only the first 16 header bytes come from the file; the rest keep what they held.
    EXPECT_EQ(header[16], 1);
    EXPECT_EQ(blocks[0][0], 0x34);
    EXPECT_EQ(blocks[1][1], 0xF2);  // the low 8 bits
    EXPECT_EQ(blocks[5][5], 0);

    // A wrong version mark or a file too short for the header must be refused before anything is
    // written, so the earlier values survive.
    const velmar::YsyBlocks before = blocks;
    EXPECT_FALSE(velmar::ReadMarbrelYsy(MarbrelYsy("V6.04", records), header, blocks));
    EXPECT_FALSE(velmar::ReadMarbrelYsy(Bytes{'V', '6'}, header, blocks));
    EXPECT_EQ(blocks, before);
    EXPECT_EQ(header[0], 40);
}

// A record has 71 bytes: 16 of colour, then 55 values. The keys count from the first value, so
// they must stay below 55.
Bytes UwdRecord(std::uint8_t colour, std::initializer_list<std::pair<int, std::uint8_t>> values) {
    Bytes record(71, 0);
    std::fill_n(record.begin(), 16, colour);
    for (const auto& [r, value] : values) {
        record[16 + static_cast<std::size_t>(r)] = value;
    }
    return record;
}

// Gives the offset of a row in the block of user micros, where each item takes UwdItemBytes and
// each of its rows UwdRowBytes.
std::size_t RowAt(int item, int row) {
    return static_cast<std::size_t>(item) * compile::UwdItemBytes +
           static_cast<std::size_t>(row) * compile::UwdRowBytes;
}

TEST(Marbrel605SideFiles, UwdRecordsFillTheFirst64RowsOfEachItem) {
    Bytes file;
    // Values move to other places in the row and some are recoded on the way: value 0 goes to byte
    // 84, where 22 becomes 21, and value 24 goes to byte 72, where 3 becomes 2. Others, such as
    // value 1 at byte 85, arrive unchanged.
    file = UwdRecord(1, {{0, 22}, {1, 6}, {4, 7}, {17, 8}, {24, 3}, {35, 9}, {49, 3}, {50, 5}});
    for (int k = 1; k < 129; ++k) {
        const Bytes record = UwdRecord(static_cast<std::uint8_t>(k), {{0, 19}});
        file.insert(file.end(), record.begin(), record.end());
    }
    // Twenty bytes cover the 16 colours and the first four values. The reader uses what is there,
    // and the checked byte beyond it stays 0.
    file.resize(file.size() + 20, 4);  // a short record 129
    const Bytes data = velmar::ReadMarbrelUwd(file);
    ASSERT_EQ(data.size(), compile::UwdBlockBytes);
    const std::uint8_t* row = data.data() + RowAt(0, 0);
    EXPECT_EQ(row[47], 0);
    EXPECT_EQ(row[48], 1);
    EXPECT_EQ(row[63], 1);
    EXPECT_EQ(row[84], 21);
    EXPECT_EQ(row[85], 6);
    EXPECT_EQ(row[87], 7);
    EXPECT_EQ(row[65], 8);
    EXPECT_EQ(row[72], 2);
    EXPECT_EQ(row[83], 9);
    EXPECT_EQ(row[110], 1);
    EXPECT_EQ(row[111], 5);
    // Record 63 fills the last row the file can reach in item 0. Its value 19 is recoded to 81.
    EXPECT_EQ(data[RowAt(0, 63) + 48], 63);
    EXPECT_EQ(data[RowAt(0, 63) + 84], 81);
    // Record 64 has no row; record 128 is row 0 of item 1, 129 its row 1.
    EXPECT_EQ(velmar::ReadMarbrelUwd(std::span(file).first(65 * 71))[RowAt(1, 0) + 48], 0);
    EXPECT_EQ(data[RowAt(1, 0) + 48], 128);
    EXPECT_EQ(data[RowAt(1, 1) + 48], 4);
    EXPECT_EQ(data[RowAt(1, 1) + 64], 0);
}

TEST(Marbrel605SideFiles, RecordsBeyondTheLastItemAreLeftOut) {
    const Bytes record = UwdRecord(7, {});
    Bytes file;
    // This writes 8193 records, one more than 64 items of 128 can use. The last one kept is 63 *
    // 128 + 63 = 8127, and the result must not grow for the extra one.
    for (std::size_t k = 0; k <= 64 * 128; ++k) {
        file.insert(file.end(), record.begin(), record.end());
    }
    const Bytes data = velmar::ReadMarbrelUwd(file);
    ASSERT_EQ(data.size(), compile::UwdBlockBytes);
    EXPECT_EQ(data[RowAt(63, 63) + 48], 7);
}

// The import of a set written in a scratch folder.
class Marbrel605Import : public velmartest::MachineDatabaseCopy {
protected:
    // The presenter is cleared last, so that the box counts in the tests cover only what the
    // import itself shows.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(24, 20);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
    }

    QString Path(const QString& name) const { return QDir(m_folder).filePath(name); }
    // The format is named because Qt would otherwise go by the suffix, and .OPT, .INA and .JQD are
    // no image formats. A failed ASSERT leaves only this helper, not the test that called it.
    void Write(const MadeSet& set) {
        ASSERT_TRUE(set.opt.save(Path(u"M.OPT"_qs), "BMP"));
        ASSERT_TRUE(set.knit.save(Path(u"M.BMP"_qs), "BMP"));
        ASSERT_TRUE(set.intarsia.save(Path(u"M.INA"_qs), "BMP"));
        ASSERT_TRUE(set.jacquard.save(Path(u"M.JQD"_qs), "BMP"));
    }
    // The length is passed along because the bytes contain zeros, which would end a plain C
    // string.
    void WriteFile(const QString& name, const Bytes& bytes) {
        vektest::writeFile(Path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size())));
    }
    // The list is emptied first, so whatever it holds afterwards came from this import. Only the
    // knit bitmap is named; the other members are found from its path.
    bool Import() {
        m_bitmaps.clear();
        return m_machine->ImportFile(Path(u"M.BMP"_qs), m_bitmaps);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    std::list<stitchbed::BitmapInfoTag> m_bitmaps;
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(Marbrel605Import, ASetWith140OptColumnsIsReadWithItsSideFiles) {
    MadeSet set(24, 20);
    // The split makes 21 rows out of 20, one more than the canvas has, which leads to the box
    // checked at the end.
    Put(set.knit, 3, 0, 88);
    // One intarsia cell is enough for that view to appear. The jacquard stays blank, so no bitmap
    // is expected for it.
    Put(set.intarsia, 3, 1, 2);
    Write(set);
    std::vector<std::array<std::uint8_t, 8>> records(2);
    records[1] = {1, 0, 2};
    WriteFile(u"M.YSY"_qs, MarbrelYsy("V6.05", records));
    WriteFile(u"m.uwd"_qs, UwdRecord(5, {}));

    ASSERT_TRUE(Import());
    std::vector<QString> types;
    for (const auto& bitmap : m_bitmaps) {
        types.push_back(bitmap.strViewType);
        EXPECT_EQ(bitmap.pBitmap->colorTable(), m_machine->GetCanvasPalette({})->colorTable());
    }
    EXPECT_EQ(types, (std::vector<QString>{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_INTARSIA"_qs,
                                           u"VIEW_TYPE_FUNC_LINE"_qs}));
    const QImage& knit = *m_bitmaps.front().pBitmap;
    EXPECT_EQ(knit.height(), 20);
    EXPECT_EQ(Marbrel605At(knit, 3, 1), 15);
    // Record 1 holds 1 and 2, which combine to 1 * 16 + 2 = 0x12 at place 1 of block 0.
    EXPECT_EQ(m_machine->YarnSettings()[0][1], 0x12);
    EXPECT_EQ(m_machine->UserMicros().size(), compile::UwdBlockBytes);
    // Byte 48 is where the colours of row 0 of item 0 begin.
    EXPECT_EQ(m_machine->UserMicros()[48], 5);
    // The canvas has 20 rows: the top source row found no place.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.endsWith(u": 1."_qs));
}

TEST_F(Marbrel605Import, AMemberOfAnotherSizeRefusesTheSetByName) {
    MadeSet set(24, 20);
    set.intarsia = Blank(24, 19);
    Write(set);
    // A value put in beforehand shows that a refused set leaves the machine's user micros alone.
    m_machine->UserMicros() = {4};
    EXPECT_FALSE(Import());
    EXPECT_TRUE(m_bitmaps.empty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"M.INA"_qs));
    EXPECT_EQ(m_machine->UserMicros(), Bytes{4});
}

// The import still succeeds when a member is absent, so the return value cannot tell which way the
// set was read; the text of the box does.
TEST_F(Marbrel605Import, WithoutAJacquardTheSetIsAnOrdinaryOne) {
    MadeSet set(24, 20);
    Write(set);
    ASSERT_TRUE(QFile::remove(Path(u"M.JQD"_qs)));
    EXPECT_TRUE(Import());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"option bitmap err."_qs);
}

}  // namespace
