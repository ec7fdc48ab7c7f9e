// The change-colour dialog, its grid and its .RCS files.
#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/dialogs/GridColorItem.h"
#include "drawing/dialogs/RcsFile.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/view/CenterCell.h"
#include "drawing/view/NetworkView.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/SentKeys.h"
#include "settings/tests/StartedStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using drawtest::button;
using drawtest::control;
using sketchkit::CChgClrGridCtrl;
using sketchkit::ColorReplacementPair;
using Pairs = std::vector<ColorReplacementPair>;

// A view that keeps the cell of the last centre message it got.
class CentringView : public sketchkit::CNetworkView {
public:
    std::optional<QPoint> centred;

protected:
    // The message carries a pointer to the cell in wParam. The coordinates are copied out, so
    // centred stays valid whatever becomes of that pointer. Other custom events are swallowed here
    // and do not reach the base view.
    void customEvent(QEvent* event) override {
        const platform::WindowMessage* message = platform::WindowMessage::from(event);
        if (message != nullptr && message->number() == sketchkit::kCenterCellMessage) {
            const auto* cell = reinterpret_cast<const sketchkit::CenterCellTag*>(message->wParam());
            centred = QPoint(cell->x, cell->y);
        }
    }
};

// Members are destroyed in reverse order, so the dialog goes before the action, the view and the
// document whose items it points to. Keep this order when adding members.
class ReplaceColor : public StartedStore {
protected:
    ReplaceColor() {
        // Colours 1, 2 and 4 in the picked area, 3 below it.
        QImage& canvas = *document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {4, 4}, 1).pBitmap;
        canvas.setPixel(2, 1, 2);
        canvas.setPixel(3, 2, 4);
        canvas.setPixel(1, 3, 3);
        view.SetDocument(&document);
        view.SetPageIndex(0);
        // The rectangle covers rows 0 to 2, so the 3 set at row 3 stays out of the action's
        // colours. The dialog below is built from this action, which therefore has to exist first.
        action = std::make_unique<sketchkit::CChgClrAction>(
            view, platform::Rect{0, 0, 4, 3}, sketchkit::CChgClrAction::Scope::Inside);
        dialog = std::make_unique<sketchkit::CChgColorDlg>(&document.m_items, *action, view);
    }
    CChgClrGridCtrl& grid() const { return dialog->Grid(); }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    drawtest::TestDocument document;
    CentringView view;
    std::unique_ptr<sketchkit::CChgClrAction> action;
    std::unique_ptr<sketchkit::CChgColorDlg> dialog;
};

// Rows come in ascending colour number: 1, 2 and 4 sit in rows 0, 1 and 2. The other tests of this
// fixture count on that when they address a row.
TEST_F(ReplaceColor, TheGridListsTheAreasColoursTickedWithThemselves) {
    ASSERT_EQ(grid().rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(grid().IsHeld(row));
        EXPECT_EQ(grid().Replacement(row), grid().Source(row));
    }
    EXPECT_EQ(grid().Source(2), 4);
    const auto* source =
        static_cast<const sketchkit::CGridColorItem*>(grid().item(0, CChgClrGridCtrl::kSource));
    // The cell holds the item's colour value, while Source() gives its number: row 0 is number 1
    // and so shows kItemColors[1].
    EXPECT_EQ(source->GetColor(), drawtest::kItemColors[1]);
    dialog->show();
    EXPECT_EQ(control<QLabel>(*dialog, u"items").text(), u"3 Items"_qs);
}

// The three messages come from OK with no tick, swap with one tick and swap with three. Swap needs
// exactly two, and a refusal leaves the dialog open.
TEST_F(ReplaceColor, OkAndSwapNeedTheirTicks) {
    dialog->show();
    control<QCheckBox>(*dialog, u"selectAll").click();
    EXPECT_EQ(grid().HeldCount(), 0);
    button(*dialog, u"ok").click();
    grid().SetHeld(0, true);
    button(*dialog, u"swap").click();
    grid().SelectAll(true);
    button(*dialog, u"swap").click();
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"please hold color first"_qs, u"please hold two colors"_qs,
                                    u"please hold two colors"_qs}));
    EXPECT_TRUE(dialog->isVisible());
}

