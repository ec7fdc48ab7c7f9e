/*
 * Builds pattern documents in memory with DocumentArchive, reads them through ReadPatternDocument
 * and compares the filled records with what went in. The same content is tried in several
 * versions, because the version changes the widths, the sections and the form of the canvas cells.
 * Refusals are provoked by patching single numbers in an otherwise valid document or by cutting
 * off its end. The last test covers the writer, which has to report that it wrote nothing.
 */
#include "compiler/document/PatternDocumentReader.h"
#include "compiler/document/PatternDocumentWriter.h"
#include "compiler/tests/DocumentArchive.h"
#include "compiler/tests/TestBytes.h"
#include "compiler/workparams/WorkParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using compiletest::DocumentArchive;
using compiletest::DocumentCanvas;

DocumentCanvas Canvas(const QString& viewType, std::int32_t width, std::int32_t height,
                      std::uint8_t first) {
    DocumentCanvas canvas{.viewType = viewType, .width = width, .height = height};
    canvas.cells.resize(static_cast<std::size_t>(width * height));
    // The numbers wrap after 255, so a canvas of 106 by 3 cells starting at 0 begins again at cell
    // 256. Neighbouring cells always differ, which makes a shifted read visible.
    std::iota(canvas.cells.begin(), canvas.cells.end(), first);
    return canvas;
}

struct PatternDocumentReaderRead {
    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo info;
    compile::tagCompileDocument document;
};

// Also requires that the read uses up the document to its last byte, so a section read too short
// fails even when the records look right.
void ReadInto(const QByteArray& bytes, PatternDocumentReaderRead& read) {
    platform::ArchiveReader archive(bytes);
    compile::ReadPatternDocument(archive, read.set, read.info, read.document);
    EXPECT_TRUE(archive.atEnd());
}

TEST(PatternDocumentReader, TheCanvasesGoToTheirSlotsAndAnUnknownViewIsPassedOver) {
    // The first version stores plain cells without packing, the second stores runs; the
    // expectations are the same for both.
    for (const std::uint32_t version : {0x108U, 0x218U}) {
        DocumentArchive archive{.version = version};
        // The unknown view stands between known ones on purpose: if its cells were not passed
        // over, the two canvases after it would be misread. The lower-case name checks that case
        // is ignored.
        archive.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 5, 3, 1),
                            Canvas(u"VIEW_TYPE_SHADOW"_qs, 4, 4, 50),
                            Canvas(u"view_type_func_line"_qs, 106, 3, 0),
                            Canvas(u"VIEW_TYPE_JACQUARD"_qs, 5, 3, 70)};
        archive.canvases[2].funcItems = 3;
        PatternDocumentReaderRead read;
        ASSERT_NO_THROW(ReadInto(archive.Bytes(), read)) << std::hex << version;
        const compile::tagDataBufferInfo& knit = read.set.parts[compile::KnitImageSlot];
        EXPECT_EQ(knit.width, 5u);
        EXPECT_EQ(knit.height, 3u);
        EXPECT_EQ(HeldBytes(knit), archive.canvases[0].cells);
        EXPECT_EQ(HeldBytes(read.set.parts[compile::FuncLineImageSlot]), archive.canvases[2].cells);
        EXPECT_EQ(HeldBytes(read.set.parts[compile::JacquardImageSlot]), archive.canvases[3].cells);
        // No intarsia canvas was written, so its slot must stay untouched.
        EXPECT_TRUE(read.set.parts[compile::IntarsiaImageSlot].IsEmpty());
        EXPECT_EQ(read.document.funcLine.funcCount, 3);
        EXPECT_EQ(read.document.funcLine.funcColumns[2].right, 3);
        EXPECT_EQ(read.document.knit.viewType, u"VIEW_TYPE_KNIT"_qs);
    }
}

