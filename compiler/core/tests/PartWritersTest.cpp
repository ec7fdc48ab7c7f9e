/*
 * Checks byte by byte how the compile core turns its finished lists into the binary parts of an
 * HCD file. A test calls Start to get a small pattern and a measured core, fills the core's lists
 * directly or through AddPage, runs a writer and reads the result from the pattern's slot, since
 * both objects work on one record set. For the PAT part the order is fixed: the pages' lines, the
 * sequence lines, the header line, then the write. One test carries six parts through a real file
 * and back, and the last checks the needle range search on its own.
 */
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdRead.h"
#include "compiler/tests/CoreFixture.h"
#include "compiler/tests/TestBytes.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using compile::CCompileCore;
using compile::tagDataBufferInfo;
using compiletest::CompileFailure;
using compiletest::CorePattern;

// Copies the part, so the result stays valid after a later write or Release changes the part's own
// memory.
Bytes BytesOf(const tagDataBufferInfo& part) {
    const std::span<const std::uint8_t> bytes = part.bytes();
    return {bytes.begin(), bytes.end()};
}

// `count` bytes of `bytes` from `from` on.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    // Nothing is checked here: from + count must not pass the end. An ASSERT_EQ on the size before
    // a slice ends the test instead of reading beyond the vector.
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Words in the parts are little-endian, so the bytes 0x0C 0x00 read as 12. `at` is a byte offset,
// not a word index: the third word of a line is at 4.
std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return platform::loadLe16(bytes, at);
}

// A core over a pattern `width` needles wide whose end mark stands on its
// fourth row, measured as the first stages leave it.
class PartWriters : public testing::Test {
protected:
    // `dress` runs after the defaults and before the core is bound and measured, so a test can
    // override the defaults and the measuring already sees the change. A test may call Start
    // again; pattern and core are then both replaced.
    void Start(std::uint32_t width, const std::function<void(CorePattern&)>& dress = {}) {
        pattern = std::make_unique<CorePattern>(width, 6);
        pattern->Knit(0, Bytes(width, 1));
        // Sets the end mark on row 3, counted from 0. The core therefore works with 4 rows
        // although the pattern has 6.
        pattern->Func(3, 20, 1, 1);
        pattern->machine.knittingSystems = 2;
        if (dress) {
            dress(*pattern);
        }
        core = std::make_unique<CCompileCore>();
        // Binding comes first because the stages below work on the bound records. The writers
        // later store their parts in this same set.
        core->BindRecords(pattern->set, pattern->machine, pattern->options, true);
        core->MeasurePattern();
        core->CheckEndPoint();
        core->CheckItemOptions();
    }

    // The reference points into the pattern and is valid only until the next Start.
    const tagDataBufferInfo& Slot(std::size_t slot) const { return pattern->set.parts[slot]; }

    // The PAT part alone, with no stage beside it.
    void WritePatPart() {
        // The empty callback takes the place of the stages that run during the write. The part is
        // complete when the call returns, so the slot can be read right after it.
        core->Closing().WritePatPartWhile([] {});
    }

    // Appends a finished page on which `system` knits user row `row` on one
    // bed, with or without yarn.
    void AddPage(int system, bool back, std::uint16_t row, bool yarn) {
        // Pages are numbered from 1 in the order of these calls, and the row map depends on those
        // numbers. The PAT line is set on one bed only, so the other bed does not count as
        // knitting.
        compile::tagCntDataPage page;
        compile::PageList::InitPage(page);
        page.SetPatLine(system, !back, 1);
        page.SetYarnMask(system, yarn ? 0b0001 : 0);
        page.SetRowNo(system, row, true);
        // This call puts the page on the emitted list, from which the row map and CNT writers
        // work.
        core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0);
    }

    // Declared before the core and so destroyed after it, because the core is bound to records
    // inside the pattern.
    std::unique_ptr<CorePattern> pattern;
    std::unique_ptr<CCompileCore> core;
};

