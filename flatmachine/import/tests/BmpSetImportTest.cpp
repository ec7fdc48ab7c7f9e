/*
 * Checks the import of a compiled bitmap set through ImportFile: the canvases it lists, the
 * machine settings it fills from the files beside the bitmap, and the message boxes it shows. The
 * tests write a set into a scratch folder, or compile one from a second machine, and then import
 * it into the fixture's machine. Import empties the fixture's bitmap list first, so what a test
 * reads there comes from its latest call. The presenter is shared by the tests and is cleared in
 * SetUp, which lets them count boxes from zero.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/DatFiles.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include "compiler/assist/CompileAssist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using stitchbed::BitmapInfoTag;

constexpr int kBmpSetImportWidth = 24;
constexpr int kBmpSetImportHeight = 20;

// The value depends on position and seed, so a shifted, flipped or swapped canvas shows up. Cell
// (3, 4) with seed 1 is 3 + 8 + 1 = 12. The colour count is set first because setPixel refuses an
// index outside the colour table.
QImage SeededCells(int width, int height, int seed) {
    QImage cells(width, height, QImage::Format_Indexed8);
    cells.setColorCount(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            cells.setPixel(x, y, static_cast<uint>((x + 2 * y + seed) % 90));
        }
    }
    return cells;
}

// Keeps the order of the list, so a comparison also checks the order in which the canvases are
// handed over.
std::vector<QString> ViewTypes(const std::list<BitmapInfoTag>& bitmaps) {
    std::vector<QString> types;
    for (const BitmapInfoTag& bitmap : bitmaps) {
        types.push_back(bitmap.strViewType);
    }
    return types;
}

// Gives the first entry of the view type, or null when the import listed none.
const BitmapInfoTag* Listed(const std::list<BitmapInfoTag>& bitmaps, QStringView viewType) {
    for (const BitmapInfoTag& bitmap : bitmaps) {
        if (bitmap.strViewType == viewType) {
            return &bitmap;
        }
    }
    return nullptr;
}

// A pattern of kBmpSetImportWidth x kBmpSetImportHeight whose compile files make the sets.
class BmpSetImport : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        // The canvas size is set before NewMachine shapes the machine.
        velmartest::UseShapedCanvases(kBmpSetImportWidth, kBmpSetImportHeight);
        m_machine = NewMachine();
        vektest::presenter().clear();
    }

    std::unique_ptr<velmar::CVelmarType> NewMachine() {
        auto machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        // An ASSERT needs a function that returns void, so a failed shaping is recorded here and
        // the machine is returned all the same.
        EXPECT_TRUE(machine->Shaping());
        return machine;
    }

    QImage& Bitmap(velmar::CVelmarType& machine, const QString& viewType) {
        return velmartest::canvasOf(machine, viewType);
    }

    QString Path(const QString& name) const { return QDir(m_folder).filePath(name); }
    void Save(const QImage& image, const QString& name) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(image.save(Path(name), "BMP")) << name.toStdString();
    }
    void Write(const QString& name, const QByteArray& bytes) {
        vektest::writeFile(Path(name), bytes);
    }

    bool Import(const QString& name) {
        m_bitmaps.clear();
        return m_machine->ImportFile(Path(name), m_bitmaps);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    std::list<BitmapInfoTag> m_bitmaps;
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(BmpSetImport, ACompiledSetComesBackWholeUnderALowerCaseName) {
    auto source = NewMachine();
    Bitmap(*source, u"VIEW_TYPE_KNIT"_qs) = SeededCells(kBmpSetImportWidth, kBmpSetImportHeight, 1);
    Bitmap(*source, u"VIEW_TYPE_INTARSIA"_qs) = SeededCells(kBmpSetImportWidth, kBmpSetImportHeight, 2);
    for (auto& yarn : source->YarnSettings()) {
        // The first 256 entries of each yarn are filled. The checks after the import look at both
        // sides of that limit, entries 255 and 256.
        std::fill(yarn.begin(), yarn.begin() + 256, std::uint8_t{5});
    }
    source->UserMicros() = {9, 8, 7};
    velmar::CVelmarType::BackIntarsiaGrid grid{};
    // The last cell of a grid of 2 rows and 3 columns is marked, so exchanged rows and columns
    // would be noticed.
    grid[1][2] = 1;
    source->SetBackIntarsia(2, 3, grid);
    ASSERT_TRUE(source->CompileCanvas(Path(u"SET.VEK"_qs)));
    // The bitmap alone gets a lower-case name. The other files of the set keep theirs, so on a
    // case-sensitive file system the import has to match them regardless of case.
    ASSERT_TRUE(QFile::rename(Path(u"SET.BMP"_qs), Path(u"set.bmp"_qs)));

    ASSERT_TRUE(Import(u"set.bmp"_qs));
    EXPECT_EQ(ViewTypes(m_bitmaps),
              (std::vector<QString>{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_INTARSIA"_qs,
                                    u"VIEW_TYPE_JACQUARD"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}));
    const QImage& knit = *m_bitmaps.front().pBitmap;
    EXPECT_EQ(knit.size(), QSize(kBmpSetImportWidth, kBmpSetImportHeight));
    EXPECT_EQ(knit.pixelIndex(3, 4), (3 + 8 + 1) % 90);
    // The bitmap handed over carries the machine's palette.
    EXPECT_EQ(knit.colorTable(), m_machine->GetCanvasPalette({})->colorTable());
    EXPECT_EQ(Listed(m_bitmaps, u"VIEW_TYPE_INTARSIA")->pBitmap->pixelIndex(0, 0), 2);
    EXPECT_EQ(Listed(m_bitmaps, u"VIEW_TYPE_FUNC_LINE")->pBitmap->width(), 106);
    EXPECT_EQ(m_machine->YarnSettings()[31][255], 5);
    EXPECT_EQ(m_machine->YarnSettings()[31][256], 0);
    EXPECT_EQ(m_machine->UserMicros(), (std::vector<std::uint8_t>{9, 8, 7}));
    EXPECT_EQ(m_machine->BackIntarsiaRows(), 2);
    EXPECT_EQ(m_machine->BackIntarsiaCols(), 3);
    EXPECT_EQ(m_machine->BackIntarsia()[1][2], 1);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(BmpSetImport, OnlyBmpAndDatFilesAreImported) {
    // The content is written in BMP format, so the file is turned down for its extension, and
    // without a message box.
    Save(SeededCells(4, 4, 0), u"P.PNG"_qs);
    EXPECT_FALSE(Import(u"P.PNG"_qs));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_EQ(m_machine->GetImportFilter(), u"Knit Bitmap Files (*.BMP;*.DAT)|*.BMP;*.DAT||"_qs);
}

TEST_F(BmpSetImport, ASetOfWhichNothingLoadsIsRefusedByName) {
    Write(u"EMPTY.BMP"_qs, "not a bitmap");
    // A UWD file lies beside the unreadable bitmap, yet the machine's user micros must still be
    // {4} after the refusal.
    Write(u"EMPTY.UWD"_qs, "\x01\x02");
    m_machine->UserMicros() = {4};
    EXPECT_FALSE(Import(u"EMPTY.BMP"_qs));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"EMPTY.BMP"_qs));
    EXPECT_EQ(m_machine->UserMicros(), std::vector<std::uint8_t>{4});
}

TEST_F(BmpSetImport, OptWidthsOfToday119AndOlderFormsAreTakenOthersRefused) {
    struct Case {
        int width;
        int listedWidth;  // 0: no function-line bitmap
    };
    // Widths 106 and 119 are listed as they are and 129 comes back as 106. With 108 no function
    // line is listed and one box appears.
    for (const Case c : {Case{106, 106}, Case{119, 119}, Case{129, 106}, Case{108, 0}}) {
        SCOPED_TRACE(c.width);
        vektest::presenter().clear();
        Save(SeededCells(8, 4, 0), u"W.BMP"_qs);
        Save(SeededCells(c.width, 4, 0), u"W.OPT"_qs);
        // The import succeeds in the refused case too, because the knit bitmap itself loads.
        ASSERT_TRUE(Import(u"W.BMP"_qs));
        const BitmapInfoTag* opt = Listed(m_bitmaps, u"VIEW_TYPE_FUNC_LINE");
        EXPECT_EQ(opt ? opt->pBitmap->width() : 0, c.listedWidth);
        EXPECT_EQ(vektest::presenter().boxes().size(), c.listedWidth == 0 ? 1u : 0u);
        if (c.listedWidth == 0) {
            EXPECT_EQ(vektest::presenter().boxes().front().text, u"option bitmap err."_qs);
        }
    }
}

TEST_F(BmpSetImport, A109ColumnSetConvertsKnitCodesAndUserMicroRows) {
    QImage knit = SeededCells(8, 4, 0);
    // Code 170 lies outside the values SeededCells makes, which end at 89. Beside an OPT file of
    // 109 columns it has to come back as 130.
    knit.setPixel(0, 0, 170);
    Save(knit, u"OLD.BMP"_qs);
    Save(SeededCells(109, 4, 0), u"old.opt"_qs);
    // The 111 bytes of the older form must grow to 224 in the machine.
    Write(u"OLD.UWD"_qs, QByteArray(111, '\0'));
    ASSERT_TRUE(Import(u"OLD.BMP"_qs));
    EXPECT_EQ(m_bitmaps.front().pBitmap->pixelIndex(0, 0), 130);
    EXPECT_EQ(m_machine->UserMicros().size(), 224u);
}

TEST_F(BmpSetImport, ShortYsyAndOneBitBackIntarsiaFillWhatTheyHave) {
    // Copied before the import, so that the positions a short file does not reach can be compared
    // afterwards.
    const auto before = m_machine->YarnPositions();
    Save(SeededCells(8, 4, 0), u"S.BMP"_qs);
    Save(SeededCells(106, 4, 0), u"S.OPT"_qs);
    // Sixteen bytes cover positions 0 to 15; from position 16 on the machine's earlier values must
    // remain.
    Write(u"S.YSY"_qs, QByteArray(16, '\x01'));
    // One set bit in a corner of an 8 x 4 bitmap shows the orientation: it has to arrive at row 3,
    // column 7, with 0 in the opposite corner.
    const velmartest::DatBytes oneBit =
        velmartest::OneBitBmp({"00000000", "00000000", "00000000", "00000001"});
    Write(u"S.1X1"_qs, QByteArray(reinterpret_cast<const char*>(oneBit.data()),
                                  static_cast<qsizetype>(oneBit.size())));
    ASSERT_TRUE(Import(u"S.BMP"_qs));
    EXPECT_EQ(m_machine->YarnPositions()[15], 1);
    EXPECT_TRUE(
        std::equal(before.begin() + 16, before.end(), m_machine->YarnPositions().begin() + 16));
    EXPECT_EQ(m_machine->BackIntarsiaRows(), 4);
    EXPECT_EQ(m_machine->BackIntarsiaCols(), 8);
    EXPECT_EQ(m_machine->BackIntarsia()[3][7], 1);
    EXPECT_EQ(m_machine->BackIntarsia()[0][0], 0);
}

}  // namespace
