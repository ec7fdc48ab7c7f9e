/*
 * Drives the batch copy tool with simulated presses and moves on a small page and compares the
 * page's cells as text; the history and the clearing are also tested without a view. The fixture
 * draws a block of 2 by 2 cells and a range over it, startBatch fixes the step by placing the
 * first copy, and the tests then click, use the dialog, clear or undo. The tools outlive each
 * test, so the fixture cancels what is open when it ends, and tests that loop over cases undo and
 * cancel before the next one.
 */
#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/BatchTool.h"
#include "drawing/tools/RectRangeTool.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::BatchSide;
using sketchkit::CBatchTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using vektest::TextRows;

using drawtest::kLeft;
// Index of the setting that counts the copies placed by the running batch. Index 0, set in the
// dialog test, is the number of copies the dialog places.
constexpr int kTimes = 1;

TEST(BatchHistory, KeepsRoomForTheCurrentPlacementAtItsBound) {
    sketchkit::BatchHistory history;
    history.Start({0, 0, 1, 1});
    // With the start this offers 20000 rectangles. The size must still come out at the bound with
    // the start first and the current placement last, so recording has to stop while one place is
    // free.
    for (int placement = 1; placement < 20000; ++placement) {
        history.Record({placement, 0, placement + 1, 1});
    }
    // This rectangle differs from every recorded one, so finding it last proves that it was added
    // by this call.
    const std::vector<Rect> entries = history.CompletedBy({-1, -1, 0, 0});
    EXPECT_EQ(entries.size(), sketchkit::BatchHistory::kCapacity);
    EXPECT_EQ(entries.front(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(entries.back(), (Rect{-1, -1, 0, 0}));
}

// An entry past the clearing limit clears no row of its own but keeps its
// cells: row 0 is cleared left of the entry at column 3 except under the
// entry that starts left of the page; row 1 has only a far entry.
TEST(BatchHistory, EntriesPastTheLimitOnlyKeepTheirCells) {
    QImage picture(6, 2, QImage::Format_ARGB32);
    picture.fill(0xFFFFFFFF);
    // Left of column 3 lie columns 0 to 2. The second entry covers columns -1 and 0, so only
    // pixels 1 and 2 turn black.
    const std::vector<Rect> entries{{3, 0, 4, 1}, {-1, 0, 1, 1}, {4, 1, 2050, 2}};
    sketchkit::ClearBesideBatch(picture, {0, 0, 6, 2}, entries, BatchSide::Left, 0xFF000000);
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFFFFFF);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF000000);
    EXPECT_EQ(picture.pixel(2, 0), 0xFF000000);
    EXPECT_EQ(picture.pixel(3, 0), 0xFFFFFFFF);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(picture.pixel(x, 1), 0xFFFFFFFF) << x;
    }
}

// A page of `size` cells of `fill` with the block "12" over "21" at (1, 1),
// the range over it; the tool is kept, as the editor keeps it.
class BatchTool : public StartedStore {
protected:
    explicit BatchTool(QSize size = {46, 4}, std::uint8_t fill = 0)
        : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, size, fill).pBitmap),
          tool(*static_cast<CBatchTool*>(sketchkit::FindTool(sketchkit::kShapeBatchCopy))) {
        // Mirrored left to right, the block reads 21 over 12, so a twin can be told from a plain
        // copy.
        canvas.setPixel(1, 1, 1);
        canvas.setPixel(2, 1, 2);
        canvas.setPixel(1, 2, 2);
        canvas.setPixel(2, 2, 1);
        SetMainParameters(MainSelectionMode, 1);
        view.SetSketchkit(sketchkit::kShapeBatchCopy, true, false, false);
        // Drawing the range is the first undo step, the one that undoToTheRange leaves in place.
        static_cast<sketchkit::CRectRangeTool*>(sketchkit::FindTool(sketchkit::kShapeRange))
            ->Selection(view, {1, 1, 3, 3});
    }
    ~BatchTool() override {
        // The shared tool must not keep an open action into the next test, whose document and view
        // are new ones.
        view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    }

    void press(int x, int y) { view.OnToolLButtonDown(kLeft, TestEditView::at(x, y)); }
    void move(int x, int y) { view.OnToolMouseMove(0, TestEditView::at(x, y)); }
    // Picks up the first copy at the range and puts it down `step` away.
    void startBatch(QPoint step) {
        // The first press picks the copy up, the move carries it and the second press puts it
        // down; the distance between the presses becomes the batch's step.
        press(1, 1);
        move(1 + step.x(), 1 + step.y());
        press(1 + step.x(), 1 + step.y());
    }
    // Undoes every step after the range was drawn.
    void undoToTheRange() {
        // Stops at one step so that the next case still has a range to copy.
        while (drawtest::undoNames(view).size() > 1) {
            view.EditUndo(1);
        }
    }
    TextRows cells() const { return vektest::textOfCanvas(canvas); }

    // Keep this order: members are built as declared, and both the canvas reference and the view
    // are made from the document.
    drawtest::TestDocument document;
    QImage& canvas;
    TestEditView view{document};
    CBatchTool& tool;
};

