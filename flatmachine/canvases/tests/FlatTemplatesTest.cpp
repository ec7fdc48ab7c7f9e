/*
 * Exercises how templates keep the further canvases: which ones a file version carries, round
 * trips through a database row and through a picture file, and the fitting of function-line rows
 * into the bitmap. The fixture's machine replaces the per-view picture reader with one that notes
 * columns, so the test that needs pixels back from a picture file builds a plain CVelmarType. The
 * canvases are small, and single marked pixels show whether the offsets are right.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "machinebase/templates/TemplateFile.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::ArchiveReader;
using platform::db::Recordset;
using stitchbed::BitmapInfoTag;

// Notes which canvases a picture file is read for.
struct PictureReading : velmar::CVelmarType {
    using CVelmarType::CVelmarType;
    using CVelmarType::GetBitmapViewFromTPF;
    using CVelmarType::TemplateImportView;

    // The version-taking overload calls this one for each view it selects, so the list shows its
    // choice and order. The archive is left untouched. Declaring this overload alone would hide
    // the others of that name, hence the using declaration above.
    bool GetBitmapViewFromTPF(ArchiveReader& /*archive*/, std::list<BitmapInfoTag>& /*bitmaps*/,
                              int /*width*/, int /*height*/, const QString& /*viewType*/,
                              const QString& column) override {
        columns.append(column);
        return true;
    }

    QStringList columns;
};

class FlatTemplates : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        // The size is set before the machine is made and shaped; 8 x 6 leaves room around the
        // rectangles the tests save.
        velmartest::UseShapedCanvases(8, 6);
        m_machine = std::make_unique<PictureReading>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
    }

    // Refers to the machine's own canvas, so a pixel set through it is what gets saved.
    QImage& Bitmap(const QString& viewType) { return velmartest::canvasOf(*m_machine, viewType); }

    std::unique_ptr<PictureReading> m_machine;
};

const QStringList kAllViews{u"InaData"_qs, u"JqdData"_qs, u"RgnData"_qs, u"YrnData"_qs,
                            u"StiData"_qs};
const QStringList kAllButYarn{u"InaData"_qs, u"JqdData"_qs, u"RgnData"_qs, u"StiData"_qs};

TEST_F(FlatTemplates, TheFileVersionDecidesWhichFurtherCanvasesAreRead) {
    struct Case {
        const char* name;
        bool pictureFile;
        int version;
        QStringList columns;
    };
    // Both kinds of file are tried just below the first threshold, on it, and at the yarn version.
    // 0x301 and 0x403 must give nothing for a template file, although they would give all five
    // views under the picture-file thresholds.
    const Case cases[] = {
        {.name = "old picture file", .pictureFile = true, .version = 0x203, .columns = {}},
        {.name = "picture file without yarn",
         .pictureFile = true,
         .version = 0x204,
         .columns = kAllButYarn},
        {.name = "current picture file",
         .pictureFile = true,
         .version = 0x205,
         .columns = kAllViews},
        {.name = "template file of one view",
         .pictureFile = false,
         .version = 0x301,
         .columns = {}},
        {.name = "old template file", .pictureFile = false, .version = 0x403, .columns = {}},
        {.name = "template file without yarn",
         .pictureFile = false,
         .version = 0x404,
         .columns = kAllButYarn},
        {.name = "current template file",
         .pictureFile = false,
         .version = 0x405,
         .columns = kAllViews},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The machine is shared by all cases, so columns noted for the previous one have to go.
        m_machine->columns.clear();
        // Each view block of a 1 x 1 template file: its presence byte.
        ArchiveReader archive(QByteArray(5, '\0'));
        QStringList read;
        if (test.pictureFile) {
            std::list<BitmapInfoTag> bitmaps;
            m_machine->GetBitmapViewFromTPF(test.version, archive, bitmaps, 1, 1);
            read = m_machine->columns;
        } else {
            stitchbed::TemplateRecord record;
            record.width = record.height = 1;
            m_machine->TemplateImportView(test.version, archive, record);
            // Template import is not overridden, so its choice is read from the record. A view
            // whose presence byte is 0 still gets an entry there.
            for (const stitchbed::TemplateView& view : record.views) {
                read.append(view.column);
            }
        }
        EXPECT_EQ(read, test.columns);
    }
}

