// The craft row record, its file and clipboard forms, and the edits of a
// part's rows with what they tell the row cycles.
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxRows.h"

#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <vector>

namespace {

using velmar::CraftCxRowMessage;
using velmar::CraftCxRows;
using velmar::kCraftCxMaxRows;
using velmar::tagCraftCx10DataRow;

// The integers that follow one another in the record get different values, so a field written to
// the wrong offset shows up as a wrong number. From reserved36 on, the values count up from 8 to
// 29 in offset order.
tagCraftCx10DataRow FilledRow() {
    tagCraftCx10DataRow row;
    row.revolutions = 3.5;
    row.Needle = -4;
    row.Times = 2;
    row.Margin = 5;
    row.Other = 3;
    row.HideNeedles = 6;
    row.Knit = 2;
    row.ValidNeedles = 7;
    row.reserved36 = {8, 9};
    row.reserved48 = {10, 11};
    row.machine = {12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 12; ++i)
        row.reserved80[static_cast<std::size_t>(i)] = 18 + i;
    return row;
}

// The offset counts bytes, and four bytes must follow it, because nothing here checks the length.
std::int32_t WordAt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

// The double takes bytes 0 to 7 and seven integers follow from 8 to 35, then reserved36 at 36 and
// 40. Bytes 44 to 47 belong to no field and are written as zero, so reserved48 starts at 48,
// machine at 56 and reserved80 at 80. Its twelfth word lies at 80 + 11 × 4 = 124 and holds 18 + 11
// = 29.
TEST(CraftCxRow, FileFormHas128BytesWithTheGapAt44) {
    const tagCraftCx10DataRow row = FilledRow();
    const QByteArray bytes = row.ToBytes();
    ASSERT_EQ(bytes.size(), 128);
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData()), 3.5);
    EXPECT_EQ(WordAt(bytes, 8), -4);
    EXPECT_EQ(WordAt(bytes, 40), 9);
    EXPECT_EQ(WordAt(bytes, 44), 0);
    EXPECT_EQ(WordAt(bytes, 48), 10);
    EXPECT_EQ(WordAt(bytes, 56), 12);
    EXPECT_EQ(WordAt(bytes, 124), 29);
    EXPECT_EQ(tagCraftCx10DataRow::FromBytes(bytes), row);
}

TEST(CraftCxRow, AShortRowKeepsItsFirst44BytesOnly) {
    QByteArray bytes = FilledRow().ToBytes().left(48);
    // The 77 sits in the gap, where no field may pick it up. A 48 byte row is accepted, but
    // everything from offset 48 on keeps its default, and one byte less is refused.
    qToLittleEndian<std::int32_t>(77, bytes.data() + 44);
    const auto row = tagCraftCx10DataRow::FromBytes(bytes);
    ASSERT_TRUE(row);
    tagCraftCx10DataRow expected = FilledRow();
    expected.reserved48 = {};
    expected.machine = {};
    expected.reserved80 = {};
    EXPECT_EQ(*row, expected);
    EXPECT_FALSE(tagCraftCx10DataRow::FromBytes(bytes.left(47)));
}

// The archive form leaves the gap out, hence 128 - 4 = 124 bytes. From reserved48 on, each field
// therefore lies four bytes earlier than in the file form, and the two forms cannot be read in
// place of each other.
TEST(CraftCxRow, ArchiveFormHas124BytesInOffsetOrder) {
    platform::ArchiveWriter writer;
    FilledRow().Write(writer);
    const QByteArray bytes = writer.data();
    ASSERT_EQ(bytes.size(), 124);
    EXPECT_EQ(WordAt(bytes, 40), 9);   // offset 40
    EXPECT_EQ(WordAt(bytes, 44), 10);  // offset 48, no gap
    platform::ArchiveReader reader(bytes);
    EXPECT_EQ(tagCraftCx10DataRow::Read(reader), FilledRow());
}

// The data is a four byte count followed by 124 bytes for each row, 252 bytes for two rows. The
// reader must hold the count against the bytes that are there before it trusts it.
TEST(CraftCxRow, ClipboardDataIsBoundedByItsSize) {
    const std::vector<tagCraftCx10DataRow> rows{FilledRow(), tagCraftCx10DataRow{}};
    const QByteArray data = velmar::CraftCxClipboardData(rows);
    EXPECT_EQ(data.size(), 4 + 2 * 124);
    EXPECT_EQ(velmar::ReadCraftCxClipboardData(data), rows);

    // Each bad form breaks another bound: a count of three over two rows, a count whose byte size
    // would overflow 32 bits, a count of zero, and data too short to hold a count. All of them
    // give no rows at all, not a part of them.
    QByteArray lying = data;
    qToLittleEndian<std::int32_t>(3, lying.data());
    QByteArray huge = data;
    qToLittleEndian<std::int32_t>(0x7fffffff, huge.data());
    QByteArray none(4, '\0');
    for (const QByteArray& bad : {lying, huge, none, data.left(2)})
        EXPECT_FALSE(velmar::ReadCraftCxClipboardData(bad));
}

