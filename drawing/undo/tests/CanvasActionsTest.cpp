/*
 * Checks the edits that rewrite the cells of a canvas, by comparing colour codes before an edit,
 * after it, after its undo and after its redo. An edit is handed to a PendingAction, and finishing
 * it puts it into the application's undo queue for the document. The undo and redo helpers then
 * work on that queue, so an edit is tested together with the manager and not by direct calls. The
 * tests look at the document's own bitmap through a reference.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/UndoManager.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MirrorSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::FilledObject;
using drawtest::kItemColors;
using platform::Rect;
using sketchkit::CAction;

// The order of the members matters: the canvas reference and the view are built from the document,
// and the pending edit, declared last, is destroyed first, while the view and document it works on
// still exist.
class CanvasActions : public StartedStore {
protected:
    // Binds to the bitmap itself, 8 cells wide and 6 high, so an image assigned to `canvas`
    // replaces the one the document uses.
    CanvasActions() : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 6}).pBitmap) {}

    // Reads the half-open range from `from` up to `to`: row(3, 2, 5) gives the codes of columns 2,
    // 3 and 4.
    std::vector<int> row(int y, int from = 0, int to = 8) const {
        std::vector<int> codes;
        for (int x = from; x < to; ++x) {
            codes.push_back(canvas.pixelIndex(x, y));
        }
        return codes;
    }
    // Writes one cell for each code given and leaves the rest of the row as it was; `from` plus
    // the number of codes must stay within the width.
    void setRow(int y, const std::vector<int>& codes, int from = 0) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            canvas.setPixel(from + static_cast<int>(i), y, static_cast<uint>(codes[i]));
        }
    }
    // A deep copy, so later edits of the canvas cannot change a state kept for comparison.
    QImage cells() const { return canvas.copy(); }
    // Finishes at once, because an edit still pending is not in the queue and undo() would not
    // reach it.
    void run(std::unique_ptr<CAction> action) {
        pending.Start(std::move(action));
        pending.Finish();
    }
    // The document's address is the key under which the manager finds the queues.
    void undo(int count = 1) {
        sketchkit::CSketchkitApp::instance().GetUndoManager().Undo(&document, count);
    }
    void redo(int count = 1) {
        sketchkit::CSketchkitApp::instance().GetUndoManager().Redo(&document, count);
    }
    // The index into kItemColors is also the code expected in the cells: an object of colour 2
    // leaves cells of code 2.
    std::unique_ptr<sketchkit::CAddEmbedAction> embed(const Rect& position, int colour) {
        return std::make_unique<sketchkit::CAddEmbedAction>(
            view, 61499,
            std::make_unique<FilledObject>(position,
                                           kItemColors[static_cast<std::size_t>(colour)]));
    }

    drawtest::TestDocument document;
    QImage& canvas;
    drawtest::TestEditView view{document};
    sketchkit::PendingAction pending;
};

TEST_F(CanvasActions, AnEmbeddedObjectBecomesCellsAndItsUndoRestoresTheClippedArea) {
    setRow(4, {1, 2, 3, 4, 1, 2, 3, 4});
    const QImage before = cells();
    auto action = embed({5, 3, 12, 9}, 2);
    // Taken before the edit is moved away; it stays valid because only the ownership passes on and
    // the queue keeps the edit alive.
    const sketchkit::CAddEmbedAction& added = *action;
    run(std::move(action));
    EXPECT_EQ(added.GetEmbedRect(), (Rect{5, 3, 8, 6})) << "clipped at the canvas edge";
    // Row 4 lies in the clipped rows 3 to 5, and columns 5 to 7 take code 2: the old 2, 3, 4 there
    // become 2, 2, 2.
    EXPECT_EQ(row(4), (std::vector<int>{1, 2, 3, 4, 1, 2, 2, 2}));
    EXPECT_TRUE(document.GetObjects().empty()) << "the object leaves the list";
    EXPECT_LE(added.GetMemorySize(), std::size_t{4 * 3 * 4}) << "only the area it changed";

    undo();
    EXPECT_EQ(cells(), before);
    redo();
    EXPECT_EQ(row(4), (std::vector<int>{1, 2, 3, 4, 1, 2, 2, 2}));
}

TEST_F(CanvasActions, AnObjectOutsideTheCanvasKeepsNothingAndUndoOnlyRemovesIt) {
    auto action = embed({20, 20, 24, 24}, 2);
    const sketchkit::CAddEmbedAction& added = *action;
    // Start and Finish are called apart, so that the object can be seen in the document's list
    // while the edit is still open.
    pending.Start(std::move(action));
    EXPECT_EQ(document.GetObjects().size(), 1u);
    pending.Finish();
    EXPECT_EQ(added.GetMemorySize(), 0u);
    undo();
    EXPECT_TRUE(document.GetObjects().empty());
}

TEST_F(CanvasActions, ShieldedCellsAndCellsWithoutAColourItemSurviveAFilledRectangle) {
    setRow(2, {3, 3, 200, 1, 3});
    sketchkit::DrawObjPropTag properties;
    properties.shield = true;
    document.SetDrawObjProp(properties);
    view.shieldColours = {kItemColors[3]};
    // The rectangle covers the whole canvas. The cells of code 3 keep it because their colour is
    // shielded, while 200 is not shielded and turns into 1.
    run(embed({0, 0, 8, 6}, 1));
    EXPECT_EQ(row(2, 0, 5), (std::vector<int>{3, 3, 1, 1, 3}));

    // Code 200 has no colour item: only what the object paints is written.
    setRow(2, {200, 200});
    // This object begins at column 4, so columns 0 and 1 lie outside it and must keep a code that
    // no colour item could give back.
    run(embed({4, 0, 8, 6}, 4));
    EXPECT_EQ(row(2, 0, 2), (std::vector<int>{200, 200}));
}

TEST_F(CanvasActions, EmbeddingAllObjectsGoesBackWithTheEditBeforeIt) {
    run(embed({0, 0, 2, 2}, 1));
    const QImage before = cells();
    view.clipboardObjects.clear();
    view.OnEmbedObjects();
    EXPECT_EQ(cells(), before) << "nothing to embed is no edit";
    document.Add(std::make_unique<FilledObject>(Rect{2, 2, 4, 4}, kItemColors[3]), 0, -1);
    // Overlaps the first object at cell (3, 3). The later one lies on top, so row 3 reads 3, 4, 4
    // from column 2 on.
    document.Add(std::make_unique<FilledObject>(Rect{3, 3, 5, 5}, kItemColors[4]), 0, -1);
    view.OnEmbedObjects();
    EXPECT_EQ(row(3, 2, 5), (std::vector<int>{3, 4, 4}));
    EXPECT_TRUE(document.GetObjects().empty());

    // One step takes back two edits: embedding the objects and, being paired with it, the square
    // of code 1 embedded at the start.
    undo(1);
    EXPECT_EQ(document.GetObjects().size(), 2u);
    EXPECT_EQ(row(3, 2, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(row(0, 0, 2), (std::vector<int>{0, 0})) << "the paired edit went back too";
    redo(1);
    EXPECT_EQ(row(0, 0, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(row(3, 2, 5), (std::vector<int>{3, 4, 4}));
    EXPECT_NE(cells(), before);
}

TEST_F(CanvasActions, MirroringSwapsPairedCodesAndUndoesItself) {
    SetHoriMirrorParameters(0, 1);
    // Makes 21 and 22 partners in a mirror image; codes 1 to 4 have no partner here and only
    // change places.
    SetHoriMirrorParameters(100, 21);
    SetHoriMirrorParameters(200, 22);
    setRow(1, {21, 1, 2, 3, 4}, 1);
    // Columns 1 to 5 are reversed, so 21, 1, 2, 3, 4 becomes 4, 3, 2, 1, 21, and the last code is
    // then swapped for its partner 22.
    run(std::make_unique<sketchkit::CMirrorAction>(view, 61514, Rect{1, 1, 6, 2}, 0));
    EXPECT_EQ(row(1, 1, 6), (std::vector<int>{4, 3, 2, 1, 22}));
    undo();
    EXPECT_EQ(row(1, 1, 6), (std::vector<int>{21, 1, 2, 3, 4}));

    setRow(0, {5});
    // Direction 1 mirrors top to bottom: within six rows, the cell of row 0 goes to row 5 and the
    // empty one comes up.
    run(std::make_unique<sketchkit::CMirrorAction>(view, 61515, Rect{0, 0, 1, 6}, 1));
    EXPECT_EQ(canvas.pixelIndex(0, 5), 5);
    EXPECT_EQ(canvas.pixelIndex(0, 0), 0);
}

TEST_F(CanvasActions, AColourChangeRecoloursItsScopeOnly) {
    for (int y = 0; y < 6; ++y) {
        setRow(y, {1, 1, 1, 1, 2, 2, 2, 2});
    }
    // With this scope the rectangle is what stays: columns 0 and 1 keep code 1, although the same
    // code is replaced in columns 2 and 3.
    auto change = std::make_unique<sketchkit::CChgClrAction>(
        view, Rect{0, 0, 2, 6}, sketchkit::CChgClrAction::Scope::OutsideInData);
    // The table belongs to the edit and lists the codes found in its scope, here 1 and 2. It has
    // to be filled in before the edit is moved into run().
    auto& table = change->GetReplacements();
    ASSERT_EQ(table.size(), 2u);
    table[1] = {3, true};
    table[2] = {4, false};  // the nearest kept colour: that of code 3
    // The point expected is in the lowest row, at the leftmost column that holds code 2.
    EXPECT_EQ(change->FindColorPoint(2, false), QPoint(4, 5));
    run(std::move(change));
    EXPECT_EQ(row(0), (std::vector<int>{1, 1, 3, 3, 3, 3, 3, 3}));
    undo();
    EXPECT_EQ(row(0), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST_F(CanvasActions, ClearingSetsCodeZeroAndUndoBringsTheCodesBack) {
    for (int y = 0; y < 6; ++y) {
        setRow(y, {1, 2, 3, 4, 1, 2, 3, 4});
    }
    const QImage before = cells();
    // The corners are given in the wrong order on purpose; put in order they are {1, 2, 6, 4},
    // which clears columns 1 to 5 of rows 2 and 3.
    run(std::make_unique<sketchkit::CClearAction>(view, 61473, Rect{6, 4, 1, 2}));
    EXPECT_EQ(row(3), (std::vector<int>{1, 0, 0, 0, 0, 0, 3, 4}));
    undo();
    EXPECT_EQ(cells(), before);

    // QRegion takes a width and a height where Rect takes a right and bottom edge: only columns 2
    // and 3 of row 0 are cleared, not the whole rectangle passed with it.
    run(std::make_unique<sketchkit::CClearColorBlockAction>(view, 61490, Rect{0, 0, 8, 6},
                                                            QRegion(2, 0, 2, 1)));
    EXPECT_EQ(row(0), (std::vector<int>{1, 2, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(row(1), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(CanvasActions, ARedoOnACanvasMadeSmallerMeanwhileStaysWithinIt) {
    for (int y = 0; y < 6; ++y) {
        setRow(y, {1, 1, 1, 1, 1, 1, 1, 1});
    }
    auto change = std::make_unique<sketchkit::CChgClrAction>(
        view, Rect{0, 0, 8, 6}, sketchkit::CChgClrAction::Scope::Inside);
    change->GetReplacements()[1] = {3, true};
    run(std::move(change));
    run(std::make_unique<sketchkit::CClearColorBlockAction>(view, 61490, Rect{0, 0, 8, 6},
                                                            QRegion(0, 0, 8, 6)));
    // Both edits now wait in the redo queue, with areas recorded for a canvas of 8 by 6.
    undo(2);
    // A machine file loaded into the canvas gives it a size of its own.
    canvas = QImage(4, 3, QImage::Format_Indexed8);
    canvas.setColorCount(256);
    // Gives the first redo something to find, since it turns code 1 into 3; the second then clears
    // those cells to 0.
    canvas.fill(1);
    redo();
    EXPECT_EQ(row(2, 0, 4), (std::vector<int>{3, 3, 3, 3}));
    redo();
    EXPECT_EQ(row(2, 0, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(CanvasActions, PartsOfARowAndColumnEditAreOneStep) {
    const QImage before = cells();
    auto rows = std::make_unique<sketchkit::CRowColAction>(view, 61520);
    rows->Add(view, std::make_unique<FilledObject>(Rect{0, 0, 4, 2}, kItemColors[1]));
    // Shares columns 2 and 3 of row 1 with the first part. What it saves there is already code 1,
    // so restoring the first part before this one would leave 1s behind.
    rows->Add(view, std::make_unique<FilledObject>(Rect{2, 1, 6, 3}, kItemColors[2]));
    run(std::move(rows));
    EXPECT_EQ(row(1, 0, 6), (std::vector<int>{1, 1, 2, 2, 2, 2}));
    undo();
    EXPECT_EQ(cells(), before) << "parts overlapping each other restore in reverse";

    // The view only records the requests: the edit itself is the first entry, and its undo the
    // second, with both signs reversed.
    run(std::make_unique<sketchkit::CModifySizeAction>(view, QPoint(1, 2), QSize(3, -4)));
    undo();
    ASSERT_EQ(view.canvasSizeChanges.size(), 2u);
    EXPECT_EQ(view.canvasSizeChanges[1].second, QSize(-3, 4));
}

}  // namespace
