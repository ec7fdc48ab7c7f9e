// Colour find and module replace: the searches themselves, and the pattern
// view's two modeless dialogs driven on a flat-machine pattern, whose row 0
// is the bottom row.
#include "app/dialogs/BlockPreview.h"
#include "app/dialogs/ColorFindDlg.h"
#include "app/dialogs/ColorFindGridCtrl.h"
#include "app/dialogs/ColorFindStates.h"
#include "app/dialogs/ModuleReplaceDlg.h"
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/tests/DocumentDoubles.h"
#include "app/views/ColorSearch.h"
#include "app/views/ModuleReplace.h"
#include "drawing/view/RangeCommands.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/popups/BitmapToolTipCtrl.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>

namespace {

using tarvex::CPicView;
using vektest::canvasFromText;
using vektest::textOfCanvas;
using vektest::TextRows;

// In 122 the block 12 matches at column 0 and is replaced by 31, giving 312. Columns 1 and 2 now
// read 12, but that match overlaps the block just written and is passed over. Between rows nothing
// is passed over: in the column 1, 2, 2 the first replacement gives 3, 1, 2, whose lower two rows
// match in turn and end as 3, 3, 1.
TEST(ReplaceModule, ReplacesLeftToRightTopToBottomWithoutOverlapsInARow) {
    struct Case {
        const char* name;
        TextRows target;
        TextRows find;
        TextRows replace;
        bool replaced;
        TextRows after;
    };
    for (const Case& c : {
             Case{.name = "two matches side by side in one row",
            .target = {"1212"},
            .find = {"12"},
            .replace = {"34"},
            .replaced = true,
            .after = {"3434"}},
             {.name = "a match overlapping the block replaced in its row is skipped",
             .target = {"122"},
             .find = {"12"},
             .replace = {"31"},
             .replaced = true,
             .after = {"312"}},
             {.name = "a later row sees the earlier replacement",
             .target = {"1", "2", "2"},
             .find = {"1", "2"},
             .replace = {"3", "1"},
             .replaced = true,
             .after = {"3", "3", "1"}},
             {.name = "a block as large as the area, found when equal",
             .target = {"12", "34"},
             .find = {"12", "34"},
             .replace = {"56", "78"},
             .replaced = true,
             .after = {"56", "78"}},
             {.name = "an identical replacement still counts",
             .target = {"0120"},
             .find = {"12"},
             .replace = {"12"},
             .replaced = true,
             .after = {"0120"}},
             {.name = "all rows of the block must match",
             .target = {"12", "35"},
             .find = {"12", "34"},
             .replace = {"56", "78"},
             .replaced = false,
             .after = {"12", "35"}},
             {.name = "a block larger than the area",
             .target = {"12"},
             .find = {"123"},
             .replace = {"456"},
             .replaced = false,
             .after = {"12"}},
             {.name = "blocks of different sizes",
             .target = {"1212"},
             .find = {"12"},
             .replace = {"3"},
             .replaced = false,
             .after = {"1212"}},
         }) {
        // ReplaceModule changes the picture in place, so every case gets a canvas of its own, and
        // the canvas is compared even where nothing may be replaced.
        QImage target = canvasFromText(c.target);
        EXPECT_EQ(tarvex::ReplaceModule(target, canvasFromText(c.find), canvasFromText(c.replace)),
                  c.replaced)
            << c.name;
        EXPECT_EQ(textOfCanvas(target), c.after) << c.name;
    }
}

// The cells in use lie at (1, 1), (3, 1) and (2, 2). Their box is 1, 1, 4, 3, with the right and
// bottom edges one past the last cell, and a selection can only narrow it.
TEST(ModuleReplaceArea, TheSelectionMetWithTheBoxOfTheCellsInUse) {
    const QImage canvas = canvasFromText({
        "000000",
        "010200",
        "003000",
        "000000",
    });
    const platform::Rect data{0, 0, 6, 4};
    struct Case {
        const char* name;
        std::optional<platform::Rect> selection;
        std::optional<platform::Rect> area;
    };
    // The backwards selection covers columns 2 to 5 and rows 0 to 3 and meets the box in 2, 1, 4,
    // 3. The one starting at column 4 merely touches the box's edge, which gives no area. The last
    // selects the single cell (1, 2), inside the box but of colour 0, and gives none either.
    for (const Case& c : {
             Case{.name = "no selection: the box of the cells in use",
            .selection = std::nullopt,
            .area = platform::Rect{1, 1, 4, 3}},
             {.name = "a selection drawn backwards, overlapping",
             .selection = platform::Rect{6, 4, 2, 0},
             .area = platform::Rect{2, 1, 4, 3}},
             {.name = "a selection beside the cells in use",
             .selection = platform::Rect{4, 0, 6, 4},
             .area = std::nullopt},
             {.name = "a selection of colour 0 inside the box",
             .selection = platform::Rect{1, 2, 2, 3},
             .area = std::nullopt},
         }) {
        EXPECT_EQ(tarvex::ModuleReplaceArea(canvas, data, c.selection), c.area) << c.name;
    }
    EXPECT_EQ(tarvex::ModuleReplaceArea(canvasFromText({"00", "00"}), data, std::nullopt),
              std::nullopt)
        << "a blank canvas";
}

TEST(RangeBlock, TheSelectedCellsUnlessTheyAreAllColourZero) {
    const QImage canvas = canvasFromText({"0000", "0120", "0000"});
    // Drawn from the bottom right to the top left, the selection covers columns 0 to 2 of rows 0
    // and 1. Cells of colour 0 belong to the block as long as some other colour is in it.
    EXPECT_EQ(textOfCanvas(tarvex::RangeBlock(canvas, {3, 2, 0, 0})), (TextRows{"000", "012"}));
    EXPECT_TRUE(tarvex::RangeBlock(canvas, {0, 2, 4, 3}).isNull()) << "only colour 0";
    EXPECT_TRUE(tarvex::RangeBlock(canvas, {5, 5, 8, 8}).isNull()) << "off the canvas";
}

// Read column by column, the canvas gives 1, 5, then 3, 1, then 5, 7. Dropping the repeats leaves
// 1, 5, 3, 7, where reading by rows would give 1, 3, 5, 7.
TEST(CollectColors, EachCodeOnceColumnByColumnFromTheTop) {
    const QImage canvas = canvasFromText({
        "135",
        "517",
    });
    EXPECT_EQ(tarvex::CollectColors(canvas, {0, 0, 3, 2}), (std::vector<std::uint8_t>{1, 5, 3, 7}));
    EXPECT_EQ(tarvex::CollectColors(canvasFromText({"53"}), {0, 0, 2, 1}),
              (std::vector<std::uint8_t>{5, 3}));
    // Of this rectangle just the cell at column 2, row 1 lies on the canvas.
    EXPECT_EQ(tarvex::CollectColors(canvas, {2, 1, 9, 9}), (std::vector<std::uint8_t>{7}))
        << "clipped to the canvas";
}

TEST(ColorFindStates, StartCornersFollowTheOriginAndABuildForgetsTheFinds) {
    const platform::Rect selection{2, 2, 4, 5};
    const platform::Rect canvas{0, 0, 10, 8};
    tarvex::ColorFindStates states({5, 3}, selection, canvas);
    // With both flags false the area is the whole canvas and the search starts one past its bottom
    // right corner. With both true the area is the selection and the start is its top left corner.
    states.Build(false, false);
    EXPECT_EQ(states.States().at(5).position, QPoint(10, 8)) << "one past the bottom right";
    EXPECT_EQ(states.States().at(3).area, canvas);
    states.Build(true, true);
    EXPECT_EQ(states.States().at(5).position, QPoint(2, 2));
    EXPECT_EQ(states.States().at(5).area, selection);

    EXPECT_FALSE(states.Request(tarvex::kFindNext)) << "no colour chosen";
    // Choosing a colour gives back the cell to show again, and there is none before the first
    // search. The choice itself still counts, so the same request that was refused above is now
    // granted.
    EXPECT_FALSE(states.Choose(5)) << "never searched: nothing to show again";
    EXPECT_FALSE(states.LastFound());
    ASSERT_TRUE(states.Request(tarvex::kFindNext));
    EXPECT_EQ(states.Request(tarvex::kFindNext)->direction, tarvex::kFindNext);
    // The order of a successful search: the request gives the direction, MarkFound records the
    // cell, and Finished closes the search with that direction. LastFound then gives the cell.
    EXPECT_TRUE(states.MarkFound(5, {3, 4}));
    states.Finished(tarvex::kFindNext);
    EXPECT_EQ(states.LastFound(), QPoint(3, 4));
    // Another colour is chosen in between, so that choosing 5 again is a real change of colour.
    states.Choose(3);
    EXPECT_EQ(states.Choose(5), QPoint(3, 4)) << "searched before: shown again";
    EXPECT_FALSE(states.MarkFound(9, {0, 0})) << "not listed";

    // Building again drops the find at (3, 4): the direction goes back to 0 and the position to
    // the start corner of the selection.
    states.Build(true, true);
    EXPECT_EQ(states.States().at(5).direction, 0);
    EXPECT_EQ(states.States().at(5).position, QPoint(2, 2));
}

// The knit view of a new flat-machine pattern, on screen, with the cells of
// its canvas set by the test.
class PatternDialogs : public StartedStore {
protected:
    static constexpr int kUndoDepth = 8;

    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        // The undo depth is stored before RegisterUndo() and the machine choice before
        // OnNewDocument(), so both are in place when the document is set up.
        SetMainParameters(MainUndoNumber, kUndoDepth);
        m_document.RegisterUndo();
        tarvex::StoreMachineChoice(m_profile,
                                   {QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs),
                                    u"MV-60 3S"_qs, kFlatMachine},
                                   true);
        ASSERT_TRUE(m_document.OnNewDocument());
        m_window.TabView()->show();
        m_view = m_window.tabs.front();
        // As the framework does: the view's edits go to the document's undo
        // queue from then on.
        m_view->OnInitialUpdate();
        m_view->OnPageActivate();
        Canvas().fill(0);
        // Drops what the set-up itself reported, so that a test sees the frame calls and message
        // boxes of its own actions alone.
        m_frame.calls.clear();
        vektest::presenter().clear();
    }

    // Asked of the document at every call rather than kept, so the tests always work on the canvas
    // it holds at that moment.
    QImage& Canvas() { return *m_document.GetCanvasInfo(m_view->GetViewType())->pBitmap; }
    // Writes one byte per cell directly into the image. No undo step comes from it, and nothing is
    // clipped, so the rows must fit into the canvas at `at`.
    void Paint(QPoint at, const TextRows& rows) {
        const QImage cells = canvasFromText(rows);
        for (int y = 0; y < cells.height(); ++y) {
            std::copy_n(cells.constScanLine(y), cells.width(),
                        Canvas().scanLine(at.y() + y) + at.x());
        }
    }
    TextRows CellsAt(QPoint at, QSize size) { return textOfCanvas(Canvas().copy(QRect(at, size))); }
    void Select(const platform::Rect& cells) { sketchkit::SelectRange(*m_view, cells); }
    void Unselect() { m_document.RemoveRangeObj(m_view->GetPageIndex(), m_view->GetAttachIndex()); }
    // The view lists a name for each step that can be undone; the tests compare the count before
    // and after an edit.
    int UndoSteps() const {
        QStringList names;
        m_view->GetUndoActionList(names);
        return static_cast<int>(names.size());
    }

    // The order of these members matters: the document is given pointers to the profile and the
    // frame, and the window a reference to the document. Members are destroyed in reverse, so each
    // one outlives those that were handed it.
    tarvex::ApplicationProfile m_profile{registry()};
    vektest::RecordingFrame m_frame;
    tarvex::CTarvexDoc m_document{{&m_profile, vektest::programFolder(), &m_frame}};
    vektest::PlainWindow m_window{m_document};
    CPicView* m_view = nullptr;
};

