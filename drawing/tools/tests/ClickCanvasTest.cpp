// The click tool's canvas size, row and column, stretch and shadow clicks.
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/dialogs/RowColDlgs.h"
#include "drawing/dialogs/ShadowDlg.h"
#include "drawing/dialogs/StretchDlg.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/view/NetworkView.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using drawtest::button;
using drawtest::edit;
using platform::Rect;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using Text = vektest::TextRows;

using drawtest::kLeft;

// Writes the new image through pBitmap, so the page's image object stays in place and only its
// content changes. The digits become colour indexes, and size and data area are reset to match,
// since a click outside the data area would do nothing.
void setCells(stitchbed::CanvasInfoTag& page, const Text& rows) {
    *page.pBitmap = vektest::canvasFromText(rows, drawtest::canvasColorTable());
    page.szCanvas = page.pBitmap->size();
    page.rcData = {0, 0, page.pBitmap->width(), page.pBitmap->height()};
}

// A grid view whose row and column edits answer what the test gives them.
class RowColView : public sketchkit::CNetworkView {
public:
    // Stands in for the edit a click asks for: it logs cell and shape, then hands back the
    // prepared pages. It writes no cell itself, so a changed canvas in a test comes from what the
    // tool does with the answer.
    void ModifyRowCol(QPoint cell, int shape,
                      std::vector<sketchkit::ViewBitmapTag>& pages) override {
        clicked.push_back({cell, shape});
        pages = answer;
    }
    // The form reached through the row and column dialogs. The split is copied out through its
    // pointer, which must not be null, so a test can still read it after the call.
    void ModifyRowCol(const Rect& cells, stitchbed::SplitParamTag* split, int shape,
                      std::vector<sketchkit::ViewBitmapTag>& pages) override {
        asked = cells;
        askedSplit = *split;
        askedShape = shape;
        pages = answer;
    }
    bool OriginIsTop() override { return originAtTop; }

    std::vector<std::pair<QPoint, int>> clicked;
    // Optional, so that a test can tell a call that never came from one with an empty rectangle.
    std::optional<Rect> asked;
    stitchbed::SplitParamTag askedSplit;
    int askedShape = 0;
    std::vector<sketchkit::ViewBitmapTag> answer;
    bool originAtTop = true;
};

// Gives each test a 6 x 4 page with a blank border round two coloured rows, shown in a recording
// view. The current shape and the keep and embed switches are static state of CSketchkit, shared
// beyond one test, which is why they are set at both ends.
class ClickCanvas : public StartedStore {
protected:
    // The page has to exist before the view is pointed at index 0, and the cells are set last,
    // over the finished page.
    ClickCanvas() {
        CSketchkit::SetKeepTool(true);
        CSketchkit::SetEmbedNewObjects(false);
        m_document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {6, 4});
        m_view.SetDocument(&m_document);
        m_view.SetPageIndex(0);
        m_view.OnInitialUpdate();
        setCells(page(), {"000000", "012300", "045600", "000000"});
    }
    // The running edit is cancelled first, while view and document both still exist. Only then
    // does the shared tool state go back.
    ~ClickCanvas() override {
        m_view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        CSketchkit::SetKeepTool(false);
    }

    stitchbed::CanvasInfoTag& page() { return *m_document.m_canvases.front(); }
    Text cells() { return vektest::textOfCanvas(*page().pBitmap); }
    // Right and bottom edges are exclusive: {1, 1, 3, 2} selects columns 1 and 2 of row 1.
    void range(const Rect& cells) {
        m_document.Add(std::make_unique<sketchkit::CDrawRange>(cells, page().rcData), 0, -1);
    }
    // Takes a cell, not a client point, and lets the view convert it. Press and release share that
    // point, so there is no drag, and the release carries no button flag.
    void click(EditView& view, QPoint cell) {
        const QPoint client = view.DocToClient(cell);
        view.OnToolLButtonDown(kLeft, client);
        view.OnToolLButtonUp(0, client);
    }

    // Declared before the view, which holds a pointer to it, so it is destroyed after the view.
    drawtest::TestDocument m_document;
    RowColView m_view;
};