// The row keeps its Needle value of -3 throughout. Only the kind in Other decides whether it
// counts, so totals have to ask GetCraftRowNeedles and not read the field.
TEST(CraftCxRow, MarkHoleAndCableRowsChangeNoNeedles) {
    tagCraftCx10DataRow row;
    row.Needle = -3;
    for (const int other : {1, 2, 5}) {
        row.Other = other;
        EXPECT_EQ(velmar::GetCraftRowNeedles(row), 0);
    }
    for (const int other : {0, 3, 4}) {
        row.Other = other;
        EXPECT_EQ(velmar::GetCraftRowNeedles(row), -3);
    }
}

// A part's rows whose messages are kept, each row marked by its margin.
struct Recorded {
    // The rows are marked before the handler is set, so messages holds only what a test itself
    // causes. The handler captures this, which ties it to the place of the object; the tests hand
    // a Recorded on by reference.
    explicit Recorded(int count, bool body = true) : rows(body, true, count) {
        for (int i = 0; i < count; ++i)
            Mark(i, i + 1);
        rows.SetMessageHandler([this](const CraftCxRowMessage& m) {
            messages.push_back(m);
            return 0;
        });
    }
    // The whole row is read, changed and stored again, so its other fields keep their values. The
    // row must exist, as the result of GetRowData is used unchecked.
    void Mark(int row, int margin) {
        tagCraftCx10DataRow r = *rows.GetRowData(row);
        r.Margin = margin;
        rows.SetRowData(r, row);
    }
    // The margins show where each original row has gone: row i started with i + 1, and a new or
    // cleared row shows 0.
    std::vector<int> Margins() const {
        std::vector<int> margins;
        for (const auto& r : rows.Rows())
            margins.push_back(r.Margin);
        return margins;
    }
    CraftCxRows rows;
    std::vector<CraftCxRowMessage> messages;
};

// Row indexes count from 0 but the messages count from 1, so deleting {1, 4} reports rows 2 and 5.
// Row 5 goes first, because removing row 2 before it would shift it. After each removal the rows
// above move down one by one, lowest first, so each new number is already free: 6 to 5, then 7 to
// 6. The second round runs over the six rows that are left and ends with 6 to 5.
TEST(CraftCxRows, DeleteTellsHighestFirstAndRenumbersWithoutGaps) {
    Recorded part(7);
    part.rows.DeleteRows({1, 4});
    std::vector<std::array<int, 3>> told;
    for (const auto& m : part.messages)
        told.push_back({m.kind, m.values[0], m.values[1]});
    const std::vector<std::array<int, 3>> expected{{2, 5, 0}, {1, 6, 5}, {1, 7, 6}, {2, 2, 0},
                                                   {1, 3, 2}, {1, 4, 3}, {1, 5, 4}, {1, 6, 5}};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(part.Margins(), (std::vector<int>{1, 3, 4, 6, 7}));
}

