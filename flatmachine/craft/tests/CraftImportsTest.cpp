// The imports of other craft programs' files into the craft bill: ".ZDF"
// part records with their pictures and ".B2H" text files.
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/imports/B2hCraftImport.h"
#include "flatmachine/craft/imports/ImportedRow.h"
#include "flatmachine/craft/imports/ZdfCraftImport.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "flatmachine/tests/ZdfWriter.h"
#include "platform/codepage/CodePage.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/BoxTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using velmar::CraftCxPart;
using velmar::ImportedRow;
using velmar::tagCraftCx10DataRow;
using velmar::tagCraftCxFields;
using velmartest::ZdfWriter;

// One ".ZDF" item; fields left out are 0.
struct ImportsItem {
    // Counted from 1 through all repetitions: with 4 rows to a repetition, 10 is the 2nd row of
    // the 3rd one. 0 means no mark.
    std::int32_t mark = 0;
    // Rows of one repetition. An imported row holds revolutions of two rows, so 3 becomes 1.5.
    std::int32_t rows = 0;
    std::int32_t needle = 0;
    std::int32_t times = 0;
    std::int32_t margin = 0;
    // 1 makes this a neck item, 0 a body item.
    std::int32_t collar = 0;
    // 0 serves both sides, 1 only the left and 2 only the right.
    std::int32_t direction = 0;
    // 1 asks for a clip, which is taken over only when the item is knitted once.
    std::int32_t clip = 0;
};

// A piece record with `items`, its other numbers as `fill` writes them.
QByteArray ZdfFile(
    const std::vector<ImportsItem>& items,
    const std::function<void(ZdfWriter&)>& fill = [](ZdfWriter&) {}) {
    // `fill` runs before the item list is opened, so its numbers stand in the piece record itself,
    // beside the list.
    ZdfWriter out;
    fill(out);
    out.Nested(u"QPITEMLT", [&](ZdfWriter& list) {
        list.Nested(u"QPITEM00", [&](ZdfWriter& records) {
            // The count stands ahead of the records, so it is taken from `items` and must match
            // what the loop writes.
            records.Count(static_cast<std::int32_t>(items.size()));
            for (const ImportsItem& item : items) {
                // Writes all eight numbers, zeros included, and closes the record before the next
                // item begins.
                records.Integer(u"NJH00000", item.mark)
                    .Integer(u"NPART100", item.rows)
                    .Integer(u"NPART200", item.needle)
                    .Integer(u"NPART300", item.times)
                    .Integer(u"NBL00000", item.margin)
                    .Integer(u"BCOLLAR0", item.collar)
                    .Integer(u"NDIRECTI", item.direction)
                    .Integer(u"BJB00000", item.clip)
                    .End();
            }
        });
        // Closes the list only; the piece record around it needs its own end below.
        list.End();
    });
    out.End();
    return out.Bytes();
}

// One item, the part asked for, and what BuildZdfRows must give back: the rows, and true as
// `problem` when a mark, a clip or the row itself could not be taken over.
struct ZdfRowsCase {
    const char* name;
    ImportsItem item;
    CraftCxPart part;
    std::vector<tagCraftCx10DataRow> rows;
    bool problem;
};