TEST_F(FlatTemplates, SavedCanvasesComeBackFromTheirColumns) {
    QImage& intarsia = Bitmap(u"VIEW_TYPE_INTARSIA"_qs);
    QImage& jacquard = Bitmap(u"VIEW_TYPE_JACQUARD"_qs);
    // Canvas position (1, 2) less the rectangle's origin (1, 1) gives (0, 1) in the saved bitmap;
    // likewise (2, 2) becomes (1, 1).
    intarsia.setPixel(1, 2, 7);
    jacquard.setPixel(2, 2, 9);
    // Left, top, right and bottom, with right and bottom exclusive: 3 columns by 2 rows, as stored
    // in ImageWidth and ImageHeight.
    const platform::Rect rect{1, 1, 4, 3};

    Recordset table = Recordset::openTable(m_db, u"Template"_qs, u"0"_qs);
    table.addNew();
    table.setField(u"ImageWidth"_qs, 3);
    table.setField(u"ImageHeight"_qs, 2);
    // Without a file only the row is filled.
    ASSERT_TRUE(m_machine->TemplateSaveView(rect, table, nullptr));
    table.update();

    // Queries the row anew by its ID so that the checks see what was stored.
    Recordset row =
        Recordset::open(m_db, u"SELECT * FROM Template WHERE ID = ?"_qs, {table.field(u"ID"_qs)});
    ASSERT_FALSE(row.isEOF());
    // The flat machine has no region, yarn or stitch canvas to store.
    for (const QString& column : {u"RgnData"_qs, u"YrnData"_qs, u"StiData"_qs}) {
        EXPECT_TRUE(row.field(column).isNull()) << column.toStdString();
    }
    std::list<BitmapInfoTag> bitmaps;
    ASSERT_TRUE(m_machine->TemplateSelectView(row, bitmaps, 3, 2));
    // The columns left NULL add no bitmap, so just the intarsia and jacquard canvases return.
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps.front().strViewType, u"VIEW_TYPE_INTARSIA"_qs);
    EXPECT_EQ(bitmaps.front().pBitmap->pixelIndex(0, 1), 7);
    EXPECT_EQ(bitmaps.back().strViewType, u"VIEW_TYPE_JACQUARD"_qs);
    EXPECT_EQ(bitmaps.back().pBitmap->pixelIndex(1, 1), 9);
}

TEST_F(FlatTemplates, APictureFileOfTheFurtherCanvasesReadsBack) {
    Bitmap(u"VIEW_TYPE_INTARSIA"_qs).setPixel(1, 1, 7);
    Bitmap(u"VIEW_TYPE_JACQUARD"_qs).setPixel(2, 2, 9);
    Recordset table = Recordset::openTable(m_db, u"Template"_qs, u"0"_qs);
    table.addNew();
    platform::ArchiveWriter file;
    ASSERT_TRUE(m_machine->TemplateSaveView({1, 1, 4, 3}, table, &file));
    // The row was needed only as an argument; the test goes on with the bytes in the file.
    table.cancelUpdate();

    // The recording reader of this fixture is not wanted here.
    velmar::CVelmarType reader(u"Morvalt"_qs, QString());
    ASSERT_TRUE(reader.Shaping());
    ArchiveReader archive(file.data());
    std::list<BitmapInfoTag> bitmaps;
    reader.GetBitmapViewFromTPF(0x205, archive, bitmaps, 3, 2);
    // The file has five blocks, but the three filler blocks must not turn into bitmaps.
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps.front().pBitmap->pixelIndex(0, 0), 7);
    EXPECT_EQ(bitmaps.back().pBitmap->pixelIndex(1, 1), 9);
    // Nothing left over means the reader also consumed the blocks of the canvases this machine
    // lacks, matching what the writer put in.
    EXPECT_EQ(archive.remaining(), 0);
}

// Two rows of `width` cells, each cell its column number plus 100 times its row.
std::vector<std::uint8_t> FlatTemplatesNumberedRows(std::uint32_t width) {
    // For width 119, index 120 is row 1, column 1, and holds 101. Widths up to 155 keep the cells
    // below 255, the value the tests use for untouched cells.
    std::vector<std::uint8_t> rows(2 * width);
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<std::uint8_t>(i % width + 100 * (i / width));
    }
    return rows;
}

TEST_F(FlatTemplates, FunctionLineRowsGoInByTheirWidth) {
    constexpr int kUntouched = 255;
    struct Case {
        const char* name;
        std::uint32_t width;
        // (target column, expected cell of row 1)
        std::vector<std::pair<int, int>> cells;
    };
    // In the older layout columns up to 24 stay in place, 25 to 48 come from 5 further right (25
    // from 30) and 51 to 104 from 13 further right (51 from 64). Columns 49, 50 and 105 have no
    // source and keep the fill value.
    const Case cases[] = {
        {.name = "current layout", .width = 106, .cells = {{0, 100}, {49, 149}, {105, 205}}},
        {.name = "older layout",
         .width = 119,
         .cells = {{24, 124},
                   {25, 130},
                   {48, 153},
                   {49, kUntouched},
                   {50, kUntouched},
                   {51, 164},
                   {104, 217},
                   {105, kUntouched}}},
        {.name = "unknown width", .width = 107, .cells = {{0, kUntouched}, {105, kUntouched}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QImage bitmap(106, 2, QImage::Format_Indexed8);
        bitmap.fill(kUntouched);
        const std::vector<std::uint8_t> rows = FlatTemplatesNumberedRows(test.width);
        m_machine->TemplateSelectFunc(&bitmap, rows, test.width);
        for (const auto& [column, cell] : test.cells) {
            // Looks at row 1, since row 0 would not reveal a row start reckoned from the bitmap's
            // width instead of the source's.
            EXPECT_EQ(bitmap.pixelIndex(column, 1), cell) << "column " << column;
        }
    }
}

TEST_F(FlatTemplates, RowsCutShortAreLeftAlone) {
    QImage bitmap(106, 2, QImage::Format_Indexed8);
    bitmap.fill(255);
    const std::vector<std::uint8_t> rows = FlatTemplatesNumberedRows(106);
    // 150 bytes hold row 0 and 44 cells of row 1. Column 5 of row 1 is among them, yet must stay
    // untouched because the row is incomplete.
    m_machine->TemplateSelectFunc(&bitmap, std::span(rows).first(150), 106);
    EXPECT_EQ(bitmap.pixelIndex(5, 0), 5);
    EXPECT_EQ(bitmap.pixelIndex(5, 1), 255);
}

}  // namespace
