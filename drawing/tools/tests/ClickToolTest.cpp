// The one-click tools driven through a view: each click one undoable step.
#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/objects/DrawMagicWand.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/MirrorSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CClickTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using Text = vektest::TextRows;

using drawtest::kLeft;

// A document of a flat machine, whose colours come in mirror pairs.
class FlatDocument : public drawtest::TestDocument {
public:
    // The mirror tests compare this value with the plain test document: colour pairs are swapped
    // here and left alone there.
    int GetMachineType() override { return 2; }
};

// A view that keeps the colours the picker reports.
class PickingView : public TestEditView {
public:
    using TestEditView::TestEditView;
    // The two hooks fill separate lists, so a test can tell a left click, which reports a picked
    // colour, from a right press, which reports one to edit.
    void OnNotifyColorChange(QRgb colour) override { picked.push_back(colour); }
    void OnNotifyColorEdit(QRgb colour) override { edited.push_back(colour); }
    std::vector<QRgb> picked;
    std::vector<QRgb> edited;
};

// Drives the tools through the view's own mouse handlers on a 6 x 4 page. A test sets cells,
// colour, range and tool, clicks, then compares the cells as text and the names of the steps that
// can be undone.
class ClickTools : public StartedStore {
protected:
    ClickTools() {
        document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {6, 4});
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
    }
    // The current shape is static and outlives the test, so it is put back to select after any
    // floating or half-done edit is cancelled.
    ~ClickTools() override {
        view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    }

    // The page canvas becomes `rows`, its data area all of it.
    void setCells(const Text& rows) {
        // Assigns through the reference into the page, so the image object stays the same one.
        // Size and data area have to follow, because a click is judged against the data area.
        canvas() = vektest::canvasFromText(rows, drawtest::canvasColorTable());
        page().szCanvas = canvas().size();
        page().rcData = {0, 0, canvas().width(), canvas().height()};
    }
    // Keeps the tool after a click unless told otherwise, so a test can click repeatedly. With
    // keep false, a click that does its work makes the view fall back to another shape.
    void choose(int shape, bool keep = true) { view.SetSketchkit(shape, keep, false, false); }
    // The flags go to the press only, so a modifier such as Ctrl counts at the press, and the
    // release reports no button held.
    void click(int x, int y, unsigned flags = kLeft) {
        view.OnToolLButtonDown(flags, TestEditView::at(x, y));
        view.OnToolLButtonUp(0, TestEditView::at(x, y));
    }
    void range(const Rect& cells) {
        document.Add(std::make_unique<sketchkit::CDrawRange>(cells, page().rcData), 0, -1);
    }
    // Colour and index are set from the same code so that both name one entry. The code indexes
    // kItemColors unchecked and must lie within it.
    void drawIn(int code) {
        sketchkit::DrawObjPropTag properties;
        properties.colour = drawtest::kItemColors[static_cast<std::size_t>(code)];
        properties.colourIndex = static_cast<std::uint8_t>(code);
        document.SetDrawObjProp(properties);
    }
    Text cells() { return vektest::textOfCanvas(canvas()); }
    QStringList undone() const { return drawtest::undoNames(view); }

    stitchbed::CanvasInfoTag& page() { return *document.m_canvases.front(); }
    QImage& canvas() { return *page().pBitmap; }

    // Must stay above the view, which is constructed from it and has to be destroyed first.
    FlatDocument document;
    PickingView view{document};
};

TEST_F(ClickTools, AClickOutsideTheDataAreaDoesNothingNotEvenTheFallBack) {
    setCells({"111111", "111111", "111111", "111111"});
    // Columns 4 and 5 now lie outside the data area although the canvas still has cells there. The
    // click at (5, 1) must therefore leave cells, steps and current tool alone.
    page().rcData = {0, 0, 4, 4};
    drawIn(3);
    choose(sketchkit::kShapeFill, false);
    click(5, 1);
    EXPECT_EQ(cells()[1], "111111");
    EXPECT_TRUE(undone().isEmpty());
    EXPECT_TRUE(view.shapeChanges.empty());
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeFill);

    click(1, 1);
    // The same colour runs on into columns 4 and 5, but the fill stops at the data area's right
    // edge.
    EXPECT_EQ(cells(), (Text{"333311", "333311", "333311", "333311"}));
    EXPECT_EQ(undone(), QStringList{u"Do fill"_qs});
    EXPECT_EQ(view.shapeChanges, (std::vector<std::pair<int, int>>{{sketchkit::kShapeFill, 0}}));
}

