/*
 * Drives the shape and text tools with pointer events on a canvas of 30 x 20 cells and checks the
 * objects, cells, undo steps and pastes that come out. RectTools brings settings and tool state to
 * known values before a test, and its helpers send presses, moves and releases through a
 * TestEditView. By default a shape takes choose, press, release, hover and a second press, in that
 * order. TextTool adds a canned answer in place of the text tool's prompt and puts the real prompt
 * back afterwards.
 */
#include "drawing/dialogs/PenBrushDlgs.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "drawing/properties/PropertiesSheet.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/RectTool.h"
#include "drawing/tools/TextTool.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CDrawRect;
using sketchkit::CRectTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;

using drawtest::kInk;
using drawtest::kLeft;
// Settings keys.
constexpr int kRectHeight = 0;
constexpr int kRectWidth = 1;
constexpr int kRectCenter = 2;
constexpr int kRectConcentric = 3;
// The keys count within their own group: this one goes to SetLineParameters, so it does not clash
// with kRectCenter, which is 2 as well.
constexpr int kLineUnlock = 2;
constexpr int kTextOutput = 0;

TEST(LineSnapping, TakesTheNearestOfFourSlants) {
    struct Case {
        QPoint pointer;
        QPoint snapped;
    };
    const QPoint fixed(10, 10);
    // The longer offset from the fixed end stays and the shorter one gives way. (20, 14) is 10
    // across and 4 down, and the 4 becomes 5 for a slant of 1 : 2. (5, 2) is 5 to the left and 8
    // up, and the 5 becomes 4.
    for (const Case& c :
         {Case{{20, 12}, {20, 10}}, Case{{20, 14}, {20, 15}}, Case{{20, 19}, {20, 20}},
          Case{{20, 20}, {20, 20}}, Case{{12, 20}, {10, 20}}, Case{{5, 2}, {6, 2}},
          Case{{0, 14}, {0, 15}}, Case{{20, 10}, {20, 10}}}) {
        EXPECT_EQ(CRectTool::SnapLineEnd(fixed, c.pointer), c.snapped)
            << c.pointer.x() << "," << c.pointer.y();
    }
}

class RectTools : public StartedStore {
protected:
    RectTools() : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {30, 20}).pBitmap) {
        sketchkit::DrawObjPropTag properties;
        properties.colourIndex = kInk;
        properties.colour = drawtest::kItemColors[kInk];
        document.SetDrawObjProp(properties);
        // This state is static and outlasts a test, so each test starts with the select tool,
        // which tools fall back to, and without embedding.
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
        // No mirrored copies and no snapping of line ends, unless a test turns them on.
        SetHintParameters(HintSymmetry, 0);
        SetLineParameters(kLineUnlock, 1);
    }
    // A test can end with a shape still in progress, for instance after a failed ASSERT. It is
    // cancelled here, while the view and the document still exist.
    ~RectTools() override { view.EditCancel(false); }

    void choose(int shape, bool embed = false) { view.SetSketchkit(shape, false, false, embed); }
    // Takes cells, not pixels: at() turns cell (2, 2) into client pixel (25, 25), the middle of
    // the cell at ten pixels each.
    void press(int x, int y, unsigned flags = kLeft) {
        view.OnToolLButtonDown(flags, TestEditView::at(x, y));
    }
    // A move with the left button held, unlike hover, whose default flags have no button down.
    void drag(int x, int y, unsigned flags = kLeft) {
        view.OnToolMouseMove(flags, TestEditView::at(x, y));
    }
    void hover(int x, int y, unsigned flags = 0) {
        view.OnToolMouseMove(flags, TestEditView::at(x, y));
    }
    void release(int x, int y) { view.OnToolLButtonUp(0, TestEditView::at(x, y)); }
    // Press, move and press again.
    void draw(int shape, QPoint from, QPoint to, unsigned flags = 0) {
        choose(shape);
        press(from.x(), from.y());
        release(from.x(), from.y());
        // The flags go with this move only. Both presses carry the plain left button, so a Shift
        // given to draw has to take effect through the move.
        hover(to.x(), to.y(), flags);
        press(to.x(), to.y());
    }

    std::vector<QPoint> cellsOf(std::uint8_t code) const { return drawtest::cellsOf(canvas, code); }
    // Reads the newest object, so the document must hold at least one. The cast to a reference
    // throws if that object is no CDrawRect, which fails the test.
    const CDrawRect& drawnShape() const {
        return dynamic_cast<const CDrawRect&>(*document.GetObjects().back());
    }
    QStringList undoNames() const { return drawtest::undoNames(view); }

    // The order of these members matters: canvas refers to a bitmap that document owns, and view
    // registers with document. Being last, view is destroyed first and can still remove itself.
    drawtest::TestDocument document;
    QImage& canvas;
    TestEditView view{document};
};