// A needle takes 4 bits, the even needle in the high half of its byte. Ten needles need 5 bytes
// but a line has 6, so the header counts 12 needles. One header, three real lines and two sequence
// lines make 6 lines of 6 bytes, 36 in all.
TEST_F(PartWriters, PatLinesGetSequenceLinesBehindAndAHeaderLineInFront) {
    Start(10);
    ASSERT_EQ(core->State().m_nPlanBytes, 6);
    const std::vector<Bytes> real{
        {0x10, 0, 0, 0, 0, 0x02}, {0, 0x33, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}};
    SetPatLines(core->Pages().PatLines(), real);

    core->AppendPatSequenceLines();
    core->InsertPatHeaderLine();
    WritePatPart();

    const tagDataBufferInfo& part = Slot(compile::PatSlot);
    const Bytes bytes = BytesOf(part);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(part.width, 6u);
    EXPECT_EQ(part.height, 6u);
    EXPECT_EQ(WordAt(bytes, 0), 12) << "needles of a line";
    EXPECT_EQ(WordAt(bytes, 2), 5) << "the sequence lines count, the header not";
    EXPECT_EQ(WordAt(bytes, 4), 0);
    // Pages count PAT lines from 1 and the header takes place 0, so line n starts at byte 6 * n:
    // the first real line at 6, the third at 18. Without the header in front, a page's number
    // would lead to the wrong line.
    for (std::size_t k = 0; k < real.size(); ++k) {
        EXPECT_EQ(Slice(bytes, 6 * (k + 1), 6), real[k])
            << "line " << k + 1 << " keeps the number its pages give it";
    }
    // The first sequence line repeats codes 1 to 6 and the second codes 1 to 3. In the first,
    // needles 6 to 9 get 1, 2, 3, 4, which makes bytes 3 and 4 0x12 and 0x34. Byte 5 belongs to
    // needles 10 and 11 and stays 0.
    EXPECT_EQ(Slice(bytes, 24, 6), (Bytes{0x12, 0x34, 0x56, 0x12, 0x34, 0x00}));
    EXPECT_EQ(Slice(bytes, 30, 6), (Bytes{0x12, 0x31, 0x23, 0x12, 0x31, 0x00}))
        << "needles past the pattern width stay unselected";
}

// The third header word repeats the 12 needles of a line if cntMarks is set and there is no comb
// row, and is 0 otherwise. The last two cases differ only in the value given to Func on row 1.
TEST_F(PartWriters, ThePatHeaderCarriesTheMarksWordOnlyForAMachineThatMarksWithoutAComb) {
    struct Case {
        const char* name;
        std::uint32_t machineMarks;
        bool comb;
        std::uint16_t word2;
    };
    for (const Case& c : {
             Case{.name = "plain machine", .machineMarks = 0, .comb = false, .word2 = 0},
             Case{.name = "marking machine", .machineMarks = 1, .comb = false, .word2 = 12},
             Case{.name = "a comb row", .machineMarks = 1, .comb = true, .word2 = 0},
         }) {
        Start(10, [&](CorePattern& p) {
            p.machine.cntMarks = c.machineMarks;
            p.Func(1, 17, 7, c.comb ? 1 : 0);
        });
        core->InsertPatHeaderLine();
        EXPECT_EQ(WordAt(core->Pages().PatLines().front(), 4), c.word2) << c.name;
    }
}

// Two real lines, two sequence lines and the header make 30 bytes, and the part grows to 32, the
// next multiple of 4. The height stays 5: the two extra bytes are zero fill and not the start of a
// line.
TEST_F(PartWriters, APatPartIsPaddedToWholeDwords) {
    Start(10);
    SetPatLines(core->Pages().PatLines(), {Bytes(6, 0x11), Bytes(6, 0x22)});
    core->AppendPatSequenceLines();
    core->InsertPatHeaderLine();
    WritePatPart();

    const Bytes bytes = BytesOf(Slot(compile::PatSlot));
    ASSERT_EQ(bytes.size(), 32u) << "5 lines of 6 bytes";
    EXPECT_EQ(Slot(compile::PatSlot).height, 5u);
    EXPECT_EQ(Slice(bytes, 30, 2), Bytes(2, 0));
}