TEST_F(ClickTools, FillWithoutFillColorZeroLeavesEmptyCellsAlone) {
    setCells({"001100", "001100", "000000", "000000"});
    drawIn(3);
    choose(sketchkit::kShapeFill);
    // With this setting off, a click on colour 0 fills nothing and adds no step, while the block
    // of 1 can still be filled.
    SetFillParameters(2, 0);
    click(0, 0);
    EXPECT_EQ(cells()[0], "001100");
    EXPECT_TRUE(undone().isEmpty());

    click(2, 0);
    EXPECT_EQ(cells(), (Text{"003300", "003300", "000000", "000000"}));
    view.EditUndo(1);
    EXPECT_EQ(cells()[0], "001100");
}

TEST_F(ClickTools, AFillInARangeStaysInIt) {
    setCells({"111111", "111111", "111111", "111111"});
    drawIn(2);
    // The page is one colour throughout, so only the range can stop the fill: columns 1 and 2 of
    // rows 1 and 2, four cells.
    range({1, 1, 3, 3});
    choose(sketchkit::kShapeFill);
    click(1, 1);
    EXPECT_EQ(cells(), (Text{"111111", "122111", "122111", "111111"}));
}

TEST_F(ClickTools, BordersTakeTheirWidthFromTheDrawSettings) {
    setCells({"000000", "001100", "001100", "000000"});
    drawIn(3);
    choose(sketchkit::kShapeLeftBorder);
    SetDrawParameters(sketchkit::kShapeLeftBorder, 1);
    click(3, 1);
    // The border wraps the block's left side: column 1 beside it, and the rows above and below
    // including the left corners. Column 4, on the right, stays empty. It lies outside the block,
    // whose own cells keep colour 1.
    EXPECT_EQ(cells(), (Text{"033300", "031100", "031100", "033300"}));
    EXPECT_EQ(undone(), QStringList{u"Draw left border"_qs});
}

TEST_F(ClickTools, FillRowOnAOneCellRunDrawsOneCell) {
    setCells({"000000", "021100", "000000", "000000"});
    drawIn(3);
    SetFillOneCircleParameters(0, 1);
    SetFillOneCircleParameters(2, 1);
    choose(sketchkit::kShapeFillRow);
    // The clicked 2 has different neighbours on both sides, so its run is a single cell and the 1s
    // beside it stay.
    click(1, 1);
    EXPECT_EQ(cells(), (Text{"000000", "031100", "000000", "000000"}));
    EXPECT_EQ(undone(), QStringList{u"Do fill row"_qs});

    // The run of 1 now covers columns 2 and 3, and both are filled. Column 1 is 3 already from the
    // first click.
    click(3, 1);
    EXPECT_EQ(cells()[1], "033300");

    // Down the column: the run of the clicked colour, cut to the range.
    setCells({"000000", "010000", "010000", "010000"});
    // The run of 1 in column 1 covers rows 1 to 3, but the range ends before row 3, so that last
    // cell keeps its colour.
    range({0, 0, 6, 3});
    SetFillOneCircleParameters(0, 0);
    SetFillOneCircleParameters(1, 0);
    click(1, 1);
    EXPECT_EQ(cells(), (Text{"000000", "030000", "030000", "010000"}));
}

TEST_F(ClickTools, MirrorCopyFromTheMiddleOfASquareRangeGoesLeft) {
    setCells({"000123", "000412", "000341", "000000"});
    range({3, 0, 6, 3});
    choose(sketchkit::kShapeMirrorCopy);
    // The centre cell of the 3 x 3 range sends the copy left, into columns 0 to 2. Each row is
    // reversed: "123" becomes "321" and "412" becomes "214".
    click(4, 1);
    EXPECT_EQ(cells(), (Text{"321123", "214412", "143341", "000000"}));
    EXPECT_TRUE(undone().contains(u"Do mirror copy"_qs));
}