// The cells no run gives read 0, whatever the memory held before, and a run
// over a row written earlier changes only its own cells.
TEST(PatternDocumentReader, PackedRunsFillTheirCellsAndLeaveTheRestZero) {
    {
        // A canvas of the same size before, so that its freed memory comes back.
        DocumentArchive earlier{.version = 0x218};
        earlier.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 6, 5, 0)};
        // Leaves a pattern other than zero in the memory, since a fresh block might be zero by
        // chance and hide a row that was not cleared.
        std::ranges::fill(earlier.canvases[0].cells, 0xEE);
        PatternDocumentReaderRead read;
        ASSERT_NO_THROW(ReadInto(earlier.Bytes(), read));
    }
    DocumentArchive archive{.version = 0x218};
    archive.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 6, 5, 1)};
    archive.canvases[0].runs = {
        {.row = 0, .column = 0, .count = 6},  // whole
        {.row = 1, .column = 4, .count = 2},  // two pieces, the later one first
        {.row = 1, .column = 0, .count = 2},
        {.row = 2, .column = 0, .count = 6},  // whole, then a piece over it
        {.row = 2, .column = 2, .count = 1},
        {.row = 4, .column = 3, .count = 0},  // a run of no cells
    };                                        // row 3 has none
    const std::vector<std::uint8_t>& cells = archive.canvases[0].cells;
    // A cell's index is row * 6 + column, so the run at row 1, column 4 covers 10 and 11, leaving
    // 8 and 9 at zero. Row 2 stays complete, because the piece over it must not clear the row
    // again. Row 4 has a run without cells and row 3 has none, and both must come out as zeros.
    std::vector<std::uint8_t> expected(cells.size(), 0);
    for (const std::size_t at :
         {0U, 1U, 2U, 3U, 4U, 5U, 6U, 7U, 10U, 11U, 12U, 13U, 14U, 15U, 16U, 17U}) {
        expected[at] = cells[at];
    }
    PatternDocumentReaderRead read;
    ASSERT_NO_THROW(ReadInto(archive.Bytes(), read));
    EXPECT_EQ(HeldBytes(read.set.parts[compile::KnitImageSlot]), expected);
}

TEST(PatternDocumentReader, TheEditorsVersionGivesTheMachineDataAndItsWorkPage) {
    DocumentArchive archive;
    archive.uwd = {1, 2, 3};
    archive.oneByOneRows = 2;
    archive.oneByOneColumns = 3;
    PatternDocumentReaderRead read;
    ASSERT_NO_THROW(ReadInto(archive.Bytes(), read));
    EXPECT_EQ(read.document.pluginFile, u"Velmar.dll"_qs);
    // The last value is not read in this version; 1 is what the record starts with.
    EXPECT_EQ(read.document.values, (std::array<std::int32_t, 4>{2, 40, 36, 1}));
    EXPECT_EQ(read.info.texts[0], u"Morvalt"_qs);
    EXPECT_EQ(read.info.texts[1], u"MV-52 3S"_qs);
    EXPECT_EQ(read.info.factoryId, 7u);
    // The machine words are numbered from 100 in stored order, so 107 belongs at place 7 and 115
    // at place 15. A swapped entry in the reader's field list would show here.
    EXPECT_EQ(read.info.knittingSystems, 107u);
    EXPECT_EQ(read.info.machineValues10To15[5], 115u);

    const compile::tagDataBufferInfo& ysy = read.set.parts[compile::YsySlot];
    // 128 + 32 * 1024, the full size even though this version stores far fewer bytes.
    ASSERT_EQ(ysy.length, 32896u);
    EXPECT_EQ(ysy.GetByte(15), 16);
    EXPECT_EQ(ysy.GetByte(16), 0) << "an older head holds 16 bytes";
    // The last stored byte of record 1, which proves that narrow records are set out at the wide
    // spacing.
    EXPECT_EQ(ysy.GetByte(128 + 1024 + 255), 1);
    EXPECT_EQ(ysy.GetByte(128 + 1024 + 256), 0) << "an older record holds 256 bytes";
    EXPECT_EQ(HeldBytes(read.set.parts[compile::UwdSlot]), (std::vector<std::uint8_t>{1, 2, 3}));
    const compile::tagDataBufferInfo& oneByOne = read.set.parts[compile::OneByOneSlot];
    EXPECT_EQ(oneByOne.kind, compile::KindGrid);
    // The cells are expected as 0 or 1, one byte each, in a grid of 3 columns and 2 rows.
    EXPECT_EQ(HeldBytes(oneByOne), (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 1}));

    const compile::tagDataBufferInfo& work = read.set.parts[compile::WorkPartSlot];
    // Before version 0x203 the part has the converted form; the test of the later families expects
    // OlderLayoutBytes instead.
    ASSERT_EQ(work.length, compile::WorkBlockBytes);
    EXPECT_EQ(work.GetWord(0), 1);
    EXPECT_EQ(work.GetWord(511), 512);
    EXPECT_TRUE(read.set.parts[compile::PaletteSlot].IsEmpty());
}

