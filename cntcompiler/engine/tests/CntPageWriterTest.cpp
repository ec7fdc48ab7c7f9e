/*
 * Drives CntPageWriter with hand-made row requests and checks the 128-byte pages, the 80-byte yarn
 * stop records and the counters it leaves behind. A test sets option columns in a bitmap, fills
 * the systems of the pending request and calls Write, which packs the bitmap and has the writer
 * append to in-memory files. Page then reads a page back by its place in the file. The writer
 * empties the request after a successful page, so a test that writes several pages must fill the
 * systems again before each one, while the counters in the state carry on.
 */
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <optional>

namespace pellok {
namespace {

using platform::loadLe16;

// The state keeps plain pointers to the two devices and to the packed bitmap, so all of them live
// in the fixture beside it. A test that swaps a device must keep the new one alive until its last
// write.
class CntPageWriterTest : public ::testing::Test {
protected:
    static constexpr int Row = 2;

    CntPageWriterTest() {
        // A flag of 1 means that the row's clamp, expand and scissor events still wait for a page.
        // Each row but the first starts that way, so a test only has to set the columns.
        state.rowEventFlags.assign(options.Height(), 1);
        state.rowEventFlags[0] = 0;
        state.currentRow = Row;
        NextRowRequest(state.rowRequest, Row, 0);
        cntDevice.setBuffer(&cnt);
        ytxDevice.setBuffer(&ytx);
        EXPECT_TRUE(cntDevice.open(QIODevice::ReadWrite));
        EXPECT_TRUE(ytxDevice.open(QIODevice::ReadWrite));
        state.cntFile = &cntDevice;
        state.ytxFile = &ytxDevice;
    }

    // Packs the bitmap anew on each call, so options changed between two writes reach the next
    // page. Mode 0 writes a page and mode 1 only marks the last one as the end.
    bool Write(int mode = 0) {
        packed = options.Packed();
        state.optionBitmap = &*packed;
        return writer.WritePage(mode);
    }

    // The number counts pages in the file from 1 and is independent of state.pageNumber, which
    // some tests start at 3 to choose the parity: page 2 is bytes 128 to 255.
    cntfile::CntRecord Page(int number) const {
        cntfile::CntRecord page{};
        const auto at = static_cast<qsizetype>(128 * (number - 1));
        EXPECT_GE(cnt.size(), at + 128);
        std::copy_n(cnt.constData() + at, 128, page.begin());
        return page;
    }

    tagCntSystemEntry& System(int system) { return state.rowRequest.System(system); }

    // A front half that knits PAT code 1 of `line` with `carriers`.
    void Knit(int system, std::uint16_t line, std::uint8_t carriers) {
        // The request is filled directly, without an arrangement. Bit 1 of the knit mask stands
        // for code 1, and the line number is what makes the system count as used.
        auto& entry = System(system);
        entry.frontLine = line;
        entry.frontState = 1;
        entry.frontKnitMask = 0x0002;
        entry.carrierMask = carriers;
    }

    // State 2 in place of 1 makes the half a transfer. No carrier is set, as the tests using it
    // need no yarn.
    void Transfer(int system, std::uint16_t line) {
        auto& entry = System(system);
        entry.frontLine = line;
        entry.frontState = 2;
        entry.frontKnitMask = 0x0002;
    }

