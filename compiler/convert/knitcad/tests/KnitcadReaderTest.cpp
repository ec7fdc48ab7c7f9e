/*
 * Tests the reading of a KnitCAD file from bytes to tables and page records. Each test assembles a
 * file from sections, spoils or rearranges some of it where needed, and passes it to the reader
 * through one of two helpers, then checks the status, the decoded data or the diagnostic lines.
 * The cases follow the path of the reading: the head, the splitting and expanding of sections, the
 * tables, and at last the programs, whose sub-programs are merged into one list of records. Files
 * that test a table still carry a good main program, so that a refusal comes from the table.
 */
#include "compiler/convert/knitcad/KnitcadReader.h"
#include "compiler/tests/KnitcadFiles.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace compile;
using namespace knitcadtest;

namespace {

// Collects the diagnostic lines when a list is given; otherwise the report keeps no callback. The
// lambda holds the caller's pointer, but the report that owns it ends with this call.
KnitcadStatus KnitcadReaderRead(const Bytes& file, KnitcadDesignFile& read,
                                QStringList* lines = nullptr) {
    KnitcadReport report;
    if (lines != nullptr) {
        report.diagnostics = [lines](const QString& line) { lines->push_back(line); };
    }
    return ReadKnitcadFile(file, read, report);
}

// For tests that need the status alone; the design read is dropped.
KnitcadStatus KnitcadReaderRead(const Bytes& file) {
    KnitcadDesignFile read;
    return KnitcadReaderRead(file, read);
}

const std::vector<std::vector<int>> kDesign{MarkedRow(10), {1, 2, 3, 4, 5, 6, 7, 0, 0, 0}};

// The pages differ on purpose, so that tests can tell them apart and see their order: the second
// has carrier set 1, the third a course step of 1 on system 1's front.
std::vector<Page> ThreePages() {
    return {Page().KnitsFront(), Page().Set(3, 1), Page().Set(40, 0x01)};
}

TEST(KnitcadHead, AFileThatIsNotAKnitcadFileIsAFileTypeError) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes noStart = File({ProgramSection(0, ThreePages())});
    // A single changed letter is enough, since the text is compared with its case.
    noStart[0] = 's';
    Bytes noCopyright = File({ProgramSection(0, ThreePages())});
    noCopyright[300] = 'c';
    const Bytes head = Head();
    Bytes lateEnd = head;
    // The end text is blanked at offset 200 and written again at 606, so that its last byte is at
    // 610 and whatever follows would begin at 611.
    std::fill(lateEnd.begin() + 200, lateEnd.begin() + 205, std::uint8_t{' '});
    std::copy_n("END\r\r", 5, lateEnd.begin() + 606);
    const Case cases[] = {
        {"an empty file", {}},
        {"no START", noStart},
        {"no copyright text", noCopyright},
        {"the head's end past offset 610", lateEnd},
        {"a head cut short", Bytes(head.begin(), head.begin() + 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        KnitcadDesignFile read;
        EXPECT_EQ(KnitcadReaderRead(c.file, read, &lines), KnitcadStatus::FileTypeError);
        // The whole list is compared, so each refusal must report this line once and nothing else.
        EXPECT_EQ(lines, QStringList{u"!!!文件类型错误!!!!"_qs});
    }
}

TEST(KnitcadSections, CompressedSectionsReadAsThePlainOnes) {
    const Bytes plain = File({DesignSection(kDesign), ProgramSection(0, ThreePages())});
    // The empty program 9 is there to be last: the last stretch is not expanded, so the packed
    // main program has to have another section behind it.
    const Bytes packed = File({RunLengthDesignSection(kDesign), LzssProgramSection(0, ThreePages()),
                               ProgramSection(9, {})});
    KnitcadDesignFile fromPlain;
    KnitcadDesignFile fromPacked;
    ASSERT_EQ(KnitcadReaderRead(plain, fromPlain), KnitcadStatus::Converted);
    ASSERT_EQ(KnitcadReaderRead(packed, fromPacked), KnitcadStatus::Converted);

    ASSERT_EQ(fromPacked.records.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(fromPacked.records[k].CarrierSet, fromPlain.records[k].CarrierSet);
        EXPECT_EQ(fromPacked.records[k].System(1).front.ValueA,
                  fromPlain.records[k].System(1).front.ValueA);
        EXPECT_EQ(fromPacked.records[k].System(1).front.CourseStep,
                  fromPlain.records[k].System(1).front.CourseStep);
    }
    EXPECT_EQ(fromPacked.records[1].CarrierSet, 1);
    EXPECT_EQ(fromPacked.records[2].System(1).front.CourseStep, 1);
    const KnitcadDesign& design = fromPacked.tables.design;
    ASSERT_EQ(design.Rows(), 2u);
    for (std::uint32_t row = 0; row < 2; ++row) {
        EXPECT_TRUE(std::ranges::equal(design.Row(row), fromPlain.tables.design.Row(row)));
    }
}

TEST(KnitcadSections, SectionsTheReadingCannotTakeAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
        KnitcadStatus status;
    };
    // The last stretch is copied as it is, so a packed section there stays
    // packed.
    const Case cases[] = {
        {"an unknown code", File({Section(0x11, {1, 2}), ProgramSection(0, ThreePages())}),
         KnitcadStatus::UnknownSection},
        {"a packed last section",
         File({ProgramSection(0, ThreePages()), LzssProgramSection(0, ThreePages())}),
         KnitcadStatus::CompressedSection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        KnitcadDesignFile read;
        EXPECT_EQ(KnitcadReaderRead(c.file, read, &lines), c.status);
        // Both refusals share one line of text; only the status tells an unknown section from a
        // packed one.
        EXPECT_EQ(lines, QStringList{u"!!!本文件中含有未知段或是压缩数据文件!!!!"_qs});
    }
}

TEST(KnitcadSections, FiveFfBytesEndTheData) {
    // Section 0x11 is refused as unknown when it is read, so a Converted status shows that the
    // reading stopped at the five FF bytes in front of it.
    Bytes file = File({ProgramSection(0, ThreePages())});
    Append(file, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Append(file, Section(0x11, {}));
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(file, read), KnitcadStatus::Converted);
    EXPECT_EQ(read.records.size(), 3u);
}

// A table's end marker need not follow a 00 byte, unlike a program's.
TEST(KnitcadSections, AProgramRightBehindATableIsRead) {
    Bytes design = DesignSection(kDesign);
    // Cutting the table's last two bytes brings the program's start right up to what remains of
    // the table.
    design.resize(design.size() - 2);
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({design, ProgramSection(0, ThreePages())}), read),
              KnitcadStatus::Converted);
    EXPECT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.tables.design.Rows(), 2u);
}