// With the origin at the top, the expected anchor is the smaller column count and the smaller row
// count less one: 6 x 4 to 4 x 3 gives (4, 2), and to 8 x 6 gives (6, 3). With the origin at the
// bottom, the shrink anchors at row 4 - 3 = 1.
TEST_F(ClickCanvas, ModifyCanvasSizeAnchorsAtTheNearerEdgeAsOneStep) {
    struct Case {
        const char* name;
        bool originAtTop;
        int toCols;
        int toRows;
        QPoint anchor;
        QSize change;
    };
    for (const Case& c : {Case{"same size", true, 6, 4, {6, 3}, {0, 0}},
                          Case{"shrink", true, 4, 3, {4, 2}, {-2, -1}},
                          Case{"shrink, origin at the bottom", false, 4, 3, {4, 1}, {-2, -1}},
                          Case{"grow", true, 8, 6, {6, 3}, {2, 2}}}) {
        drawtest::TestEditView view(m_document);
        view.originAtTop = c.originAtTop;
        view.SetSketchkit(sketchkit::kShapeModifyCanvasSize, true, false, false);
        // The handler must be in place before the click, because the modal dialog opens inside it
        // and the click returns only once the dialog is closed.
        vektest::whenModal<sketchkit::CModifySizeDlg>([&c](sketchkit::CModifySizeDlg& dialog) {
            edit(dialog, u"toCols").setText(QString::number(c.toCols));
            edit(dialog, u"toRows").setText(QString::number(c.toRows));
            button(dialog, u"ok").click();
        });
        click(view, {1, 1});
        // The change is new size minus old, 4 - 6 = -2 and 3 - 4 = -1 for the shrink. An unchanged
        // size is still passed on, as (0, 0), and still counts as a step.
        EXPECT_EQ(view.canvasSizeChanges,
                  (std::vector<std::pair<QPoint, QSize>>{{c.anchor, c.change}}))
            << c.name;
        EXPECT_EQ(drawtest::undoNames(view), QStringList{u"Do modify canvas size"_qs}) << c.name;
        // The document is shared by the passes, so the step is dropped before the next pass again
        // expects exactly one.
        view.RemoveAllAction();
    }
}

TEST_F(ClickCanvas, ACancelledCanvasSizeChangesNothing) {
    drawtest::TestEditView view(m_document);
    view.SetSketchkit(sketchkit::kShapeModifyCanvasSize, true, false, false);
    vektest::whenModal<sketchkit::CModifySizeDlg>(
        [](sketchkit::CModifySizeDlg& dialog) { dialog.reject(); });
    click(view, {1, 1});
    EXPECT_TRUE(view.canvasSizeChanges.empty());
    EXPECT_TRUE(drawtest::undoNames(view).isEmpty());
}

TEST_F(ClickCanvas, ARowClickRecordsEveryChangedPageAsOneStep) {
    // The patch covers rows 1 and 2, the bottom edge 3 being exclusive, so its two bitmap rows
    // turn "045600" into a second "012300".
    m_view.answer = {
        {.view = &m_view,
         .rect = {0, 1, 6, 3},
         .bitmap = vektest::canvasFromText({"012300", "012300"}, drawtest::canvasColorTable())}};
    m_view.SetSketchkit(sketchkit::kShapeInsertRow, true, false, false);
    click(m_view, {2, 1});
    EXPECT_EQ(m_view.clicked, (std::vector<std::pair<QPoint, int>>{{{2, 1}, 32}}));
    EXPECT_EQ(cells(), (Text{"000000", "012300", "012300", "000000"}));
    EXPECT_EQ(drawtest::undoNames(m_view), QStringList{u"Do insert row"_qs});
    // Besides restoring the cells, this leaves no step to undo, which the last check below relies
    // on.
    m_view.EditUndo(1);
    EXPECT_EQ(cells(), (Text{"000000", "012300", "045600", "000000"}));

    // Without a changed page there is no step.
    m_view.answer.clear();
    m_view.SetSketchkit(sketchkit::kShapeDeleteCol, true, false, false);
    click(m_view, {2, 1});
    EXPECT_EQ(m_view.clicked.back(), (std::pair<QPoint, int>{{2, 1}, 37}));
    EXPECT_TRUE(drawtest::undoNames(m_view).isEmpty());
}

