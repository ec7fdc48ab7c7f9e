// Import, Export and the picture file of the pattern view, with the bitmap
// file dialog and the open dialog's preview.
#include "app/document/PatternFileDialog.h"
#include "app/pictures/BmpFileDialog.h"
#include "app/pictures/FilePreview.h"
#include "app/tests/DocumentDoubles.h"
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/undo/UndoManager.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/RecentFileSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"
#include "utility/bitmap/BmpFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using stitchbed::BitmapInfoTag;

// BuildViews and the import match bitmaps to views by these names.
const QString kKnit = u"VIEW_TYPE_KNIT"_qs;
const QString kIntarsia = u"VIEW_TYPE_INTARSIA"_qs;

// A machine whose importer hands back the bitmaps the test gives it.
class ImportMachine : public stitchbed::CStitchbedType {
public:
    bool OriginIsTop() override { return false; }
    int GetMachineType() override { return type; }
    QString GetImportFilter() override { return filter; }
    // Notes the file and hands over the bitmaps whatever it returns; readable alone tells the
    // caller whether the import worked.
    bool ImportFile(const QString& file, std::list<BitmapInfoTag>& bitmaps) override {
        imported << file;
        bitmaps = importedBitmaps;
        return readable;
    }
    // Stands for a machine that takes over the files beside the bitmap; true makes the import give
    // the document a pattern path.
    bool ImportAction(const QString&) override { return takesMachineFiles; }
    const stitchbed::CanvasPalette* GetCanvasPalette(const QString&) override { return &palette; }
    // The 3 x 2 picture marks a preview that came through the machine. Other files get a null
    // picture here.
    QImage GetMainPatternBitmap(const QString& path) override {
        return path.endsWith(u".DAT"_qs) ? QImage(3, 2, QImage::Format_Indexed8) : QImage();
    }

    int type = 2;
    QString filter = u"Knit Bitmap Files (*.BMP;*.DAT)|*.BMP;*.DAT||"_qs;
    bool readable = true;
    bool takesMachineFiles = false;
    std::list<BitmapInfoTag> importedBitmaps;
    QStringList imported;
    stitchbed::CanvasPalette palette = [] {
        // Copies the test colour table into the palette, whose entries must have room for the
        // whole table.
        stitchbed::CanvasPalette colours;
        const QList<QRgb> table = drawtest::canvasColorTable();
        std::copy(table.begin(), table.end(), colours.Entries.begin());
        return colours;
    }();
};

class ImportDocument : public CTarvexDoc {
public:
    explicit ImportDocument(FrameServices& frame)
        : CTarvexDoc({.profile = nullptr, .programFolder = {}, .frame = &frame}) {
        // The document gets a pointer to the list declared below, so the tests and the document
        // work on the same canvases. The constructor's body runs after the members exist.
        SetCanvases(&canvases);
    }
    stitchbed::CStitchbedType* GetStitchbed() override { return &machine; }

    stitchbed::CanvasList canvases;
    ImportMachine machine;
};

// A bitmap of `size` cells of `code`.
std::shared_ptr<QImage> Cells(QSize size, std::uint8_t code) {
    auto cells = std::make_shared<QImage>(size, QImage::Format_Indexed8);
    // The colours match the canvas palette, so a code looks the same in a bitmap and on a canvas.
    cells->setColorTable(drawtest::canvasColorTable());
    cells->fill(code);
    return cells;
}

