/*
 * Checks that template files are read and written correctly: a version number and a record count,
 * followed by that many records. The cases lay out their input byte by byte, pass it through an
 * ArchiveReader and compare the records that come out. Which fields a record has depends on the
 * version, so similar records are tried at several versions, and a callback given to
 * readTemplateFile reads the views behind each record. The last case goes the other way and reads
 * back what the writer produced.
 */
#include "machinebase/templates/TemplateFile.h"
#include "machinebase/tests/TemplateBytes.h"

#include <gtest/gtest.h>

namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using stitchbed::readTemplateFile;
using stitchbed::TemplateFile;
using stitchbed::TemplateRecord;
using templatetest::LayoutBytes;

// The common head of a record up to IsBaseUnit: name, [second name], flags and sizes.
LayoutBytes& recordHead(LayoutBytes& out, bool secondName, std::uint32_t width,
                        std::uint32_t height) {
    out.text(u"Rib"_qs);
    if (secondName) {
        out.text(u"罗纹"_qs);
    }
    // These values come back in the first case as allowPopup, the two sides, useTimes 7, typeId -1
    // and baseUnit.
    return out.u8(1).u32(width).u32(height).u32(7).i32(-1).u8(1);
}

TEST(TemplateFileReader, ReadsEveryVersionsFieldForm) {
    LayoutBytes v200;
    v200.i32(0x200).i32(1);
    // At this version 80 reserved bytes stand between the head and the picture. The picture itself
    // is 2 x 1 cells, one byte each.
    recordHead(v200, false, 2, 1).zeros(80).raw("\x01\x02");

    LayoutBytes v301;
    v301.i32(0x301).i32(1);
    // Behind the picture come the function flag, the function width 3 and 3 x 1 bytes of function
    // data.
    recordHead(v301, true, 2, 1).raw("\x01\x02").u8(1).u32(3).raw("\x0A\x0B\x0C");

    LayoutBytes v405;
    v405.i32(0x405).i32(1);
    recordHead(v405, true, 2, 1).raw("\x01\x02").u8(1).u32(0);

    struct Case {
        const char* name;
        QByteArray bytes;
        std::int32_t version;
        QString nameChn;
        bool func;
        std::uint32_t funcWidth;
        QByteArray funcData;
    };
    const Case cases[] = {
        {"0x200: reserved block, no second name, no function lines",
         v200.bytes,
         0x200,
         {},
         false,
         0,
         {}},
        {"0x301: both names and function lines", v301.bytes, 0x301, u"罗纹"_qs, true, 3,
         "\x0A\x0B\x0C"},
        {"0x405: a set function flag with no columns carries no bytes",
         v405.bytes,
         0x405,
         u"罗纹"_qs,
         true,
         0,
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ArchiveReader reader(test.bytes);
        const TemplateFile file = readTemplateFile(reader);
        // Reaching the end shows that the version's layout was consumed exactly; a field too few
        // would leave bytes over.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(file.version, test.version);
        ASSERT_EQ(file.records.size(), 1U);
        const TemplateRecord& record = file.records.front();
        EXPECT_EQ(record.name, u"Rib"_qs);
        EXPECT_EQ(record.nameChn, test.nameChn);
        EXPECT_TRUE(record.allowPopup);
        EXPECT_EQ(record.width, 2U);
        EXPECT_EQ(record.height, 1U);
        EXPECT_EQ(record.useTimes, 7U);
        EXPECT_EQ(record.typeId, -1);
        EXPECT_TRUE(record.baseUnit);
        EXPECT_EQ(record.image, QByteArray("\x01\x02"));
        EXPECT_EQ(record.func, test.func);
        EXPECT_EQ(record.funcWidth, test.funcWidth);
        EXPECT_EQ(record.funcData, test.funcData);
    }
}

TEST(TemplateFileReader, HandsEachRecordToTheViewReaderWithTheVersion) {
    LayoutBytes bytes;
    bytes.i32(0x404).i32(2);
    for (int i = 0; i < 2; ++i) {
        // With two records, a callback that took too few or too many view bytes would shift the
        // start of the second one. The 0 flag and 0 width mean no function lines.
        recordHead(bytes, true, 2, 1).raw("\x01\x02").u8(0).u32(0);
        bytes.u8(1).raw("\x05\x06").u8(0);  // a present view, then an absent one
    }
    ArchiveReader reader(bytes.bytes);
    const TemplateFile file = readTemplateFile(
        reader, [](std::int32_t version, ArchiveReader& views, TemplateRecord& record) {
            EXPECT_EQ(version, 0x404);
            stitchbed::readTemplateViewBlock(views, record, u"YarnData"_qs);
            // The second block is just its presence byte 0, yet it still adds an entry, one whose
            // cells hold no value.
            stitchbed::readTemplateViewBlock(views, record, u"KnitData"_qs);
        });
    EXPECT_TRUE(reader.atEnd());
    ASSERT_EQ(file.records.size(), 2U);
    for (const TemplateRecord& record : file.records) {
        ASSERT_EQ(record.views.size(), 2U);
        EXPECT_EQ(record.views[0].column, u"YarnData"_qs);
        EXPECT_EQ(record.views[0].cells, QByteArray("\x05\x06"));
        EXPECT_EQ(record.views[1].column, u"KnitData"_qs);
        EXPECT_FALSE(record.views[1].cells.has_value());
    }
}

TEST(TemplateFileReader, RefusesNewerVersionsAndDamagedFiles) {
    const auto file = [](std::uint32_t width, std::uint32_t height, std::uint32_t funcWidth,
                         const QByteArray& body) {
        LayoutBytes bytes;
        bytes.i32(0x405).i32(1);
        // The bytes end right after the function width, so a width above 0 announces data that is
        // not there: 1 x 2 bytes for `whole`, none for `complete`.
        recordHead(bytes, true, width, height).raw(body).u8(1).u32(funcWidth);
        return bytes.bytes;
    };
    LayoutBytes newer;
    // With no records announced, the version is the one thing left to refuse.
    newer.i32(0x406).i32(0);
    const QByteArray whole = file(2, 2, 1, "\x01\x02\x03\x04");
    const QByteArray complete = file(2, 2, 0, "\x01\x02\x03\x04");

    EXPECT_THROW(
        {
            ArchiveReader reader(newer.bytes);
            readTemplateFile(reader);
        },
        stitchbed::TemplateVersionError);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Cutting 8 bytes removes the function width (4), the flag (1) and 3 of the 4 picture bytes.
    // mid(8) drops the version and the count, so one record follows a count of 2. A side of
    // 0xFFFFFFFF times 0 gives no cells at all, so a limit on the product alone would let it
    // through.
    const Case damaged[] = {
        {"function bytes missing", whole},
        {"picture cut short", whole.first(whole.size() - 8)},
        {"more records announced than present",
         LayoutBytes{}.i32(0x405).i32(2).raw(complete.mid(8)).bytes},
        {"cells beyond the largest canvas", file(1U << 15, 1U << 14, 0, {})},
        {"a side beyond the largest canvas with no cells", file(0xFFFFFFFF, 0, 0, {})},
        {"function width beyond the largest canvas", file(1, 1, 0x80000000, "\x01")},
        {"empty file", {}},
    };
    for (const Case& test : damaged) {
        SCOPED_TRACE(test.name);
        ArchiveReader reader(test.bytes);
        EXPECT_THROW(readTemplateFile(reader), ArchiveError);
    }
}

TEST(TemplateFileWriter, WritesWhatTheReaderReadsAtEveryVersion) {
    TemplateRecord record;
    record.name = u"Cable"_qs;
    record.nameChn = u"绞花"_qs;
    record.width = 3;
    record.height = 2;
    record.useTimes = 4;
    record.typeId = 4;
    // The byte counts must agree with the sides: 3 x 2 picture cells, 1 x 2 function bytes and 3 x
    // 2 yarn cells.
    record.image = "\x01\x02\x03\x04\x05\x06";
    record.func = true;
    record.funcWidth = 1;
    record.funcData = "\x09\x08";
    record.views.push_back({u"YarnData"_qs, QByteArray("\x07\x07\x07\x07\x07\x07")});

    // The versions fall on different sides of the limits below: 0x200 loses the second name, the
    // function lines and the view, 0x301 loses just the view, and 0x405 keeps them all.
    for (const std::int32_t version : {0x200, 0x301, 0x405}) {
        SCOPED_TRACE(version);
        platform::ArchiveWriter writer;
        stitchbed::writeTemplateFile(writer, version, std::span(&record, 1));
        ArchiveReader reader(writer.data());
        const TemplateFile file = readTemplateFile(
            reader, [](std::int32_t fileVersion, ArchiveReader& views, TemplateRecord& read) {
                if (stitchbed::hasTemplateViewBlocks(fileVersion)) {
                    stitchbed::readTemplateViewBlock(views, read, u"YarnData"_qs);
                }
            });
        EXPECT_TRUE(reader.atEnd());
        ASSERT_EQ(file.records.size(), 1U);
        const TemplateRecord& read = file.records.front();
        EXPECT_EQ(read.image, record.image);
        EXPECT_EQ(read.nameChn, version >= 0x301 ? record.nameChn : QString());
        EXPECT_EQ(read.funcData, version >= 0x203 ? record.funcData : QByteArray());
        EXPECT_EQ(read.views.size(), version >= 0x404 ? 1U : 0U);
    }
}

}  // namespace