TEST(KnitcadSections, AnExpansionBeyondTheLimitIsRefused) {
    Bytes huge = Start(0xB1);
    Append(huge, {0x00, 0x00, 0x00, 0x10, 0x00});
    Append(huge, {0x03, 0x03, 0x01});
    // 258 bytes that write 65025.
    Bytes bomb = Start(0xB0);
    // Each round is a length of 255, that many bytes and a repeat count of 255: 1 + 1 + 255 + 1 =
    // 258 bytes that write 255 x 255 = 65025. The 1100 rounds take 283,800 bytes and would write
    // 71,527,500.
    for (int k = 0; k < 1100; ++k) {
        bomb.push_back(0xFF);
        bomb.push_back(255);
        bomb.insert(bomb.end(), 255, 0x01);
        bomb.push_back(255);
    }
    for (const Bytes& section : {huge, bomb}) {
        EXPECT_EQ(KnitcadReaderRead(File({section, ProgramSection(0, ThreePages())})),
                  KnitcadStatus::FileTypeError);
    }
}

TEST(KnitcadDesign, EachFileRowGivesTwoBitmapRows) {
    // Every file row is the mark 03 03 and one byte per needle, and each byte holds the codes of
    // two bitmap rows. Byte 0xE3 gives 107 in the even row and 100 in the odd one, 0x2C gives 4
    // and 6, and 0x40 gives 2 and 0. Three file rows therefore make six bitmap rows of 10 needles.
    Bytes body;
    for (int row = 0; row < 3; ++row) {
        Append(body, {0x03, 0x03, 0xE3, 0x2C, 0x20, 0, 0, 0, 0, 0, 0, 0x40});
    }
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({Section(0xE1, body), ProgramSection(0, ThreePages())}), read),
              KnitcadStatus::Converted);
    const KnitcadDesign& design = read.tables.design;
    ASSERT_EQ(design.Rows(), 6u);
    EXPECT_EQ(design.RowWidth(), 10u);
    EXPECT_EQ(design.At(0, 0), 107);
    EXPECT_EQ(design.At(1, 0), 100);
    EXPECT_EQ(design.At(0, 1), 4);
    EXPECT_EQ(design.At(1, 1), 6);
    EXPECT_EQ(design.At(4, 9), 2);
    EXPECT_EQ(design.At(5, 9), 0);
    EXPECT_EQ(design.PatternWidth(), 10u);
    // In row 0 only needles 2 (4), 3 (4) and 10 (2) hold a stitch code.
    EXPECT_EQ(design.FirstUsedNeedle(), 2u);
    EXPECT_EQ(design.LastUsedNeedle(), 10u);
}