// A mark inside an item cuts it into the repetitions before it, the rows up to and including the
// marked one, the rest of that repetition, and the repetitions after it. Row 10 of 4 × 5 gives 2
// repetitions, 2 rows, 2 rows and 2 repetitions; the needle change goes with the rest of the cut
// repetition. At row 8 of 4 × 3 no rest is left to carry the change of -2, so the item stays
// whole, loses its mark and counts as a problem.
TEST(ZdfCraftRows, ItemsBecomeRowsOfTheirPart) {
    using velmar::OtherClip;
    using velmar::OtherMark;
    const std::vector<ZdfRowsCase> cases{
        {"plain body row, right side",
         {.rows = 3, .needle = -1, .times = 4, .margin = 2},
         velmar::PartRightBody,
         {ImportedRow(1.5, -1, 4, 2)},
         false},
        {"left-only item is no right row",
         {.rows = 4, .times = 1, .direction = 1},
         velmar::PartRightBody,
         {},
         false},
        {"body item is no neck row", {.rows = 4, .times = 1}, velmar::PartLeftNeck, {}, false},
        {"mark in the 3rd of 5 repetitions",
         {.mark = 10, .rows = 4, .needle = 1, .times = 5, .margin = 3},
         velmar::PartLeftBody,
         {ImportedRow(2, 1, 2, 3), ImportedRow(1, 0, 1, 0, OtherMark), ImportedRow(1, 1, 1, 3),
          ImportedRow(2, 1, 2, 3)},
         false},
        {"mark in the first and last repetition",
         {.mark = 1, .rows = 4, .times = 1},
         velmar::PartLeftBody,
         {ImportedRow(0.5, 0, 1, 0, OtherMark), ImportedRow(1.5, 0, 1)},
         false},
        {"mark at a repetition's end that narrows",
         {.mark = 8, .rows = 4, .needle = -2, .times = 3},
         velmar::PartLeftBody,
         {ImportedRow(2, -2, 3)},
         true},
        {"mark beyond the item's rows",
         {.mark = 13, .rows = 4, .times = 3},
         velmar::PartLeftBody,
         {ImportedRow(2, 0, 3)},
         true},
        {"mark in an item without rows",
         {.mark = 5, .rows = 0, .times = 3},
         velmar::PartLeftBody,
         {ImportedRow(0, 0, 3)},
         true},
        {"mark in an item of negative rows",
         {.mark = 5, .rows = -4, .times = 3},
         velmar::PartLeftBody,
         {ImportedRow(-2, 0, 3)},
         true},
        {"clip once",
         {.rows = 2, .times = 1, .clip = 1},
         velmar::PartLeftBody,
         {ImportedRow(1, 0, 1, 0, OtherClip)},
         false},
        {"clip repeated",
         {.rows = 2, .times = 2, .clip = 1},
         velmar::PartLeftBody,
         {ImportedRow(1, 0, 2)},
         true},
        {"neck row with a mark",
         {.mark = 2, .rows = 4, .needle = 1, .times = 2, .collar = 1},
         velmar::PartRightNeck,
         {ImportedRow(2, 1, 2)},
         true},
        {"row no canvas could knit", {.rows = 2, .times = 100000}, velmar::PartLeftBody, {}, true},
    };
    for (const ZdfRowsCase& test : cases) {
        // Goes through the file's bytes, so reading and row building are tested together; without
        // a record there is nothing to build from and the test stops.
        const std::optional<velmar::CQPData> record = velmar::ReadZdfRecord(ZdfFile({test.item}));
        ASSERT_TRUE(record) << test.name;
        std::vector<tagCraftCx10DataRow> rows;
        // The return value is the problem flag, not success: a plain row gives false.
        EXPECT_EQ(velmar::BuildZdfRows(*record, test.part, rows), test.problem) << test.name;
        EXPECT_EQ(rows, test.rows) << test.name;
    }
}

TEST(ZdfCraftFields, SymmetryAndNeckFollowTheRecord) {
    tagCraftCxFields fields;
    // The opposite of the expected 1, so the check below shows that a missing key sets the
    // symmetry and does not just leave it alone.
    fields.SymmetryBody = 0;
    velmar::ApplyZdfFields(
        *velmar::ReadZdfRecord(ZdfFile(
            {}, [](ZdfWriter& out) { out.Integer(u"STRWIDTH", 90).Integer(u"NZLZ0000", 1); })),
        fields);
    EXPECT_EQ(fields.StartNeedles, 90);
    EXPECT_EQ(fields.SymmetryBody, 1) << "absent means symmetric";
    EXPECT_EQ(fields.SymmetryNeck, 1);
    EXPECT_EQ(fields.NeckKind, tagCraftCxFields::VNeck);

    // Applied to the same fields as before, so the circle neck and the asymmetric body must
    // replace the values set above.
    velmar::ApplyZdfFields(
        *velmar::ReadZdfRecord(ZdfFile(
            {}, [](ZdfWriter& out) { out.Integer(u"NZLZ0000", 2).Integer(u"BDSSYMME", 0); })),
        fields);
    EXPECT_EQ(fields.NeckKind, tagCraftCxFields::CircleNeck);
    EXPECT_EQ(fields.SymmetryBody, 0);

    // The sleeve flag wins over neck number 2, which gave a circle neck on its own.
    velmar::ApplyZdfFields(
        *velmar::ReadZdfRecord(ZdfFile(
            {}, [](ZdfWriter& out) { out.Integer(u"NZLZ0000", 2).Integer(u"BSLEEVE0", 1); })),
        fields);
    EXPECT_EQ(fields.NeckKind, tagCraftCxFields::Sleeve);

    EXPECT_FALSE(velmar::ReadZdfRecord(ZdfFile({}).chopped(3))) << "cut off";
}