TEST_F(RectTools, ARectangleFollowsThePointerUntilTheNextPress) {
    choose(sketchkit::kShapeRect);
    press(2, 2);
    drag(6, 4);
    release(6, 4);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    EXPECT_TRUE(view.ActionRuning()) << "the default mode completes at the next press";
    QSize size;
    ASSERT_TRUE(FindTool(sketchkit::kShapeRect)->GetDrawSize(view, size));
    // Both end cells count: columns 2 to 6 are 5 cells and rows 2 to 4 are 3.
    EXPECT_EQ(size, QSize(5, 3));
    hover(8, 5);
    press(8, 5);
    EXPECT_FALSE(view.ActionRuning());
    EXPECT_EQ(drawnShape().GetRect(), (Rect{2, 2, 8, 5})) << "from the press cell to the pointer's";
    EXPECT_EQ(drawnShape().GetKind(), CDrawRect::kRectangle);
    EXPECT_EQ(undoNames(), QStringList{u"Draw rectangle"_qs});
    // Keeping the tool is off, so the finished shape hands back to the select tool.
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
    view.EditUndo(1);
    EXPECT_TRUE(document.GetObjects().empty());
}

TEST_F(RectTools, WithoutTheClickModeADragEndsAtTheRelease) {
    // With 0 the release completes the shape, and no second press is sent.
    SetMainParameters(MainSelectionMode, 0);
    choose(sketchkit::kShapeEllipse);
    press(2, 2);
    drag(9, 6);
    release(9, 6);
    EXPECT_FALSE(view.ActionRuning());
    EXPECT_EQ(drawnShape().GetRect(), (Rect{2, 2, 9, 6}));
    EXPECT_EQ(undoNames(), QStringList{u"Draw ellipse"_qs});
}

TEST_F(RectTools, EveryShapeMakesItsKind) {
    struct Case {
        int shape;
        int kind;
    };
    for (const Case& c : {Case{sketchkit::kShapeLine, CDrawRect::kLine},
                          Case{sketchkit::kShapeRoundRect, CDrawRect::kRoundRectangle},
                          Case{sketchkit::kShapeArrowLine, CDrawRect::kArrowLine},
                          Case{sketchkit::kShapeDiamond, CDrawRect::kDiamond}}) {
        // The document keeps the shapes of the earlier rounds, and drawnShape looks at the last
        // one. draw chooses the tool anew in each round.
        draw(c.shape, {3, 3}, {7, 9});
        EXPECT_EQ(drawnShape().GetKind(), c.kind) << c.shape;
    }
}

TEST_F(RectTools, ALineRunsFromThePointerToThePress) {
    draw(sketchkit::kShapeLine, {10, 10}, {20, 14});
    // The rectangle holds the line's ends unsorted: the pointer's end (20, 14) comes first and the
    // press (10, 10) second, so left may exceed right.
    EXPECT_EQ(drawnShape().GetRect(), (Rect{20, 14, 10, 10})) << "Unlock 1 never snaps";
    SetLineParameters(kLineUnlock, 0);
    draw(sketchkit::kShapeLine, {10, 10}, {20, 14});
    // The line is 10 across and 4 down from the press; the 4 becomes 5, which puts the end at row
    // 15.
    EXPECT_EQ(drawnShape().GetRect(), (Rect{20, 15, 10, 10})) << "snapped to 1 : 2";
}

TEST_F(RectTools, InTheFunctionLineViewEveryLineIsVertical) {
    view.funcView = true;
    // Snapping is on, and alone it would move the end to (20, 15). The view's rule wins: the end
    // takes the column of the press, 10, and keeps the pointer's row, 14.
    SetLineParameters(kLineUnlock, 0);
    draw(sketchkit::kShapeLine, {10, 10}, {20, 14});
    EXPECT_EQ(drawnShape().GetRect(), (Rect{10, 14, 10, 10}));
    draw(sketchkit::kShapeArrowLine, {4, 2}, {9, 8});
    EXPECT_EQ(drawnShape().GetRect(), (Rect{4, 8, 4, 2}));
}

TEST_F(RectTools, ShiftKeepsABoxSquare) {
    // The pointer is 10 across and 4 down from the press, so without Shift the sides would differ.
    // Which offset wins is left open here.
    draw(sketchkit::kShapeRect, {2, 2}, {12, 6}, EditView::kShift);
    const Rect drawn = drawnShape().GetRect();
    EXPECT_EQ(drawn.width(), drawn.height());
}