TEST(KnitcadDesign, ADesignWithoutRowsOrTooWideIsRefused) {
    // Two mark bytes and one needle more than the limit allows.
    Bytes tooWide(2 + KnitcadMaxDesignNeedles + 1, 0x20);
    tooWide[0] = 0x03;
    tooWide[1] = 0x03;
    // The first body has no row mark at all, the second a mark with no needles behind it.
    for (const Bytes& body : {Bytes{0x20, 0x20}, Bytes{0x03, 0x03}, tooWide}) {
        EXPECT_EQ(KnitcadReaderRead(File({Section(0xE1, body), ProgramSection(0, ThreePages())})),
                  KnitcadStatus::DesignError);
    }
}

TEST(KnitcadCarrierSets, EntriesAreReadBySetSystemAndRange) {
    // An entry is system, carrier and a further value. The range index counts within one system,
    // so system 2's only entry in set 7 is found at index 0 although it comes third in the list.
    const Bytes sets =
        CarrierSetSection({{7, {{1, 3, 0}, {1, 2, 5}, {2, 4, 0}}}, {255, {{1, 8, 0}}}});
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({sets, ProgramSection(0, ThreePages())}), read),
              KnitcadStatus::Converted);
    const KnitcadCarrierSets& table = read.tables.carrierSets;
    EXPECT_EQ(table.Entry(7, 1, 0).first, 3);
    EXPECT_EQ(table.Entry(7, 1, 1).first, 2);
    EXPECT_EQ(table.Entry(7, 1, 1).second, 5);
    EXPECT_EQ(table.Entry(7, 2, 0).first, 4);
    EXPECT_EQ(table.Entry(255, 1, 0).first, 8);
    // A system without entries in a known set reads as carrier 0 instead of failing.
    EXPECT_EQ(table.Entry(7, 3, 0).first, 0);
    EXPECT_TRUE(table.HasEntries(7, 1));
    EXPECT_FALSE(table.HasEntries(8, 4));
}

TEST(KnitcadCarrierSets, AMalformedTableIsRefused) {
    struct Case {
        const char* name;
        Bytes section;
        KnitcadStatus status;
    };
    std::vector<CarrierSetEntry> seventeen(17, {1, 2, 0});
    Bytes noLine = CarrierSetSection({{1, {{1, 2, 0}}}});
    // Byte 5 is where the line mark stands in this section; the rest stays well formed.
    noLine[5] = 0x04;
    // A system digit outside 1 to 4 has a status of its own; the other faults count as errors of
    // the table. Set 256 is one past the highest number, as set 255 is accepted.
    const Case cases[] = {
        {"set 256", CarrierSetSection({{256, {{1, 2, 0}}}}), KnitcadStatus::CarrierSetError},
        {"set 000", CarrierSetSection({{0, {{1, 2, 0}}}}), KnitcadStatus::CarrierSetError},
        {"17 entries", CarrierSetSection({{1, seventeen}}), KnitcadStatus::CarrierSetError},
        {"no line mark", noLine, KnitcadStatus::CarrierSetError},
        {"system 5", CarrierSetSection({{1, {{5, 2, 0}}}}), KnitcadStatus::SystemNumberError},
        {"system 0", CarrierSetSection({{1, {{0, 2, 0}}}}), KnitcadStatus::SystemNumberError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KnitcadReaderRead(File({c.section, ProgramSection(0, ThreePages())})), c.status);
    }
}