TEST_F(BatchTool, EachClickPlacesTheNextCopyOneStepFurtherWithItsTwinWhenSymmetric) {
    struct Case {
        const char* name;
        bool symmetric;
        TextRows cells;
    };
    // The copies start at columns 11, 21, 31 and 41. Mirroring about 23 takes column x to 46 - x,
    // so the copy in columns 11 and 12 has its twin in 35 and 34, and the one in 41 and 42 in 5
    // and 4. The original block gets no twin.
    for (const Case& c : {
             Case{.name = "plain",
            .symmetric = false,
            .cells = {"0000000000000000000000000000000000000000000000",
                      "0120000000012000000001200000000120000000012000",
                      "0210000000021000000002100000000210000000021000",
                      "0000000000000000000000000000000000000000000000"}},
             Case{.name = "symmetric about column 23",
             .symmetric = true,
             .cells = {"0000000000000000000000000000000000000000000000",
                       "0120210000012021000001202100000120210000012000",
                       "0210120000021012000002101200000210120000021000",
                       "0000000000000000000000000000000000000000000000"}},
         }) {
        SetHintParameters(HintMiddle, c.symmetric ? 1 : 0);
        SetHintParameters(HintSymmetry, c.symmetric ? 1 : 0);
        view.mirrorAxis = 23;
        const TextRows before = cells();

        press(1, 1);
        move(11, 1);
        QSize size;
        view.GetDrawSize(size);
        EXPECT_EQ(size, QSize(10, 0)) << c.name;
        press(11, 1);
        EXPECT_TRUE(tool.HasBatch()) << c.name;
        std::vector<int> times{GetBatchCopyParameters(kTimes)};
        for (int click = 0; click < 3; ++click) {
            // The same cell is pressed each time, which shows that the step and not the click
            // decides where the copy goes.
            press(20, 3);
            times.push_back(GetBatchCopyParameters(kTimes));
        }
        EXPECT_EQ(cells(), c.cells) << c.name;
        EXPECT_EQ(times, (std::vector<int>{1, 2, 3, 4})) << c.name;

        undoToTheRange();
        EXPECT_EQ(cells(), before) << c.name;
        // Ends the batch, so the next case's first press picks up the range again instead of
        // placing a copy.
        view.OnEditCancel();
    }
}

// Finishing from outside, as embedding the page does, puts the first copy
// down with the twin of that copy, and sets no step.
TEST_F(BatchTool, FinishingTheFirstCopyEmbedsItsOwnTwin) {
    SetHintParameters(HintMiddle, 1);
    SetHintParameters(HintSymmetry, 1);
    view.mirrorAxis = 23;
    press(1, 1);
    move(11, 1);
    // Called without the second press, so the copy is put down where the move left it, at column
    // 11, with its twin in columns 34 and 35.
    tool.FinishAction(view);
    EXPECT_FALSE(view.CanCancel());
    EXPECT_FALSE(tool.HasBatch());
    EXPECT_EQ(cells()[1], "0120000000012000000000000000000000210000000000");
}

TEST_F(BatchTool, CancelEndsTheBatchSoTheNextClickDrawsARange) {
    startBatch({10, 0});
    view.OnEditCancel();
    EXPECT_FALSE(tool.HasBatch());
    EXPECT_EQ(GetBatchCopyParameters(kTimes), 0);
    EXPECT_NE(document.GetRangeObject(0, -1), nullptr) << "Esc with a batch keeps the range";
    const TextRows before = cells();
    // With the batch gone, the first press opens a new range and the second closes it on the same
    // cell. The range is then one cell, {30, 2, 31, 3}, and the unchanged cells show that no copy
    // was placed.
    press(30, 2);
    EXPECT_TRUE(view.CanCancel());
    press(30, 2);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(document.GetRangeObject(0, -1)->GetRect(), (Rect{30, 2, 31, 3}));
}