// The rows of column 0 of `canvas` that hold `code`, as first and last.
std::pair<int, int> RowsOf(const QImage& canvas, int code) {
    // Both stay -1 when the code does not occur. Gaps between the first and the last row are not
    // noticed.
    int first = -1;
    int last = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        if (canvas.pixelIndex(0, y) == code) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

// A knit and an intarsia canvas of 40 x 130 cells whose data rectangles are
// 120 rows high, in their views.
class PictureImport : public StartedStore {
protected:
    void SetUp() override {
        // The order sets the page numbers: page 0 is the knit canvas and page 1 the intarsia
        // canvas.
        for (const QString& type : {kKnit, kIntarsia}) {
            stitchbed::CanvasInfoTag& canvas =
                *m_document.canvases.emplace_back(drawtest::makeCanvas(type, {40, 130}));
            canvas.rcData = {0, 0, 40, 120};
            // Drops the ten characters of "VIEW_TYPE_", which leaves KNIT or INTARSIA as the
            // caption.
            canvas.strCaption = type.mid(10);
        }
        ASSERT_TRUE(m_document.BuildViews(&m_document.canvases));
        // Edits go to the document's undo queue, as the window's views' do.
        for (CPicView* view : m_window.tabs) {
            // The target is later compared and looked up as a bare address. The cast settles which
            // base of the document that address belongs to.
            view->SetActionTarget(static_cast<sketchkit::CDrawDoc*>(&m_document));
        }
        // The presenter is shared by the tests, so requests and boxes from before are dropped once
        // the views are built.
        vektest::presenter().clear();
        m_scratch = vektest::scratchFolder();
    }

    CPicView& View(int page) { return *m_window.tabs.at(static_cast<std::size_t>(page)); }
    QImage& Canvas(int page) { return *m_document.GetCanvas(page); }
    QString Scratch(const QString& name) const { return QDir(m_scratch).filePath(name); }

    QString m_scratch;
    // The order of these members matters: the document takes the frame and the window takes the
    // document. They are built in this order and destroyed in reverse.
    vektest::RecordingFrame m_frame;
    ImportDocument m_document{m_frame};
    vektest::PlainWindow m_window{m_document};
};

TEST_F(PictureImport, EachBitmapGoesToItsViewAgainstItsSideOfTheDataRectangle) {
    // Three bitmaps for three outcomes: one names its view, one has the invalid type and goes to
    // the view that started the import, and one has the type NONE and is dropped. Their codes 5, 7
    // and 9 tell them apart on the canvases.
    m_document.machine.importedBitmaps = {
        {.pBitmap = Cells({40, 100}, 5), .strViewType = kKnit, .nKind = 2, .rcPlace = {}},
        {.pBitmap = Cells({40, 4}, 7),
         .strViewType = u"VIEW_TYPE_INVALID"_qs,
         .nKind = 0,
         .rcPlace = {}},
        {.pBitmap = Cells({40, 3}, 9),
         .strViewType = u"VIEW_TYPE_NONE"_qs,
         .nKind = 0,
         .rcPlace = {}}};
    const QString folder = Scratch(u"imports"_qs);
    QDir().mkpath(folder);
    // The file is never created. The test machine ignores its content, so the path is enough.
    vektest::presenter().scriptFile(folder + u"/SHIRT.BMP"_qs);
    sketchkit::CUndoManager& undo = sketchkit::CSketchkitApp::instance().GetUndoManager();
    const void* queue = View(0).GetActionTarget();
    const int undoBefore = undo.GetActionManager(queue)->GetActionCount(0);

    // Started from the intarsia view, which is why the bitmap of the invalid type is looked for on
    // page 1.
    View(1).OnImport();

    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    const platform::FileRequest& asked = vektest::presenter().fileRequests().front();
    EXPECT_EQ(asked.caption, u"Import"_qs);
    EXPECT_EQ(asked.filter, u"Knit Bitmap Files (*.BMP *.bmp *.DAT *.dat)"_qs);
    ASSERT_TRUE(asked.preview) << "the import previews through the machine";
    EXPECT_EQ(asked.preview(Scratch(u"PATTERN.DAT"_qs)).picture.size(), QSize(3, 2));
    EXPECT_EQ(m_document.machine.imported, QStringList{folder + u"/SHIRT.BMP"_qs});
    // The canvas has 130 rows but its data only 120. With 100 rows the bitmap covers 20 to 119;
    // measured from the canvas bottom it would start at 30.
    EXPECT_EQ(RowsOf(Canvas(0), 5), std::pair(20, 119)) << "kind 2 against the data bottom";
    EXPECT_EQ(RowsOf(Canvas(1), 7), std::pair(0, 3)) << "to the view Import was chosen in";
    EXPECT_EQ(RowsOf(Canvas(0), 9), std::pair(-1, -1)) << "a type of no view lands nowhere";
    EXPECT_EQ(undo.GetActionManager(queue)->GetActionCount(0), undoBefore + 2)
        << "one edit per bitmap";
    EXPECT_TRUE(m_document.GetPathName().isEmpty()) << "the machine files were not taken";

    // Two steps take back both placed bitmaps, which shows that edits on either page are in the
    // same queue.
    undo.Undo(queue, 2);
    EXPECT_EQ(RowsOf(Canvas(0), 5), std::pair(-1, -1));
    EXPECT_EQ(RowsOf(Canvas(1), 7), std::pair(-1, -1));

    // Empties the recorded requests, so the front one below belongs to the second import.
    vektest::presenter().clear();
    View(0).OnImport();
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    EXPECT_EQ(vektest::presenter().fileRequests().front().folder, folder + u'/')
        << "the next import starts where the last one was";
}

TEST_F(PictureImport, TakingTheMachineFilesNamesThePatternAskingBeforeAnExistingOne) {
    m_document.machine.takesMachineFiles = true;
    const QString bitmap = Scratch(u"SHIRT.BMP"_qs);
    const QString pattern = Scratch(u"SHIRT.VEK"_qs);
    // A file left by an earlier run would bring up the question that this first import must not
    // ask.
    QFile::remove(pattern);
    vektest::presenter().scriptFile(bitmap);
    View(0).OnImport();
    EXPECT_EQ(m_document.GetPathName(), pattern);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // An empty file will do, as its existence alone triggers the question.
    QFile existing(pattern);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    for (const auto answer : {platform::BoxAnswer::Cancel, platform::BoxAnswer::Ok}) {
        // A fresh document for each answer: its path starts empty, so Cancel can be seen to leave
        // it unset.
        ImportDocument other(m_frame);
        other.machine.takesMachineFiles = true;
        other.canvases.emplace_back(drawtest::makeCanvas(kKnit, {4, 4}));
        vektest::PlainWindow window(other);
        ASSERT_TRUE(other.BuildViews(&other.canvases));
        vektest::presenter().clear();
        vektest::presenter().scriptFile(bitmap);
        vektest::presenter().scriptAnswer(answer);
        window.tabs.front()->OnImport();
        EXPECT_EQ(vektest::presenter().boxes().size(), 1u) << "asked before replacing";
        EXPECT_EQ(other.GetPathName(), answer == platform::BoxAnswer::Ok ? pattern : QString());
    }
    // Removed again so that the file does not change what later imports into the same folder do.
    QFile::remove(pattern);
}

TEST_F(PictureImport, ImportsThatCannotGoOnSayWhyAndEmptyFiltersAskNothing) {
    // Without a filter there is nothing to choose from, so the import ends before the file dialog.
    m_document.machine.filter.clear();
    View(0).OnImport();
    EXPECT_TRUE(vektest::presenter().fileRequests().empty());

    m_document.machine.filter = u"Knit Bitmap Files (*.BMP)|*.BMP||"_qs;
    // ImportFile now returns false, and the message has to name the file that failed.
    m_document.machine.readable = false;
    vektest::presenter().scriptFile(Scratch(u"BROKEN.BMP"_qs));
    View(0).OnImport();
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList().front().contains(u"BROKEN.BMP"_qs))
        << vektest::boxTextList().front().toStdString();

    vektest::presenter().clear();
    m_document.machine.readable = true;
    // The bitmap names a view type that neither canvas has. For this machine type the message must
    // give that name, and the knit canvas must stay unchanged.
    m_document.machine.type = 3;
    m_document.machine.importedBitmaps = {{.pBitmap = Cells({4, 4}, 5),
                                           .strViewType = u"VIEW_TYPE_JACQUARD"_qs,
                                           .nKind = 2,
                                           .rcPlace = {}}};
    vektest::presenter().scriptFile(Scratch(u"OTHER.BMP"_qs));
    View(0).OnImport();
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList().front().contains(u"VIEW_TYPE_JACQUARD"_qs));
    EXPECT_EQ(RowsOf(Canvas(0), 5), std::pair(-1, -1)) << "nothing was placed";
}