// Adds a folder for the import files to the machine fixture. An import is given the path of the
// craft file and finds the pictures beside it by their common base name, so a test sets the scene
// by what it writes there.
class CraftImportsDlg : public velmartest::ShapedMachine {
protected:
    QString PathOf(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // Returns the path so that the call can be nested in an import. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // An 8-bit picture whose index at (x, y) is x + 1, its own palette grey.
    static QImage IndexedPicture(int width, int height) {
        // x + 1 has to stay below 256 for an 8-bit index, so `width` may be at most 255. The grey
        // table differs from the knit palette, which lets a test see that the palette was
        // exchanged.
        QImage picture(width, height, QImage::Format_Indexed8);
        QList<QRgb> greys;
        for (int index = 0; index < 256; ++index) {
            greys.push_back(qRgb(index, index, index));
        }
        picture.setColorTable(greys);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.setPixel(x, y, static_cast<uint>(x + 1));
            }
        }
        return picture;
    }

    bool Keeps(velmar::CCraftCxDlg& dialog, velmar::CraftCxControl control) {
        return dialog.Check(control).isChecked();
    }

    // Deleted with its content when the fixture goes, and gtest makes a fixture per test, so no
    // picture is left over for the next one.
    QTemporaryDir m_folder;
};

TEST_F(CraftImportsDlg, ZdfWithAKnitPictureKeepsItUntilOk) {
    // One body item for both sides and one neck item for the right side only, in a record that
    // leaves both symmetries at their default of 1.
    const QString path =
        Write(u"piece.ZDF"_qs, ZdfFile({{.rows = 4, .needle = 1, .times = 2},
                                        {.rows = 2, .times = 1, .collar = 1, .direction = 2}},
                                       [](ZdfWriter& out) { out.Integer(u"NZLZ0000", 3); }));
    // The format is named because Qt cannot tell it from the suffix .ZDB.
    ASSERT_TRUE(IndexedPicture(5, 4).save(PathOf(u"piece.ZDB"_qs), "BMP"));
    // A separate copy, taken before the dialog exists, to compare the open pattern with after the
    // import.
    const QImage before = Knit().copy();

    velmar::CCraftCxDlg dialog(*m_machine);
    ASSERT_TRUE(dialog.ReadZdfCraft(path));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
    EXPECT_TRUE(dialog.KeepKnitCheck().isChecked());
    EXPECT_FALSE(Keeps(dialog, velmar::CraftCxControl::KeepIntarsia));
    EXPECT_EQ(dialog.Form().Fields().KnitCenterCol, 3);
    EXPECT_EQ(dialog.Form().Fields().NeckKind, tagCraftCxFields::CircleNeck);
    EXPECT_TRUE(dialog.SymmetryCheck(true).isChecked());
    // The 4 rows and 2 repetitions of the first item arrive as 2 revolutions, 1 needle, 2 times.
    EXPECT_EQ(dialog.Parts().Rows(velmar::PartLeftBody).Rows(),
              std::vector<tagCraftCx10DataRow>{ImportedRow(2, 1, 2)});
    EXPECT_EQ(dialog.Parts().Rows(velmar::PartLeftNeck).Rows(), std::vector<tagCraftCx10DataRow>{})
        << "a right-only neck item";
    // Searches for the neck item's row, 2 rows or 1 revolution, and does not ask for an empty
    // grid, because other rows may stand there.
    const auto& rightNeck = dialog.Parts().Rows(velmar::PartRightNeck).Rows();
    EXPECT_EQ(std::ranges::find(rightNeck, ImportedRow(1, 0, 1)), rightNeck.end())
        << "symmetric neck: the right grid is not loaded";
    EXPECT_EQ(Knit(), before) << "the open pattern is untouched while the dialog is open";

    // The picture is optional, and the lines below read through it, so the test has to stop here
    // when there is none.
    ASSERT_TRUE(dialog.ImportedPictures().knit);
    const QImage& knit = *dialog.ImportedPictures().knit;
    ASSERT_EQ(knit.format(), QImage::Format_Indexed8);
    // The file held index 2 + 1 = 3 at this point. The index survives while the grey table gives
    // way to the knit palette, so the shown colour may change.
    EXPECT_EQ(knit.pixelIndex(2, 1), 3) << "an 8-bit picture keeps its indices";
    EXPECT_EQ(knit.colorTable(), m_machine->GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs)->colorTable());
}