TEST_F(ClickCanvas, TheRowDialogTakesTheRangeCountedFromTheOriginAndGivesItBack) {
    // Counted from the bottom of four rows, the range's row edges 1 and 2 become 4 - 2 = 2 and 4 -
    // 1 = 3, the start and end the dialog shows. OK converts them back, so the view is asked for
    // the original rectangle.
    m_view.originAtTop = false;
    range({1, 1, 3, 2});
    m_view.SetSketchkit(sketchkit::kShapeDeleteRow, true, false, false);
    vektest::whenModal<sketchkit::CDeleteRowColDlg>([](sketchkit::CDeleteRowColDlg& dialog) {
        EXPECT_EQ(edit(dialog, u"rowStart").text(), u"2"_qs) << "four rows, counted upwards";
        EXPECT_EQ(edit(dialog, u"rowEnd").text(), u"3"_qs);
        button(dialog, u"ok").click();
    });
    m_view.DoEditProperties();
    ASSERT_TRUE(m_view.asked.has_value());
    EXPECT_EQ(*m_view.asked, (Rect{1, 1, 3, 2}));
    EXPECT_EQ(m_view.askedShape, 36);
    EXPECT_EQ(m_view.askedSplit.viewType, u"VIEW_TYPE_INVALID"_qs);

    // Emptied so that the rectangle of the first dialog can't pass for one from the cancelled
    // second.
    m_view.asked.reset();
    m_view.SetSketchkit(sketchkit::kShapeInsertBlankCol, true, false, false);
    vektest::whenModal<sketchkit::CInsertRowColDlg>(
        [](sketchkit::CInsertRowColDlg& dialog) { dialog.reject(); });
    m_view.DoEditProperties();
    EXPECT_FALSE(m_view.asked.has_value()) << "cancelled";
}

TEST_F(ClickCanvas, StretchFloatsTheScaledRangeHeldAtItsLowerLeftCell) {
    drawtest::TestEditView view(m_document);
    range({1, 1, 4, 3});
    view.SetSketchkit(sketchkit::kShapeStretch, true, false, false);
    vektest::whenModal<sketchkit::CStretchDlg>([](sketchkit::CStretchDlg& dialog) {
        // 200 doubles both directions: the 3 x 2 range becomes 6 x 4, each cell a 2 x 2 block. The
        // lower left cell of that bitmap is (0, 3), hence the hot spot.
        dialog.OnSelect(200);
        button(dialog, u"ok").click();
    });
    click(view, {2, 2});
    ASSERT_EQ(view.floatingPastes.size(), 1U);
    EXPECT_EQ(vektest::textOfCanvas(view.floatingPastes.front().bitmap),
              (Text{"112233", "112233", "445566", "445566"}));
    EXPECT_EQ(view.floatingPastes.front().hotSpot, QPoint(0, 3));
    EXPECT_TRUE(drawtest::undoNames(view).isEmpty()) << "the paste is the step";

    view.floatingPastes.clear();
    vektest::whenModal<sketchkit::CStretchDlg>(
        [](sketchkit::CStretchDlg& dialog) { dialog.reject(); });
    click(view, {2, 2});
    EXPECT_TRUE(view.floatingPastes.empty());
}

TEST_F(ClickCanvas, ShadowIsOneStepThatUndoesExactly) {
    // The lower edge of the block has one empty row beneath it, and that row is where the shadow
    // of colour 3 lands. The block itself keeps colour 1.
    setCells(page(), {"000000", "011000", "011000", "000000"});
    range({0, 0, 6, 4});
    m_view.SetSketchkit(sketchkit::kShapeShadow, true, false, false);
    vektest::whenModal<sketchkit::CShadowDlg>([](sketchkit::CShadowDlg& dialog) {
        drawtest::control<QCheckBox>(dialog, u"shadow1").click();
        edit(dialog, u"base1").setText(u"1"_qs);
        edit(dialog, u"shadowColor1").setText(u"3"_qs);
        // No ok is clicked here: the direction button comes last, after the colours are entered,
        // and the shadow follows from it.
        button(dialog, u"direction2").click();
    });
    click(m_view, {1, 1});
    EXPECT_EQ(cells(), (Text{"000000", "011000", "011000", "033000"}));
    EXPECT_EQ(drawtest::undoNames(m_view), QStringList{u"Do shadow"_qs});
    m_view.EditUndo(1);
    EXPECT_EQ(cells(), (Text{"000000", "011000", "011000", "000000"}));
}

}  // namespace