// The size change itself is the pattern view's canvas-size edit; here the
// undo queue shows whether the import asked for one.
TEST_F(PictureImport, MachinesThatSizeTheCanvasAskForTheFirstPatternsSize) {
    const void* queue = View(0).GetActionTarget();
    // The queue's manager is kept by reference, so the counts read below follow each import.
    const sketchkit::CActionManager& undo =
        *sketchkit::CSketchkitApp::instance().GetUndoManager().GetActionManager(queue);
    m_document.machine.type = 3;
    // The canvas is 40 x 130. The first size differs and adds two actions, the size change and the
    // placed bitmap; the second is equal and adds one. The small bitmap ahead of it in the list
    // must neither set the size nor count as an edit.
    for (const QSize size : {QSize(50, 100), QSize(40, 130)}) {
        m_document.machine.importedBitmaps = {
            {.pBitmap = Cells({3, 2}, 1),
             .strViewType = u"VIEW_TYPE_FUNC_LINE"_qs,
             .nKind = 2,
             .rcPlace = {}},
            {.pBitmap = Cells(size, 5), .strViewType = kKnit, .nKind = 0, .rcPlace = {}}};
        vektest::presenter().scriptFile(Scratch(u"SIZED.BMP"_qs));
        const int before = undo.GetActionCount(0);
        View(0).OnImport();
        // The sizes are compared after the import, which holds because the canvas keeps its 40 x
        // 130 cells in this test.
        const bool resized = size != Canvas(0).size();
        EXPECT_EQ(undo.GetActionCount(0), before + (resized ? 2 : 1))
            << "a size change only for a bitmap of another size than the knit canvas";
        EXPECT_EQ(undo.GetActionType(0, 0), 61450) << "the bitmap placed last";
    }
}