TEST_F(CraftImportsDlg, ZdfPicturesNeedAKnitPictureThatFits) {
    // Reads the same craft file three times into one dialog while the pictures beside it change:
    // an intarsia picture alone, a knit picture that is too wide, and one that fits.
    const QString path = Write(u"piece.zdf"_qs, ZdfFile({}));
    ASSERT_TRUE(IndexedPicture(4, 4).save(PathOf(u"piece.ZDI"_qs), "BMP"));
    velmar::CCraftCxDlg dialog(*m_machine);
    ASSERT_TRUE(dialog.ReadZdfCraft(path));
    EXPECT_FALSE(dialog.KeepKnitCheck().isChecked()) << "an intarsia picture alone";
    EXPECT_FALSE(Keeps(dialog, velmar::CraftCxControl::KeepIntarsia));
    EXPECT_TRUE(dialog.ImportedPictures().Empty());

    // The 4 rows are the same as in the picture before; the width of 13 is what rules this one
    // out.
    ASSERT_TRUE(IndexedPicture(13, 4).save(PathOf(u"piece.ZDB"_qs), "BMP"));
    ASSERT_TRUE(dialog.ReadZdfCraft(path));
    EXPECT_TRUE(dialog.ImportedPictures().Empty()) << "wider than the knit canvas";

    // A true-colour picture takes the knit palette's nearest colours.
    const QList<QRgb> palette = m_machine->GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs)->colorTable();
    // Takes its two pixels straight from the knit palette, so the nearest colour is an exact one.
    QImage colours(2, 1, QImage::Format_RGB32);
    colours.setPixel(0, 0, palette[1]);
    colours.setPixel(1, 0, palette[4]);
    ASSERT_TRUE(colours.save(PathOf(u"piece.ZDB"_qs), "BMP"));
    ASSERT_TRUE(dialog.ReadZdfCraft(path));
    ASSERT_TRUE(dialog.ImportedPictures().knit);
    const QImage& knit = *dialog.ImportedPictures().knit;
    // Compares colours and not indices, since a palette may hold the same colour twice.
    EXPECT_EQ(palette[knit.pixelIndex(0, 0)], palette[1]);
    EXPECT_EQ(palette[knit.pixelIndex(1, 0)], palette[4]);
    EXPECT_TRUE(Keeps(dialog, velmar::CraftCxControl::KeepIntarsia)) << "the .ZDI is there";
}

TEST_F(CraftImportsDlg, ZdfMarksThatDoNotFitAreTold) {
    // Row 50 cannot lie in an item of 0 rows. The import still succeeds and reports the lost mark
    // in a box.
    const QString path = Write(u"piece.ZDF"_qs, ZdfFile({{.mark = 50, .rows = 0, .times = 3}}));
    velmar::CCraftCxDlg dialog(*m_machine);
    ASSERT_TRUE(dialog.ReadZdfCraft(path));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"some mark or hole does not insert"_qs});
}

// A ".B2H" text: the header lines, then `body`, in the suite's code page.
QByteArray B2hFile(const QString& body) {
    const QString header = u"100\n0\n4\n10\n10\n0\n2\n1\n12\n3\n0\n1\n"_qs;
    // The encoder's result is optional and read directly, so `body` may hold only characters that
    // the suite's code page has.
    return *platform::encodeAnsi(header + body);
}

// Lines of one row: Revolution, Needle, Times, Margin, Hide, Valid, Other.
QString B2hRow(const QString& revolution, int needle, int times, int other = 0) {
    // The margin is fixed at 1, which is why the rows expected below carry a margin of 1; Hide and
    // Valid are 0.
    return u"%1\n%2\n%3\n1\n0\n0\n%4\n"_qs.arg(revolution).arg(needle).arg(times).arg(other);
}