TEST_F(RectTools, AConcentricShapeGrowsRoundThePress) {
    SetRectParameters(kRectConcentric, 1);
    // The offsets from the press are 7 and 3. With Shift the 7 serves both ways, from 10 - 7 = 3
    // to 10 + 7 = 17. Without it the rows use their own 3 and run from 7 to 13.
    draw(sketchkit::kShapeEllipse, {10, 10}, {17, 13}, EditView::kShift);
    EXPECT_EQ(drawnShape().GetRect(), (Rect{3, 3, 17, 17})) << "the circle of the farther offset";
    draw(sketchkit::kShapeEllipse, {10, 10}, {17, 13});
    EXPECT_EQ(drawnShape().GetRect(), (Rect{3, 7, 17, 13})) << "mirrored about the press";
}

TEST_F(RectTools, AnEmbeddedRectangleBecomesItsCellsInOneStep) {
    choose(sketchkit::kShapeRect, true);
    press(1, 1);
    release(1, 1);
    hover(5, 3);
    press(5, 3);
    EXPECT_TRUE(document.GetObjects().empty());
    // 15 cells less the 3 x 1 inside them leave 12.
    EXPECT_EQ(cellsOf(kInk).size(), 12u) << "the outline of 5 x 3 cells";
    EXPECT_EQ(undoNames(), QStringList{u"Draw rectangle"_qs});
    // A single undo has to clear all the cells, as the shape and its embedding are one step.
    view.EditUndo(1);
    EXPECT_TRUE(cellsOf(kInk).empty());
}

TEST_F(RectTools, TheMirroredShapeIsAnEditOfItsOwn) {
    SetHintParameters(HintSymmetry, 1);
    SetHintParameters(HintMiddle, 1);
    view.mirrorAxis = 15;
    draw(sketchkit::kShapeRect, {2, 2}, {6, 5});
    ASSERT_EQ(document.GetObjects().size(), 2u);
    // The mirror is the newest object. About column 15, column 2 goes to 30 - 2 = 28 and column 6
    // to 24, while the rows stay. The corners are not sorted afterwards.
    EXPECT_EQ(drawnShape().GetRect(), (Rect{28, 2, 24, 5}));
    EXPECT_EQ(undoNames().size(), 2);
    view.EditUndo(1);
    EXPECT_EQ(document.GetObjects().size(), 1u) << "the first undo takes back only the mirror";
}

TEST_F(RectTools, ACancelTakesTheShapeInProgressAway) {
    choose(sketchkit::kShapeDiamond);
    press(2, 2);
    hover(8, 8);
    view.EditCancel(false);
    // A shape that was never completed may leave neither an object nor an undo step.
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_TRUE(undoNames().isEmpty());
}

TEST_F(RectTools, TheDialogsOutputPastesAShapeOfTheTypedSize) {
    SetRectParameters(kRectWidth, 6);
    SetRectParameters(kRectHeight, 4);
    SetRectParameters(kRectCenter, 2);
    choose(sketchkit::kShapeRect);
    // Set up before OnEditProperties, because that call runs the dialog modally and the click has
    // to come while it is open.
    vektest::whenModal<sketchkit::CRectDlg>(
        [](sketchkit::CRectDlg& dialog) { dialog.findChild<QPushButton*>(u"output"_qs)->click(); });
    FindTool(sketchkit::kShapeRect)->OnEditProperties(view);
    EXPECT_EQ(view.penBrushChanges, 1);
    ASSERT_EQ(view.floatingPastes.size(), 1u);
    const TestEditView::FloatingPaste& paste = view.floatingPastes.front();
    EXPECT_EQ(paste.bitmap.size(), QSize(6, 4));
    // An even size has no middle cell, so the one before the middle is taken: column 2 of 0 to 5
    // and row 1 of 0 to 3.
    EXPECT_EQ(paste.hotSpot, QPoint(2, 1)) << "the centre cell";
    // The last cell of the 6 x 4 bitmap is inked, so the shape reaches its far corner.
    EXPECT_EQ(paste.bitmap.pixel(5, 3), drawtest::kItemColors[kInk]);
    EXPECT_TRUE(document.GetObjects().empty());
}