// A 3 x 2 motif, repeated, and a block of the same size to put in its place.
const TextRows kMotif{"123", "321"};
// Uses the codes 4 and 5, which the motif lacks, so a replaced place can be told from an untouched
// one in every row.
const TextRows kNewMotif{"444", "454"};

// Starts each test with three motifs and the new block painted and the dialog open, but with no
// block taken yet.
class ModuleReplace : public PatternDialogs {
protected:
    void SetUp() override {
        PatternDialogs::SetUp();
        for (const QPoint at : kMotifs) {
            Paint(at, kMotif);
        }
        Paint(kNewAt, kNewMotif);
        m_view->OnModuleReplace();
        m_dialog = m_view->GetModuleReplaceDlg();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use
        // m_dialog without checking it.
        ASSERT_NE(m_dialog, nullptr);
    }

    // The motif at these cells; the block to put in is at kNewAt.
    static constexpr std::array<QPoint, 3> kMotifs{QPoint(2, 2), QPoint(5, 2), QPoint(3, 6)};
    // Far enough from the motifs that no replacement touches it, so its cells can be compared
    // before and after.
    static constexpr QPoint kNewAt{10, 10};
    static constexpr QSize kMotifSize{3, 2};
    static constexpr int kTipCellSize = 12;

    // Takes both blocks from their cells and leaves nothing selected.
    void TakeBlocks() {
        // The rectangle's right and bottom edges are one past the block, hence + 3 and + 2. The
        // dialog reads the selection at the moment of the call, so each Select() has to come
        // before the call that uses it.
        Select({kMotifs[0].x(), kMotifs[0].y(), kMotifs[0].x() + 3, kMotifs[0].y() + 2});
        m_dialog->OnFindWhat();
        Select({kNewAt.x(), kNewAt.y(), kNewAt.x() + 3, kNewAt.y() + 2});
        m_dialog->OnReplaceWith();
        // Without this the new block would still be selected, and OnReplace() would search its
        // cells instead of the whole pattern.
        Unselect();
    }