TEST(B2hCraftFile, ReadsTheHeaderAndTheSectionsInAnyOrder) {
    // The sections come as right body, left body, right neck, after one row without any header.
    // That first row has quotes and blanks around its number. The lower-case "end" stops the
    // reading, so the row of nines behind it must not turn up.
    const QString text = B2hRow(u"\" 1.5 \""_qs, 2, 3) + u"右身数据\n"_qs +
                         B2hRow(u"2"_qs, -1, 4, 1) + u"左身数据\n"_qs + B2hRow(u"3"_qs, 1, 1) +
                         u"右领数据\n"_qs + B2hRow(u"1"_qs, 2, 2, 9) + u"end\n"_qs +
                         B2hRow(u"9"_qs, 9, 9);
    // The second argument becomes the Knit value of the body rows, as the expected rows show.
    const velmar::B2hCraft craft = velmar::ReadB2hCraft(B2hFile(text), 2);
    tagCraftCxFields fields;
    craft.ApplyTo(fields);
    EXPECT_EQ(fields.StartNeedles, 100);
    EXPECT_EQ(fields.MiddleNeedles, 4);
    EXPECT_EQ(fields.RibbingKind, 2);
    EXPECT_EQ(fields.RibbingSide, 1);
    EXPECT_EQ(fields.Ribbings, 12);
    EXPECT_EQ(fields.NeckKind, tagCraftCxFields::CircleNeck);
    EXPECT_EQ(fields.SymmetryBody, 0);
    EXPECT_EQ(fields.SymmetryNeck, 1);

    tagCraftCx10DataRow left = ImportedRow(3, 1, 1, 1);
    left.Knit = 2;
    // A seventh line of 1 marks a body row, while the neck row below has 9 there and stays plain.
    tagCraftCx10DataRow right = ImportedRow(2, -1, 4, 1, velmar::OtherMark);
    right.Knit = 2;
    EXPECT_EQ(craft.parts[velmar::PartLeftBody], std::vector<tagCraftCx10DataRow>{left})
        << "the later left section replaces the rows before the first header";
    EXPECT_EQ(craft.parts[velmar::PartRightBody], std::vector<tagCraftCx10DataRow>{right});
    EXPECT_EQ(craft.parts[velmar::PartRightNeck],
              std::vector<tagCraftCx10DataRow>{ImportedRow(1, -2, 2, 1)})
        << "a neck needle is negated and its seventh line ignored";
    EXPECT_TRUE(craft.parts[velmar::PartLeftNeck].empty());
}

TEST(B2hCraftFile, ReadsNumbersAsTheCRunTimeDoes) {
    // The third row is written out by hand, one line per value: -.5, -3 with letters behind it, a
    // quoted 4, and an x that counts as 0. Reading stops at the first character that does not
    // belong to the number, so 2.5e1x is 25 and not an error.
    const QString text = B2hRow(u" 1.5 "_qs, 0, 1) + B2hRow(u"2.5e1x"_qs, 0, 1) +
                         u"-.5\n  -3abc\n\"4\"\nx\n0\n0\n0\n"_qs;
    const velmar::B2hCraft craft = velmar::ReadB2hCraft(B2hFile(text), 0);
    const auto& rows = craft.parts[velmar::PartLeftBody];
    // Stops before the rows are indexed when one of them was not read.
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].revolutions, 1.5);
    EXPECT_EQ(rows[1].revolutions, 25.0);
    EXPECT_EQ(rows[2].revolutions, -0.5);
    EXPECT_EQ(rows[2].Needle, -3);
    EXPECT_EQ(rows[2].Times, 4);
    EXPECT_EQ(rows[2].Margin, 0);
}

TEST(B2hCraftFile, ReadsWhatComesBeforeTheEndOfTheText) {
    // No "END", a last row cut off, and a header cut off.
    const QString text = u"左领数据\r\n"_qs + B2hRow(u"2"_qs, 3, 1) + u"1\n2\n"_qs;
    const velmar::B2hCraft craft = velmar::ReadB2hCraft(B2hFile(text), 0);
    EXPECT_EQ(craft.parts[velmar::PartLeftNeck],
              std::vector<tagCraftCx10DataRow>{ImportedRow(2, -3, 1, 1)});

    // Two lines of twelve: the numbers present are kept and the next one reads as 0.
    const velmar::B2hCraft header = velmar::ReadB2hCraft(QByteArray("7\n8\n"), 0);
    EXPECT_EQ(header.header[0], 7);
    EXPECT_EQ(header.header[1], 8);
    EXPECT_EQ(header.header[2], 0);
}

TEST_F(CraftImportsDlg, B2hFillsTheDialog) {
    SetCraftCxParameters(CraftCxKnitMode, 1);
    const QString path =
        Write(u"piece.B2H"_qs, B2hFile(u"右领数据\n"_qs + B2hRow(u"2"_qs, 2, 1) + u"END\n"_qs));
    velmar::CCraftCxDlg dialog(*m_machine);
    ASSERT_TRUE(dialog.ReadB2hCraft(path));
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"100"_qs);
    EXPECT_FALSE(dialog.SymmetryCheck(true).isChecked());
    EXPECT_EQ(dialog.NeckKindCombo().currentIndex(), tagCraftCxFields::CircleNeck);
    // The right neck rows reach their grid although the header makes the neck symmetric; the .ZDF
    // import above leaves that grid out in the same situation.
    const auto& neck = dialog.Parts().Rows(velmar::PartRightNeck).Rows();
    ASSERT_EQ(neck.size(), 1U);
    EXPECT_EQ(neck[0].Needle, -2);
    EXPECT_FALSE(dialog.Parts().Rows(velmar::PartLeftBody).Rows().empty())
        << "a grid without a section keeps its new rows";
}

}  // namespace
