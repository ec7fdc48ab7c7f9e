/*
 * Runs the closing stages of a compile on files in a scratch folder and checks the bytes and
 * messages they leave. The fixture stands in for the rows: Open creates the file set with its
 * headers, AppendPatLine and AppendPage add what the rows would have left, and Stages builds the
 * object under test over the same state, engine and outputs. Some tests take the set through Run,
 * others call a single stage. Until Commit the output files are working copies, read with Written;
 * afterwards they stand under their final names, given by Path.
 */
#include "cntcompiler/routine/ClosingStages.h"

#include "cntcompiler/tests/FileBytes.h"
#include "cntcompiler/tests/RecordingSink.h"
#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pellok {
namespace {

using test::ReadBytes;

using platform::loadLe16;
using Bytes = std::vector<std::uint8_t>;

// One compile's state after its last row, with the file set created in a
// fresh folder as the routine creates it: the PAT header line and the CNT
// header are written, nothing else.
class ClosingStagesTest : public ::testing::Test {
protected:
    // A test may call this again, as the page count test does for each case, but only the files
    // start afresh: the counters in state keep their values. A failed ASSERT returns from this
    // helper alone, so the test body still goes on. With the new one by one conversion the lines
    // are first collected in a PAH file, and the PAT file comes from the conversion.
    void Open(std::uint32_t width, bool oneByOneNew = false) {
        settings.oneByOneNewConversion = oneByOneNew;
        state.usedWidth = width;
        const QString base = folder + u"/knit."_qs;
        const std::array files{
            std::pair{OutputFile::Pat, base + (oneByOneNew ? u"PAH"_qs : u"PAT"_qs)},
            std::pair{OutputFile::Set, base + u"SET"_qs},
            std::pair{OutputFile::Prm, base + u"PRM"_qs},
            std::pair{OutputFile::Cnt, base + u"CNT"_qs},
            std::pair{OutputFile::Ytx, base + u"YTX"_qs},
        };
        for (const auto& [which, path] : files) {
            ASSERT_TRUE(outputs.Create(which, path));
        }
        // The engine reaches the CNT and YTX files through these pointers, so they are set once
        // Create has made the files.
        state.cntFile = &outputs.File(OutputFile::Cnt);
        state.ytxFile = &outputs.File(OutputFile::Ytx);
        // The header takes up one whole line of the file, as long as a line of codes. Two needles
        // share a byte, so 9 and 10 needles both give 5 bytes.
        Bytes headerLine(cntfile::PatLineBytes(width), 0);
        platform::storeLe16(headerLine, 0, static_cast<std::uint16_t>(width));
        // A line count that no test ends with. Reading back 102 or 3 later proves that the closing
        // stage wrote the real count over it.
        platform::storeLe16(headerLine, 2, 200);
        Append(OutputFile::Pat, headerLine);
        const cntfile::CntRecord header =
            cntfile::tagPellokCntHeader::ForCompile(false, false).ToBytes();
        Append(OutputFile::Cnt, header);
        // On a second Open the file is still open from the first, and a QFile must be closed
        // before it gets a new name.
        rowDirections.close();
        rowDirections.setFileName(folder + u"/AVAIL.YND"_qs);
        ASSERT_TRUE(rowDirections.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    void Append(OutputFile which, std::span<const std::uint8_t> bytes) {
        QFile& file = outputs.File(which);
        // A QFile has one position for reading and writing, so it is moved to the end first.
        // Otherwise the bytes could land on top of earlier ones.
        ASSERT_TRUE(file.seek(file.size()));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    void AppendPatLine(const cntfile::PatLine& codes) {
        Append(OutputFile::Pat, cntfile::EncodePatLine(codes));
        // The count must keep step with the lines on file, because the header's line count is
        // built from it: 100 lines added here and two closing lines give 102.
        ++state.patLineCount;
    }

    // A page as the page writer left it, counted as written.
    void AppendPage(const cntfile::tagPellokCntPage& page) {
        Append(OutputFile::Cnt, page.ToBytes());
        // Both counters move together: pagesWritten is the number of pages on file, pageNumber the
        // number of the next page to build. After two pages they are 2 and 3.
        ++state.writer.pagesWritten;
        ++state.pageNumber;
    }

    // Each call makes a new object over the fixture's members, so what one call changes in state
    // is there for the next. Pages that knit a row beyond rowCount are left out of the row
    // directions.
    ClosingStages Stages(int rowCount = 10) {
        return ClosingStages(engine, outputs, rowDirections, messages, economy, progress, rowCount);
    }

    // The final name, which holds an earlier compile's file, or none, until Commit puts the new
    // one there.
    QString Path(const QString& extension) const { return folder + u"/knit."_qs + extension; }
    // What the stages wrote so far, before the set is committed.
    Bytes Written(OutputFile which) { return ReadBytes(outputs.File(which).fileName()); }
    std::string Shown() const { return shown.str(); }

    // Members are built in the order they are declared, and many take earlier ones: state needs
    // settings, engine needs state, failures needs messages, engine and outputs, and economy needs
    // failures. Moving one above what it takes would hand over an object that is not built yet.
    QString folder = vektest::scratchFolder();
    OutputFiles outputs;  // outlives the engine, which may still be writing to it
    CompileSettings settings;
    CompileState state{settings, false};
    CCntEngine engine{state};
    QFile rowDirections;
    std::ostringstream shown;
    StreamMessages sink{shown};
    ProgramMessages messages{sink, false};
    WriteFailures failures{messages, engine, outputs};
    EconomyLoops economy{engine, messages, failures};
    std::ostringstream progressLines;
    StreamProgress progress{progressLines, false};
};

// An odd width is raised to the next even one, here from 9 to 10. The added needle gets code 0 in
// every line, the closing lines too, whose counting still stops at needle 9. The header and
// state.usedWidth both end up at 10.
TEST_F(ClosingStagesTest, ANineNeedlePatternEndsWithAWholeFileSet) {
    // Puts a YTX file of an earlier compile in place. This compile has no yarn records, so the
    // commit must remove the old file instead of leaving it beside the new set.
    vektest::writeFile(Path(u"YTX"_qs), "an earlier compile's records");
    Open(9);
    for (int line = 0; line < 100; ++line) {
        AppendPatLine(cntfile::PatLine(9, 5));
    }
    AppendPage(cntfile::tagPellokCntPage{});
    AppendPage(cntfile::tagPellokCntPage{});

    ASSERT_TRUE(Stages().Run()) << Shown();
    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"AVAIL.YND"_qs, u"knit.CNT"_qs, u"knit.PAT"_qs, u"knit.PRM"_qs,
                           u"knit.SET"_qs}));
    const Bytes pat = ReadBytes(Path(u"PAT"_qs));
    ASSERT_EQ(pat.size(), 516u);  // 103 lines of 5 bytes, padded
    EXPECT_EQ(loadLe16(pat, 0), 10);
    EXPECT_EQ(loadLe16(pat, 2), 102);
    const auto parsed = cntfile::ReadPatFile(pat);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->lines[99], (cntfile::PatLine{5, 5, 5, 5, 5, 5, 5, 5, 5, 0}));
    EXPECT_EQ(parsed->lines[100], (cntfile::PatLine{1, 2, 3, 4, 5, 6, 1, 2, 3, 0}));
    EXPECT_EQ(parsed->lines[101], (cntfile::PatLine{1, 2, 3, 1, 2, 3, 1, 2, 3, 0}));
    EXPECT_EQ(state.usedWidth, 10u);