TEST_F(PictureImport, ExportWritesTheDataRectangleAsAnEightBitBmp) {
    stitchbed::CanvasInfoTag& canvas = *m_document.canvases.front();
    *canvas.pBitmap = QImage(200, 300, QImage::Format_Indexed8);
    canvas.pBitmap->setColorTable(drawtest::canvasColorTable());
    canvas.pBitmap->fill(0);
    // Marks the top left cell of the data rectangle set below. In the written file it must be at
    // 0, 0.
    canvas.pBitmap->scanLine(10)[10] = 3;
    // Edges, not sizes: 190 - 10 gives 180 columns and 290 - 10 gives 280 rows.
    canvas.rcData = {10, 10, 190, 290};
    const QString path = Scratch(u"EXPORT.BMP"_qs);
    vektest::presenter().scriptFile(path);
    View(0).OnExport();
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    // Read back through Qt's own reader, so the file is checked independently of the code that
    // wrote it.
    const QImage written = QImageReader(path).read();
    EXPECT_EQ(written.size(), QSize(180, 280));
    EXPECT_EQ(written.format(), QImage::Format_Indexed8);
    EXPECT_EQ(written.pixelIndex(0, 0), 3) << "from the data rectangle's corner";

    EXPECT_EQ(vektest::presenter().fileRequests().back().caption, u"Export"_qs);

    // The folder does not exist, so the file cannot be opened for writing.
    const QString unwritable = Scratch(u"missing/folder/EXPORT.BMP"_qs);
    vektest::presenter().scriptFile(unwritable);
    View(0).OnExport();
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    // The writer's reason on a line of its own.
    const QStringList lines = vektest::boxTextList().front().split(u'\n');
    // Stops the test if lines are missing, as the checks below index all three.
    ASSERT_EQ(lines.size(), 3) << vektest::boxTextList().front().toStdString();
    EXPECT_EQ(lines[0], u"export failure."_qs);
    EXPECT_EQ(lines[1], QDir::toNativeSeparators(unwritable) + u':');
    EXPECT_FALSE(lines[2].isEmpty());
}

// A 2 x 1 picture file of a black and a white pixel.
QString BlackAndWhite(const QString& path, QImage::Format format) {
    QImage picture(2, 1, format);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    // The suffix of the path picks the file format; the format argument only shapes the picture in
    // memory.
    EXPECT_TRUE(picture.save(path));
    return path;
}

// An 8-bit BMP whose pixels hold `codes`.
QString CodesBmp(const QString& path, const std::vector<std::uint8_t>& codes) {
    // One row, as wide as the list of codes is long.
    QImage picture(static_cast<int>(codes.size()), 1, QImage::Format_Indexed8);
    picture.setColorTable(drawtest::canvasColorTable());
    std::copy(codes.begin(), codes.end(), picture.scanLine(0));
    EXPECT_TRUE(handykit::SaveBmpFile(picture, path));
    return path;
}

std::vector<int> Row(const QImage& picture) {
    std::vector<int> codes;
    // Reads the first row only, which is all that the one-row pictures of these tests have.
    for (int x = 0; x < picture.width(); ++x) {
        codes.push_back(picture.pixelIndex(x, 0));
    }
    return codes;
}