TEST_F(ClickTools, MirrorCopyOffThePageChangesNothing) {
    setCells({"120000", "340000", "000000", "000000"});
    range({0, 0, 2, 2});
    // Called directly, to choose the side without aiming a click. The range starts at column 0, so
    // there is no room on its left, and neither a cell nor a step may result.
    CClickTool::MirrorCopy(view, *document.GetRangeObject(0, -1), sketchkit::kMirrorLeft, 0);
    EXPECT_EQ(cells()[0], "120000");
    EXPECT_TRUE(undone().isEmpty());

    // A copy cut by the page edge keeps the cells next to the range.
    CClickTool::MirrorCopy(view, *document.GetRangeObject(0, -1), sketchkit::kMirrorBottom, 1);
    // The last argument, 1, leaves one row free. The mirrored rows "34" and "12" would fall on
    // rows 3 and 4, but the page ends after row 3, so only "34", the row nearest the range, is
    // kept.
    EXPECT_EQ(cells(), (Text{"120000", "340000", "000000", "340000"}));
}

TEST_F(ClickTools, AMirroredPasteSwapsColourPairsOnlyOnAFlatMachine) {
    setCells({"120000", "300000", "000000", "000000"});
    range({0, 0, 3, 2});
    SetHoriMirrorParameters(0, 1);
    // With 1 here the mirrored cells become a floating paste and the page stays as it was; with 0
    // the range is mirrored in place.
    SetHoriMirrorParameters(1, 1);
    SetHoriMirrorParameters(2, 2);
    // Entries 100 and 200 make colours 1 and 2 a pair. Mirroring turns "120" into "021", and
    // swapping the pair then gives "012". Colour 3 has no partner and only changes its place.
    SetHoriMirrorParameters(100, 1);
    SetHoriMirrorParameters(200, 2);
    choose(sketchkit::kShapeMirrorHorizontally);
    click(1, 1);
    ASSERT_EQ(view.floatingPastes.size(), 1U);
    EXPECT_EQ(vektest::textOfCanvas(view.floatingPastes[0].bitmap), (Text{"012", "003"}));
    EXPECT_EQ(view.floatingPastes[0].hotSpot, QPoint(0, 0));
    EXPECT_EQ(cells()[0], "120000");

    // The same cells and range in a document that is not of a flat machine: the settings are
    // unchanged, yet the result is the bare mirror image "021".
    drawtest::TestDocument other;
    *other.addCanvas(u"VIEW_TYPE_KNIT"_qs, {6, 4}).pBitmap =
        vektest::canvasFromText({"120000", "300000", "000000", "000000"});
    TestEditView otherView(other);
    other.Add(std::make_unique<sketchkit::CDrawRange>(Rect{0, 0, 3, 2}, Rect{0, 0, 6, 4}), 0, -1);
    otherView.SetSketchkit(sketchkit::kShapeMirrorHorizontally, true, false, false);
    otherView.OnToolLButtonDown(kLeft, TestEditView::at(1, 1));
    otherView.OnToolLButtonUp(0, TestEditView::at(1, 1));
    ASSERT_EQ(otherView.floatingPastes.size(), 1U);
    EXPECT_EQ(vektest::textOfCanvas(otherView.floatingPastes[0].bitmap), (Text{"021", "003"}));
    // This view is local, so the base class destructor doesn't cancel its paste; that has to
    // happen before it goes out of scope.
    otherView.EditCancel(false);
}