    const auto set = cntfile::ReadSetFile(ReadBytes(Path(u"SET"_qs)));
    ASSERT_TRUE(set);
    EXPECT_EQ((*set)[0], (cntfile::tagSetRecord{0x13, 1, 9, 1, {}}));
    EXPECT_EQ(ReadBytes(Path(u"PRM"_qs)), Bytes(512, 0));
    EXPECT_FALSE(QFile::exists(Path(u"YTX"_qs)));

    const Bytes cnt = ReadBytes(Path(u"CNT"_qs));
    EXPECT_TRUE(cntfile::HasValidCntChecksum(cnt));
    EXPECT_EQ(cntfile::tagPellokCntHeader::FromBytes(cntfile::CntBlockAt(cnt, 0)).actionFlag, 1u);
    // The two empty pages give no row a direction, yet the file is written at its full size.
    EXPECT_EQ(ReadBytes(folder + u"/AVAIL.YND"_qs), Bytes(6144, 0));
    // The summary waits until the file set is in place.
    EXPECT_EQ(Shown().find("CNT rows"), std::string::npos) << Shown();
}

TEST_F(ClosingStagesTest, ClosingLinesCountNeedlesInSixesAndThrees) {
    Open(12);
    ASSERT_TRUE(Stages().WritePatClosingLines());
    const auto pat = cntfile::ReadPatFile(Written(OutputFile::Pat));
    ASSERT_TRUE(pat);
    EXPECT_EQ(pat->width, 12);
    ASSERT_EQ(pat->lines.size(), 2u);
    EXPECT_EQ(pat->lines[0], (cntfile::PatLine{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pat->lines[1], (cntfile::PatLine{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

// The header stores the line count in 16 bits, where 65536 would turn into 0. The stage therefore
// has to refuse before the count gets that far.
TEST_F(ClosingStagesTest, ClosingLinesBeyondTheHeadersLineCountStopTheCompile) {
    Open(12);
    state.patLineCount = 65534;  // the two closing lines would make 65536

    EXPECT_FALSE(Stages().WritePatClosingLines());

    EXPECT_NE(Shown().find("a PAT file holds at most 65535 lines"), std::string::npos) << Shown();
}

// Doubling treats the two kinds of line differently. A pattern line gets an empty needle after
// each of its own, so 1, 2, 3 becomes 1, 0, 2, 0, 3, 0. A closing line repeats each code, so 1, 2,
// 3 becomes 1, 1, 2, 2, 3, 3. The width goes from 10 to 20 and a line from 5 to 10 bytes.
TEST_F(ClosingStagesTest, NewOneByOneConversionDoublesNeedlesAndRacking) {
    Open(10, true);
    AppendPatLine({1, 2, 3, 0, 0, 0, 0, 0, 0, 4});
    cntfile::tagPellokCntPage racked;
    racked.racking = 3;
    AppendPage(racked);
    AppendPage(cntfile::tagPellokCntPage{});

    ASSERT_TRUE(Stages().Run()) << Shown();
    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_FALSE(QFile::exists(Path(u"PAH"_qs)));
    const Bytes bytes = ReadBytes(Path(u"PAT"_qs));
    ASSERT_EQ(bytes.size(), 40u);  // header and three lines of 10 bytes
    EXPECT_EQ(loadLe16(bytes, 0), 20);
    EXPECT_EQ(loadLe16(bytes, 2), 3);
    const auto pat = cntfile::ReadPatFile(bytes);
    ASSERT_TRUE(pat);
    EXPECT_EQ(pat->lines[0],
              (cntfile::PatLine{1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0}));
    EXPECT_EQ(pat->lines[1],
              (cntfile::PatLine{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(pat->lines[2],
              (cntfile::PatLine{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));

    const Bytes cnt = ReadBytes(Path(u"CNT"_qs));
    ASSERT_EQ(cnt.size(), 3u * 128);
    // Block 0 of the file is the header, so page 1 starts at byte 128. Its racking is at offset
    // 101 and counts needles, so 3 becomes 6 when the needles double.
    EXPECT_EQ(cnt[128 + 101], 6);
    EXPECT_EQ(cnt[256 + 101], 0);
    EXPECT_EQ(cnt[256 + 116], 1);  // the end mark
    EXPECT_TRUE(cntfile::HasValidCntChecksum(cnt));
}

TEST_F(ClosingStagesTest, PagesThatCannotBeReadBackLeaveNoPatFile) {
    Open(10, true);
    AppendPage(cntfile::tagPellokCntPage{});
    QFile& cnt = outputs.File(OutputFile::Cnt);
    cnt.close();
    // Append mode keeps the header and the page on file, while write-only access makes any attempt
    // to read them back fail.
    ASSERT_TRUE(cnt.open(QIODevice::WriteOnly | QIODevice::Append));  // the header cannot be read

    EXPECT_FALSE(Stages().Run());

    EXPECT_NE(Shown().find("error read " + folder.toStdString() + "/knit.CNT!"), std::string::npos)
        << Shown();
    // The closing lines are already in place but the needles are not doubled, which shows that the
    // failed read comes before the conversion of the lines. Both have to change together, or pages
    // and lines would disagree about the width.
    EXPECT_EQ(Written(OutputFile::Pat).size(), 15u);  // not converted: three lines of 10 needles
    outputs.Abandon();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"AVAIL.YND"_qs});
}

// Needle 5 of the front bed and needle 7 of the back bed meet once the racking of 2 is added, 5 +
// 2 = 7, and both are selected on the same page. The message gives the page's knit row, 17, and
// the needle counted from one, so index 5 is shown as column 6.
TEST_F(ClosingStagesTest, ANeedleCollisionFailsAndKeepsTheEarlierFileSet) {
    vektest::writeFile(Path(u"CNT"_qs), "an earlier compile's pages");
    Open(10);
    cntfile::PatLine front(10, 0);
    front[5] = 1;
    AppendPatLine(front);
    cntfile::PatLine back(10, 0);
    back[7] = 1;
    AppendPatLine(back);
    // Racked right by two: front needle 5 faces back needle 7.
    cntfile::tagPellokCntPage page;
    page.rockingBoard = 0x81;
    page.racking = 2;
    page.systems[0].front = {.patLine = 1, .selectWord0 = 0x0002};
    page.systems[0].back = {.patLine = 2, .selectWord0 = 0x0002};
    page.knitRow = {17, 17, 17};
    // One page is an odd count, so an empty second page joins it before the check runs.
    AppendPage(page);

    EXPECT_FALSE(Stages().Run());

    EXPECT_TRUE(Shown().ends_with("(17 row, 6 col) error!(*)\n")) << Shown();
    // The check shows its progress until the colliding first of two pages.
    EXPECT_NE(progressLines.str().find("....33"), std::string::npos) << progressLines.str();
    // The earlier CNT file is still whole because the new pages went to a working copy, which is
    // dropped here.
    outputs.Abandon();
    EXPECT_EQ(vektest::readFile(Path(u"CNT"_qs)), "an earlier compile's pages");
    EXPECT_FALSE(QFile::exists(Path(u"PAT"_qs)));
}

// The row direction file is not part of the set that Commit puts in place. When it is closed, Run
// still succeeds and shows no message about it.
TEST_F(ClosingStagesTest, ARowDirectionFileThatDidNotOpenLeavesTheCompileGood) {
    Open(10);
    AppendPage(cntfile::tagPellokCntPage{});
    rowDirections.close();

    EXPECT_TRUE(Stages().Run());

    EXPECT_EQ(Shown().find("AVAIL.YND"), std::string::npos) << Shown();
}

TEST_F(ClosingStagesTest, AWriteThatFailsNamesItsFile) {
    Open(10);
    outputs.File(OutputFile::Set).close();
    EXPECT_FALSE(Stages().WriteSetFile());
    // The message names the final file, which the user knows, and not the working copy that was
    // being written.
    EXPECT_EQ(Shown(), "error write " + Path(u"SET"_qs).toStdString() + "!\n");
}

TEST_F(ClosingStagesTest, APageBeyondTheFormatNamesTheLimit) {
    Open(10);
    state.pageNumber = 65536;
    // A waiting pass gives the stage a page to write, and that page would get number 65536, one
    // more than the format holds.
    state.rowRequest.System(1).frontLine = 1;
    EXPECT_FALSE(Stages().WriteLastPages());
    EXPECT_EQ(Shown(), "machine file limit reached: a CNT file holds at most 65535 pages\n");
}

// The pages on file must come out even. A waiting pass is written first: with 2 pages it becomes
// page 3, so an empty page 4 follows with the warning, while with 3 pages it becomes page 4 and
// nothing is added. A file without pages stays without them.
TEST_F(ClosingStagesTest, AnOddPageCountGetsAnEmptyLastPage) {
    struct Case {
        int pagesBefore;
        bool pending;
        int pagesAfter;
        bool warned;
    };
    for (const Case& c : {Case{2, false, 2, false}, Case{3, false, 4, true}, Case{2, true, 4, true},
                          Case{3, true, 4, false}, Case{0, false, 0, false}}) {
        SCOPED_TRACE(c.pagesBefore);
        // Open does not reset the page counters or the messages, so each case clears what the one
        // before it left.
        state.pageNumber = 1;
        state.writer = {};
        shown.str({});
        Open(10);
        for (int page = 0; page < c.pagesBefore; ++page) {
            ASSERT_TRUE(engine.Writer().WritePage(0));
        }
        state.rowRequest.System(2).frontLine = c.pending ? 1 : 0;

        ASSERT_TRUE(Stages().WriteLastPages());

        const Bytes cnt = Written(OutputFile::Cnt);
        ASSERT_EQ(cnt.size(), 128u * static_cast<std::size_t>(c.pagesAfter + 1));
        for (int page = 1; page <= c.pagesAfter; ++page) {
            // Offset 116 holds the end mark, which must be set on the last page and on no page
            // before it.
            EXPECT_EQ(cnt[128u * static_cast<std::size_t>(page) + 116],
                      page == c.pagesAfter ? 1 : 0);
        }
        EXPECT_EQ(Shown().find("warning! please check last page!(empty page)") != std::string::npos,
                  c.warned);
    }
}

// The rows' warning comes first, whatever the stages find after it.
TEST_F(ClosingStagesTest, AFileSetWithoutPagesFailsAfterTheRowsWarning) {
    Open(10);
    state.firstRowOfStitchesWithoutCarrier = 3;

    EXPECT_FALSE(Stages().Run());

    EXPECT_EQ(Shown(),
              "warning! 3 row: stitches without an intarsia carrier are not knitted!\n"
              "no CNT page was written!\n");
    outputs.Abandon();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"AVAIL.YND"_qs});
}

TEST_F(ClosingStagesTest, PrmWithoutLoopsHoldsItsZeroRecords) {
    Open(10);

    ASSERT_TRUE(Stages().CompletePrm());

    EXPECT_EQ(Written(OutputFile::Prm), Bytes(512, 0));
}

TEST_F(ClosingStagesTest, WarningsAndTheirThresholds) {
    Open(10);
    // Returns the whole output if it contains the text, else an empty string. Since all three
    // warnings run each time, comparing the result with one full message also proves that the
    // other two stayed silent. The writer's state and the carrier sides are reset before each
    // case, so it starts with no carrier away from its starting side.
    const auto warned = [this](auto prepare, const char* text) {
        shown.str({});
        state.writer = {};
        state.carrierSide = state.carrierStartSide;
        prepare();
        const ClosingStages stages = Stages();
        stages.WarnYarnPosition();
        stages.WarnNipHeight();
        stages.WarnYarnOut();
        const std::string out = Shown();
        return out.find(text) != std::string::npos ? out : std::string();
    };

    state.carrierStartSide.fill('R');
    state.carrierStartSide[0] = 'L';
    EXPECT_EQ(warned([] {}, "error"), "");
    EXPECT_EQ(warned(
                  [this] {
                      state.carrierSide[1] = 'L';  // carrier 2
                      // Index 9 is the tenth carrier, but the message calls it 12, so a name is
                      // not simply the index plus one.
                      state.carrierSide[9] = 'L';  // carrier 10, named 12
                  },
                  "yarn position"),
              "waring! yarn position error:2,12\n");

    struct Nip {
        int needles;
        int open;
        int close;
        bool warned;
    };
    // What counts is the number of rows from open to close, and how many are enough depends on the
    // needles value. With 7 the limit lies at 80: 179 - 100 = 79 warns, 180 - 100 = 80 does not.
    // The same 90 rows that pass with 7 are too few with -1. An open row of 0 gives no warning,
    // but a close row of 0 after an open one does.
    for (const Nip& n : {Nip{12, 100, 150, true}, Nip{7, 100, 190, false}, Nip{7, 100, 179, true},
                         Nip{7, 100, 180, false}, Nip{12, 100, 220, false}, Nip{-1, 100, 190, true},
                         Nip{7, 0, 30, false}, Nip{7, 100, 0, true}}) {
        settings.needles = n.needles;
        const std::string out = warned(
            [&] {
                state.writer.lastExpandRow = n.open;
                state.writer.firstClampRow = n.close;
            },
            "warning! nip height is too lower.");
        EXPECT_EQ(!out.empty(), n.warned) << n.needles << " " << n.open << " " << n.close;
    }

    EXPECT_EQ(warned(
                  [this] {
                      // Bit 0 stands for carrier 1, so 0b101 names carriers 1 and 3. The warning
                      // also needs clampUsed, as the last check shows with the same bits and no
                      // clamp.
                      state.writer.carriersNotTakenOut = 0b101;
                      state.writer.clampUsed = 1;
                  },
                  "yarn out"),
              "Warning! yarn out error:1,3\n");
    EXPECT_EQ(warned([this] { state.writer.carriersNotTakenOut = 0b101; }, "yarn out"), "");
}

// A page has three system slots, and the result is the share of them that is not idle. For 40
// pages with 10 idle slots that is 110 of 120, or 91.67, cut to 91. No pages give 0 instead of a
// division by zero.
TEST_F(ClosingStagesTest, KnitEfficiencyIsRoundedDown) {
    struct Case {
        int pages;
        int idle;
        int efficiency;
    };
    for (const Case& c :
         {Case{40, 10, 91}, Case{3, 1, 88}, Case{1, 0, 100}, Case{1, 3, 0}, Case{0, 0, 0}}) {
        EXPECT_EQ(ClosingStages::KnitEfficiency(c.pages, c.idle), c.efficiency) << c.pages;
    }
    Open(10);
    state.writer.pagesWritten = 40;
    state.writer.emptySystemSlots = 10;
    const Bytes line(5, 0x11);
    engine.Lines().AddPatLine(line);
    Stages().ShowSummary();
    EXPECT_EQ(Shown(), "CNT rows:40\n\nPAR rows:1\n\nKnit efficiency:91%\n");
}

TEST_F(ClosingStagesTest, TheSummaryInformsInsteadOfWarning) {
    Open(10);
    test::RecordingSink recorded;
    const ProgramMessages recordedMessages(recorded, false);
    ClosingStages(engine, outputs, rowDirections, recordedMessages, economy, progress, 10)
        .ShowSummary();
    EXPECT_EQ(recorded.texts, QStringList{u"CNT rows:0\n\nPAR rows:0\n\nKnit efficiency:0%"_qs});
    EXPECT_EQ(recorded.kinds, std::vector{MessageKind::Information});
}

// A row's direction follows from the index of its first page that counts: an even index gives 1,
// an odd one 2. Row 3 shows why the carrier matters: its page at index 3 has none and would have
// given 2, so the page at index 4 decides and gives 1. Row n is stored at byte n - 1.
TEST_F(ClosingStagesTest, RowDirectionsComeFromTheFirstPageKnittingEachRowWithYarn) {
    Open(10);
    const auto page = [](std::size_t slot, std::uint16_t row, std::uint16_t carriers) {
        cntfile::tagPellokCntPage p;
        // Only the chosen slot gets a carrier and a line, so the row number 1 left in the other
        // slots must not count as knitting row 1.
        p.carrierWord.fill(cntfile::tagPellokCntPage::NoCarrier);
        p.knitRow.fill(1);
        p.systems[slot].back.patLine = 1;
        p.carrierWord[slot] = carriers;
        p.knitRow[slot] = row;
        return p;
    };
    AppendPage(page(1, 1, 0x0180));  // index 0: row 1 by system 2
    AppendPage(page(0, 1, 0x0280));  // row 1 again: stays
    AppendPage(page(2, 2, 0x0180));  // index 2: row 2
    AppendPage(page(0, 3, 0x0081));  // no carrier: not counted
    AppendPage(page(0, 3, 0x0180));  // index 4: row 3
    AppendPage(page(0, 4, 0x0180));  // index 5: row 4
    AppendPage(page(0, 9, 0x0180));  // beyond the rows compiled

    ASSERT_TRUE(Stages(5).FillRowDirections());

    Bytes expected(6144, 0);
    expected[0] = 1;
    expected[1] = 1;
    expected[2] = 1;
    expected[3] = 2;
    EXPECT_EQ(ReadBytes(folder + u"/AVAIL.YND"_qs), expected);
}

}  // namespace
}  // namespace pellok