TEST_F(BatchTool, APlacementOffThePageIsSkippedButTheBatchAdvances) {
    startBatch({20, 0});
    press(40, 3);  // at 41: still on the page
    press(40, 3);  // at 61: off it
    // The first copy, at column 21, counts 1 and the one at 41 counts 2; the skipped one adds
    // nothing.
    EXPECT_EQ(GetBatchCopyParameters(kTimes), 2);
    EXPECT_EQ(cells()[1], "0120000000000000000001200000000000000000012000");
}

TEST_F(BatchTool, TheDialogPlacesTheNumberOfCopiesOnlyForABatch) {
    SetBatchCopyParameters(0, 2);
    // The handler must be set up before the dialog opens, because a modal dialog holds the test
    // until it is closed.
    vektest::whenModal<sketchkit::CBatchCopyDlg>([](auto& dialog) { dialog.accept(); });
    tool.OnEditProperties(view);
    EXPECT_EQ(cells()[1], "0120000000000000000000000000000000000000000000") << "no batch yet";

    startBatch({10, 0});
    vektest::whenModal<sketchkit::CBatchCopyDlg>([](auto& dialog) { dialog.accept(); });
    tool.OnEditProperties(view);
    EXPECT_EQ(cells()[1], "0120000000012000000001200000000120000000000000");
    // One copy from startBatch and two from the dialog, at columns 21 and 31.
    EXPECT_EQ(GetBatchCopyParameters(kTimes), 3);
}

// The range's block on a page of 3s; code 0 shows what clearing empties.
class BatchClear : public BatchTool {
protected:
    BatchClear() : BatchTool({16, 4}, 3) {}
};

TEST_F(BatchClear, ClearingEitherSideOfARowEmptiesTheGapsBetweenPlacements) {
    const TextRows cleared{
        "3333333333333333",
        "3120012001200123",
        "3210021002100213",
        "3333333333333333",
    };
    for (const char* button : {"clearLeft", "clearRight"}) {
        startBatch({4, 0});
        // With a step of 4 the block now stands at columns 1, 5, 9 and 13. Both buttons give the
        // same cells, since each gap has a placement on either side, while columns 0 and 15 lie
        // outside the batch and keep their 3s.
        tool.PlaceCopies(view, 2);
        vektest::whenModal<sketchkit::CBatchCopyDlg>([button](auto& dialog) {
            dialog.template findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        tool.OnEditProperties(view);
        EXPECT_EQ(cells(), cleared) << button;
        // One undo brings the 3s back in all the gaps and leaves the copies in place.
        view.EditUndo(1);
        EXPECT_EQ(cells()[1], "3123312331233123") << button << ": one undo step";
        undoToTheRange();
        view.OnEditCancel();
    }
}

class DiagonalBatchClear : public BatchTool {
protected:
    DiagonalBatchClear() : BatchTool({10, 8}, 3) {}
};

TEST_F(DiagonalBatchClear, ClearingEmptiesOnlyThePlacementsRowsOnThatSide) {
    struct Case {
        BatchSide side;
        TextRows cells;
    };
    // The blocks stand at (1, 1), (4, 3) and (7, 5), so no two share a row. Clearing stays within
    // columns 1 to 8, the span of the batch: on the left, the second block loses columns 1 to 3,
    // and on the right, the first loses columns 3 to 8. Columns 0 and 9 and the rows without a
    // block keep their 3s.
    for (const Case& c : {
             Case{.side = BatchSide::Left,
            .cells = {"3333333333", "3123333333", "3213333333", "3000123333", "3000213333",
                      "3000000123", "3000000213", "3333333333"}},
             Case{.side = BatchSide::Right,
             .cells = {"3333333333", "3120000003", "3210000003", "3333120003", "3333210003",
                       "3333333123", "3333333213", "3333333333"}},
         }) {
        startBatch({3, 2});
        tool.PlaceCopies(view, 1);
        tool.ClearBeside(view, c.side);
        EXPECT_EQ(cells(), c.cells) << static_cast<int>(c.side);
        undoToTheRange();
        view.OnEditCancel();
    }
}

}  // namespace