    // Belongs to the view. After a replacement the view gives null for its dialog, and this
    // pointer must not be used any more.
    tarvex::CModuleReplaceDlg* m_dialog = nullptr;
};

TEST_F(ModuleReplace, EveryMotifIsReplacedAsOneUndoableEditAndTheDialogGoes) {
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_frame.calls.contains(u"tool 40100"_qs)) << "the Move tool";
    // Stored before the blocks are taken, so that the tips made for them can pick up the cell
    // size.
    SetMainParameters(MainTemplateHintSize, kTipCellSize);
    TakeBlocks();
    ASSERT_EQ(textOfCanvas(m_dialog->FindBlock()), kMotif);
    ASSERT_EQ(textOfCanvas(m_dialog->ReplaceBlock()), kNewMotif);
    // Found as a QFrame by its object name; the cast gives null if the widget is of another class,
    // which the assertion then reports.
    const auto* preview =
        dynamic_cast<const tarvex::BlockPreview*>(m_dialog->findChild<QFrame*>(u"findPreview"_qs));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Tip().bitmap(), m_dialog->FindBlock()) << "the tip shows the block";
    EXPECT_EQ(preview->Tip().scale(), kTipCellSize);
    // The copy and the step count are both taken after the blocks, right before the edit, so any
    // difference comes from OnReplace().
    const QImage before = Canvas().copy();
    const int steps = UndoSteps();
    // A copy mode that pastes one colour only must not thin the result out.
    sketchkit::OnCopyOnlyCurClr(*m_view);

    m_dialog->OnReplace();
    for (const QPoint at : kMotifs) {
        EXPECT_EQ(CellsAt(at, kMotifSize), kNewMotif);
    }
    // The place the new block was copied from holds no motif and has to stay as it was.
    EXPECT_EQ(CellsAt(kNewAt, kMotifSize), kNewMotif);
    EXPECT_EQ(m_view->GetModuleReplaceDlg(), nullptr);
    // Three motifs make one step, which is why a single EditUndo(1) must give back the whole
    // canvas.
    EXPECT_EQ(UndoSteps(), steps + 1);
    m_view->EditUndo(1);
    EXPECT_EQ(Canvas(), before);

    m_view->OnModuleReplace();
    ASSERT_NE(m_view->GetModuleReplaceDlg(), nullptr);
    EXPECT_TRUE(m_view->GetModuleReplaceDlg()->FindBlock().isNull()) << "a new dialog";
}