    CompileSettings settings;
    CompileState state{settings, false};
    OptionLookups lookups{state};
    CntPageWriter writer{state, lookups};
    test::TestBitmap options{110, 8};
    std::optional<PackedBitmap> packed;
    QByteArray cnt;
    QByteArray ytx;
    QBuffer cntDevice;
    QBuffer ytxDevice;
};

TEST_F(CntPageWriterTest, AnEmptyRequestGivesAnEmptyPageAndResetsForTheNextPass) {
    state.writer.yarnStopEntryCount = 5;
    // Shown rows are stored counted from 1, so this 6 must appear as 7 at byte 109, while system 2
    // keeps the request's row 2 and gives 3 at byte 111.
    System(1).shownRow = 6;

    ASSERT_TRUE(Write());

    ASSERT_EQ(cnt.size(), 128);
    const auto page = Page(1);
    for (std::size_t at = 0; at < 80; ++at) {
        EXPECT_EQ(page[at], 0) << at;
    }
    for (const std::size_t at : {80u, 83u, 86u}) {
        EXPECT_EQ(loadLe16(page, at), 0x0081) << at;
    }
    EXPECT_EQ(page[100], 0x80);
    EXPECT_EQ(page[101], 0);
    EXPECT_EQ(page[97], 1);
    EXPECT_EQ(page[113], 0x80);
    EXPECT_EQ(page[126], 0x80);
    EXPECT_EQ(page[127], 0);
    EXPECT_EQ(page[116], 0);
    EXPECT_EQ(loadLe16(page, 109), 7);
    EXPECT_EQ(loadLe16(page, 111), Row + 1);
    EXPECT_EQ(ytx.size(), 0);

    EXPECT_EQ(state.writer.pagesWritten, 1);
    EXPECT_EQ(state.writer.emptySystemSlots, 3);
    EXPECT_EQ(state.writer.yarnStopEntryCount, 0);
    EXPECT_EQ(state.pageNumber, 2);
    // The 6 set above is gone: the request is renewed for the current row once the page is
    // written.
    EXPECT_EQ(System(1).shownRow, Row);
}

TEST_F(CntPageWriterTest, TheArrangementAndThePageParityOrderTheSlots) {
    struct Case {
        int arrangement;
        int pageNumber;
        std::array<int, 3> systemInSlot;
    };
    // Arrangement 1 reverses the systems on odd pages and 3 does so on even ones; 2 swaps the
    // first two on both, and the other values tried keep system order.
    const Case cases[] = {
        {1, 3, {3, 2, 1}}, {1, 4, {1, 2, 3}}, {3, 3, {1, 2, 3}}, {3, 4, {3, 2, 1}},
        {2, 3, {2, 1, 3}}, {2, 4, {2, 1, 3}}, {0, 3, {1, 2, 3}}, {5, 4, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "arrangement " << c.arrangement << " page " << c.pageNumber);
        // The file starts over for each case, so that Page(1) is the page just written.
        cnt.clear();
        cntDevice.seek(0);
        state.pageNumber = c.pageNumber;
        for (std::uint8_t s = 1; s <= 3; ++s) {
            Knit(s, static_cast<std::uint16_t>(10 * s), static_cast<std::uint8_t>(1u << s));
            System(s).sourceRow = s;
            System(s).shownRow = static_cast<std::uint16_t>(20 + s);
            options.Set(24, s, static_cast<std::uint8_t>(30 + s));  // knit stitch
            options.Set(10, s, static_cast<std::uint8_t>(40 + s));  // system byte
        }
        // The page row is the source row of system 3, which the loop above set to 3; the
        // arrangement is read there and not at the rows of the other systems.
        options.Set(65, 3, static_cast<std::uint8_t>(c.arrangement));  // at the page row

        ASSERT_TRUE(Write());

        const auto page = Page(1);
        constexpr std::array<std::size_t, 3> carrierAt{80, 83, 86};
        // These bytes do not follow the even 20-byte spacing of the system blocks, so each slot's
        // offset is listed.
        constexpr std::array<std::size_t, 3> stitchAt{92, 125, 108};
        constexpr std::array<std::size_t, 3> knitRowAt{109, 111, 105};
        for (std::size_t k = 0; k < 3; ++k) {
            const int s = c.systemInSlot[k];
            EXPECT_EQ(loadLe16(page, 20 * k), 10 * s) << k;
            EXPECT_EQ(page[20 * k + 9], 40 + s) << k;
            EXPECT_EQ(page[carrierAt[k] + 1], 1 << s) << k;
            EXPECT_EQ(page[stitchAt[k]], 30 + s) << k;
            EXPECT_EQ(loadLe16(page, knitRowAt[k]), 21 + s) << k;
        }
        // The image itself stays in system order.
        EXPECT_EQ(state.pageImage.systems[0].front.patLine, 10);
    }
}

TEST_F(CntPageWriterTest, RackingBytesFollowThePassAndTheRackingColumns) {
    enum class Pass { Knit, Transfer, Clash };
    struct Case {
        const char* name;
        std::uint8_t passRack;
        std::uint8_t direction, needles, plus;
        Pass pass;
        bool noRacking;
        std::uint8_t board, pitches;
        int quarterUsed;
    };
    // The pass code and the columns add up with their directions. Code 13 is one needle to the
    // left and 14 one to the right, so 14 against 3 needles to the left leaves 2 to the left: bit
    // 0x40 set and a count of 2. In the last case the columns are ignored and only the one needle
    // to the right of code 14 remains.
    const Case cases[] = {
        {"pass code 13", 13, 0, 0, 0, Pass::Knit, false, 0xC0, 1, 0},
        {"pass code 14 against 3 needles", 14, 1, 3, 0, Pass::Knit, false, 0xC0, 2, 0},
        {"pass code 15 does not rack", 15, 0, 0, 0, Pass::Knit, false, 0x80, 0, 0},
        {"100 needles read as none", 0, 0, 100, 0, Pass::Knit, false, 0x80, 0, 0},
        {"plus 2", 0, 0, 5, 2, Pass::Knit, false, 0x82, 5, 0},
        {"plus 3 to the left", 0, 1, 4, 3, Pass::Knit, false, 0xC4, 4, 0},
        {"quarter pitch", 0, 0, 2, 1, Pass::Knit, false, 0x81, 2, 1},
        {"no quarter while transferring", 0, 0, 2, 1, Pass::Transfer, false, 0x80, 2, 0},
        {"no quarter on a needle clash", 0, 0, 2, 1, Pass::Clash, false, 0x80, 2, 0},
        {"columns ignored", 14, 1, 4, 3, Pass::Knit, true, 0x80, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cnt.clear();
        cntDevice.seek(0);
        // Cleared by hand so that each case shows whether its own page sets it.
        state.writer.quarterRackingUsed = 0;
        state.rowRequest.passRack = c.passRack;
        state.rowRequest.noRacking[2] = c.noRacking ? 1 : 0;
        if (c.pass == Pass::Transfer) {
            Transfer(1, 1);
        } else {
            Knit(1, 1, 1);
        }
        if (c.pass == Pass::Clash) {
            // The back half selects the same code 1 as the front knit mask, which makes the clash.
            // It drops the quarter pitch but keeps the 2 needles.
            System(1).backAltMask = 0x0002;
            System(1).backAltKind = 4;
        }
        options.Set(28, Row, c.direction).Set(29, Row, c.needles).Set(30, Row, c.plus);
        options.Set(31, Row, 7).Set(32, Row, 8);

        ASSERT_TRUE(Write());

        const auto page = Page(1);
        EXPECT_EQ(page[100], c.board);
        EXPECT_EQ(page[101], c.pitches);
        EXPECT_EQ(page[102], c.noRacking ? 0 : 7);
        EXPECT_EQ(page[103], c.noRacking ? 0 : 8);
        EXPECT_EQ(state.writer.quarterRackingUsed, c.quarterUsed);
    }
}

TEST_F(CntPageWriterTest, ActionCodesAndTheirModifiers) {
    struct Case {
        const char* name;
        bool back;
        std::uint8_t halfState, variant;
        std::uint16_t knitMask;
        std::uint8_t modifier;
        bool fbTransfer;
        // The code the machine is given and the code as built from state and variant. A modifier
        // raises only the first, from 8 to 9, and only on its own bed with a mask that selects a
        // real code.
        std::uint8_t used, built;
    };
    const Case cases[] = {
        {"no knit variant 2", false, 0, 2, 0x0002, 0, false, 12, 12},
        {"knit variant 5", false, 1, 5, 0x0002, 0, false, 18, 18},
        {"transfer variant 4", true, 3, 4, 0x0002, 0, false, 7, 7},
        {"transfer unknown variant", false, 2, 9, 0x0002, 0, false, 1, 1},
        {"unknown state", false, 4, 0, 0x0002, 0, false, 0, 0},
        {"front modifier", false, 1, 0, 0x0002, 11, false, 9, 8},
        {"front modifier, mark-only mask", false, 1, 0, 0x8000, 11, false, 8, 8},
        {"back modifier leaves the front", false, 1, 0, 0x0002, 12, false, 8, 8},
        {"back modifier", true, 1, 0, 0x0002, 12, false, 9, 8},
        {"fb transfer variant 1", false, 1, 1, 0x8000, 0, true, 10, 10},
        {"fb transfer variant 3", true, 1, 3, 0x8000, 0, true, 11, 11},
        {"fb transfer needs the mark-only mask", false, 1, 1, 0x0002, 0, true, 13, 13},
        {"mark-only mask without fb transfer", false, 1, 1, 0x8000, 0, false, 13, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cnt.clear();
        cntDevice.seek(0);
        // Changed after the writer was built, so the case works only while the state refers to
        // these settings and does not hold a copy.
        settings.fbTransfer = c.fbTransfer;
        auto& entry = System(2);
        entry.frontLine = 5;
        (c.back ? entry.backState : entry.frontState) = c.halfState;
        (c.back ? entry.backAltKind : entry.frontAltKind) = c.variant;
        (c.back ? entry.backKnitMask : entry.frontKnitMask) = c.knitMask;
        options.Set(18, Row, c.modifier);

        ASSERT_TRUE(Write());

        const auto page = Page(1);
        // With no arrangement set, system 2 fills the middle slot from byte 20, and its back half
        // starts 10 bytes later.
        const std::size_t half = 20 + (c.back ? 10 : 0);
        EXPECT_EQ(page[half + 2], c.used);
        EXPECT_EQ(page[half + 6], c.built);
        EXPECT_EQ(loadLe16(page, half + 3), c.knitMask);
    }
}

TEST_F(CntPageWriterTest, ClampExpandAndScissorReachOnlyTheFirstPageOfTheRow) {
    // The carrier mask has one bit for each carrier from bit 0, so system 1 knits with carrier 2
    // and system 2 with carrier 1.
    Knit(1, 1, 0x02);
    Knit(2, 2, 0x01);
    options.Set(75, Row, 2);   // clamp carrier 2
    options.Set(76, Row, 1);   // expand carrier 1
    options.Set(77, Row, 12);  // yarn out carrier 2
    options.Set(78, Row, 5);   // carrier 5 is not in the pass
    options.Set(80, Row, 3);   // scissor 3

    ASSERT_TRUE(Write());
    // The first write emptied the request, so system 2 is free on this page, which adds two empty
    // slots to the one of the first page.
    Knit(1, 1, 0x02);
    ASSERT_TRUE(Write());

    const auto first = Page(1);
    // Byte 85 has two bits per carrier, the lower for the clamp and the upper for the expand:
    // clamp 2 gives 0x04 and expand 1 gives 0x02, together 0x06.
    EXPECT_EQ(first[85], 0x06);
    EXPECT_EQ(first[82], 0x02);
    EXPECT_EQ(first[99], 0x04);
    const auto second = Page(2);
    EXPECT_EQ(second[85], 0);
    EXPECT_EQ(second[99], 0);
    // Taking the yarn out is not tied to the row's flag, so unlike the clamp and the scissor it
    // appears on the second page too.
    EXPECT_EQ(second[82], 0x02);

    EXPECT_EQ(state.rowEventFlags[Row], 0);
    EXPECT_EQ(state.writer.clampUsed, 1);
    // Both carriers knitted but only carrier 2 was taken out, so the bit of carrier 1 remains.
    EXPECT_EQ(state.writer.carriersNotTakenOut, 0x01);
    EXPECT_EQ(state.writer.emptySystemSlots, 1 + 2);
}

TEST_F(CntPageWriterTest, EveryRowThatThePassReadsAddsItsYarnEvents) {
    Knit(1, 1, 0x01);
    Knit(2, 2, 0x02);
    Knit(3, 3, 0x04);
    System(2).sourceRow = Row + 1;
    options.Set(77, Row, 1);      // yarn out carrier 1, read by systems 1 and 3
    options.Set(77, Row + 1, 2);  // yarn out carrier 2
    options.Set(75, Row + 1, 3);  // clamp carrier 3

    ASSERT_TRUE(Write());

    const auto page = Page(1);
    EXPECT_EQ(page[82], 0x03);
    // Clamp 3 uses the lower bit of the third pair, 1 << 4.
    EXPECT_EQ(page[85], 0x10);
    // Row only takes a yarn out, which does not use up its flag; the clamp at the next row does.
    EXPECT_EQ(state.rowEventFlags[Row], 1);
    EXPECT_EQ(state.rowEventFlags[Row + 1], 0);
}

TEST_F(CntPageWriterTest, BrandModeTakesTheScissorFromTheClampAndTheFourthYarnOutColumn) {
    // The fixture's state was built without brand mode, so this test needs its own state, lookups
    // and writer, and packs the bitmap itself because Write fills in the fixture's state.
    CompileState brand(settings, true);
    brand.rowEventFlags.assign(options.Height(), 1);
    NextRowRequest(brand.rowRequest, Row, 0);
    brand.cntFile = &cntDevice;
    brand.rowRequest.System(1).frontLine = 1;
    brand.rowRequest.System(1).carrierMask = 0x04;
    // Column 80 named a scissor in the other mode; here its 13 takes out carrier 3, and the
    // scissor follows the clamp's carrier 2 as bit 1.
    options.Set(75, Row, 2).Set(80, Row, 13);
    packed = options.Packed();
    brand.optionBitmap = &*packed;
    const OptionLookups brandLookups(brand);

    ASSERT_TRUE(CntPageWriter(brand, brandLookups).WritePage(0));

    const auto page = Page(1);
    EXPECT_EQ(page[82], 0x04);  // carrier 3 out
    EXPECT_EQ(page[85], 0x04);  // clamp 2
    EXPECT_EQ(page[99], 0x02);  // scissor 2
}

TEST_F(CntPageWriterTest, AFillerPassOrAFreeSystemTakesNoYarnEvents) {
    options.Set(75, Row, 1).Set(77, Row, 1);
    // A carrier mask alone does not put a system to work: without a line number it stays free and
    // its row is not asked for yarn events.
    System(1).carrierMask = 0x01;  // frontLine 0: free
    ASSERT_TRUE(Write());
    Knit(1, 1, 0x01);
    state.rowRequest.fillerPassMark = 1;
    ASSERT_TRUE(Write());

    for (const int n : {1, 2}) {
        EXPECT_EQ(Page(n)[85], 0) << n;
        EXPECT_EQ(Page(n)[82], 0) << n;
    }
    // Neither page may use up the flag, or the clamp would be lost to the next page that really
    // knits this row.
    EXPECT_EQ(state.rowEventFlags[Row], 1);
}

TEST_F(CntPageWriterTest, NipRowsRecordTheFirstExpandAndTheClampAfterIt) {
    settings.brevane = true;
    // Renews the request for the given row before knitting, so that all three systems read their
    // options there. A failed assertion leaves only the lambda, and the test goes on with its next
    // pass.
    const auto pass = [&](int row, int clamp, int expand) {
        state.currentRow = row;
        NextRowRequest(state.rowRequest, row, 0);
        Knit(1, 1, 1);
        options.Set(75, static_cast<std::uint32_t>(row), static_cast<std::uint8_t>(clamp));
        options.Set(76, static_cast<std::uint32_t>(row), static_cast<std::uint8_t>(expand));
        ASSERT_TRUE(Write());
    };
    // The expand row moves on from 2 to 3 while no clamp has been recorded. The clamp at row 5
    // ends that, so neither event of row 6 changes anything.
    pass(2, 0, 1);
    EXPECT_EQ(state.writer.lastExpandRow, 2);
    EXPECT_EQ(state.writer.firstClampRow, 0);
    pass(3, 0, 2);
    EXPECT_EQ(state.writer.lastExpandRow, 3);
    pass(5, 1, 0);
    pass(6, 2, 1);
    EXPECT_EQ(state.writer.lastExpandRow, 3);
    EXPECT_EQ(state.writer.firstClampRow, 5);
}

TEST_F(CntPageWriterTest, Byte104ChangesOnlyOnPagesThatTransfer) {
    struct Step {
        bool transfer;
        std::uint8_t pageRowFlag;    // column 98 at the page row
        std::uint8_t systemRowFlag;  // column 98 at system 2's row
        bool system3WithoutRow;      // makes the page row one outside the bitmap
        std::uint8_t expected;
    };
    // The order matters, as the steps share one writer and each page may depend on the one before:
    // the second step has no flag at all and still expects 1, because its page does not transfer.
    const Step steps[] = {
        {true, 5, 0, false, 1},   // any non-zero value counts as 1
        {false, 0, 0, false, 1},  // kept from the last transfer page
        {true, 0, 0, false, 0},
        {true, 0, 3, false, 1},  // from a system row when the page row has none
        {true, 5, 3, true, 1},   // no page row: the first system row gives it
    };
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(number);
        NextRowRequest(state.rowRequest, 4, 0);
        System(2).sourceRow = 1;
        if (step.system3WithoutRow) {
            // The page row comes from system 3, so taking away its source row leaves the page
            // without one and the writer must turn to the systems' rows.
            System(3).sourceRow = NoSourceRow;
        }
        options.Set(98, 4, step.pageRowFlag).Set(98, 1, step.systemRowFlag);
        step.transfer ? Transfer(1, 1) : Knit(1, 1, 1);
        ASSERT_TRUE(Write());
        EXPECT_EQ(Page(++number)[104], step.expected);
    }
}

TEST_F(CntPageWriterTest, StitchAndRollerBytes) {
    struct Case {
        const char* name;
        bool transfer;
        bool lycraTag;
        bool jacquardLycar;
        std::uint8_t stitch;
        std::array<std::uint8_t, 4> rollers;
    };
    const Case cases[] = {
        {"knit", false, false, false, 24, {35, 39, 43 + 128, 47 + 128}},
        {"transfer", true, false, false, 25, {36, 40, 44 + 128, 48 + 128}},
        {"lycra stitch", false, true, false, 10, {35, 39, 43 + 128, 47 + 128}},
        {"lycra rollers", false, true, true, 10, {10, 10, 138, 138}},
    };
    // Each column holds its own number, so an expected byte names the column it was read from: 24
    // for a knit stitch and 25 for a transfer. The last two roller bytes have 128 added, as in 43
    // + 128 = 171.
    for (std::uint8_t column = 24; column <= 48; ++column) {
        options.Set(column, Row, column);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cnt.clear();
        cntDevice.seek(0);
        settings.jacquardLycar = c.jacquardLycar;
        c.transfer ? Transfer(1, 1) : Knit(1, 1, 1);
        // The variant and the tag are set together for system 1. The stitch is then 10, which none
        // of these columns holds, and the rollers follow only with jacquardLycar.
        System(1).frontAltKind = c.lycraTag ? 1 : 0;
        state.rowRequest.systemTagA[0] = c.lycraTag ? 1 : 0;
        System(2).carrierMask = 1;  // not knitting: no stitch

        ASSERT_TRUE(Write());

        const auto page = Page(1);
        EXPECT_EQ(page[92], c.stitch);
        EXPECT_EQ(page[125], 0);
        EXPECT_EQ(page[93], c.rollers[0]);
        EXPECT_EQ(page[94], c.rollers[1]);
        EXPECT_EQ(page[95], c.rollers[2]);
        EXPECT_EQ(page[96], c.rollers[3]);
    }
}

TEST_F(CntPageWriterTest, SinkBitsFollowTheSlotsAndSinkEnabled) {
    state.pageNumber = 3;
    options.Set(65, Row, 1);  // system 3 in slot 0
    options.Set(85, Row, 1).Set(86, Row, 1);
    Knit(1, 1, 1);
    Transfer(3, 2);
    ASSERT_TRUE(Write());
    // On this odd page system 3 sits in slot 0 and system 1 in slot 2, so their bits are 0 and 2,
    // while the free system 2 leaves bit 1 clear.
    EXPECT_EQ(Page(1)[25], 0b101);  // system 2 is empty

    settings.sinkEnabled = true;
    // The first write moved the number on to 4, where arrangement 1 would keep system order;
    // setting it back to 3 keeps the transfer in slot 0, whose bit is the one that remains.
    state.pageNumber = 3;
    Knit(1, 1, 1);
    Transfer(3, 2);
    ASSERT_TRUE(Write());
    EXPECT_EQ(Page(2)[25], 0b001);
}

TEST_F(CntPageWriterTest, PassValuesAndTheUserMicroOverride) {
    Knit(1, 1, 0x01);
    Knit(2, 2, 0x02);
    System(2).sourceRow = 1;
    // The tags of the systems in use are combined, 0x10 | 0x20 = 0x30, and the 0x40 of the free
    // system 3 must stay out.
    state.rowRequest.systemTagB = {0x10, 0x20, 0x40};  // system 3 carries nothing
    state.rowRequest.cycleFirstPage = 0x1234;
    state.rowRequest.cycleCount = 9;
    state.rowRequest.intarsiaMark = PassMarkNone;
    state.rowRequest.bothBedsMark = PassMarkSet;
    options.Set(9, Row, 1);                 // the row names a user micro
    options.Set(24, Row, 33);               // replaced by the user micro
    // System 1 reads row 2 and system 2 reads row 1, so the page has to choose between 4 and 6.
    options.Set(26, Row, 4).Set(26, 1, 6);  // density: the largest
    options.Set(83, Row, 83).Set(84, Row, 84).Set(91, Row, 91);
    options.Set(24, 1, 44);  // row 1 names no user micro
    state.overrideSwitch = 1;
    state.overrideRecord[64 + 4] = 55;
    state.overrideRecord[64 + 27] = 1;  // column 65 is read without it

    ASSERT_TRUE(Write());

    const auto page = Page(1);
    EXPECT_EQ(page[92], 55);
    EXPECT_EQ(page[125], 44);
    // Had the override's 1 counted as the arrangement, this odd page would have the free system 3
    // in slot 0 and a line number of 0 here.
    EXPECT_EQ(loadLe16(page, 0), 1);  // in system order
    EXPECT_EQ(page[91], 6);
    EXPECT_EQ(page[127], 83);
    EXPECT_EQ(page[5], 84);
    EXPECT_EQ(page[107], 91);
    EXPECT_EQ(page[88], 0x30);
    EXPECT_EQ(loadLe16(page, 117), 0x1234);
    EXPECT_EQ(loadLe16(page, 119), 9);
    EXPECT_EQ(page[126], PassMarkSet);
}

TEST_F(CntPageWriterTest, YtxRecordsAreNumberedAndTheirStopsArranged) {
    settings.oneByOneNewConversion = true;
    state.pageNumber = 3;
    options.Set(65, Row, 1);  // system 3 in slot 0: the stops move two entries on
    state.rowRequest.intarsiaMark = PassMarkSet;
    // A stop is two bytes: a valid bit, the carrier from bit 2 and the top two bits of the needle,
    // then the needle's low eight bits. Needle 300 is 1 * 256 + 44, and the conversion doubles it
    // to 600, which is 2 * 256 + 88.
    state.rowRequest.yarnStops[0] = 0x80 | (3 << 2) | 1;  // carrier 3, needle 300
    state.rowRequest.yarnStops[1] = 300 - 256;
    state.rowRequest.yarnStops[2] = 0x0D;  // not valid: kept as it is
    state.rowRequest.yarnStops[3] = 0x22;
    Knit(1, 1, 1);

    ASSERT_TRUE(Write());  // page 3, record 0
    ASSERT_TRUE(Write());  // page 4: no stops
    // Each write clears the mark, so a pass with stops must set it again; page 4 went without it
    // and added no record.
    state.rowRequest.intarsiaMark = PassMarkSet;
    options.Set(65, Row, 0);
    settings.oneByOneNewConversion = false;
    ASSERT_TRUE(Write());  // page 5, record 1

    ASSERT_EQ(ytx.size(), 160);
    const auto* record = reinterpret_cast<const std::uint8_t*>(ytx.constData());
    for (std::size_t at = 0; at < 8; ++at) {
        EXPECT_EQ(record[at], 0) << at;
    }
    // A two-byte stop takes four bytes in the record, each byte followed by a zero, so moving two
    // entries on puts the first stop at byte 8.
    EXPECT_EQ(record[8], 0x80 | (3 << 2) | 2);  // needle 600
    EXPECT_EQ(record[9], 0);
    EXPECT_EQ(record[10], 600 - 512);
    EXPECT_EQ(record[12], 0x0D);
    EXPECT_EQ(record[14], 0x22);
    // The third page neither doubles nor moves its stops, yet its record matches the first,
    // because the request already holds the arranged ones.
    EXPECT_EQ(record[80 + 8], record[8]);  // the stops as written stay in the request

    EXPECT_EQ(Page(1)[113], PassMarkSet);
    EXPECT_EQ(loadLe16(Page(1), 114), 0);
    EXPECT_EQ(Page(2)[113], PassMarkNone);
    EXPECT_EQ(loadLe16(Page(2), 114), 0);
    EXPECT_EQ(loadLe16(Page(3), 114), 1);
    // The record index counts records and not pages: the third page in the file refers to record
    // 1.
    EXPECT_EQ(state.writer.ytxRecordsWritten, 2);
}

TEST_F(CntPageWriterTest, ADoubledStopBeyondTheLastNeedleIsRefused) {
    settings.oneByOneNewConversion = true;
    state.rowRequest.intarsiaMark = PassMarkSet;
    // The needle has ten bits, so 1023 is the highest; 512 fits as given, but doubled it becomes
    // 1024.
    state.rowRequest.yarnStops[0] = 0x80 | (1 << 2) | 2;  // needle 512
    Knit(1, 1, 1);

    EXPECT_FALSE(Write());

    EXPECT_EQ(writer.RefusedLimit(), cntfile::FormatLimit::NeedleOutOfRange);
    // The refusal comes before anything is written: both files stay empty and neither the page
    // count nor the page number moves.
    EXPECT_EQ(cnt.size(), 0);
    EXPECT_EQ(ytx.size(), 0);
    EXPECT_EQ(state.writer.pagesWritten, 0);
    EXPECT_EQ(state.pageNumber, 1);
}

TEST_F(CntPageWriterTest, NumbersBeyondTheirWordsAreRefused) {
    Knit(1, 0x4000, 1);  // the top two bits of a line number are the editor's marks
    EXPECT_FALSE(Write());
    EXPECT_EQ(writer.RefusedLimit(), cntfile::FormatLimit::CntPatLineNumberTooLarge);

    // The largest line number that fits in the 14 bits below the marks, so that only the page
    // number can cause the next refusal.
    Knit(1, 0x3FFF, 1);
    state.pageNumber = 65536;
    EXPECT_FALSE(Write());
    EXPECT_EQ(writer.RefusedLimit(), cntfile::FormatLimit::CntTooManyPages);
    EXPECT_EQ(cnt.size(), 0);

    state.pageNumber = 65535;
    EXPECT_TRUE(Write());
    // A successful write also clears the limit that the refusal before it had left.
    EXPECT_EQ(writer.RefusedLimit(), std::nullopt);
}

TEST_F(CntPageWriterTest, AFailedWriteIsNotReportedAsSuccess) {
    QByteArray readOnly;
    QBuffer device(&readOnly);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    state.cntFile = &device;
    EXPECT_FALSE(Write());
    // A device that fails is not a format limit, so a caller must test the answer of WritePage and
    // not only RefusedLimit.
    EXPECT_EQ(writer.RefusedLimit(), std::nullopt);
    EXPECT_EQ(state.writer.pagesWritten, 0);

    state.cntFile = &cntDevice;
    // The pass has stops but no file to put them in. The page file must stay empty too, so that no
    // page points at a record that was not written.
    state.ytxFile = nullptr;
    state.rowRequest.intarsiaMark = PassMarkSet;
    EXPECT_FALSE(Write());
    EXPECT_EQ(cnt.size(), 0);
}

TEST_F(CntPageWriterTest, TheEndMarkSetsOnlyByte116OfTheLastPage) {
    // With no page to mark, this counts as success and must not create one.
    ASSERT_TRUE(Write(1));  // no page yet: nothing to mark
    EXPECT_EQ(cnt.size(), 0);

    Knit(1, 1, 1);
    ASSERT_TRUE(Write());
    ASSERT_TRUE(Write());
    const QByteArray before = cnt;
    // Set so that the check below shows the end mark clearing the count as well, while the page
    // count and the page number stay where the two pages left them.
    state.writer.yarnStopEntryCount = 3;

    ASSERT_TRUE(Write(1));

    ASSERT_EQ(cnt.size(), before.size());
    for (qsizetype at = 0; at < cnt.size(); ++at) {
        // The second page starts at byte 128, so its end mark is byte 244; the same byte of the
        // first page must stay as it was.
        EXPECT_EQ(cnt[at], at == 128 + 116 ? 1 : before[at]) << at;
    }
    EXPECT_EQ(state.writer.yarnStopEntryCount, 0);
    EXPECT_EQ(state.writer.pagesWritten, 2);
    EXPECT_EQ(state.pageNumber, 3);
}

}  // namespace
}  // namespace pellok