TEST_F(PictureImport, TheTemplateFilePastesTheConvertedPictureFromThePatternOrigin) {
    const QString path = BlackAndWhite(Scratch(u"photo.png"_qs), QImage::Format_RGB32);
    // The callback has to be in place before OnTemplateFile, which returns only after the dialog
    // has closed. Inside it the file comes first, because choosing another file drops a conversion
    // already made.
    vektest::whenModal<CBmpFileDialog>([&path](CBmpFileDialog& dialog) {
        dialog.OnFileNameChange(path);
        dialog.SetNewSize(u"4"_qs, u"3"_qs);
        dialog.OnLevels(3);
        dialog.accept();
    });
    View(0).OnTemplateFile();
    // The paste tool is looked up by its shape and not through the view, so it outlives a single
    // test's window.
    auto* paste = dynamic_cast<sketchkit::CPasteTool*>(sketchkit::FindTool(sketchkit::kShapePaste));
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(paste->GetMainPicture(), nullptr) << "a floating paste started";
    EXPECT_EQ(paste->GetMainPicture()->GetPicture().size(), QSize(4, 3))
        << "the converted picture, not the file's";
    QStringList recent;
    prefsmith::GetBmpFile(recent);
    EXPECT_EQ(recent.value(0), path);
    // Ends the floating paste, so that the shared tool does not carry this picture into the next
    // test.
    View(0).EditCancel(false);
}

TEST_F(PictureImport, TheTemplateFileRefusesWhatIsNoPictureAndRenumbersForType5) {
    const QString text = Scratch(u"notes.txt"_qs);
    QFile file(text);
    // An empty file with a text suffix: it exists but holds no picture, so OK has to stay
    // disabled.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    vektest::whenModal<CBmpFileDialog>([&text](CBmpFileDialog& dialog) {
        dialog.OnFileNameChange(text);
        EXPECT_FALSE(dialog.OkEnabled());
        dialog.reject();
    });
    View(0).OnTemplateFile();
    EXPECT_TRUE(vektest::boxTextList().isEmpty()) << "a cancelled dialog ends quietly";

    // For type 5 the codes 7, 7, 3 are numbered 1, 1, 2 in the order they are met, so the pasted
    // pixels show the canvas colours 1 and 2.
    m_document.machine.type = 5;
    const QString codes = CodesBmp(Scratch(u"codes.bmp"_qs), {7, 7, 3});
    vektest::whenModal<CBmpFileDialog>([&codes](CBmpFileDialog& dialog) {
        dialog.OnFileNameChange(codes);
        dialog.accept();
    });
    View(0).OnTemplateFile();
    auto* paste = dynamic_cast<sketchkit::CPasteTool*>(sketchkit::FindTool(sketchkit::kShapePaste));
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(paste->GetMainPicture(), nullptr);
    const QImage& pasted = paste->GetMainPicture()->GetPicture();
    const QList<QRgb> colours = drawtest::canvasColorTable();
    // Setting the alpha bits on both sides leaves only red, green and blue to compare.
    EXPECT_EQ(pasted.pixel(0, 0) | 0xFF000000u, colours[1] | 0xFF000000u);
    EXPECT_EQ(pasted.pixel(2, 0) | 0xFF000000u, colours[2] | 0xFF000000u);
    View(0).EditCancel(false);
}

// The same fixture under another name, which lets a test filter pick out the dialog's tests.
class BmpFileDialogTest : public PictureImport {};

TEST_F(BmpFileDialogTest, ShimaNumbersAreTranslatedOnlyForTheirTypeOnAFlatMachine) {
    const QString path = CodesBmp(Scratch(u"shima.bmp"_qs), {4, 11, 200});
    CBmpFileDialog flat(&m_document.machine, drawtest::canvasColorTable());
    const QStringList types = flat.GetFileTypes();
    // The entry at index 1 is used below, so a shorter list ends the test here.
    ASSERT_EQ(types.size(), 4);
    EXPECT_TRUE(types[1].startsWith(u"Shima Bitmap Files"_qs));
    flat.OnFileNameChange(path);
    EXPECT_EQ(Row(flat.GetPicture()), (std::vector{4, 11, 200})) << "Knit Bitmap Files";
    // The picture already loaded does not show the new type, so the file is chosen again after the
    // switch. Then 4 becomes 28 and 11 becomes 4, while 200 is kept.
    flat.findChild<QFileDialog*>()->selectNameFilter(types[1]);
    flat.OnFileNameChange(path);
    EXPECT_EQ(Row(flat.GetPicture()), (std::vector{28, 4, 200}));

    m_document.machine.type = 3;
    CBmpFileDialog other(&m_document.machine, {});
    EXPECT_EQ(other.GetFileTypes().size(), 3) << "no Shima type";
}