// Lets a test decide what the prompt answers. The prompt reads entry when it runs, so a change
// between two presses alters the next answer.
class TextTool : public RectTools {
protected:
    TextTool() {
        tool().SetTextPrompt([this](EditView&) { return entry; });
        // Output 0 places a text object; the tests below set 1 to fill a cell range and 2 to paste
        // a picture.
        SetTextParameters(kTextOutput, 0);
    }
    // The canned prompt holds a pointer to this fixture, while the tool is not the fixture's own,
    // so the prompt has to go before the fixture does.
    ~TextTool() override { tool().SetTextPrompt(sketchkit::AskForText); }

    static sketchkit::CTextTool& tool() {
        return dynamic_cast<sketchkit::CTextTool&>(*FindTool(sketchkit::kShapeText));
    }
    void pressText(int x, int y) {
        choose(sketchkit::kShapeText);
        press(x, y);
        release(x, y);
    }

    std::optional<sketchkit::TextEntry> entry = sketchkit::TextEntry{
        .text = u"Rib"_qs, .format = {.face = u"Arial"_qs, .heightTwips = 200}};
};

TEST_F(TextTool, PlacesTheTextFromThePressToThePageCornerAsOneStep) {
    pressText(4, 5);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    const auto& text = dynamic_cast<const sketchkit::CDrawText&>(*document.GetObjects().back());
    EXPECT_EQ(text.GetText(), u"Rib"_qs);
    EXPECT_EQ(text.GetRect(), (Rect{4, 5, 30, 20}));
    // The entry's 200 twips, at 20 to the point, are 10 points.
    EXPECT_EQ(text.GetFontSize(), 10);
    EXPECT_FALSE(view.ActionRuning());
    EXPECT_EQ(undoNames(), QStringList{u"Write text"_qs});
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
}

TEST_F(TextTool, TheInputTextSheetAsksForTheText) {
    // Replaces the canned prompt, so entry plays no part here and the text comes from the sheet
    // itself.
    tool().SetTextPrompt(sketchkit::AskForText);
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        auto* text = sheet.findChild<QPlainTextEdit*>(u"text"_qs);
        ASSERT_NE(text, nullptr);
        text->setPlainText(u"Cable"_qs);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    pressText(4, 5);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    EXPECT_EQ(dynamic_cast<const sketchkit::CDrawText&>(*document.GetObjects().back()).GetText(),
              u"Cable"_qs);
}

TEST_F(TextTool, ACancelledOrEmptyTextPlacesNothing) {
    // Three ways to have no text: no entry at all, an entry whose text is empty and, last, no
    // prompt to ask.
    entry.reset();
    pressText(4, 5);
    entry = sketchkit::TextEntry{};
    pressText(4, 5);
    tool().SetTextPrompt({});
    pressText(4, 5);
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_TRUE(undoNames().isEmpty());
}

TEST_F(TextTool, TheRangeOutputFillsTheCellRange) {
    SetTextParameters(kTextOutput, 1);
    pressText(4, 5);
    EXPECT_EQ(document.GetObjects().back()->GetRect(), (Rect{4, 5, 30, 20})) << "no range yet";
    // The range is given with its corners swapped, (20, 12) before (2, 3), and the text's
    // rectangle below comes out sorted.
    document.Add(
        std::make_unique<drawtest::TestObject>(Rect{20, 12, 2, 3}, drawtest::ObjectKind::Range), 0,
        -1);
    pressText(4, 5);
    EXPECT_EQ(document.GetObjects().back()->GetRect(), (Rect{2, 3, 20, 12}));
}

TEST_F(TextTool, ThePictureOutputPastesTheInkedCellsOnly) {
    SetTextParameters(kTextOutput, 2);
    pressText(4, 5);
    EXPECT_TRUE(document.GetObjects().empty());
    ASSERT_EQ(view.floatingPastes.size(), 1u);
    const TestEditView::FloatingPaste& paste = view.floatingPastes.front();
    // Rows count from the top, so the bottom one is the height less 1.
    EXPECT_EQ(paste.hotSpot, QPoint(0, paste.bitmap.height() - 1)) << "its bottom-left cell";
    bool inked = false;
    for (int y = 0; y < paste.bitmap.height(); ++y) {
        for (int x = 0; x < paste.bitmap.width(); ++x) {
            const QRgb pixel = paste.bitmap.pixel(x, y);
            // A pixel is either the full ink colour or fully transparent; a smoothed edge would
            // fail here.
            EXPECT_TRUE(pixel == drawtest::kItemColors[kInk] || qAlpha(pixel) == 0);
            inked = inked || qAlpha(pixel) != 0;
        }
    }
    // The loop alone would also pass for a picture with no ink in it.
    EXPECT_TRUE(inked);
}

}  // namespace