TEST_F(ModuleReplace, OnlyTheSelectionIsSearchedAndASelectionBesideTheCellsKeepsTheDialog) {
    TakeBlocks();
    // Columns 15 to 17 of rows 0 to 3 are blank, and the new block ends at column 12. The
    // selection misses the box of the cells in use, so there is no area to search.
    Select({kNewAt.x() + 5, 0, kNewAt.x() + 8, 4});
    m_dialog->OnReplace();
    EXPECT_EQ(m_view->GetModuleReplaceDlg(), m_dialog) << "kept, hidden, with its blocks";
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(textOfCanvas(m_dialog->FindBlock()), kMotif);
    EXPECT_EQ(CellsAt(kMotifs[0], kMotifSize), kMotif);

    // Columns 0 to 8 and rows 0 to 4 hold the motifs at (2, 2) and (5, 2) completely; the third
    // starts at row 6 and lies outside.
    Select({0, 0, 9, 5});
    m_view->OnModuleReplace();
    EXPECT_EQ(m_view->GetModuleReplaceDlg(), m_dialog) << "shown again as it was";
    m_dialog->OnReplace();
    EXPECT_EQ(CellsAt(kMotifs[0], kMotifSize), kNewMotif);
    EXPECT_EQ(CellsAt(kMotifs[1], kMotifSize), kNewMotif);
    EXPECT_EQ(CellsAt(kMotifs[2], kMotifSize), kMotif) << "outside the selection";
}