TEST(PatternDocumentReader, TheWideFamiliesKeepEverySideAndWholeYarnPages) {
    DocumentArchive archive{.version = 0x218};
    archive.ysy.assign(128 + 32 * 1024, 0);
    archive.ysy[2] = 1;
    archive.ysy[127] = 2;
    // The last byte of the first record and, below, the last byte of the whole part: 128 + 31 *
    // 1024 + 1023 = 32895. A reader that took only the narrow widths would lose both.
    archive.ysy[128 + 1023] = 5;
    archive.ysy[128 + 31 * 1024 + 1023] = 7;
    PatternDocumentReaderRead read;
    ASSERT_NO_THROW(ReadInto(archive.Bytes(), read));
    const compile::tagDataBufferInfo& ysy = read.set.parts[compile::YsySlot];
    ASSERT_EQ(ysy.length, 32896u);
    EXPECT_EQ(HeldBytes(ysy), archive.ysy);
}

TEST(PatternDocumentReader, AnOlderWorkPageFillsTheWordsItDoesNotStoreWith180) {
    // One version from each of the three widths. The number paired with it is the count of stored
    // words.
    for (const auto& [version, stored] :
         {std::pair{0x102U, 256}, std::pair{0x101U, 192}, std::pair{0x106U, 512}}) {
        DocumentArchive archive{.version = version};
        PatternDocumentReaderRead read;
        ASSERT_NO_THROW(ReadInto(archive.Bytes(), read)) << std::hex << version;
        const compile::tagDataBufferInfo& work = read.set.parts[compile::WorkPartSlot];
        ASSERT_EQ(work.length, compile::WorkBlockBytes);
        // A stored word holds its index plus one, so the last stored one equals the count: word
        // 191 is 192 in version 0x101.
        EXPECT_EQ(work.GetWord(static_cast<std::uint32_t>(stored - 1)), stored);
        // With 512 stored words nothing is left to fill, and index 512 would lie past the table.
        if (stored < 512) {
            EXPECT_EQ(work.GetWord(static_cast<std::uint32_t>(stored)), 180);
            EXPECT_EQ(work.GetWord(511), 180);
        }
    }
}

TEST(PatternDocumentReader, TheLaterFamiliesCarryTheirOwnSections) {
    DocumentArchive archive{.version = 0x218};
    // The second option has an empty name but not the end value, so the reader has to keep it and
    // go on.
    archive.options = {{u"Speed"_qs, 4}, {u""_qs, 3}};
    archive.palette = {0xFF0000, 0x00FF00};
    archive.tables[5] = 9;
    archive.glovesSteps = 2;
    PatternDocumentReaderRead read;
    ASSERT_NO_THROW(ReadInto(archive.Bytes(), read));
    // Stored from version 0x213 on, inside the machine's work section.
    EXPECT_EQ(read.document.values[3], 77);
    EXPECT_EQ(read.document.options,
              (std::map<QString, std::int32_t>{{u"Speed"_qs, 4}, {u""_qs, 3}}))
        << "an empty name ends the options only with 0xFFFFFFFF";
    // Two colours of 4 bytes.
    EXPECT_EQ(read.set.parts[compile::PaletteSlot].length, 8u);
    EXPECT_EQ(read.info.documentTables[5], 9);
    ASSERT_EQ(read.info.glovesChain.size(), 2u);
    EXPECT_EQ(read.info.glovesChain[1].actions[1].parts[2].value2, -12);
    ASSERT_EQ(read.info.buoyancyAreas.size(), 1u);
    EXPECT_EQ(read.info.buoyancyAreas[0].value, -5);
    EXPECT_EQ(read.info.cntMachineValue9, 27u);
    EXPECT_EQ(read.info.texts[4], u"three"_qs);
    // Later versions keep the older layout in the part, unlike the converted block of the editor's
    // versions.
    EXPECT_EQ(read.set.parts[compile::WorkPartSlot].length, compile::OlderLayoutBytes);
    EXPECT_EQ(read.document.workBlock.firstTable[0], 180) << "the work pages reset the record";

    // The two versions with a 256-byte last table keep its first 128 bytes.
    archive.version = 0x210;
    // Fresh records, so that nothing from the first read can satisfy the check.
    PatternDocumentReaderRead wide;
    ASSERT_NO_THROW(ReadInto(archive.Bytes(), wide));
    // 127 is the highest index among the 128 bytes kept. That the document reads to its end also
    // shows that the other 128 were passed over.
    EXPECT_EQ(wide.set.parts[compile::WorkPartSlot].GetByte(1281), 127);
}