// Follows three paths through the call: the stage succeeds, the stage throws, and the lines are
// refused before the stage starts.
TEST_F(PartWriters, ThePatPartIsWrittenWhileTheStagesAfterItRun) {
    Start(10);
    SetPatLines(core->Pages().PatLines(), {Bytes(6, 0x11), Bytes(6, 0x22)});
    core->AppendPatSequenceLines();
    core->InsertPatHeaderLine();
    bool ran = false;
    core->Closing().WritePatPartWhile([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(BytesOf(Slot(compile::PatSlot)).size(), 32u);

    // Empties the slot, so the bytes found after the failing call must come from that call and not
    // from the write before it.
    pattern->set.parts[compile::PatSlot].Release();
    EXPECT_EQ(CompileFailure([&] {
                  // The exception has to leave the call with its own code 7, but only once the
                  // part is stored.
                  core->Closing().WritePatPartWhile([] { throw compile::CCompileException(7); });
              }).first,
              7u);
    EXPECT_EQ(Slice(BytesOf(Slot(compile::PatSlot)), 6, 6), Bytes(6, 0x11))
        << "the stage's failure waits for the PAT part";

    // Lines for 4 needles cannot hold the header's words. The refusal has to come before the
    // callback starts, so `ran` stays false.
    Start(4);
    ran = false;
    EXPECT_EQ(CompileFailure([&] { core->Closing().WritePatPartWhile([&] { ran = true; }); }).first,
              18u)
        << "lines too short for the header's words";
    EXPECT_FALSE(ran);
}

// A real code moves from needle n to needle 2n. Needle 9, the low half of byte 4, becomes needle
// 18, the high half of byte 9; needle 10 becomes needle 20, the high half of byte 10.
TEST_F(PartWriters, DoubledNeedlesSpreadEveryLineOverTwiceTheNeedles) {
    Start(11, [](CorePattern& p) { p.options[compile::OptionField20] = 1; });
    // Needle 0 code 3, needle 9 code 5, needle 10 code 7.
    SetPatLines(core->Pages().PatLines(), {Bytes{0x30, 0, 0, 0, 0x05, 0x70}});
    core->AppendPatSequenceLines();
    core->InsertPatHeaderLine();
    WritePatPart();

    const tagDataBufferInfo& part = Slot(compile::PatSlot);
    const Bytes bytes = BytesOf(part);
    ASSERT_EQ(bytes.size(), 48u) << "4 lines of 12 bytes";
    EXPECT_EQ(part.width, 12u);
    // The header is not spread like the other lines: its first word becomes 24 in the part, while
    // the line in the core still says 12.
    EXPECT_EQ(WordAt(bytes, 0), 24) << "the header counts the doubled needles";
    EXPECT_EQ(WordAt(bytes, 2), 3);
    EXPECT_EQ(WordAt(core->Pages().PatLines().front(), 0), 12) << "the core's own line is kept";
    EXPECT_EQ(Slice(bytes, 12, 12), (Bytes{0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x50, 0x70, 0}))
        << "needle n at needle 2n, the odd needles empty";
    // Sequence codes are repeated rather than spread, so code 1 of needle 0 fills needles 0 and 1
    // as 0x11. Eleven needles become 22, which fill 11 bytes and leave the twelfth 0.
    EXPECT_EQ(Slice(bytes, 24, 12),
              (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x11, 0x22, 0x33, 0x44, 0x55, 0}))
        << "a sequence line fills both needles of each pair";
    EXPECT_EQ(Slice(bytes, 36, 12),
              (Bytes{0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0}));
}

// The header has words at bytes 0, 2 and 4 and so needs 6 bytes, but eight needles give lines of
// 4. The refusal must come before the list is touched, or the lines would no longer match their
// numbers.
TEST_F(PartWriters, APatternTooNarrowForTheHeaderWordsIsRefused) {
    Start(8);
    ASSERT_EQ(core->State().m_nPlanBytes, 4);
    SetPatLines(core->Pages().PatLines(), {Bytes(4, 0x11)});
    EXPECT_EQ(CompileFailure([&] { core->InsertPatHeaderLine(); }).first, 18u);
    EXPECT_EQ(core->Pages().PatLines().size(), 1u) << "no line is put in front";
}

// A record is four little-endian words, 8 bytes. Three records fill 24 bytes and zeros follow up
// to 64 records, 512 bytes. Above 64 the part grows with the list: 70 records give 560 bytes.
TEST_F(PartWriters, ThePrmPartHoldsTheBlocksInOrderAndAtLeast64Records) {
    Start(10);
    core->Economy().PrmList() = {{1, 4, 7, 0}, {5, 8, 9, 1}, {0x0103, 0x0204, 0xFFFF, 0}};
    core->WritePrmPart();

    const Bytes bytes = BytesOf(Slot(compile::PrmSlot));
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(Slice(bytes, 0, 24), (Bytes{1, 0, 4, 0, 7, 0, 0, 0, 5,    0,    8, 0,
                                          9, 0, 1, 0, 3, 1, 4, 2, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(Slice(bytes, 24, 512 - 24), Bytes(512 - 24, 0));

    core->Economy().PrmList().resize(70);
    core->WritePrmPart();
    EXPECT_EQ(Slot(compile::PrmSlot).length, 560u);
}

// A group takes a row of 256 bytes, room for 32 records of four words. Group 0 has no record and
// still takes its whole row as zeros, so group 1 starts at byte 256.
TEST_F(PartWriters, TheScopePartIsOneRowOfRecordsPerGroupAndNoneWithoutGroups) {
    Start(10);
    // Puts an old part in the slot. Without groups the writer has to clear it, since a part left
    // there would look like the result of this compile.
    pattern->set.parts[compile::ScopeRecordSlot].Alloc(8);
    core->WriteScopePart();
    EXPECT_TRUE(Slot(compile::ScopeRecordSlot).IsEmpty()) << "an earlier part does not stay";

    core->Pages().ScopeGroups().resize(2);
    core->Pages().ScopeGroups()[1].Add(2, 0x0103, 40, 9);
    core->WriteScopePart();
    const tagDataBufferInfo& part = Slot(compile::ScopeRecordSlot);
    EXPECT_EQ(part.width, 256u);
    EXPECT_EQ(part.height, 2u);
    const Bytes bytes = BytesOf(part);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(Slice(bytes, 0, 256), Bytes(256, 0));
    EXPECT_EQ(Slice(bytes, 256, 8), (Bytes{2, 0, 3, 1, 40, 0, 9, 0}));
}

// An action is three parts of 8 bytes: four single bytes, then two 16-bit values. That makes 24
// bytes for an action and 48 for two.
TEST_F(PartWriters, TheGlovesChainPartIsWrittenOnlyForAGlovesMachineWithActions) {
    compile::tagGlovesChainAction action;
    action.parts[0].bytes = {4, 3, 2, 1};
    action.parts[0].value1 = -2;
    action.parts[2].value2 = 0x0105;
    struct Case {
        const char* name;
        std::uint32_t gloves;
        std::size_t actions;
        std::uint32_t length;
    };
    for (const Case& c : {
             Case{.name = "other machine", .gloves = 0, .actions = 2, .length = 0},
             Case{.name = "no actions", .gloves = 1, .actions = 0, .length = 0},
             Case{.name = "two actions", .gloves = 1, .actions = 2, .length = 48},
         }) {
        Start(10, [&](CorePattern& p) { p.machine.glovesMachine = c.gloves; });
        core->Gloves().GlovesChain().assign(c.actions, action);
        core->WriteGlovesChainPart();
        const Bytes bytes = BytesOf(Slot(compile::GlovesChainSlot));
        ASSERT_EQ(bytes.size(), c.length) << c.name;
        if (c.length != 0) {
            // The second action starts at 24, and its -2 is stored as 0xFE 0xFF. Its third part
            // starts 16 bytes further on and has its second value at 6, hence 24 + 22.
            EXPECT_EQ(Slice(bytes, 24, 8), (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0, 0}));
            EXPECT_EQ(WordAt(bytes, 24 + 22), 0x0105) << "the third part's second value";
        }
    }
}

// A row gets 1 if the first page that knits it with yarn on the back bed has an odd number, 2 if
// the number is even, and 0 if there is no such page. Row 2 is on pages 1 and 4; the first
// decides, so it gets 1 and not 2.
TEST_F(PartWriters, TheRowMapMarksEachRowByTheParityOfItsFirstPageOnTheBackBed) {
    Start(10);
    constexpr bool OnBack = true;
    constexpr bool OnFront = false;
    AddPage(1, OnBack, 2, true);
    AddPage(2, OnBack, 0, true);
    AddPage(1, OnFront, 1, true);
    AddPage(1, OnBack, 2, true);
    AddPage(1, OnBack, 1, true);
    AddPage(2, OnBack, 3, false);
    AddPage(2, OnBack, 4, true);
    // The row count is the length of the map. Row 4, knitted on the last page, lies outside it and
    // must not add a byte.
    ASSERT_EQ(core->State().m_nRows, 4u);

    core->WriteRowMapPart();

    EXPECT_EQ(BytesOf(Slot(compile::RowMapSlot)), (Bytes{2, 1, 1, 0}))
        << "row 2 first knitted on page 1 (and again on page 4), row 0 on page 2, row 1 "
           "on page 5; front-bed and yarnless systems and rows past the end row mark nothing";
}

// The header record and each page take 580 bytes, so ten pages give 11 * 580 = 6380. The values
// 81, 91 and 49 differ, so a header field filled from the wrong setting shows up.
TEST_F(PartWriters, TheCntPartIsTheHeaderRecordAndEveryPage) {
    Start(10, [](CorePattern& p) {
        p.Func(1, 1, 7, 1);
        p.machine.cntMachineValue8 = 81;
        p.machine.cntMachineValue9 = 91;
        p.options[compile::OptionField49] = 49;
    });
    for (std::uint16_t row = 0; row < 10; ++row) {
        AddPage(1 + row % 2, true, row, true);
    }
    core->WriteCntPart();

    const Bytes bytes = BytesOf(Slot(compile::CntSlot));
    ASSERT_EQ(bytes.size(), 6380u);
    const compile::tagCntFileHeader header = compile::tagCntFileHeader::Read(bytes);
    EXPECT_EQ(header[0], compile::CntPartMagic);
    EXPECT_EQ(header[2], 2u) << "systems";
    EXPECT_EQ(header[3], 10u) << "pages";
    EXPECT_EQ(header[8], 81u);
    EXPECT_EQ(header[9], 91u);
    EXPECT_EQ(header[19], 49u);
    EXPECT_EQ(header[22], 10u) << "pattern width";
    EXPECT_EQ(header[23], 3u) << "the end row without the inserted row";
    EXPECT_EQ(Slice(bytes, compile::CntHeaderBytes, 580 - compile::CntHeaderBytes),
              Bytes(580 - compile::CntHeaderBytes, 0));
    // Page numbers start at 1 and the emitted list at 0, hence number - 1. Whole images are
    // compared, so the writer may not change a page.
    for (std::uint32_t number = 1; number <= 10; ++number) {
        EXPECT_EQ(compile::CntPageOf(bytes, number).image(),
                  core->Pages().Emitted()[number - 1].image())
            << "page " << number;
    }
}

// Needles 2 and 7 give a first needle of 2 and a span of 7 - 2 + 1 = 6. With option 19 or 20 the
// needles are doubled to 4 and 14 before the span is taken, which gives 14 - 4 + 1 = 11 and not
// 12. Without a selected needle both fields are 0.
TEST_F(PartWriters, TheCntHeaderSpansTheNeedlesOfTheFirstPatLine) {
    struct Case {
        const char* name;
        compile::CompileOption doubling;
        Bytes firstLine;
        std::uint32_t marks;
        std::uint32_t firstNeedle;
        std::uint32_t span;
        std::uint32_t doubled;
        std::uint32_t marksDword;
    };
    // Needles 2 and 7 selected.
    const Bytes needles2To7{0, 0x10, 0, 0x01, 0, 0};
    for (const Case& c : {
             Case{.name = "plain",
            .doubling = compile::OptionSaveExpand,
            .firstLine = needles2To7,
            .marks = 0,
            .firstNeedle = 2,
            .span = 6,
            .doubled = 0,
            .marksDword = 0},
             Case{.name = "option 19",
             .doubling = compile::OptionField19,
             .firstLine = needles2To7,
             .marks = 1,
             .firstNeedle = 4,
             .span = 11,
             .doubled = 1,
             .marksDword = 22},
             Case{.name = "option 20",
             .doubling = compile::OptionField20,
             .firstLine = needles2To7,
             .marks = 0,
             .firstNeedle = 4,
             .span = 11,
             .doubled = 1,
             .marksDword = 0},
             Case{.name = "no needle selected",
             .doubling = compile::OptionField19,
             .firstLine = Bytes(6, 0),
             .marks = 0,
             .firstNeedle = 0,
             .span = 0,
             .doubled = 1,
             .marksDword = 0},
         }) {
        Start(10, [&](CorePattern& p) {
            p.options[c.doubling] = 1;
            p.machine.cntMarks = c.marks;
        });
        SetPatLines(core->Pages().PatLines(), {c.firstLine});
        // The sequence lines select needles 0 to 9. The case with an empty first line would
        // therefore report a span if the writer looked at more than that line.
        core->AppendPatSequenceLines();
        core->InsertPatHeaderLine();
        core->WriteCntPart();

        const compile::tagCntFileHeader header =
            compile::tagCntFileHeader::Read(Slot(compile::CntSlot).bytes());
        EXPECT_EQ(Slot(compile::CntSlot).length, 580u) << c.name << ": the header alone";
        EXPECT_EQ(header[11], c.firstNeedle) << c.name;
        EXPECT_EQ(header[14], c.span) << c.name;
        EXPECT_EQ(header[13], c.doubled) << c.name;
        EXPECT_EQ(header[12], c.marksDword) << c.name;
    }
}

TEST_F(PartWriters, TheWrittenPartsPackIntoAnHcdFileAndReadBack) {
    // Without glovesMachine the gloves chain part would stay empty and fail the check below. The
    // 580 is the length of a CNT record.
    Start(10, [](CorePattern& p) {
        p.machine.glovesMachine = 1;
        p.machine.cntRecordSize = 580;
    });
    SetPatLines(core->Pages().PatLines(), {Bytes{0, 0x10, 0, 0x01, 0, 0}});
    AddPage(1, true, 1, true);
    AddPage(2, true, 2, true);
    core->Economy().PrmList() = {{1, 2, 5, 0}};
    core->Pages().ScopeGroups().resize(1);
    core->Pages().ScopeGroups()[0].Add(1, 2, 7, 4);
    core->Gloves().GlovesChain().resize(3);
    core->AppendPatSequenceLines();
    core->InsertPatHeaderLine();
    WritePatPart();
    core->WritePrmPart();
    core->WriteScopePart();
    core->WriteGlovesChainPart();
    core->WriteRowMapPart();
    core->WriteCntPart();

    constexpr std::array<std::size_t, 6> Written{
        compile::CntSlot,    compile::PatSlot,         compile::PrmSlot,
        compile::RowMapSlot, compile::ScopeRecordSlot, compile::GlovesChainSlot};
    compile::tagHcdBufferInfo parts;
    // An empty part would compare equal after the round trip and prove nothing, so each part must
    // hold bytes before it is copied.
    for (const std::size_t slot : Written) {
        ASSERT_FALSE(Slot(slot).IsEmpty()) << slot;
        ASSERT_TRUE(parts.parts[slot].Copy(Slot(slot)));
    }
    const QString path = QDir(vektest::scratchFolder()).filePath(u"parts.HCD"_qs);
    ASSERT_EQ(compile::BuildHcdFile(path, parts, pattern->machine, {}),
              compile::HcdBuildStatus::Built);

    std::vector<std::uint8_t> file;
    ASSERT_EQ(compile::OpenHcdFile(path, file), compile::HcdOpenStatus::Opened);
    // A new object takes the parts read from the file, so the comparison cannot meet bytes left
    // over from the build.
    compile::tagHcdBufferInfo read;
    ASSERT_TRUE(compile::ReadHcdParts(file, read));
    for (const std::size_t slot : Written) {
        EXPECT_EQ(BytesOf(read.parts[slot]), BytesOf(Slot(slot))) << "slot " << slot;
    }
}

// Needles count from 0. In {0, 0x20, 0x40} the high halves of bytes 1 and 2 are needles 2 and 4;
// in {0x01, 0, 0x0F} the low halves of bytes 0 and 2 are needles 1 and 5.
TEST(PlanNeedleRange, FindsTheOuterNeedlesWithACode) {
    struct Case {
        const char* name;
        Bytes plan;
        std::int32_t first;
        std::int32_t last;
    };
    for (const Case& c : {
             Case{.name = "nothing selected", .plan = {0, 0, 0}, .first = -1, .last = -1},
             Case{.name = "even needles", .plan = {0, 0x20, 0x40}, .first = 2, .last = 4},
             Case{.name = "odd needles", .plan = {0x01, 0, 0x0F}, .first = 1, .last = 5},
         }) {
        // Both start at 0, so the -1 for an empty plan must have been written by the call.
        std::int32_t first = 0;
        std::int32_t last = 0;
        CCompileCore::GetPlanNeedleRange(c.plan, first, last);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

}  // namespace