TEST_F(ModuleReplace, NothingFoundPastesNothingAndStillEndsTheDialog) {
    TakeBlocks();
    // Blanked after the blocks were taken, so the dialog still looks for the motif. The new block
    // keeps some cells in use, so there is an area to search and just no match in it, which ends
    // the dialog, unlike a selection without any area.
    Paint(kMotifs[0], {"000", "000"});
    Paint(kMotifs[1], {"000", "000"});
    Paint(kMotifs[2], {"000", "000"});
    const int steps = UndoSteps();
    m_dialog->OnReplace();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(m_view->GetModuleReplaceDlg(), nullptr);
}

TEST_F(ModuleReplace, BlocksOfAnotherSizeAreRefusedAndColourZeroGivesNoBlock) {
    // Four blank cells of row 0: a selection exists, but colour 0 alone makes no block.
    Select({0, 0, 4, 1});
    m_dialog->OnReplaceWith();
    EXPECT_TRUE(m_dialog->ReplaceBlock().isNull()) << "only colour 0";
    Select({kMotifs[0].x(), kMotifs[0].y(), kMotifs[0].x() + 3, kMotifs[0].y() + 2});
    m_dialog->OnFindWhat();
    // Two columns against the three of the find block already taken, so the block is refused with
    // a message and the replace side stays empty.
    Select({kNewAt.x(), kNewAt.y(), kNewAt.x() + 2, kNewAt.y() + 2});
    m_dialog->OnReplaceWith();
    EXPECT_TRUE(m_dialog->ReplaceBlock().isNull());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Size does not match"_qs});
    // The 2 x 2 cells are still selected. Sizes are compared with the other block, not with the
    // one being overwritten, and the other is empty, so the 3 x 2 find block gives way to this
    // one.
    m_dialog->OnFindWhat();
    EXPECT_EQ(m_dialog->FindBlock().size(), QSize(2, 2)) << "without a replace block any size";

    const int steps = UndoSteps();
    m_dialog->OnReplace();
    EXPECT_EQ(m_view->GetModuleReplaceDlg(), m_dialog) << "a block is missing";
    EXPECT_EQ(UndoSteps(), steps);
    Unselect();
    m_dialog->OnFindWhat();
    EXPECT_TRUE(m_dialog->FindBlock().isNull()) << "nothing selected clears the block";
    m_dialog->OnReplaceWith();
    m_dialog->OnClear();
    EXPECT_TRUE(m_dialog->ReplaceBlock().isNull());
}