TEST(KnitcadYarnStart, SingleCarriersGoToTheirSidesGroup) {
    // A slot pairs two carriers ten apart. When it names just one, the position decides the
    // carrier: 13 alone in first place means 3, and 5 alone in second place means 15. With both
    // places filled, 4 and 14 are taken as written.
    StartSlots left{};
    StartSlots right{};
    left[0] = {13, 0};
    left[1] = {4, 14};
    right[0] = {0, 5};
    const Bytes start = YarnStartSection(left, right);
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({start, ProgramSection(0, ThreePages())}), read),
              KnitcadStatus::Converted);
    KnitcadCarrierPositions positions;
    // A value that neither row end uses, so carriers that ApplyTo leaves alone can be recognised:
    // 13 and 5 must keep it.
    positions.at.fill(1234);
    read.tables.yarnStart.front().ApplyTo(positions);
    EXPECT_EQ(positions[*KnitcadCarrierCode(3)], KnitcadRowLeftEnd);
    EXPECT_EQ(positions[*KnitcadCarrierCode(13)], 1234);
    EXPECT_EQ(positions[*KnitcadCarrierCode(4)], KnitcadRowLeftEnd);
    EXPECT_EQ(positions[*KnitcadCarrierCode(14)], KnitcadRowLeftEnd);
    EXPECT_EQ(positions[*KnitcadCarrierCode(15)], KnitcadRowRightEnd);
    EXPECT_EQ(positions[*KnitcadCarrierCode(5)], 1234);
}

TEST(KnitcadYarnStart, AMalformedTripletIsRefused) {
    StartSlots left{};
    StartSlots bad{};
    bad[2] = {9, 0};
    // One section has empty slots and fails through its last argument; the other fails through
    // carrier 9 in slot 2.
    for (const Bytes& start : {YarnStartSection(left, left, 1), YarnStartSection(bad, left)}) {
        QStringList lines;
        KnitcadDesignFile read;
        EXPECT_EQ(KnitcadReaderRead(File({start, ProgramSection(0, ThreePages())}), read, &lines),
                  KnitcadStatus::YarnStartError);
        // Other lines may be reported beside this one, so the list is searched and not compared
        // whole.
        EXPECT_TRUE(lines.contains(u"Error:Yarn Init Data Analysis error!"_qs));
    }
}

TEST(KnitcadRepeats, CountsAreReadByIndex) {
    KnitcadDesignFile read;
    ASSERT_EQ(
        KnitcadReaderRead(
            File({RepeatSection({{1, 12}, {30, 99}}), ProgramSection(0, ThreePages())}), read),
        KnitcadStatus::Converted);
    EXPECT_EQ(read.tables.repeats.Count(1), 12);
    EXPECT_EQ(read.tables.repeats.Count(30), 99);
    // An index that the section doesn't list counts 0, and so does 31, which lies behind the
    // highest one listed.
    EXPECT_EQ(read.tables.repeats.Count(2), 0);
    EXPECT_EQ(read.tables.repeats.Count(31), 0);
}