TEST_F(BmpFileDialogTest, DirectColourEnablesTheLevelsAndEightBitResetsThem) {
    CBmpFileDialog dialog(&m_document.machine, drawtest::canvasColorTable());
    EXPECT_FALSE(dialog.LevelControlsEnabled());
    dialog.OnFileNameChange(BlackAndWhite(Scratch(u"photo.jpg"_qs), QImage::Format_RGB32));
    EXPECT_TRUE(dialog.OkEnabled());
    EXPECT_TRUE(dialog.LevelControlsEnabled());
    EXPECT_EQ(dialog.GetSizeLine(), u"Size: 2*1"_qs);
    EXPECT_EQ(dialog.GetColourLine(), u"Color: 32bits"_qs);

    // Mode 1 moves the red slider from 0 to 128, which puts the only threshold at grey 38: black
    // is level 1 and white level 2.
    dialog.OnLevels(1);
    EXPECT_EQ(dialog.GetSliders(), (LevelSliders{128, 0, 0})) << "from all at 0";
    EXPECT_EQ(Row(dialog.GetConvertedImage()), (std::vector{1, 2}));
    // Raising the sliders raises the threshold, and the white pixel now falls below it as well.
    dialog.SetSliders({255, 255, 255});
    EXPECT_EQ(Row(dialog.GetConvertedImage()), (std::vector{1, 1})) << "a slider converts again";
    // The refused size leaves the earlier result, still two pixels wide, in place.
    dialog.SetNewSize(u"0"_qs, u"1"_qs);
    EXPECT_EQ(dialog.GetConvertedImage().width(), 2) << "width 0 converts nothing";

    dialog.OnFileNameChange(CodesBmp(Scratch(u"eight.bmp"_qs), {1, 2}));
    EXPECT_TRUE(dialog.GetConvertedImage().isNull()) << "another file drops the result";
    EXPECT_EQ(dialog.GetLevelMode(), 0);
    EXPECT_FALSE(dialog.LevelControlsEnabled());
    EXPECT_EQ(dialog.GetColourLine(), u"Color: 256colors"_qs);

    dialog.OnFileNameChange(BlackAndWhite(Scratch(u"true.bmp"_qs), QImage::Format_RGB32));
    EXPECT_EQ(dialog.GetColourLine(), u"Color: 24bits"_qs) << "a 24-bit file stays 24-bit";
    EXPECT_TRUE(dialog.LevelControlsEnabled());

    // A file that cannot be read must also clear what the dialog said about the one before.
    dialog.OnFileNameChange(Scratch(u"absent.png"_qs));
    EXPECT_FALSE(dialog.OkEnabled());
    EXPECT_TRUE(dialog.GetSizeLine().isEmpty());
}

TEST_F(BmpFileDialogTest, PalettePicturesOfTheExistingTabComeOutInColour) {
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    indexed.scanLine(0)[0] = 0;
    indexed.scanLine(0)[1] = 1;
    const QString path = Scratch(u"palette.gif"_qs);
    // The name ends in .gif but the data is PNG, as Qt does not write GIF files. The dialog
    // therefore has to recognise the picture by its content.
    ASSERT_TRUE(indexed.save(path, "png"));
    CBmpFileDialog dialog(&m_document.machine, {});
    dialog.OnFileNameChange(path);
    EXPECT_EQ(dialog.GetSourceImage().format(), QImage::Format_ARGB32);
    EXPECT_EQ(dialog.GetSourceImage().pixel(1, 0), qRgb(255, 255, 255)) << "not blank";
    EXPECT_TRUE(dialog.LevelControlsEnabled());
}