// Drives the colour finder through its own handlers or through clicks on its grid, and reads the
// result from the dialog's states, the view's cross and the mouse pointer.
class ColorFind : public PatternDialogs {
protected:
    // A colour code the knit canvas has no colour item for.
    int CodeWithoutItem() {
        const stitchbed::ColorItemMap& items =
            *m_document.GetColorItemDefMap(m_view->GetViewType());
        // Counts down and leaves out 0, so the result is the highest code without an item, or -1
        // when each code from 1 to 255 has one.
        for (int code = 255; code > 0; --code) {
            if (!items.contains(static_cast<std::uint8_t>(code))) {
                return code;
            }
        }
        return -1;
    }
    // The reference holds for the dialog open now. While it is open a further call gives the same
    // one; after reject() the next call makes another.
    tarvex::CColorFindDlg& Open() {
        m_view->OnColorFind();
        EXPECT_NE(m_view->GetColorFindDlg(), nullptr);
        return *m_view->GetColorFindDlg();
    }
    template <typename Control>
    static Control& Child(const tarvex::CColorFindDlg& dialog, const QString& name) {
        auto* control = dialog.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return *control;
    }
    QPoint CrossCell() const { return m_view->ClientToDoc(m_view->GetOldScreenCrossPoint()); }
    // The pointer's position is global, so it goes through the viewport's coordinates before the
    // view can turn it into a cell.
    QPoint PointerCell() const {
        return m_view->ClientToDoc(m_view->viewport()->mapFromGlobal(QCursor::pos()));
    }
    // Sent straight to the viewport, which is the widget that receives an item view's mouse
    // events. The real pointer does not move, so PointerCell() is not affected.
    void ClickGrid(tarvex::CColorFindDlg& dialog, QPoint at) {
        QWidget* cells = dialog.Grid().viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, cells->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cells, &press);
        // A mouse event names the buttons still held after it, so the release carries none while
        // the press carries the left one.
        QMouseEvent release(QEvent::MouseButtonRelease, at, cells->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cells, &release);
    }
};