TEST_F(ClickTools, ColourPairsSwapOnlyWhileSwitchedOnForAFlatMachine) {
    SetHoriMirrorParameters(100, 1);
    SetHoriMirrorParameters(200, 2);
    QImage bitmap = vektest::canvasFromText({"1203"});
    drawtest::TestDocument plain;
    // A true result doesn't mean that colours changed: the call also succeeds when there is
    // nothing to swap.
    ASSERT_TRUE(sketchkit::SwapMirrorColors(plain, bitmap));
    EXPECT_EQ(vektest::textOfCanvas(bitmap), Text{"1203"});
    SetHoriMirrorParameters(0, 1);
    ASSERT_TRUE(sketchkit::SwapMirrorColors(plain, bitmap));
    EXPECT_EQ(vektest::textOfCanvas(bitmap), Text{"1203"});
    ASSERT_TRUE(sketchkit::SwapMirrorColors(document, bitmap));
    EXPECT_EQ(vektest::textOfCanvas(bitmap), Text{"2103"});
    // The swap works on colour indexes. A 32-bit image holds colours instead, so it is refused.
    QImage colours = bitmap.convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(sketchkit::SwapMirrorColors(document, colours));
}

TEST_F(ClickTools, MirrorInPlaceTwiceRestoresTheRange) {
    setCells({"123000", "450000", "000000", "000000"});
    range({0, 0, 3, 2});
    SetHoriMirrorParameters(0, 1);
    // In place: the page cells themselves are reversed within the range, and each click adds its
    // own step, so two clicks leave two steps although the cells are back where they began.
    SetHoriMirrorParameters(1, 0);
    choose(sketchkit::kShapeMirrorHorizontally);
    click(0, 0);
    EXPECT_EQ(cells()[0], "321000");
    EXPECT_EQ(cells()[1], "054000");
    click(0, 0);
    EXPECT_EQ(cells()[0], "123000");
    EXPECT_EQ(undone().size(), 2);
}

TEST_F(ClickTools, RotateWithItsSheetCancelledChangesNothing) {
    setCells({"120000", "340000", "000000", "000000"});
    range({0, 0, 2, 2});
    // With 0 the click opens the settings sheet first, and rejecting it drops the rotation. With
    // 1, further down, the click rotates at once, so no handler is registered for it.
    SetRotateParameters(5, 0);
    choose(sketchkit::kShapeRotate);
    vektest::whenModal<QDialog>([](QDialog& sheet) { sheet.reject(); });
    click(0, 0);
    EXPECT_EQ(cells()[0], "120000");
    EXPECT_TRUE(undone().isEmpty());

    SetRotateParameters(5, 1);
    click(0, 0);
    EXPECT_NE(cells()[0], "120000");
    EXPECT_EQ(undone(), QStringList{u"Do rotate"_qs});
}

TEST_F(ClickTools, ClearColorBlockClearsTheFourConnectedBlockAndOneUndoRestoresIt) {
    setCells({"120000", "031000", "000100", "000000"});
    choose(sketchkit::kShapeClearColorBlock);
    // The block is made of touching cells that aren't 0, whatever their colours: 1, 2, 3 and 1 are
    // joined by their sides. The 1 at (3, 2) meets the block only at a corner and stays.
    click(0, 0);
    EXPECT_EQ(cells(), (Text{"000000", "000000", "000100", "000000"}));
    EXPECT_EQ(undone(), QStringList{u"Do clear color block"_qs});
    view.EditUndo(1);
    EXPECT_EQ(cells(), (Text{"120000", "031000", "000100", "000000"}));
    // An empty cell starts no block. As the clearing was undone just before, the list of steps
    // must still be empty.
    click(0, 3);
    EXPECT_TRUE(undone().isEmpty());
}

TEST_F(ClickTools, TheColourPickerReportsTheCellsColour) {
    setCells({"120000", "000000", "000000", "000000"});
    choose(sketchkit::kShapeColorPicker);
    click(1, 0);
    EXPECT_EQ(view.picked, std::vector<QRgb>{drawtest::kItemColors[2]});
    view.OnToolRButtonDown(EditView::kRightButton, TestEditView::at(0, 0));
    EXPECT_EQ(view.edited, std::vector<QRgb>{drawtest::kItemColors[1]});
    EXPECT_TRUE(undone().isEmpty());
}