// The map goes from a source colour to its replacement and its tick. With 3 and 7 ticked, each
// takes the other's number as its replacement.
TEST_F(ReplaceColor, SwappingTwoColoursExchangesThem) {
    document.addItem(7, 0xFF808080);
    CChgClrGridCtrl::ChangeMap changes{{3, {3, true}}, {7, {7, true}}, {1, {1, false}}};
    CChgClrGridCtrl::Setup setup;
    setup.items = &document.m_items;
    CChgClrGridCtrl swapGrid(changes, setup);
    swapGrid.Apply(changes, true);
    // A swap drops the unticked colour 1 from the map, unlike OK, which keeps an unticked row with
    // keep set to false.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.at(3).code, 7);
    EXPECT_EQ(changes.at(7).code, 3);
}

// Row 1 is given 200, which has no colour item, so its cell shows a question mark and OK leaves
// colour 2 out. Entries remain for 1, now replaced by 3, and for 4, present but not kept.
TEST_F(ReplaceColor, OkWritesEveryRowAndLeavesOutUnknownReplacements) {
    grid().SetReplacement(0, 3);
    grid().SetReplacement(1, 200);
    grid().SetHeld(2, false);
    EXPECT_EQ(grid().item(1, CChgClrGridCtrl::kReplace)->text(), u"?"_qs);
    EXPECT_EQ(
        static_cast<const sketchkit::CGridColorItem*>(grid().item(0, CChgClrGridCtrl::kReplace))
            ->GetColor(),
        drawtest::kItemColors[3]);
    button(*dialog, u"ok").click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK writes into the action's own map, so the outcome is read from the action and not from the
    // dialog.
    const auto& changes = action->GetReplacements();
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.at(1).code, 3);
    EXPECT_FALSE(changes.at(4).keep);
}

// A digit that follows soon enough is appended as current * 10 + digit, so 1 then 2 gives 12.
// After a pause, with no earlier digit, or when the result would pass 255, the digit starts a new
// number: 25 then 6 would make 256, so 6 remains.
TEST_F(ReplaceColor, DigitsTypedQuicklyMakeOneNumberBelow256) {
    struct Case {
        const char* name;
        int current;
        int digit;
        std::optional<qint64> since;
        int number;
    };
    for (const Case& c : {Case{"1 then 2", 1, 2, 100, 12}, Case{"after a pause", 1, 2, 800, 2},
                          Case{"the first digit", 7, 2, std::nullopt, 2},
                          Case{"25 then 6", 25, 6, 10, 6}, Case{"25 then 5", 25, 5, 10, 255}}) {
        EXPECT_EQ(CChgClrGridCtrl::TypedNumber(c.current, c.digit, c.since), c.number) << c.name;
    }
    dialog->show();
    // Typed digits go to the row of the current cell, so one has to be set first.
    grid().setCurrentCell(0, CChgClrGridCtrl::kNumber);
    typeText(grid(), u"12"_qs);
    EXPECT_EQ(grid().Replacement(0), 12);
}

// What a canvas click does depends on the grid's current row. With none, it toggles the tick of
// the row whose source is that colour; with one, it sets that row's replacement, even to a colour
// such as 3 that is no source here.
TEST_F(ReplaceColor, ACanvasClickReplacesTheSelectedRowOrTogglesTheRowOfItsColour) {
    dialog->show();
    dialog->SelectColor(4);
    EXPECT_FALSE(grid().IsHeld(2));
    grid().setCurrentCell(1, CChgClrGridCtrl::kNumber);
    dialog->SelectColor(3);
    EXPECT_EQ(grid().Replacement(1), 3);
}