TEST_F(ColorFind, TheListCountsEveryCodeAndShowsThoseWithAColourItem) {
    const int unknown = CodeWithoutItem();
    ASSERT_GT(unknown, 0);
    // Cells are addressed row first, so this one is column 0, row 3. All three lie in the
    // selection of columns 0 to 2 and rows 0 to 3, and the blank cells around them add code 0.
    Canvas().scanLine(3)[0] = 5;
    Canvas().scanLine(1)[1] = 3;
    Canvas().scanLine(2)[2] = static_cast<uchar>(unknown);
    Select({0, 0, 3, 4});
    tarvex::CColorFindDlg& dialog = Open();
    EXPECT_EQ(Child<QLabel>(dialog, u"items"_qs).text(), u"4 Items"_qs) << "0, 5, 3 and one more";
    const tarvex::CColorFindGridCtrl& grid = dialog.Grid();
    // The code without a colour item is in the count of four but gets no row, as there is no item
    // to take its name from.
    ASSERT_EQ(grid.rowCount(), 3);
    // Collected column by column, 5 comes before 3, so this order shows that the grid sorts.
    EXPECT_EQ(grid.item(0, 0)->text(), u"0"_qs) << "sorted by number";
    EXPECT_EQ(grid.item(1, 0)->text(), u"3"_qs);
    EXPECT_EQ(grid.item(2, 0)->text(), u"5"_qs);
    EXPECT_EQ(grid.item(2, 2)->text(),
              m_document.GetColorItemDefMap(m_view->GetViewType())->at(5)->strName);
    EXPECT_TRUE(Child<QCheckBox>(dialog, u"selectionOnly"_qs).isChecked());

    const QPushButton& next = Child<QPushButton>(dialog, u"findNext"_qs);
    EXPECT_FALSE(next.isEnabled());
    ClickGrid(dialog, grid.visualItemRect(grid.item(1, 0)).center());
    EXPECT_EQ(grid.SelectedColor(), 3);
    EXPECT_TRUE(next.isEnabled());
    // Two pixels above the viewport's lower edge, where the three rows no longer reach: a click on
    // empty space takes the choice back, and the search button with it.
    ClickGrid(dialog, {5, grid.viewport()->height() - 2});
    EXPECT_EQ(grid.SelectedColor(), -1) << "below the last row";
    EXPECT_FALSE(next.isEnabled());
}

TEST_F(ColorFind, StepsFromTheTopRowInRowOrderAndCancelLeavesThePointerOnTheLastFind) {
    // Enlarged, so that a cell is several pixels wide and the cross can be turned back into its
    // cell.
    m_view->OnZoom(8);
    // Rows come before columns in the search: (6, 2) is found before (1, 4), although its column
    // lies further right.
    for (const QPoint cell : {QPoint(6, 2), QPoint(1, 4), QPoint(3, 9)}) {
        Canvas().scanLine(cell.y())[cell.x()] = 5;
    }
    tarvex::CColorFindDlg& dialog = Open();
    EXPECT_FALSE(Child<QCheckBox>(dialog, u"selectionOnly"_qs).isEnabled()) << "no selection";
    dialog.OnGridSelect(5);
    dialog.OnFindNext();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(6, 2)) << "the first cell from the top";
    EXPECT_EQ(CrossCell(), QPoint(6, 2));
    EXPECT_EQ(m_view->GetBlinkRows(), std::vector<int>{Canvas().height() - 1 - 2});
    dialog.OnFindNext();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(1, 4));
    dialog.OnFindPrevious();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(6, 2));
    // (6, 2) is the first of the three cells, so a step back from it goes round to the last one.
    dialog.OnFindPrevious();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(3, 9)) << "wrapping to the last cell";

    dialog.OnGridSelect(0);
    dialog.OnGridSelect(5);
    EXPECT_EQ(CrossCell(), QPoint(3, 9)) << "a colour searched before is shown again";
    // The zoom changes between the find and the closing, so the pointer ends on (3, 9) only if it
    // is placed from the cell and not from an earlier pixel position.
    m_view->OnZoom(1);
    dialog.reject();
    EXPECT_EQ(PointerCell(), QPoint(3, 9));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(ColorFind, FirstFindPreviousGivesTheLastCellAndALoneCellIsNotFoundAgain) {
    Canvas().scanLine(2)[6] = 5;
    Canvas().scanLine(9)[3] = 5;
    // The single cell of colour 3, for the search that can find nothing but the cell it already
    // stands on.
    Canvas().scanLine(7)[7] = 3;
    tarvex::CColorFindDlg& dialog = Open();
    dialog.OnGridSelect(5);
    // A first search backwards starts from the top corner and so wraps at once to the last cell of
    // the area.
    dialog.OnFindPrevious();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(3, 9));
    dialog.OnGridSelect(3);
    dialog.OnFindNext();
    EXPECT_TRUE(vektest::boxTexts().empty());
    // The search comes round to (7, 7) again, which does not count as a new find: a message
    // appears and the position stays.
    dialog.OnFindNext();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"not found"_qs})
        << "only the cell at the position";
    EXPECT_EQ(dialog.States().at(3).position, QPoint(7, 7));
}