// Starts with two touching 2 x 2 blocks of colours 1 and 2, so a selection by colour can be seen
// to stop at the border between them.
class MagicWand : public ClickTools {
protected:
    MagicWand() {
        setCells({"112200", "112200", "000000", "000000"});
        choose(sketchkit::kShapeMagicWand);
    }
    // Draws the selected region as text, with # for a selected cell. If the document has no wand
    // object the loop is skipped and the result is dots throughout, the same as for an empty
    // region.
    Text selected() {
        const auto* wand =
            dynamic_cast<const sketchkit::CDrawMagicWand*>(document.GetMagicObject(0, -1));
        Text rows(4, std::string(6, '.'));
        for (int y = 0; wand != nullptr && y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                if (wand->GetRegion().contains(QPoint(x, y))) {
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
                }
            }
        }
        return rows;
    }
};

TEST_F(MagicWand, APlainClickReplacesTheSelectionAndCtrlAddsToIt) {
    click(0, 0);
    EXPECT_EQ(selected(), (Text{"##....", "##....", "......", "......"}));
    EXPECT_EQ(undone(), QStringList{u"Do magic wand"_qs});
    click(2, 0);
    EXPECT_EQ(selected(), (Text{"..##..", "..##..", "......", "......"}));
    // The Ctrl flag joins the block of 1 to the selected block of 2. The plain click on an empty
    // cell that follows neither replaces nor clears the selection.
    click(0, 1, kLeft | EditView::kControl);
    EXPECT_EQ(selected(), (Text{"####..", "####..", "......", "......"}));
    click(0, 3);
    EXPECT_EQ(selected(), (Text{"####..", "####..", "......", "......"}));
}

TEST_F(MagicWand, ItsCellsMoveWithThePointerAndLandAtTheNextClick) {
    click(2, 0);
    // A press inside the selection picks its cells up. Going from (2, 0) to (3, 2) shifts them by
    // one column and two rows, so they land on columns 3 and 4 of rows 2 and 3. The source cells
    // stay, as this is a copy.
    view.OnToolLButtonDown(kLeft, TestEditView::at(2, 0));
    EXPECT_TRUE(view.CanCancel());
    view.OnToolMouseMove(0, TestEditView::at(3, 2));
    view.OnToolLButtonDown(kLeft, TestEditView::at(3, 2));
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(cells(), (Text{"112200", "112200", "000220", "000220"}));
    EXPECT_TRUE(undone().contains(u"Do single copy"_qs));
}

// The colour change waits for its dialog: OK recolours the area as one step,
// Cancel leaves it as it was.
TEST_F(ClickTools, ChangeColorRecoloursTheAreaWhenItsDialogIsConfirmed) {
    setCells({"112000", "110000", "000000", "000000"});
    range({0, 0, 2, 2});
    sketchkit::CNetworkView grid;
    grid.SetDocument(&document);
    grid.SetPageIndex(0);
    // Steps made in this grid go to the document, where undone() can see them although it asks
    // through the base class view.
    grid.SetActionTarget(&document);
    grid.SetSketchkit(sketchkit::kShapeChangeColor, true, false, false);
    const auto press = [&grid](int x, int y) {
        grid.OnToolLButtonDown(kLeft, grid.DocToClient(QPoint(x, y)));
    };
    press(0, 0);
    // The press returns while the dialog is still open, so it is looked up among the grid's
    // children and worked directly rather than through a modal handler.
    auto* dialog = grid.findChild<sketchkit::CChgColorDlg*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->Grid().SetReplacement(0, 4);
    drawtest::button(*dialog, u"ok").click();
    EXPECT_EQ(cells(), (Text{"442000", "440000", "000000", "000000"}));
    EXPECT_EQ(undone(), QStringList{u"Do change color"_qs});
    // Carries out the pending deletion of the first dialog. Otherwise the next findChild could
    // return that one instead of the newly opened one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    press(0, 0);
    dialog = grid.findChild<sketchkit::CChgColorDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->Grid().SetReplacement(0, 1);
    dialog->reject();
    EXPECT_EQ(cells()[0], "442000");
    EXPECT_EQ(undone().size(), 1);
    // The grid is local and about to go, so its tool is dropped while the view still exists.
    grid.SetSketchkit(sketchkit::kShapeSelect, false, false, false);
}

}  // namespace
