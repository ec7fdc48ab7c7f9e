/*
 * Drives CStitchbedType::CopyToFile from the file dialog to the finished BMP, with a scripted
 * presenter standing in for the user. A test scripts the path first, then runs the copy, and
 * afterwards looks at the file, the message boxes and the list of recent files. ExportMachine
 * supplies the canvases, and the fixture supplies a started settings store and a scratch folder.
 */
#include "machinebase/StitchbedType.h"
#include "settings/groups/RecentFileSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace stitchbed;

constexpr int kWidth = 10;
constexpr int kHeight = 8;

// Within 10 by 8 cells no value occurs twice, so a copy shifted by even one cell is noticed. The
// largest is 9 * 7 + 7 * 13 = 154, so the remainder never comes into play here.
std::uint8_t cellAt(int x, int y) {
    return static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
}

// Two canvases of distinct cells whose bitmaps carry a grey colour table, not
// the canvas palette, so the palette of a saved file shows where it came from.
// A BMP palette holds no alpha.
QList<QRgb> opaque(QList<QRgb> colors) {
    for (QRgb& color : colors) {
        color |= 0xFF000000u;
    }
    return colors;
}

class ExportMachine : public CStitchbedType {
public:
    ExportMachine() {
        // Index 0 is a canvas without a bitmap, for the refusal test; the knit canvas that the
        // other tests save is at index 1.
        m_canvases.push_back(std::make_unique<CanvasInfoTag>());
        auto knit = std::make_unique<CanvasInfoTag>();
        knit->strViewType = u"VIEW_TYPE_KNIT"_qs;
        knit->pBitmap = std::make_unique<QImage>(kWidth, kHeight, QImage::Format_Indexed8);
        knit->pBitmap->setColorTable(QList<QRgb>(256, 0xFF808080));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                knit->pBitmap->scanLine(y)[x] = cellAt(x, y);
            }
        }
        m_canvases.push_back(std::move(knit));
    }
};

class CopyToFile : public StartedStore {
protected:
    // The default rectangle has its corners swapped on purpose. Normalised, it runs from (2, 1) up
    // to but not including (7, 6), which makes 5 by 5 cells.
    QString export_(const QString& chosen, platform::Rect rc = {7, 6, 2, 1}) {
        vektest::presenter().scriptFile(chosen);
        machine.CopyToFile(1, rc);
        return chosen;
    }

    static QStringList recentFiles() {
        QStringList files;
        prefsmith::GetBmpFile(files);
        return files;
    }

    ExportMachine machine;
    const QString folder = vektest::scratchFolder();
};

TEST_F(CopyToFile, SavesTheNormalisedRectangleAsAnIndexedBmpWithTheCanvasPalette) {
    const QString path = export_(folder + u"Part.BMP"_qs);

    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    const platform::FileRequest& request = vektest::presenter().fileRequests().front();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.filter, u"Knit Bitmap Files (*.BMP)"_qs);
    EXPECT_EQ(request.defaultSuffix, u"BMP"_qs);

    const QImage saved(path, "BMP");
    ASSERT_EQ(saved.format(), QImage::Format_Indexed8);
    ASSERT_EQ(saved.size(), QSize(5, 5));
    EXPECT_EQ(opaque(saved.colorTable()), opaque(machine.GetCanvasPalette({})->colorTable()));
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            // Cell (0, 0) of the file is cell (2, 1) of the canvas, the top left corner of the
            // normalised rectangle.
            EXPECT_EQ(saved.pixelIndex(x, y), cellAt(x + 2, y + 1)) << x << ", " << y;
        }
    }

    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Success Copy"_qs});
    EXPECT_EQ(recentFiles(), QStringList{path});
    // Written through a temporary file that is gone once the file is in place.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"Part.BMP"_qs});
}

TEST_F(CopyToFile, AcceptsOnlyANamedBmpFile) {
    const struct {
        const char16_t* name;
        bool accepted;
    } cases[] = {{u"A.bmp", true}, {u"A.BMPX", false}, {u".BMP", false}, {u"A", false}};
    // The suffix may be in either case but must end the name and have something before it, so a
    // file called just ".BMP" is refused.
    for (const auto& [name, accepted] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // The check below compares the whole list of boxes, so those of the previous case have to
        // go first.
        vektest::presenter().clear();
        const QString path = export_(folder + QString::fromUtf16(name));
        EXPECT_EQ(QFileInfo::exists(path), accepted);
        EXPECT_EQ(vektest::boxTexts(),
                  std::vector<QString>{accepted ? u"Success Copy"_qs : u"file error"_qs});
    }
}

TEST_F(CopyToFile, ACancelledDialogDoesNothing) {
    export_(QString());
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(recentFiles().isEmpty());
}

// No canvas at the index, or cells the bitmap does not have: no file and no
// message of success.
TEST_F(CopyToFile, SavesNothingWithoutTheCells) {
    const QString path = folder + u"A.BMP"_qs;
    vektest::presenter().scriptFile(path);
    // The machine has two canvases, so index 2 is past the end. These two calls are written out
    // because export_ always copies from canvas 1.
    machine.CopyToFile(2, {0, 0, 2, 2});
    vektest::presenter().scriptFile(path);
    machine.CopyToFile(0, {0, 0, 2, 2});
    // The first right edge is 11 on a bitmap 10 cells wide; the second rectangle has equal left
    // and right edges and is therefore empty.
    export_(path, {5, 5, kWidth + 1, 6});
    export_(path, {3, 3, 3, 6});

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(recentFiles().isEmpty());
}

TEST_F(CopyToFile, AFailedWriteNamesTheFileAndClaimsNoSuccess) {
    // A folder that already bears the file's name cannot be replaced by a file. The other path
    // fails because its folder does not exist.
    QDir(folder).mkdir(u"Taken.BMP"_qs);
    for (const QString& path : {folder + u"missing/A.BMP"_qs, folder + u"Taken.BMP"_qs}) {
        SCOPED_TRACE(path.toStdString());
        vektest::presenter().clear();
        export_(path);

        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        const platform::MessageBox& box = vektest::presenter().boxes().front();
        EXPECT_TRUE(box.text.startsWith(u"The canvas could not be saved as "_qs + path + u":\n"_qs));
        EXPECT_EQ(box.icon, platform::BoxIcon::Error);
        EXPECT_TRUE(recentFiles().isEmpty());
    }
    // The failed save has neither created the missing folder nor removed the one in its way.
    EXPECT_FALSE(QFileInfo::exists(folder + u"missing"_qs));
    EXPECT_TRUE(QFileInfo(folder + u"Taken.BMP"_qs).isDir());
}

}  // namespace
