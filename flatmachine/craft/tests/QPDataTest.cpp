/*
 * Builds small tagged record streams with ZdfWriter and checks what CQPData::Serialize makes of
 * them. A tag sequence is written record by record, its bytes go through an ArchiveReader, and the
 * tests compare the filled fields. Item lists sit two levels down, QPITEM00 inside QPITEMLT, as a
 * count followed by the items. Implausible lengths and counts must end the reading quietly, while
 * a stream cut inside a record must throw.
 */
#include "flatmachine/craft/QPData.h"
#include "flatmachine/tests/ZdfWriter.h"

#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ArchiveReader;
using velmar::CQPData;
using velmartest::ZdfWriter;

CQPData QPDataRead(const ZdfWriter& writer) {
    ArchiveReader reader(writer.Bytes());
    CQPData data;
    data.Serialize(reader);
    return data;
}

// One item of the list: its rows and its part of the garment.
void QPDataItem(ZdfWriter& out, std::int32_t rows, std::int32_t collar) {
    // Each item is a tag sequence of its own and needs its own End; without it the next item's
    // tags would run on as part of this one.
    out.Integer(u"NJH00000", rows).Integer(u"BCOLLAR0", collar).End();
}

TEST(ZdfRecords, AnEmptyPieceKeepsItsInitialValues) {
    const CQPData data = QPDataRead(ZdfWriter().End());
    EXPECT_EQ(data.m_sleeve, 0);
    EXPECT_EQ(data.m_middleNeedles, 0);
    EXPECT_EQ(data.m_bodySymmetry, 1);
    EXPECT_EQ(data.m_neckSymmetry, 1);
    EXPECT_EQ(data.m_items.GetCount(), 0);
    // An index equal to the count gives null rather than a read past the list.
    EXPECT_EQ(data.m_items.GetItem(0), nullptr);
}

TEST(ZdfRecords, ReadsKnownTagsAtTheirOwnSizeAndPassesOverUnknownOnes) {
    for (const bool wide : {false, true}) {
        ZdfWriter out(wide);
        out.Integer(u"STRWIDTH", 120, 2)  // a length of 2 still reads 4 bytes
            .Unknown(u"XXXXXXXX", QByteArray(12, '\x7F'))
            .Integer(u"LVHEIGHT", 30)
            .Double(u"DDN00000", 4.5)
            .Integer(u"BDSSYMME", 0)
            .Integer(u"BSLEEVE0", 1)
            .End();
        const CQPData data = QPDataRead(out);
        EXPECT_EQ(data.m_startWidth, 120) << wide;
        EXPECT_EQ(data.m_ribbingRows, 30) << wide;
        EXPECT_EQ(data.m_firstDensity, 4.5) << wide;
        // Symmetry starts at 1, so the value written is 0: a 1 would not show whether the tag was
        // read.
        EXPECT_EQ(data.m_bodySymmetry, 0) << wide;
        EXPECT_EQ(data.m_sleeve, 1) << wide;
    }
}

// The first QPITEM00 holds two items and the second holds one. The result is one item with 7 rows,
// not three items, so a later list replaces the earlier one. NZLZ0000 after the nest shows that
// reading goes on in the outer sequence.
TEST(ZdfRecords, TheLastItemListOfASequenceIsTheOneKept) {
    ZdfWriter out;
    out.Nested(u"QPITEMLT",
               [](ZdfWriter& list) {
                   list.Nested(u"QPITEM00", [](ZdfWriter& items) {
                       items.Count(2);
                       QPDataItem(items, 10, 0);
                       QPDataItem(items, 20, 1);
                   });
                   list.Nested(u"QPITEM00", [](ZdfWriter& items) {
                       items.Count(1);
                       QPDataItem(items, 7, 1);
                   });
                   list.End();
               })
        .Integer(u"NZLZ0000", 5)
        .End();
    const CQPData data = QPDataRead(out);
    ASSERT_EQ(data.m_items.GetCount(), 1);
    EXPECT_EQ(data.m_items.GetItem(0)->m_nJH, 7);
    EXPECT_EQ(data.m_items.GetItem(0)->m_collar, 1);
    EXPECT_EQ(data.m_middleNeedles, 5);

    ZdfWriter none;
    none.Nested(u"QPITEMLT", [](ZdfWriter& list) {
        list.Nested(u"QPITEM00", [](ZdfWriter& items) { items.Count(0); });
        list.End();
    });
    EXPECT_EQ(QPDataRead(none.End()).m_items.GetCount(), 0);
}

// No case may throw, since an exception would fail the test. The value before the damage must
// survive and no item may appear, even for a claimed count of 1 << 28.
TEST(ZdfRecords, DamageEndsASequenceAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::function<void(ZdfWriter&)> damage;
    };
    const std::vector<Case> cases{
        {"a tag of another length than given", [](ZdfWriter& out) { out.Tag(u"LVHEIGHT", 7); }},
        {"a negative value length", [](ZdfWriter& out) { out.Tag(u"UNKNOWN0").Count(-4); }},
        {"a value length past the data",
         [](ZdfWriter& out) { out.Tag(u"UNKNOWN0").Count(1 << 30); }},
        {"a negative item count",
         [](ZdfWriter& out) {
             out.Nested(u"QPITEMLT", [](ZdfWriter& list) {
                 list.Nested(u"QPITEM00", [](ZdfWriter& items) { items.Count(-1); });
             });
         }},
        {"an item count beyond the data",
         [](ZdfWriter& out) {
             out.Nested(u"QPITEMLT", [](ZdfWriter& list) {
                 list.Nested(u"QPITEM00", [](ZdfWriter& items) { items.Count(1 << 28); });
             });
         }},
    };
    for (const Case& c : cases) {
        ZdfWriter out;
        out.Integer(u"STRWIDTH", 9);
        c.damage(out);
        out.Integer(u"LVHEIGHT", 3).End();
        CQPData data;
        ArchiveReader reader(out.Bytes());
        data.Serialize(reader);
        EXPECT_EQ(data.m_startWidth, 9) << c.name;
        EXPECT_EQ(data.m_items.GetCount(), 0) << c.name;
    }
}

// The same tag is written 51 times with the values 0 to 50, each replacing the one before, so 50
// remains. NZBLZ000 is the 52nd record and is not handled, which leaves its field at 0.
TEST(ZdfRecords, ASequenceHandlesAtMost51Records) {
    ZdfWriter out;
    for (int i = 0; i < 51; ++i) {
        out.Integer(u"NYBLZ000", i);
    }
    out.Integer(u"NZBLZ000", 99).End();
    const CQPData data = QPDataRead(out);
    EXPECT_EQ(data.m_rightNeedles, 50);
    EXPECT_EQ(data.m_leftNeedles, 0);
}

TEST(ZdfRecords, AStreamThatEndsEarlyThrows) {
    ZdfWriter out;
    out.Integer(u"STRWIDTH", 9);
    QByteArray bytes = out.Bytes();
    // The only record loses its last two bytes, so the reader runs out of data in the middle of
    // it.
    bytes.chop(2);
    ArchiveReader reader(bytes);
    CQPData data;
    EXPECT_THROW(data.Serialize(reader), platform::ArchiveError);
}

}  // namespace