// An insertion renumbers in the opposite direction: 3 becomes 4 before 2 becomes 3. Starting from
// the bottom would give two rows the number 3 for a while. The new row has margin 0 and is knitted
// once.
TEST(CraftCxRows, InsertMovesNumbersFromTheTopDown) {
    Recorded part(3);
    ASSERT_TRUE(part.rows.InsertBefore(1));
    ASSERT_EQ(part.messages.size(), 2u);
    EXPECT_EQ(part.messages[0].values[0], 3);
    EXPECT_EQ(part.messages[0].values[1], 4);
    EXPECT_EQ(part.messages[1].values[0], 2);
    EXPECT_EQ(part.Margins(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(part.rows.Rows()[1].Times, 1);
}

TEST(CraftCxRows, PasteModes) {
    // Both ends of the copied range belong to it, so 3 to 5 gives three rows.
    const auto copied = Recorded(6).rows.CopyRows(3, 5);  // margins 4, 5, 6
    {
        Recorded part(4);
        part.rows.Paste(CraftCxRows::PasteMode::Insert, 0, copied);
        EXPECT_EQ(part.Margins(), (std::vector<int>{4, 5, 6, 1, 2, 3, 4}));
    }
    {
        // Four rows laid over a part of six from index 4 replace its last two, and the other two
        // make it grow to eight.
        Recorded part(6);
        part.rows.Paste(CraftCxRows::PasteMode::Override, 4, Recorded(4).rows.CopyRows(0, 3));
        EXPECT_EQ(part.Margins(), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    }
    {
        // Without a position there is nothing to override, and the rows go to the end.
        Recorded part(2);
        part.rows.Paste(CraftCxRows::PasteMode::Override, std::nullopt, copied);
        EXPECT_EQ(part.Margins(), (std::vector<int>{1, 2, 4, 5, 6}));
    }
}

// The target takes the length of the source both ways, from 16 up to 20 rows and from 20 down to
// 3. No message goes out for it, so nobody listening to the target's messages hears of the change.
TEST(CraftCxRows, MirrorCopyMakesAnEqualPart) {
    Recorded right(20);
    Recorded left(16);
    left.rows.MirrorFrom(right.rows);
    EXPECT_EQ(left.rows.Rows(), right.rows.Rows());
    Recorded shorter(3);
    left.rows.MirrorFrom(shorter.rows);
    EXPECT_EQ(left.rows.Rows(), shorter.rows.Rows());
    EXPECT_TRUE(left.messages.empty());
}

TEST(CraftCxRows, CutClearsOnlyASelectionAndClearsThePartsCycles) {
    Recorded part(4);
    // A last index below the first means an empty selection: nothing is returned and no message is
    // sent.
    EXPECT_TRUE(part.rows.CutRows(0, -1).empty());
    EXPECT_TRUE(part.messages.empty());
    // Cutting empties the rows in place, so the part still has four rows. One Cleared message
    // covers the whole cut.
    EXPECT_EQ(part.rows.CutRows(1, 2).size(), 2u);
    EXPECT_EQ(part.Margins(), (std::vector<int>{1, 0, 0, 4}));
    ASSERT_EQ(part.messages.size(), 1u);
    EXPECT_EQ(part.messages[0].kind, CraftCxRowMessage::Cleared);
}

// The part starts two rows below the cap and AppendRows takes it exactly there. After that
// InsertBefore reports failure, and a paste of four rows leaves the count as it is.
TEST(CraftCxRows, NoPartGrowsPastTheCap) {
    Recorded part(kCraftCxMaxRows - 2);
    part.rows.AppendRows();
    EXPECT_EQ(part.rows.RowCount(), kCraftCxMaxRows);
    EXPECT_FALSE(part.rows.InsertBefore(0));
    part.rows.Paste(CraftCxRows::PasteMode::Append, std::nullopt, part.rows.CopyRows(0, 3));
    EXPECT_EQ(part.rows.RowCount(), kCraftCxMaxRows);
}

TEST(CraftCxRows, AutoHideFollowsTheNeedleChange) {
    Recorded body(3);
    // HideNeedles is carried over from one call to the next, so the result shows whether AutoHide
    // replaced the old value or left it.
    auto setNeedle = [](Recorded& part, int row, int needle) {
        tagCraftCx10DataRow r = *part.rows.GetRowData(row);
        r.Needle = needle;
        part.rows.SetRowData(r, row);
        part.rows.AutoHide(row);
        return part.rows.GetRowData(row)->HideNeedles;
    };
    // A body row that narrows hides one needle less than it takes off: -4 gives 3 and -2 gives 1.
    // A widening row hides none.
    EXPECT_EQ(setNeedle(body, 1, -4), 3);
    EXPECT_EQ(setNeedle(body, 1, -2), 1);
    EXPECT_EQ(setNeedle(body, 1, 2), 0);

    body.rows.SetOther(0, velmar::OtherCottonYarn);
    // Row 1 still holds 0 from the widening before. Had AutoHide acted, -4 would have given 3
    // again.
    EXPECT_EQ(setNeedle(body, 1, -4), 0);  // a cotton row below: left alone

    // In a neck part the signs are reversed: +4 hides three needles and -4 hides none.
    Recorded neck(2, false);
    EXPECT_EQ(setNeedle(neck, 0, 4), 3);
    EXPECT_EQ(setNeedle(neck, 0, -4), 0);
}

TEST(CraftCxRows, OtherKinds) {
    Recorded part(1);
    tagCraftCx10DataRow r = *part.rows.GetRowData(0);
    r.HideNeedles = 3;
    r.Needle = -2;
    part.rows.SetRowData(r, 0);
    // Becoming a clip row clears the hidden needles but keeps the needle change. The unknown kind
    // 9 is stored as -1 and clears the needle change as well.
    part.rows.SetOther(0, velmar::OtherClip);
    EXPECT_EQ(part.rows.GetRowData(0)->HideNeedles, 0);
    EXPECT_EQ(part.rows.GetRowData(0)->Needle, -2);
    part.rows.SetOther(0, 9);
    EXPECT_EQ(part.rows.GetRowData(0)->Other, -1);
    EXPECT_EQ(part.rows.GetRowData(0)->Needle, 0);

    // A neck part takes neither marks nor ribbing. SetRowData replaces both with 0 while storing
    // the row, so a caller cannot count on reading back what it wrote.
    Recorded neck(1, false);
    r.Other = velmar::OtherMark;
    r.Knit = velmar::KnitRibbing;
    neck.rows.SetRowData(r, 0);
    EXPECT_EQ(neck.rows.GetRowData(0)->Other, 0);
    EXPECT_EQ(neck.rows.GetRowData(0)->Knit, 0);
}

}  // namespace