TEST(PatternDocumentReader, ResetWorkBlockGivesTheDefaultsOfADocumentWithoutOne) {
    compile::OlderWorkLayout block;
    compile::ResetWorkBlock(block);
    EXPECT_EQ(block.value, 0);
    EXPECT_TRUE(std::all_of(block.firstTable.begin(), block.firstTable.end(),
                            [](std::uint16_t word) { return word == 180; }));
    EXPECT_EQ(block.byteTables[3][31], 40);
    // The pairs climb from 2 to 16 over 16 bytes and then start again at 2, which is why 18 bytes
    // are compared.
    EXPECT_EQ(
        (std::vector<std::uint8_t>(block.lastTable.begin(), block.lastTable.begin() + 18)),
        (std::vector<std::uint8_t>{2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 16, 16, 2, 2}));
}

// Every way a document can claim more than it holds, or what its records
// cannot take, is refused before anything of that size is made.
TEST(PatternDocumentReader, DocumentsThatDoNotFitTheirRecordsAreRefused) {
    struct Case {
        const char* name;
        DocumentArchive archive;
        // Bytes that replace the archive's from `at` on; none: as written.
        qsizetype at = -1;
        QByteArray patch{};
    };
    // Serves as the base of the patched cases, and its bytes are searched for the offsets.
    DocumentArchive plain;
    plain.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 5, 3, 1)};
    const QByteArray bytes = plain.Bytes();
    // Gives the position just behind the first occurrence of a marker, where the section's data
    // begins.
    const auto after = [&](const QByteArray& marker) {
        return bytes.indexOf(marker) + marker.size();
    };
    // A string is stored as the bytes FF FE FF, its length in characters and two bytes for each
    // character: 4 + 3 * 2 = 10.
    const QByteArray uwdTag("\xFF\xFE\xFF\x03U\0W\0D\0", 10);
    // The literal is split because a digit right after \x03 or \0 would be read as part of the
    // escape.
    const QByteArray oneByOneTag(
        "\xFF\xFE\xFF\x03"
        "1\0X\0"
        "1\0",
        10);
    // 0x0E is 14 characters, which take 28 bytes.
    const QByteArray knitTag = QByteArray("\xFF\xFE\xFF\x0E", 4) +
                               QByteArray(reinterpret_cast<const char*>(u"VIEW_TYPE_KNIT"), 28);
    // The patches are low byte first. The UWD length becomes 0x7FFFFFFF; the 1X1 sides become
    // 65536 each, whose product is 0 in 32 bits; the canvas width becomes 65536, one above the
    // limit. The item count lies 24 bytes behind the view type, after width, height and a
    // rectangle of 16 bytes, and becomes 101.
    std::vector<Case> cases{
        {.name = "a version of no family", .archive = {.version = 0x109}},
        {.name = "a machine of another type", .archive = {.machineType = 3}},
        {.name = "the version without work pages", .archive = {.version = 0x100}},
        {.name = "an unknown work page", .archive = {.extraPage = u"Simulation"_qs}},
        {.name = "a UWD block longer than the document",
         .archive = plain,
         .at = after(uwdTag),
         .patch = QByteArray("\xFF\xFF\xFF\x7F", 4)},
        {.name = "a 1X1 map whose cells overflow 32 bits",
         .archive = plain,
         .at = after(oneByOneTag),
         .patch = QByteArray("\x00\x00\x01\x00\x00\x00\x01\x00", 8)},
        {.name = "a canvas wider than 16 bits",
         .archive = plain,
         .at = after(knitTag),
         .patch = QByteArray("\x00\x00\x01\x00", 4)},
        {.name = "more than 100 function-line items",
         .archive = plain,
         .at = after(knitTag) + 24,
         .patch = QByteArray("\x65\x00\x00\x00", 4)},
    };
    DocumentArchive outside{.version = 0x218};
    outside.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 5, 3, 1)};
    const QByteArray packed = outside.Bytes();
    // Split after \x06 because B is a hexadecimal digit and would join the escape.
    const QByteArray bitmapTag(
        "\xFF\xFE\xFF\x06"
        "B\0I\0T\0M\0A\0P\0",
        16);
    // Four bytes behind the tag, after the run's row, stands its column. Set to 1, it would push a
    // run of all 5 cells to 6, past the width.
    cases.push_back({.name = "a run outside its canvas",
                     .archive = outside,
                     .at = packed.indexOf(bitmapTag) + bitmapTag.size() + 4,
                     .patch = QByteArray("\x01\x00\x00\x00", 4)});
    DocumentArchive palette{.version = 0x218};
    // One colour more than the limit of 256.
    palette.palette.assign(257, 0);
    cases.push_back({.name = "a palette of 257 colours", .archive = palette});

    for (Case& c : cases) {
        QByteArray document = c.archive.Bytes();
        if (c.at >= 0) {
            ASSERT_GT(c.at, 0) << c.name;
            // As many bytes are put in as are taken out, so everything after the patch keeps its
            // place.
            document.replace(c.at, c.patch.size(), c.patch);
        }
        PatternDocumentReaderRead read;
        platform::ArchiveReader archive(document);
        // Accepts either cause of ArchiveError; the text of the refusal is not compared.
        EXPECT_THROW(compile::ReadPatternDocument(archive, read.set, read.info, read.document),
                     platform::ArchiveError)
            << c.name;
    }
}

