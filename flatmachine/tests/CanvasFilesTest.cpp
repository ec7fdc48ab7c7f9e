/*
 * Drives a shaped machine pattern through compiling, stretching and copying to a file, then
 * compares what lands on disk or in the canvases with values worked out from the known cells. The
 * fixture builds a fresh pattern before each test, and a test changes canvases or settings before
 * it calls the machine. Written files are read back as images or raw bytes, so the checks do not
 * rest on the machine's own state alone. Message boxes and file dialogs go through the shared
 * presenter, which is cleared wherever one test provokes several.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/BmpRowPadding.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "machinebase/files/PatternFileSet.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using stitchbed::CanvasInfoTag;

// The size has to hold the 32 x 32 cells that the copy tests take, up to column 32 and row 34.
constexpr int kCanvasFilesWidth = 40;
constexpr int kCanvasFilesHeight = 36;

// The second using-declaration makes m_strCompileName public, so that a test can read the path a
// compile leaves there.
struct TestMachine : velmar::CVelmarType {
    using CVelmarType::CVelmarType;
    using CVelmarType::m_strCompileName;
};

// A shaped pattern of kCanvasFilesWidth x kCanvasFilesHeight whose knit cells all differ a little.
class CanvasFiles : public velmartest::MachineDatabaseCopy {
protected:
    // The canvas size is set before NewPattern, because Shaping takes it from the settings.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(kCanvasFilesWidth, kCanvasFilesHeight);
        NewPattern();
    }

    // Replaces the machine, so references got earlier from Canvas or Bitmap dangle. A failed
    // assertion here leaves only this method, not the test that called it.
    void NewPattern() {
        m_machine = std::make_unique<TestMachine>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
        QImage& knit = Bitmap(u"VIEW_TYPE_KNIT");
        for (int y = 0; y < knit.height(); ++y) {
            for (int x = 0; x < knit.width(); ++x) {
                // Neighbours differ by 1 across and 3 down, so a shift by a row or a column shows
                // up. Cell (5, 7) holds 26 % 16 = 10, and no value passes 15, the highest a PAT
                // copy takes.
                knit.setPixel(x, y, static_cast<uint>((x + 3 * y) % 16));
            }
        }
    }

    CanvasInfoTag& Canvas(const char16_t* viewType) {
        return velmartest::canvasInfoOf(*m_machine, QString::fromUtf16(viewType));
    }
    QImage& Bitmap(const char16_t* viewType) { return *Canvas(viewType).pBitmap; }

    // Once the earlier files are removed.
    QStringList FilesInFolder() const {
        // Without this, files that a replacement left to be removed could still be listed.
        stitchbed::PatternFileSet::settleRemovals();
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TestMachine> m_machine;
    // Ends in a separator, since the tests append bare file names to it.
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(CanvasFiles, CompilingWritesTheFileSetAndDeletesSideFilesWithoutData) {
    // This pattern has neither user micros nor back intarsia, so stale side files of both kinds
    // must go, or they would pass for data of the new compile.
    vektest::writeFile(m_folder + u"A.UWD"_qs, "old");
    vektest::writeFile(m_folder + u"A.1X1"_qs, "old");
    ASSERT_TRUE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));

    EXPECT_EQ(m_machine->m_strCompileName, m_folder + u"A.BMP"_qs);
    EXPECT_EQ(FilesInFolder(), (QStringList{u"A.BMP"_qs, u"A.INA"_qs, u"A.JQD"_qs, u"A.OPT"_qs,
                                            u"A.PXP"_qs, u"A.YSY"_qs}));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    const QImage knit(m_folder + u"A.BMP"_qs, "BMP");
    ASSERT_EQ(knit.format(), QImage::Format_Indexed8);
    EXPECT_EQ(knit.size(), QSize(kCanvasFilesWidth, kCanvasFilesHeight));
    EXPECT_EQ(knit.pixelIndex(5, 7), (5 + 3 * 7) % 16);
    // Both sides get full alpha, so only red, green and blue are compared.
    EXPECT_EQ(knit.color(1) | 0xFF000000u,
              m_machine->GetCanvasPalette({})->Entries[1] | 0xFF000000u);

    // The needle file is a bitmap one row high with a pixel for each canvas column.
    const QImage needles(m_folder + u"A.PXP"_qs, "BMP");
    ASSERT_EQ(needles.size(), QSize(kCanvasFilesWidth, 1));
    for (int x = 0; x < kCanvasFilesWidth; ++x) {
        EXPECT_EQ(needles.pixelIndex(x, 0), 1) << x;
    }
}

TEST_F(CanvasFiles, SideFilesCarryTheCarriersUserMicrosAndBackIntarsia) {
    auto& yarns = m_machine->YarnSettings();
    for (std::size_t k = 0; k < yarns.size(); ++k) {
        // Each carrier gets its own number, so that swapped or shifted blocks are noticed.
        std::fill(yarns[k].begin(), yarns[k].end(), static_cast<std::uint8_t>(k + 1));
        yarns[k][255] = 0xEE;  // the last byte the file takes
    }
    m_machine->UserMicros() = {9, 8, 7};
    velmar::CVelmarType::BackIntarsiaGrid grid{};
    // The file keeps 8 bits a cell, so 0x1234 comes back as 0x34. The grid is indexed row first: 2
    // rows of 3 columns give a 3 x 2 image with this cell at (2, 1).
    grid[1][2] = 0x1234;
    m_machine->SetBackIntarsia(2, 3, grid);
    ASSERT_TRUE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));

    const QByteArray ysy = vektest::readFile(m_folder + u"A.YSY"_qs);
    // 16 bytes of yarn positions come first, then 256 bytes for each of 32 carriers; carrier 1
    // fills bytes 272 to 527.
    ASSERT_EQ(ysy.size(), 16 + 32 * 256);
    const auto& positions = m_machine->YarnPositions();
    EXPECT_EQ(ysy.first(16), QByteArray(reinterpret_cast<const char*>(positions.data()), 16));
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(ysy.at(16 + 256 * k), char(k + 1)) << k;
        EXPECT_EQ(static_cast<std::uint8_t>(ysy.at(16 + 256 * k + 255)), 0xEE) << k;
    }
    EXPECT_EQ(vektest::readFile(m_folder + u"A.UWD"_qs), QByteArray("\x09\x08\x07"));

    const QImage back(m_folder + u"A.1X1"_qs, "BMP");
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelIndex(2, 1), 0x34);
    EXPECT_EQ(back.pixelIndex(1, 0), 0);
}

TEST_F(CanvasFiles, TheKnitFileTakesTheMachinePaletteWhateverColoursTheCanvasHolds) {
    constexpr QRgb kGrey = 0xFF808080;
    // With every entry grey, a file that took the canvas colours would fail on entry 1.
    Bitmap(u"VIEW_TYPE_KNIT").setColorTable(QList<QRgb>(256, kGrey));
    ASSERT_TRUE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));

    const QImage knit(m_folder + u"A.BMP"_qs, "BMP");
    EXPECT_EQ(knit.color(1) | 0xFF000000u,
              m_machine->GetCanvasPalette({})->Entries[1] | 0xFF000000u);
    EXPECT_EQ(knit.pixelIndex(5, 7), (5 + 3 * 7) % 16);
    EXPECT_EQ(Bitmap(u"VIEW_TYPE_KNIT").color(1), kGrey) << "the canvas keeps its own colours";
}

TEST_F(CanvasFiles, TheFunctionLinesGoOutWithoutTheirGroupMarkers) {
    const CanvasInfoTag& lines = Canvas(u"VIEW_TYPE_FUNC_LINE");
    const QImage& canvas = *lines.pBitmap;
    ASSERT_EQ(canvas.pixelIndex(0, 0), 201);
    // An ordinary code, which has to reach the file unchanged while the markers become 0.
    Bitmap(u"VIEW_TYPE_FUNC_LINE").setPixel(1, 4, 3);
    ASSERT_TRUE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));

    const QImage options(m_folder + u"A.OPT"_qs, "BMP");
    ASSERT_EQ(options.size(), QSize(static_cast<int>(lines.rcData.width()), kCanvasFilesHeight));
    int markers = 0;
    for (int y = 0; y < options.height(); ++y) {
        for (int x = 0; x < options.width(); ++x) {
            const int shown = canvas.pixelIndex(x, y);
            // Codes above 200 are the markers; counting them proves that the loop met some.
            markers += shown > 200 ? 1 : 0;
            ASSERT_EQ(options.pixelIndex(x, y), shown > 200 ? 0 : shown) << x << ", " << y;
        }
    }
    EXPECT_GT(markers, kCanvasFilesHeight);  // more than one group
    EXPECT_EQ(options.pixelIndex(1, 4), 3);
}

TEST_F(CanvasFiles, FilesThatCannotBeWrittenAreNamedInOneMessageAndFailTheCompile) {
    // A folder of that name keeps the bitmap from being written.
    QDir(m_folder).mkdir(u"A.BMP"_qs);
    EXPECT_FALSE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));
    ASSERT_EQ(vektest::boxTexts().size(), 1u);
    const QStringList lines = vektest::boxTexts().front().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << vektest::boxTexts().front().toStdString();
    EXPECT_EQ(lines[0], u"export failure."_qs);
    EXPECT_TRUE(lines[1].startsWith(m_folder + u"A.BMP: "_qs)) << lines[1].toStdString();
    EXPECT_GT(lines[1].size(), (m_folder + u"A.BMP: "_qs).size()) << "with the reason";
    EXPECT_TRUE(lines[2].contains(m_folder + u"A.VEK"_qs)) << "says the pattern was saved";
    // The listing takes files only, so the blocking folder A.BMP does not appear in it.
    EXPECT_EQ(FilesInFolder(), QStringList()) << "no input of another save is left to compile";

    vektest::presenter().clear();
    EXPECT_FALSE(m_machine->CompileCanvas(m_folder + u"missing/A.VEK"_qs));
    EXPECT_EQ(vektest::boxTexts().size(), 1u) << "one message, however many files";
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"missing"_qs));
}

TEST_F(CanvasFiles, CompilingTwiceGivesByteEqualSideFilesWithZerosInTheRowPadding) {
    constexpr int kPaddedWidth = 37;  // no multiple of 4: every BMP row is padded
    SetVelmarParameters(VelmarShapeWidth, kPaddedWidth);
    NewPattern();
    // Even an empty grid gets A.1X1 written; its 3 columns leave one padding byte a row. It is set
    // after NewPattern, which would drop it with the old machine.
    m_machine->SetBackIntarsia(2, 3, {});
    const auto compile = [this] {
        EXPECT_TRUE(m_machine->CompileCanvas(m_folder + u"A.VEK"_qs));
        return velmartest::ReadFileSet(m_folder, {});
    };
    const velmartest::FileSet first = compile();
    std::vector<char> guard;
    // Comes between the compiles, so that the second one may get used memory for its images.
    velmartest::DirtyTheHeap(guard);
    const velmartest::FileSet second = compile();

    velmartest::ExpectSameFiles(first, second);
    for (const QString& name :
         {u"A.BMP"_qs, u"A.INA"_qs, u"A.JQD"_qs, u"A.OPT"_qs, u"A.PXP"_qs, u"A.1X1"_qs}) {
        velmartest::ExpectZeroRowPadding(second, name);
    }
}

// New cell (x, y) is old cell (x, y - rows): the bottom rows stay in place.
TEST_F(CanvasFiles, StretchingKeepsTheBottomRowsOfEveryCanvasButThePat) {
    const struct {
        const char* name;
        QSize cells;
    } cases[] = {{"grow", {3, 5}}, {"shrink", {-2, -4}}};
    for (const auto& [name, cells] : cases) {
        SCOPED_TRACE(name);
        NewPattern();
        // Row 0 is checked when growing and row 4 when shrinking, where it becomes the new top
        // row.
        Bitmap(u"VIEW_TYPE_FUNC_LINE").setPixel(1, 0, 7);
        Bitmap(u"VIEW_TYPE_FUNC_LINE").setPixel(1, 4, 7);
        const QImage oldKnit = Bitmap(u"VIEW_TYPE_KNIT");
        const QImage oldLines = Bitmap(u"VIEW_TYPE_FUNC_LINE");
        const platform::Rect oldColumn = Canvas(u"VIEW_TYPE_FUNC_LINE").funcItems[0].rcColumn;
        ASSERT_TRUE(m_machine->StetchCanvas({}, {}, cells));

        const QSize grown(kCanvasFilesWidth + cells.width(), kCanvasFilesHeight + cells.height());
        EXPECT_EQ(m_machine->CanvasSize(), grown);
        for (const char16_t* view :
             {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_JACQUARD"}) {
            EXPECT_EQ(Canvas(view).szCanvas, grown);
            EXPECT_EQ(Canvas(view).rcData, (platform::Rect{0, 0, grown.width(), grown.height()}));
            EXPECT_EQ(Bitmap(view).size(), grown);
        }
        EXPECT_EQ(Canvas(u"VIEW_TYPE_PAT").szCanvas, QSize(kCanvasFilesWidth, kCanvasFilesHeight));

        const QImage& knit = Bitmap(u"VIEW_TYPE_KNIT");
        for (int y = 0; y < knit.height(); ++y) {
            for (int x = 0; x < knit.width(); ++x) {
                // Growing by 5 rows, new row 5 comes from old row 0, and rows 0 to 4 fall outside
                // the old canvas and must be 0. Shrinking by 4, new row 0 comes from old row 4.
                const QPoint from(x, y - cells.height());
                const int expected = oldKnit.valid(from) ? oldKnit.pixelIndex(from) : 0;
                ASSERT_EQ(knit.pixelIndex(x, y), expected) << x << ", " << y;
            }
        }

        const CanvasInfoTag& lines = Canvas(u"VIEW_TYPE_FUNC_LINE");
        EXPECT_EQ(lines.pBitmap->width(), oldLines.width());
        EXPECT_EQ(lines.rcData.height(), grown.height());
        EXPECT_EQ(lines.funcItems[0].rcColumn.bottom, oldColumn.bottom + cells.height());
        // New rows are painted with the markers; old rows keep their cells.
        EXPECT_EQ(lines.pBitmap->pixelIndex(0, 0), 201);
        // The first row that holds old cells: 5 when growing, compared with old rows 0 to 3, and 0
        // when shrinking, compared with old rows 4 to 7.
        const int kept = std::max(0, cells.height());
        EXPECT_EQ(lines.pBitmap->copy(0, kept, oldLines.width(), 4),
                  oldLines.copy(0, kept - cells.height(), oldLines.width(), 4));
    }
}

TEST_F(CanvasFiles, CopyToFileOffersBitmapAndPatFilesAndAcceptsAnyCase) {
    const struct {
        const char16_t* name;
        // With 0 the file must exist but its size is not checked here. The PAT size is 16 bytes
        // plus 32 rows of 16 bytes, 528 in all.
        qint64 bytes;  // -1: no file
        const char16_t* message;
    } cases[] = {
        {u"part.bmp", 0, u"Success Copy"},
        {u"part.pat", 16 + 32 * 16, u"Success Copy"},
        {u"part.txt", -1, u"file error"},
    };
    for (const auto& [name, bytes, message] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        vektest::presenter().clear();
        const QString path = m_folder + QString::fromUtf16(name);
        vektest::presenter().scriptFile(path);
        // The corners are given in reverse, lower right first, and must still yield 32 x 32 cells.
        m_machine->CopyToFile(0, {32, 34, 0, 2});

        ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
        EXPECT_EQ(vektest::presenter().fileRequests().front().filter,
                  u"Knit Bitmap Files (*.BMP)\nKnit PAT Files (*.PAT)"_qs);
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{QString::fromUtf16(message)});
        EXPECT_EQ(QFileInfo::exists(path), bytes >= 0);
        if (bytes > 0) {
            EXPECT_EQ(QFileInfo(path).size(), bytes);
        }
    }
    EXPECT_EQ(QImage(m_folder + u"part.bmp"_qs, "BMP").size(), QSize(32, 32));
}

TEST_F(CanvasFiles, ACopyThatIsNotWrittenClaimsNoSuccess) {
    // 16 is the first code too high for a PAT file, and the cell lies inside the copied area.
    Bitmap(u"VIEW_TYPE_KNIT").setPixel(3, 3, 16);
    const QString path = m_folder + u"part.PAT"_qs;
    vektest::presenter().scriptFile(path);
    m_machine->CopyToFile(0, {0, 0, 32, 32});
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"color number can not more than 15"_qs});
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