TEST_F(ColorFind, SelectionOnlyRestartsEveryColourAndAClosedDialogIsMadeAnew) {
    Canvas().scanLine(1)[1] = 5;
    Canvas().scanLine(6)[6] = 5;
    // Columns 4 to 7 and rows 4 to 7, so (6, 6) is inside and (1, 1) outside.
    Select({4, 4, 8, 8});
    tarvex::CColorFindDlg& dialog = Open();
    dialog.OnGridSelect(5);
    dialog.OnFindNext();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(6, 6));
    QCheckBox& selectionOnly = Child<QCheckBox>(dialog, u"selectionOnly"_qs);
    selectionOnly.click();
    EXPECT_EQ(dialog.States().at(5).area, m_document.GetCanvasRect(m_view->GetPageIndex()));
    // Checked separately, because going on from (6, 6) would wrap round to (1, 1) as well; the
    // direction 0 is what shows that the search began anew.
    EXPECT_EQ(dialog.States().at(5).direction, 0) << "the find forgotten";
    dialog.OnFindNext();
    EXPECT_EQ(dialog.States().at(5).position, QPoint(1, 1));

    m_view->OnColorFind();
    EXPECT_EQ(m_view->GetColorFindDlg(), &dialog) << "still open: the same";
    dialog.reject();
    Unselect();
    // Painted after the first dialog was closed, so it can be listed only if the new dialog
    // collects the colours again.
    Canvas().scanLine(3)[3] = 3;
    tarvex::CColorFindDlg& again = Open();
    EXPECT_EQ(again.States().size(), 3u) << "0, 5 and 3 of the whole data area";
}

TEST_F(ColorFind, TheGridKeepsTheColumnWidthsTheUserLeft) {
    // Set on one dialog and read from the next, as a closed dialog is made anew; the width
    // therefore has to outlast the dialog it was set on.
    Open().Grid().setColumnWidth(1, 99);
    m_view->GetColorFindDlg()->reject();
    EXPECT_EQ(Open().Grid().columnWidth(1), 99);
}

// Not a check: renders both dialogs in English and in Chinese as PNG files
// under /tmp/pattern-dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Shots*'.
TEST_F(PatternDialogs, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/pattern-dialog-shots"_qs;
    QDir().mkpath(folder);
    // Painted once for both languages; the undo at the end of each replacement restores the motif
    // for the next round.
    Paint({2, 2}, kMotif);
    Paint({10, 10}, kNewMotif);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        m_view->OnModuleReplace();
        tarvex::CModuleReplaceDlg& replace = *m_view->GetModuleReplaceDlg();
        Select({2, 2, 5, 4});
        replace.OnFindWhat();
        Select({10, 10, 13, 12});
        replace.OnReplaceWith();
        QCoreApplication::processEvents();
        replace.grab().save(u"%1/%2-module-replace.png"_qs.arg(folder, language));
        // Without a selection the whole pattern is searched; otherwise the new block, still
        // selected, would be the only area.
        Unselect();
        replace.OnReplace();
        m_view->EditUndo(1);
        // No event loop runs here and processEvents() leaves deferred deletions waiting, so they
        // are sent by hand before the next dialog opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        m_view->OnColorFind();
        tarvex::CColorFindDlg& find = *m_view->GetColorFindDlg();
        find.Grid().selectRow(1);
        // No click takes place here, so the code of the selected row is handed to the dialog
        // directly.
        find.OnGridSelect(find.Grid().SelectedColor());
        QCoreApplication::processEvents();
        find.grab().save(u"%1/%2-color-find.png"_qs.arg(folder, language));
        // Closed, so that the next round makes a new dialog with its texts in the other language.
        find.reject();
    }
}

}  // namespace