// The END tag takes 4 + 3 * 2 = 10 bytes, so the cut removes just this tag. Everything before it
// still reads, and the failure must come from the missing bytes and not from a refusal.
TEST(PatternDocumentReader, ADocumentCutShortEndsTheReadAsEndOfFile) {
    DocumentArchive archive;
    archive.canvases = {Canvas(u"VIEW_TYPE_KNIT"_qs, 5, 3, 1)};
    const QByteArray bytes = archive.Bytes();
    PatternDocumentReaderRead read;
    platform::ArchiveReader cut(bytes.left(bytes.size() - 10));
    try {
        compile::ReadPatternDocument(cut, read.set, read.info, read.document);
        // Reached only if the read returns without throwing.
        FAIL() << "a document cut short was read";
    } catch (const platform::ArchiveError& error) {
        EXPECT_EQ(error.cause(), platform::ArchiveError::Cause::EndOfFile);
    }
}

}  // namespace

namespace {

TEST(PatternDocumentWriter, TheExpandedDocumentIsNotWrittenAndTheWriterSaysSo) {
    compile::tagHcdBufferInfo set;
    // Gives the writer a canvas it could write, so that the false answer does not come from an
    // empty set.
    set.parts[compile::KnitImageSlot].Create(4, 4, 1);
    platform::ArchiveWriter archive;
    EXPECT_FALSE(compile::WritePatternDocument(archive, set, compile::tagMachineCompileInfo{},
                                               compile::tagCompileDocument{}));
    // The answer false goes together with an archive that received no byte at all.
    EXPECT_TRUE(archive.data().isEmpty());
}

}  // namespace
