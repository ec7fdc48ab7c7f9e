/*
 * Drives copying, cutting, pasting and dropping from the edit view down to the cells or objects of
 * a test document. One fixture calls the view's own edit handlers and mouse entry points, so data
 * goes from a range or object to the system clipboard and back; the other hands pictures straight
 * to the registered paste tool. In cell mode a paste floats as a picture until a click writes it,
 * while in object mode it lands at once. The current tool, the draw parameters and the clipboard
 * outlive a view, so tests set the parameters they depend on first and the fixtures put the tool
 * back afterwards.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/tests/CellCanvas.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/view/DroppedPicture.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextCanvas.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CDrawMatrixImage;
using sketchkit::CDrawRange;
using sketchkit::CNetworkView;
using sketchkit::CPasteTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using sketchkit::PasteGrabPoint;

using drawtest::kKnit;

// Cells of colour item `index` in the test canvases' colours.
QImage filled(QSize size, int index) {
    QImage picture(size, QImage::Format_Indexed8);
    picture.setColorTable(canvasColorTable());
    // For an indexed image the fill value is the index itself, not a colour, so the colour table
    // decides how it looks.
    picture.fill(static_cast<uint>(index));
    return picture;
}

// The grab point is the cell of the picture that sits under the pointer. Far edges are size minus
// one, so a 5 by 3 picture gives 4 and 2. Middles round down: width 5 gives 2 and width 4 gives (4
// - 1) / 2 = 1. Settings 0 and 6, just outside 1 to 5, fall back to the first cell.
TEST(PasteGrabPoint, FollowsThePastePointSetting) {
    struct Case {
        int setting;
        QSize size;
        QPoint grab;
    };
    for (const Case& c : {
             Case{.setting = 1, .size = {5, 3}, .grab = {0, 2}},
             Case{.setting = 2, .size = {5, 3}, .grab = {4, 0}},
             Case{.setting = 3, .size = {5, 3}, .grab = {4, 2}},
             Case{.setting = 4, .size = {5, 3}, .grab = {2, 0}},
             Case{.setting = 5, .size = {5, 3}, .grab = {2, 2}},
             Case{.setting = 4, .size = {4, 3}, .grab = {1, 0}},
             Case{.setting = 0, .size = {5, 3}, .grab = {0, 0}},
             Case{.setting = 6, .size = {5, 3}, .grab = {0, 0}},
         }) {
        EXPECT_EQ(PasteGrabPoint(c.setting, c.size), c.grab) << c.setting;
    }
}

// A pattern view's stand-in: it remembers the tool it is given back.
class GridView : public CNetworkView {
public:
    std::uint32_t GetSketchkitId() const override { return 7; }
    // Records the id without passing it to the base class, so a test can tell both whether a tool
    // was given back and how often. The id to expect is the 7 reported above.
    void SetSketchkitId(std::uint32_t id) override { givenBack.push_back(id); }
    bool OriginIsTop() override { return originIsTop; }

    std::vector<std::uint32_t> givenBack;
    bool originIsTop = true;
};

// Fixture for the whole route through the view: a 12 by 8 canvas, a view on its page 0 and an
// empty clipboard.
class ClipboardPaste : public StartedStore {
protected:
    ClipboardPaste() {
        CanvasInfoTag& canvas = m_document.addCanvas(kKnit, {12, 8});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Neighbouring cells always differ in this diagonal pattern, so a block that lands
                // one column or one row off shows up in the comparison. It also means that a third
                // of the cells hold 0 before any test clears something.
                canvas.pBitmap->setPixel(x, y, static_cast<uint>((x + y) % 3));
            }
        }
        m_view.SetDocument(&m_document);
        m_view.SetPageIndex(0);
        m_view.resize(200, 150);
        m_view.OnInitialUpdate();
        m_view.SetZoom(1.0F);
        // The clipboard is shared by the whole process; content left by an earlier test would make
        // the paste checks pass or fail for the wrong reason.
        QGuiApplication::clipboard()->clear();
    }
    ~ClipboardPaste() override {
        // A test may end with a paste still floating. It is cancelled here, in the destructor's
        // body, while the view and the document it refers to still exist.
        m_view.EditCancel(false);
        // The current shape is static, so without this the next test would start with whatever
        // tool this one left.
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        QGuiApplication::clipboard()->clear();
    }

    QImage& cells() { return *m_document.m_canvases.front()->pBitmap; }

    // The right and bottom edges are exclusive: {1, 1, 4, 3} selects columns 1 to 3 and rows 1 to
    // 2. The second rectangle repeats the canvas size and has to change together with it.
    void selectRange(const Rect& rect) {
        m_document.Add(std::make_unique<CDrawRange>(rect, Rect{0, 0, 12, 8}), 0, -1);
    }

    // Moves the floating paste so that the pointer is on `cell` and clicks.
    void putDownAt(QPoint cell) {
        const QPoint client = m_view.DocToClient(cell);
        // The move has to come first, since it carries the floating picture to the cell; the
        // button press then puts it down there. The release carries no button flag because the
        // button is up by then.
        m_view.OnToolMouseMove(0, client);
        m_view.OnToolLButtonDown(EditView::kLeftButton, client);
        m_view.OnToolLButtonUp(0, client);
    }

    // Declared before the view, so it is destroyed after it and the view's pointer stays valid
    // throughout the view's life.
    TestDocument m_document;
    GridView m_view;
};

TEST_F(ClipboardPaste, ACopiedRangeFloatsUntilTheClickAndIsOneUndoStep) {
    SetDrawParameters(DrawSingleCopy, 1);
    // Paste point 0 puts the picture's first cell under the pointer, which makes the clicked cell
    // the top left corner of the pasted block.
    SetDrawParameters(DrawPastePoint, 0);
    selectRange({1, 1, 4, 3});
    ASSERT_TRUE(m_view.CanEditCopy());
    m_view.OnEditCopy();
    ASSERT_TRUE(m_view.CanEditPaste());
    // A deep copy is needed, because cells() refers to the live canvas that the paste is about to
    // change.
    const QImage before = cells().copy();

    m_view.OnEditPaste();
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePaste);
    EXPECT_EQ(cells(), before) << "nothing lands before the click";
    putDownAt({6, 4});

    // The expected canvas is the old one with the 3 by 2 block moved from (1, 1) to (6, 4). For
    // example, (1, 1) holds 2 and replaces the 1 at (6, 4); cells outside the block must keep
    // their values.
    QImage after = before.copy();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            after.setPixel(6 + x, 4 + y, static_cast<uint>(before.pixelIndex(1 + x, 1 + y)));
        }
    }
    EXPECT_EQ(textOfCanvas(cells()), textOfCanvas(after));
    // Exactly one entry: the click ends the paste and returns the view to its own tool once, not
    // again on the button release.
    EXPECT_EQ(m_view.givenBack, std::vector<std::uint32_t>{7});
    QStringList names;
    m_view.GetUndoActionList(names);
    ASSERT_FALSE(names.empty());

    // A single undo has to bring back the whole canvas, so the paste may not be split into several
    // steps.
    m_view.EditUndo(1);
    EXPECT_EQ(textOfCanvas(cells()), textOfCanvas(before));
    m_view.EditRedo(1);
    EXPECT_EQ(textOfCanvas(cells()), textOfCanvas(after));
}

TEST_F(ClipboardPaste, CutCopiesTheRangeThenClearsItsCellsAsOneStep) {
    SetDrawParameters(DrawSingleCopy, 1);
    selectRange({1, 1, 4, 3});
    const QImage before = cells().copy();
    m_view.OnEditCut();
    EXPECT_EQ(m_view.GetClipBitmap().size(), QSize(3, 2));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The same half-open bounds as the range. Cells inside become 0 and the others keep
            // their value; two of the six, (2, 1) and (1, 2), held 0 already, so the other four
            // prove the clearing.
            const bool cut = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(cells().pixelIndex(x, y), cut ? 0 : before.pixelIndex(x, y)) << x << "," << y;
        }
    }
    m_view.EditUndo(1);
    EXPECT_EQ(textOfCanvas(cells()), textOfCanvas(before));
}

TEST_F(ClipboardPaste, TheCopyFillOffsetComesFromTheReferenceCell) {
    SetDrawParameters(DrawSingleCopy, 1);
    selectRange({2, 2, 5, 4});
    m_view.OnEditCopy();
    EXPECT_EQ(m_view.GetClipBitmap().size(), QSize(3, 2));
    // No reference cell has been set yet, and (-1, -1) stands for that.
    EXPECT_EQ(m_view.GetCopyFillOffset(), QPoint(-1, -1));

    // The offset is counted from the range's corner: reference (3, 3) minus corner (2, 2) gives
    // (1, 1). It is taken when copying, hence the second copy after the change.
    m_view.SetReferenceCell({3, 3});
    m_view.OnEditCopy();
    const QImage pasted = m_view.GetClipBitmap();
    EXPECT_EQ(m_view.GetCopyFillOffset(), QPoint(1, 1));
    EXPECT_EQ(pasted.format(), QImage::Format_Indexed8);
    EXPECT_EQ(pasted.pixelIndex(0, 0), cells().pixelIndex(2, 2));
}

TEST_F(ClipboardPaste, AnImageOfAnotherProgramPastesOnlyWithSingleCopyExactlyOne) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFF0000F0);  // nearest to item 3
    image.setPixel(1, 0, 0xFFF00000);  // nearest to item 1
    QGuiApplication::clipboard()->setImage(image);
    // The setting is compared with exactly 1. With 2 the same clipboard content is refused, and
    // the clip bitmap is null rather than an unreduced picture.
    SetDrawParameters(DrawSingleCopy, 2);
    EXPECT_FALSE(m_view.CanEditPaste());
    EXPECT_TRUE(m_view.GetClipBitmap().isNull());
    SetDrawParameters(DrawSingleCopy, 1);
    ASSERT_TRUE(m_view.CanEditPaste());
    const QImage reduced = m_view.GetClipBitmap();
    ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
    EXPECT_EQ(reduced.pixelIndex(0, 0), 3);
    EXPECT_EQ(reduced.pixelIndex(1, 0), 1);
    // Sharing the canvas's colour table is what makes the reduced indexes usable as cell codes.
    EXPECT_EQ(reduced.colorTable(), cells().colorTable());
}

// With single copy off and embedding on, the paste needs no click: the object is in the document
// as soon as the handler returns. One pixel becomes one cell, so the 2 by 1 image covers 2 by 1
// cells, and the new object is left selected.
TEST_F(ClipboardPaste, InObjectModeAPictureOfAnotherProgramPastesAsOnePictureObject) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(kItemColors[3]);
    QGuiApplication::clipboard()->setImage(image);
    SetDrawParameters(DrawSingleCopy, 0);
    SetDrawParameters(DrawEnabledEmbed, 1);
    ASSERT_TRUE(m_view.CanEditPaste());
    m_view.OnEditPaste();
    ASSERT_EQ(m_document.GetObjects().size(), 1U);
    const auto* pasted =
        dynamic_cast<const CDrawMatrixImage*>(m_document.GetObjects().front().get());
    ASSERT_NE(pasted, nullptr);
    const Rect place = pasted->GetPosition();
    EXPECT_EQ(QSize(place.right - place.left, place.bottom - place.top), QSize(2, 1));
    EXPECT_EQ(pasted->GetPicture().pixel(1, 0), kItemColors[3]);
    EXPECT_EQ(m_view.GetSelection().size(), 1U);

    m_view.EditUndo(1);
    EXPECT_TRUE(m_document.GetObjects().empty()) << "one undo step";
}

// Copying as an image works on a range that the normal copy refuses. Nothing selected and a hidden
// range both turn the normal copy off, yet the hidden range still marks out the cells for the
// image.
TEST_F(ClipboardPaste, AHiddenRangeIsNotCopiedAndTheImageCopyCarriesOnlyItsCells) {
    SetDrawParameters(DrawSingleCopy, 1);
    EXPECT_FALSE(m_view.CanEditCopy());
    selectRange({2, 1, 5, 3});
    m_document.GetRangeObject(0, -1)->SetShown(false);
    EXPECT_FALSE(m_view.CanEditCopy());

    m_view.OnCopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The native format must be absent, or a later paste could take the data for a full copy made
    // by this program.
    EXPECT_FALSE(data->hasFormat(sketchkit::CSketchkitApp::instance().GetNativeFormat()));
    // QImage::copy takes a position and a size, so (2, 1, 3, 2) is the range {2, 1, 5, 3}.
    EXPECT_EQ(textOfCanvas(qvariant_cast<QImage>(data->imageData())),
              textOfCanvas(cells().copy(2, 1, 3, 2)));
}

TEST_F(ClipboardPaste, DamagedDataIsNamedAndPastesNothing) {
    SetDrawParameters(DrawSingleCopy, 1);
    auto data = std::make_unique<QMimeData>();
    data->setData(sketchkit::CSketchkitApp::instance().GetNativeFormat(), "\x01\x00");
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    const QImage before = cells().copy();
    m_view.OnEditPaste();
    // The select tool is still current, so the failure came before the paste tool was started and
    // there is no floating picture to clean up.
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"The clipboard data ends too soon."_qs});
}

TEST_F(ClipboardPaste, ObjectsCopyAndPasteFurtherOffEachTime) {
    SetDrawParameters(DrawSingleCopy, 0);
    SetDrawParameters(DrawEnabledEmbed, 1);
    auto* rect = m_document.Add(std::make_unique<sketchkit::CDrawRect>(Rect{1, 1, 4, 3}), 0, -1);
    m_view.Select(rect, false);
    // A count other than 0 is set beforehand so that the check after copying proves a reset. The
    // paste that follows then raises it from 0 to 1.
    m_view.SetPasteCount(3);
    ASSERT_TRUE(m_view.CanEditCopy());
    m_view.OnEditCopy();
    EXPECT_EQ(m_view.GetPasteCount(), 0);

    m_view.OnEditPaste();
    ASSERT_EQ(m_view.GetSelection().size(), 1U);
    // The selection moves from the original to its copy, which has the same size in cells.
    EXPECT_NE(m_view.GetSelection().front(), rect);
    EXPECT_EQ(m_view.GetSelection().front()->GetCellSize(), rect->GetCellSize());
    EXPECT_EQ(m_view.GetPasteCount(), 1);
    EXPECT_EQ(m_document.GetObjects().size(), 2U);
}

TEST(DroppedPicture, TheEffectFollowsTheKeysOverTheCanvas) {
    using Qt::ControlModifier;
    using Qt::ShiftModifier;
    EXPECT_EQ(sketchkit::DropEffect({}, true), Qt::MoveAction);
    EXPECT_EQ(sketchkit::DropEffect(ControlModifier, true), Qt::CopyAction);
    EXPECT_EQ(sketchkit::DropEffect(ShiftModifier, true), Qt::MoveAction);
    // Holding both keys refuses the drop, although either one alone allows it. Outside the canvas
    // the drop is refused as well.
    EXPECT_EQ(sketchkit::DropEffect(ControlModifier | ShiftModifier, true), Qt::IgnoreAction);
    EXPECT_EQ(sketchkit::DropEffect({}, false), Qt::IgnoreAction);
}

TEST(DroppedPicture, ImageDataAndLocalImageFilesWithinTheBoundsAreTaken) {
    const QString folder = vektest::scratchFolder();
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(folder + u"/small.png"_qs));
    // One pixel beyond the longest side allowed, so it tests the limit itself. One bit per pixel
    // and a height of 1 keep the file small.
    ASSERT_TRUE(QImage(sketchkit::kLongestDroppedSide + 1, 1, QImage::Format_Mono)
                    .save(folder + u"/wide.png"_qs));
    vektest::writeFile(folder + u"/notes.txt"_qs, "no picture");
    // The caller dereferences the returned pointer within one expression; the data lives until
    // that full expression ends, which is long enough for the call.
    const auto urls = [&](std::initializer_list<const char16_t*> names) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> list;
        for (const char16_t* name : names) {
            list.append(QUrl::fromLocalFile(folder + u'/' + QString::fromUtf16(name)));
        }
        data->setUrls(list);
        return data;
    };

    QMimeData image;
    image.setImageData(small);
    EXPECT_EQ(sketchkit::DroppedPicture(image).size(), QSize(3, 2));
    // A file that is no picture is passed over and the next one in the list is tried.
    EXPECT_EQ(sketchkit::DroppedPicture(*urls({u"notes.txt", u"small.png"})).size(), QSize(3, 2));
    EXPECT_TRUE(sketchkit::DroppedPicture(*urls({u"wide.png"})).isNull());
    EXPECT_FALSE(sketchkit::CarriesPicture(*urls({u"notes.txt", u"missing.png"})));
    // Plain text that happens to be a picture's file name is not treated as a file.
    QMimeData text;
    text.setText(u"small.png"_qs);
    EXPECT_TRUE(sketchkit::DroppedPicture(text).isNull());

    // Another program's encoded picture: its header's size is checked first.
    QMimeData encoded;
    encoded.setData(u"image/png"_qs, vektest::readFile(folder + u"/small.png"_qs));
    EXPECT_EQ(sketchkit::DroppedPicture(encoded).size(), QSize(3, 2));
    encoded.setData(u"image/png"_qs, vektest::readFile(folder + u"/wide.png"_qs));
    EXPECT_TRUE(sketchkit::DroppedPicture(encoded).isNull());
}

TEST_F(ClipboardPaste, APictureDroppedOnTheCanvasBecomesAnObjectThereUnlessCtrlShift) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(kItemColors[3]);
    QMimeData data;
    data.setImageData(picture);
    // Sends the enter event before the drop, as a real drag would, to the viewport and at the
    // client position of cell (5, 3). Both events merely point to the data, which therefore has to
    // outlive them.
    const auto drop = [&](Qt::KeyboardModifiers keys) {
        const QPointF at = m_view.DocToClient(QPoint(5, 3));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              keys);
        QCoreApplication::sendEvent(m_view.viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(m_view.viewport(), &dropped);
    };
    // The refused drop runs first, while the document is still untouched, so that both the object
    // list and the modified flag can be checked for no change.
    drop(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(m_document.GetObjects().empty());
    EXPECT_FALSE(m_document.IsModified());

    drop(Qt::ControlModifier);
    ASSERT_EQ(m_document.GetObjects().size(), 1U);
    const auto* dropped =
        dynamic_cast<const CDrawMatrixImage*>(m_document.GetObjects().front().get());
    ASSERT_NE(dropped, nullptr);
    // The top left corner is the cell under the pointer, and the 2 by 2 picture reaches to 5 + 2
    // and 3 + 2.
    EXPECT_EQ(dropped->GetPosition(), (Rect{5, 3, 7, 5}));
    EXPECT_EQ(dropped->GetPicture().pixel(0, 0), kItemColors[3]);
    EXPECT_TRUE(m_document.IsModified());
}

// The paste tool over plain edit views.
class PasteTool : public StartedStore {
protected:
    PasteTool() {
        m_document.addCanvas(kKnit, {12, 8});
        m_document.addCanvas(u"VIEW_TYPE_FUNC_LINE"_qs, {1, 8});
        CSketchkit::SetCurrentShape(sketchkit::kShapePaste);
        CSketchkit::SetEmbedNewObjects(true);
    }
    ~PasteTool() override {
        // The tool is a registered object that outlives the fixture. A paste left in it would
        // still refer to this document and these views after they are gone.
        m_tool.CancelAction(m_view, true);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetEmbedNewObjects(false);
    }

    QImage& cells() { return *m_document.m_canvases.front()->pBitmap; }

    TestDocument m_document;
    TestEditView m_view{m_document};
    TestEditView m_funcView{m_document, 1};
    // The registered tool, which the views' tool dispatch reaches.
    CPasteTool& m_tool = dynamic_cast<CPasteTool&>(*sketchkit::FindTool(sketchkit::kShapePaste));
};

// Movement is counted from the previous pointer position, and a locked direction is dropped for
// good. From (3, 2) to (5, 5) with Shift adds 2 columns and loses the 3 rows; from there to (7, 6)
// with Ctrl adds 1 row and loses the 2 columns. With both keys Shift wins, so (8, 0) adds 1
// column.
TEST_F(PasteTool, ShiftMovesSidewaysCtrlUpAndDownAndTheFuncLinePictureOnlyVertically) {
    m_tool.Initilize(m_view, filled({2, 2}, 1), &m_funcView, filled({1, 2}, 2), 0);
    m_tool.OnLButtonDown(m_view, 0, TestEditView::at(0, 0));
    CDrawMatrixImage* main = m_tool.GetMainPicture();
    ASSERT_NE(main, nullptr);

    m_tool.OnMouseMove(m_view, 0, TestEditView::at(3, 2));
    EXPECT_EQ(main->GetPosition(), (Rect{3, 2, 5, 4}));
    m_tool.OnMouseMove(m_view, EditView::kShift, TestEditView::at(5, 5));
    EXPECT_EQ(main->GetPosition(), (Rect{5, 2, 7, 4}));
    m_tool.OnMouseMove(m_view, EditView::kControl, TestEditView::at(7, 6));
    EXPECT_EQ(main->GetPosition(), (Rect{5, 3, 7, 5}));
    m_tool.OnMouseMove(m_view, EditView::kShift | EditView::kControl, TestEditView::at(8, 0));
    EXPECT_EQ(main->GetPosition(), (Rect{6, 3, 8, 5}));

    // The function-line picture followed the rows alone.
    const auto* funcLine =
        dynamic_cast<const CDrawMatrixImage*>(m_document.GetObjects().back().get());
    ASSERT_NE(funcLine, nullptr);
    EXPECT_EQ(funcLine->GetPosition(), (Rect{0, 3, 1, 5}));
}

// The current colour is item 2 and the canvas is full of 4. With the copy mode in force just the
// 2s of "12" over "21" land, giving "42" over "24"; when it is ignored the whole picture lands.
TEST_F(PasteTool, CopyModeOneLeavesTheCellsOfOtherColoursAsTheyWere) {
    sketchkit::DrawObjPropTag properties;
    properties.colour = kItemColors[2];
    properties.copyColour = sketchkit::DrawObjPropTag::CopyColour::OnlyCurrent;
    m_document.SetDrawObjProp(properties);
    cells().fill(4);
    const QImage picture = vektest::canvasFromText({"12", "21"}, canvasColorTable());
    for (const bool ignoreCopyMode : {false, true}) {
        m_tool.Initilize(m_view, picture, 2, 2, 5, ignoreCopyMode);
        m_tool.DropAt(m_view, {1, 1});
        EXPECT_EQ(textOfCanvas(cells().copy(1, 1, 2, 2)), ignoreCopyMode
                                                              ? vektest::TextRows({"12", "21"})
                                                              : vektest::TextRows({"42", "24"}))
            << ignoreCopyMode;
        // Restores the canvas of 4s, without which the second round would start from the first
        // one's result.
        m_view.EditUndo(1);
    }
}

TEST_F(PasteTool, TheIndexesOfAnEightBitBitmapAreCodesWhateverColoursItCarries) {
    QImage codes(2, 1, QImage::Format_Indexed8);
    // Gives the bitmap 256 table entries that are not the canvas's colours, so matching by colour
    // could not yield code 3.
    codes.setColorCount(256);
    codes.fill(3);
    m_tool.Initilize(m_view, codes, 2, 1, 5, false);
    ASSERT_NE(m_tool.GetMainPicture(), nullptr);
    EXPECT_EQ(m_tool.GetMainPicture()->GetPicture().pixel(0, 0), kItemColors[3]);
    m_tool.DropAt(m_view, {4, 4});
    // The second cell of the 2 by 1 picture, dropped with its corner at (4, 4).
    EXPECT_EQ(cells().pixelIndex(5, 4), 3);
}

TEST_F(PasteTool, AContextRequestKeepsThePasteAndCancellingGivesTheToolBack) {
    m_tool.Initilize(m_view, filled({2, 2}, 1), 2, 2, 5, false);
    // Despite the name, this call leaves the paste pending; CancelAction is what discards it. Its
    // result tells whether there was anything to cancel, so the second call returns false.
    m_tool.OnCancel(m_view, TestEditView::at(1, 1));
    EXPECT_TRUE(m_tool.CanCancel(m_view));
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePaste);
    const QImage before = cells().copy();
    EXPECT_TRUE(m_tool.CancelAction(m_view, true));
    EXPECT_EQ(m_tool.GetMainPicture(), nullptr);
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(m_tool.CancelAction(m_view, true));
}

TEST_F(PasteTool, AnotherToolChosenDuringAPasteStaysChosen) {
    struct PasteRecordingView : TestEditView {
        using TestEditView::TestEditView;
        void SetSketchkitId(std::uint32_t id) override { givenBack.push_back(id); }
        std::vector<std::uint32_t> givenBack;
    };
    // This view dies before the fixture does, so the paste must have ended by then. Choosing the
    // other tool sees to that.
    PasteRecordingView view(m_document);
    m_tool.Initilize(view, filled({2, 2}, 1), 2, 2, 5, false);
    ASSERT_TRUE(m_tool.CanCancel(view));
    view.SetSketchkit(sketchkit::kShapeRect, false, false, false);
    EXPECT_FALSE(m_tool.CanCancel(view));
    EXPECT_EQ(m_tool.GetMainPicture(), nullptr);
    // Giving the old tool back here would overwrite the rectangle tool that was just chosen.
    EXPECT_TRUE(view.givenBack.empty());
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeRect);
}

TEST_F(PasteTool, WithTheOriginAtTheBottomTheGrabPointIsTheTopRowOnTheScreen) {
    m_view.originAtTop = false;
    m_tool.Initilize(m_view, filled({2, 3}, 1), 2, 3, 5, false);
    m_tool.OnMouseMove(m_view, 0, TestEditView::at(4, 6));
    // Rows count upwards in this view, so the top row on the screen has the highest number. With
    // the pointer on row 6, a picture 3 high covers rows 4 to 6.
    EXPECT_EQ(m_tool.GetMainPicture()->GetPosition(), (Rect{4, 4, 6, 7}));
}

}  // namespace