TEST(KnitcadProgram, ASubProgramIsInsertedBehindThePageThatCallsIt) {
    // The sub-program stands behind the main program in the file, so its call can be resolved only
    // once all programs have been read.
    const Bytes sub = ProgramSection(5, ThreePages());
    const Bytes main = ProgramSection(0, {Page().CallsSubProgram(5).Or(1, 0x01), Page()});
    QStringList lines;
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({main, sub}), read, &lines), KnitcadStatus::Converted);
    ASSERT_EQ(read.records.size(), 5u);
    // The sequence runs through the merged list, while page numbers count within their program:
    // main page 1, pages 1 to 3 of sub-program 5, then main page 2.
    const std::uint32_t sequence[] = {1, 2, 3, 4, 5};
    const std::uint16_t pageNumber[] = {1, 1, 2, 3, 2};
    const std::uint16_t program[] = {0, 5, 5, 5, 0};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read.records[k].Sequence, sequence[k]);
        EXPECT_EQ(read.records[k].PageNumber, pageNumber[k]);
        EXPECT_EQ(read.records[k].Program, program[k]);
    }
    EXPECT_TRUE(read.records[0].Flag1);
    // Carrier sets 0 and 1 in this order show that the inserted pages keep the order of the
    // sub-program.
    EXPECT_EQ(read.records[1].CarrierSet, 0);
    EXPECT_EQ(read.records[2].CarrierSet, 1);
    EXPECT_TRUE(lines.contains(u"====**** 插入副程式5/3页在第1页后!****===="_qs));
    EXPECT_TRUE(lines.contains(u"副程式5"_qs));
}

TEST(KnitcadProgram, TwoRecordPagesGiveSystemThreeNothing) {
    // Bytes 47 to 50 belong to the third record of a page, which feeds system 3; a page of two
    // records has no such bytes.
    Page three(3);
    three.Set(47, 0x01).Set(48, 0x01).Set(50, 0x07);
    const Page two;
    KnitcadDesignFile read;
    ASSERT_EQ(KnitcadReaderRead(File({ProgramSection(0, {three})}), read),
              KnitcadStatus::Converted);
    EXPECT_EQ(read.records[0].System(3).YarnMode, 1);
    EXPECT_EQ(read.records[0].System(3).front.ValueA, 7);
    ASSERT_EQ(KnitcadReaderRead(File({ProgramSection(0, {two})}), read), KnitcadStatus::Converted);
    // The same object is read into twice: the second reading must replace the first page's record,
    // not add to it, and must leave none of its values in system 3.
    EXPECT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].System(3).YarnMode, 0);
    EXPECT_EQ(read.records[0].System(3).front.ValueA, 0);
}

TEST(KnitcadProgram, ProgramsTheReadingCannotTakeAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
        KnitcadStatus status;
    };
    // These two edits each spoil one mark in a section that is otherwise good, so the refusal can
    // be traced to that mark.
    Bytes unmarked = ProgramSection(3, ThreePages());
    unmarked[7] = 0xC1;
    Bytes badPage = ProgramSection(0, ThreePages());
    badPage[24 + 44] = 0x80;
    // The status depends on where the fault is found: 12 records a page is a SubProgramError in
    // program 1 but an AssembleError in the main program. A sub-program is refused on reading even
    // when no page calls it, as number 32 shows. The last two cases fail at the call instead,
    // because the called program is absent or its pages have three records and not the caller's
    // two.
    const Case cases[] = {
        {"sub-program 32",
         File({ProgramSection(32, ThreePages()), ProgramSection(0, ThreePages())}),
         KnitcadStatus::SubProgramError},
        {"12 records a page",
         File({ProgramSection(1, {Page(12)}), ProgramSection(0, ThreePages())}),
         KnitcadStatus::SubProgramError},
        {"12 records a main page", File({ProgramSection(0, {Page(12)})}),
         KnitcadStatus::AssembleError},
        {"no program mark", File({unmarked, ProgramSection(0, ThreePages())}),
         KnitcadStatus::SubProgramError},
        {"a page without its first record", File({badPage}), KnitcadStatus::AssembleError},
        {"a missing sub-program", File({ProgramSection(0, {Page().CallsSubProgram(4)})}),
         KnitcadStatus::AssembleError},
        {"a sub-program of other pages",
         File({ProgramSection(4, {Page(3)}), ProgramSection(0, {Page().CallsSubProgram(4)})}),
         KnitcadStatus::AssembleError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KnitcadReaderRead(c.file), c.status);
    }
}

}  // namespace