TEST_F(BmpFileDialogTest, TheRecentTabListsThePicturesAndEndsWithTheChosenOne) {
    const QString photo = BlackAndWhite(Scratch(u"recent.png"_qs), QImage::Format_RGB32);
    // The dialog is built after this call, so that its recent list already has the picture.
    prefsmith::SetBmpFile(photo);
    CBmpFileDialog dialog(&m_document.machine, {});
    dialog.ApplyActiveTab(1);
    dialog.accept();
    // Rejected is also the result of a dialog that was never closed, so this shows that accept did
    // nothing.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "OK without a selected entry stays";
    auto* list = dialog.findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* item = list->topLevelItem(0);
    EXPECT_EQ(item->text(0), u"recent.png"_qs);
    EXPECT_EQ(item->text(1), QFileInfo(photo).absolutePath());
    list->setCurrentItem(item);
    // Loads the selected entry's picture; only ChooseRecentFile below closes the dialog with it.
    dialog.LoadRecentSelection();
    EXPECT_EQ(dialog.GetSourceImage().format(), QImage::Format_ARGB32);
    dialog.ChooseRecentFile();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSourceTab(), 1);
    EXPECT_EQ(dialog.GetChosenPath(), photo);
}

TEST_F(PictureImport, OpenDialogsPreviewThePatternBitmapBesideADocument) {
    const QString pattern = Scratch(u"preview.vek"_qs);
    // Clears a bitmap left by an earlier run, since the first check relies on there being none.
    QFile::remove(Scratch(u"preview.BMP"_qs));
    EXPECT_TRUE(PreviewOfFile(pattern, nullptr).picture.isNull()) << "no bitmap beside it";
    // The preview uses the file of the same name ending in .BMP; its three codes make it 3 x 1.
    CodesBmp(Scratch(u"preview.BMP"_qs), {1, 2, 3});
    EXPECT_EQ(PreviewOfFile(pattern, nullptr).picture.size(), QSize(3, 1));
    const QString photo = BlackAndWhite(Scratch(u"photo2.jpg"_qs), QImage::Format_RGB32);
    EXPECT_TRUE(PreviewOfFile(photo, &m_document.machine).picture.isNull())
        << "only BMP files are read";
    EXPECT_TRUE(PreviewOfFile(u"a.DAT"_qs, nullptr).picture.isNull())
        << "machine formats only through a machine";

    vektest::presenter().clear();
    // No file is scripted, as only the request matters here. Its preview function is called after
    // AskPatternFile has returned and so must not depend on that call's locals.
    AskPatternFile(platform::FileDialogKind::Open);
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    ASSERT_TRUE(vektest::presenter().fileRequests().front().preview);
    EXPECT_EQ(vektest::presenter().fileRequests().front().preview(pattern).picture.size(),
              QSize(3, 1));
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// Not a check: renders the bitmap file dialog with a converted photo in
// English and in Chinese as PNG files under /tmp/bmp-dialog-shots/ to be
// looked at. Run with --gtest_also_run_disabled_tests
// --gtest_filter='BmpFileDialogTest.DISABLED_*'.
TEST_F(BmpFileDialogTest, DISABLED_ShotsInBothLanguages) {
    // Done before any dialog is drawn, so that the Chinese texts find a font with their
    // characters.
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/bmp-dialog-shots"_qs;
    QDir().mkpath(folder);
    QImage photo(320, 180, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            // Red grows from left to right and green from top to bottom, up to 254 and 253, over a
            // fixed blue, so the picture has many greys for the levels to divide.
            photo.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 180, 96));
        }
    }
    const QString path = Scratch(u"gradient.png"_qs);
    ASSERT_TRUE(photo.save(path));
    // Gives the recent tab, drawn in the second pass, an entry to show.
    prefsmith::SetBmpFile(path);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The manager is started and stopped for each language, and each dialog is built after the
        // switch so that it takes its texts in that language.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        for (const int tab : {0, 1}) {
            CBmpFileDialog dialog(&m_document.machine, drawtest::canvasColorTable());
            dialog.resize(760, 640);
            dialog.show();
            dialog.findChild<QTabBar*>()->setCurrentIndex(tab);
            if (tab == 0) {
                dialog.findChild<QFileDialog*>()->setDirectory(m_scratch);
                dialog.OnFileNameChange(path);
                dialog.OnLevels(3);
            }
            // Lets pending layout and loading finish before the window is grabbed.
            QCoreApplication::processEvents();
            // The first call fills folder and language together and the second the tab number,
            // which gives four files, one for each language and tab.
            dialog.grab().save(u"%1/%2-bmp-file-dialog-%3.png"_qs.arg(folder, language).arg(tab));
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
}  // namespace tarvex