TEST_F(ReplaceColor, ADoubleClickCentresTheViewOnTheFirstCellOfTheColour) {
    dialog->show();
    // visualItemRect answers in viewport coordinates, which is why the event is sent to the
    // viewport and not to the grid itself.
    const QRect cell = grid().visualItemRect(grid().item(1, CChgClrGridCtrl::kNumber));
    QMouseEvent click(QEvent::MouseButtonDblClick, cell.center(),
                      grid().viewport()->mapToGlobal(cell.center()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &click);
    ASSERT_TRUE(view.centred.has_value());
    // Row 1 is colour 2, whose one cell was set at (2, 1). The message has to arrive before
    // sendEvent returns, as no event loop runs in between.
    EXPECT_EQ(*view.centred, QPoint(2, 1));
}

// The layout is two version bytes, a four-byte row count of 3, a four-byte data length of 6, both
// low byte first, then a source and a replacement byte per row: 2 + 4 + 4 + 6 = 16.
TEST_F(ReplaceColor, ThreeRowsSaveAsSixteenBytesAndLoadBack) {
    grid().SetReplacement(0, 3);
    // The file name is scripted before the action is triggered, because the file prompt is
    // answered during trigger().
    vektest::presenter().scriptFile(path(u"three.rcs"_qs));
    control<QAction>(*dialog, u"save").trigger();
    QFile saved(path(u"three.rcs"_qs));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, QByteArray::fromHex("0001"
                                         "03000000"
                                         "06000000"
                                         "0103"
                                         "0202"
                                         "0404"));
    QString folderKept;
    GetMainStringParameters(MainRcsPath, folderKept);
    EXPECT_EQ(folderKept, folder.path() + u'/');

    // Changed away from the saved 3, or the check after loading would pass even if nothing were
    // loaded.
    grid().SetReplacement(0, 0);
    vektest::presenter().scriptFile(path(u"three.rcs"_qs));
    control<QAction>(*dialog, u"load").trigger();
    EXPECT_EQ(grid().Replacement(0), 3);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
}

// The length L decides how many pairs are read: 3 bytes hold one whole pair, and the odd byte is
// dropped although the row count says 2. A wrong version, a row count of zero, a length beyond the
// data or a cut header gives nullopt, not an empty list.
TEST_F(ReplaceColor, FilesLoadOnlyTheWholePairsTheyHold) {
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<Pairs> pairs;
    };
    for (const Case& c : {
             Case{"two pairs", QByteArray::fromHex("0001020000000400000001030204"),
                  Pairs{{1, 3}, {2, 4}}},
             Case{"L below 2n", QByteArray::fromHex("00010200000003000000010302"), Pairs{{1, 3}}},
             Case{"version 257", QByteArray::fromHex("010101000000020000000103"), std::nullopt},
             Case{"no rows", QByteArray::fromHex("000100000000020000000103"), std::nullopt},
             Case{"L beyond the file", QByteArray::fromHex("000101000000ffffffff0103"),
                  std::nullopt},
             Case{"no length", QByteArray::fromHex("00010100"), std::nullopt},
         }) {
        EXPECT_EQ(sketchkit::ReadRcsFile(c.file), c.pairs) << c.name;
    }
}

// The two messages belong to x.RC, refused for its name, and to missing.RCS, which cannot be
// opened. The file of another version between them adds no message and changes no row.
TEST_F(ReplaceColor, NamesOtherThanRcsAreRefusedAndOtherVersionsLoadSilently) {
    QFile other(path(u"other.RCS"_qs));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Apart from its version this file is complete and maps 1 to 3, so row 0 still showing 1
    // proves that the version alone kept it out.
    other.write(QByteArray::fromHex("010101000000020000000103"));
    other.close();
    for (const QString& name : {u"x.RC"_qs, u"other.RCS"_qs, u"missing.RCS"_qs}) {
        vektest::presenter().scriptFile(path(name));
        control<QAction>(*dialog, u"load").trigger();
    }
    EXPECT_EQ(grid().Replacement(0), 1);
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"file error"_qs, u"can not open file"_qs}));
}

}  // namespace
