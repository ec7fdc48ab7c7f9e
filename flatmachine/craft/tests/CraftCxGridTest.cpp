// The craft row grids and the cycle grid over their models, on a fresh
// settings store.
#include "flatmachine/craft/grids/CraftCxCycleGridCtrl.h"
#include "flatmachine/craft/grids/CraftCxGridCtrl.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorPopup.h"
#include "settings/controls/FloatEdit.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/SentKeys.h"
#include "settings/tests/StartedStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxCycleGridCtrl;
using velmar::CCraftCxGridCtrl;
using velmar::CraftCxPartRows;
using Column = CCraftCxGridCtrl::Column;
using prefsmith::KeyKind;

// Fixture that joins a fresh settings store to one set of part rows and one grid over them. Tests
// enter values through the grid's cells or its editors and then read m_parts, so they check what
// was stored as well as what is displayed.
class CraftCxGrid : public StartedStore {
protected:
    // Each call replaces m_grid and destroys the grid before it, so a reference from an earlier
    // call must not be used afterwards. The rows live in m_parts and keep their contents.
    CCraftCxGridCtrl& Grid(velmar::CraftCxPart part) {
        m_grid = std::make_unique<CCraftCxGridCtrl>(m_parts.Rows(part),
                                                    m_parts.Rows(CraftCxPartRows::Opposite(part)));
        return *m_grid;
    }
    // Sets the cell's edit value directly, with no editor opened; the item must already exist.
    void Type(int row, int column, double value) {
        m_grid->item(row, column)->setData(Qt::EditRole, value);
    }
    // A closed editor lingers until deleted later; the open one is shown.
    prefsmith::FloatEdit& OpenEdit() const {
        for (prefsmith::FloatEdit* edit : m_grid->findChildren<prefsmith::FloatEdit*>())
            if (edit->isVisible())
                return *edit;
        // The result is a reference, so a missing editor cannot be reported as null; the exception
        // ends the test instead.
        throw std::logic_error("no open cell editor");
    }
    prefsmith::CStandardCalculator& OpenKeypad() {
        // The keypad is opened by a double click on the cell editor. sendEvent delivers it before
        // returning, so the popup can be looked up among the editor's children straight away.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&OpenEdit(), &click);
        auto* popup = OpenEdit().findChild<prefsmith::CStandardCalculatorPopup*>();
        if (popup == nullptr)
            throw std::logic_error("no keypad");
        return popup->keypad();
    }
    // Matches the whole text, case included. Null means that the menu has no such entry, which the
    // clipboard test relies on for Select All.
    QAction* Action(QMenu& menu, const QString& text) {
        for (QAction* action : menu.findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Declared before m_grid so that it is destroyed after it: the grid is built on references
    // into these rows.
    CraftCxPartRows m_parts;
    std::unique_ptr<CCraftCxGridCtrl> m_grid;
};

TEST_F(CraftCxGrid, CellsFollowTheNeedleAndRevolutionModes) {
    SetCraftCxParameters(CraftCxNeedleMode, 0);
    SetCraftCxParameters(CraftCxRevolutionMode, 0);
    CCraftCxGridCtrl& body = Grid(velmar::PartLeftBody);
    EXPECT_EQ(body.columnCount(), 15);
    Type(0, Column::NeedleColumn, 5);
    Type(0, Column::RevolutionColumn, 7);
    // With both modes at 0 the left body stores a typed 5 as -5, and 7 revolutions as 7 / 2 = 3.5.
    EXPECT_EQ(m_parts.Rows(velmar::PartLeftBody).GetRowData(0)->Needle, -5);
    EXPECT_DOUBLE_EQ(m_parts.Rows(velmar::PartLeftBody).GetRowData(0)->revolutions, 3.5);

    SetCraftCxParameters(CraftCxRevolutionMode, 1);
    SetCraftCxParameters(CraftCxNeedleMode, 1);
    // The grid already exists, so the changed modes are applied to it here. The cells then show
    // the stored 3.5 and -5 as they are.
    body.ApplyCraftSettings();
    EXPECT_DOUBLE_EQ(body.item(0, Column::RevolutionColumn)->data(Qt::EditRole).toDouble(), 3.5);
    EXPECT_EQ(body.item(0, Column::NeedleColumn)->data(Qt::EditRole).toInt(), -5);
    EXPECT_EQ(body.horizontalHeaderItem(Column::RevolutionColumn)->text(), u"Revolution"_qs);

    SetCraftCxParameters(CraftCxNeedleMode, 0);
    // This destroys the body grid, so body is not used from here on. The neck keeps the sign as
    // typed: 5 is stored as 5 in the same needle mode.
    CCraftCxGridCtrl& neck = Grid(velmar::PartLeftNeck);
    EXPECT_EQ(neck.columnCount(), 7);
    Type(0, Column::NeedleColumn, 5);
    EXPECT_EQ(m_parts.Rows(velmar::PartLeftNeck).GetRowData(0)->Needle, 5);
}

TEST_F(CraftCxGrid, AutoHideAndTheClipRow) {
    SetCraftCxParameters(CraftCxAutoHide, 1);
    CCraftCxGridCtrl& body = Grid(velmar::PartLeftBody);
    Type(2, Column::NeedleColumn, -4);
    // The hide cell was never typed into: the -4 in the needle cell filled it with 3.
    EXPECT_EQ(body.item(2, Column::HideColumn)->data(Qt::EditRole).toInt(), 3);
    // OnOther takes no row, so the row to clip is made current first. The clip then sets the hide
    // value of 3 back to 0.
    body.setCurrentCell(2, Column::MarginColumn);
    body.OnOther(velmar::OtherClip);
    EXPECT_EQ(body.item(2, Column::HideColumn)->data(Qt::EditRole).toInt(), 0);
    EXPECT_TRUE(body.item(2, Column::NeedleColumn)->flags() & Qt::ItemIsEditable);
}

TEST_F(CraftCxGrid, NeedleCellsTakeNarrowingsAndTabMovesBetweenCells) {
    SetMainParameters(MainCalculator, 1);
    CCraftCxGridCtrl& body = Grid(velmar::PartLeftBody);
    // OpenEdit accepts only visible editors, and a child widget is not visible until its parent is
    // shown.
    body.show();
    const auto needleOf = [&](int row) {
        return m_parts.Rows(velmar::PartLeftBody).GetRowData(row)->Needle;
    };

    body.setCurrentCell(0, Column::NeedleColumn);
    body.activatePage();
    typeText(OpenEdit(), u"-4"_qs);
    pressKey(OpenEdit(), Qt::Key_Tab);
    EXPECT_EQ(needleOf(0), -4);
    EXPECT_EQ(body.currentColumn(), Column::TimesColumn);
    // Tab has stored the -4 and opened an editor in the next cell, so OpenEdit must be asked
    // again; the earlier editor is no longer the open one.
    pressKey(OpenEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(body.currentColumn(), Column::NeedleColumn);

    body.setCurrentCell(1, Column::NeedleColumn);
    body.activatePage();
    prefsmith::CStandardCalculator& keypad = OpenKeypad();
    typeText(keypad, u"-4"_qs);
    // The key goes to the keypad, not to the cell editor, yet one Tab both stores the value and
    // moves the grid one cell on in the same row.
    pressKey(keypad, Qt::Key_Tab);
    EXPECT_EQ(needleOf(1), -4);
    EXPECT_EQ(std::pair(body.currentRow(), body.currentColumn()),
              std::pair(1, int{Column::TimesColumn}));

    body.setCurrentCell(2, Column::NeedleColumn);
    body.activatePage();
    prefsmith::CStandardCalculator& clicked = OpenKeypad();
    // Digit first, then sign: 3 becomes -3.
    clicked.keyButton(KeyKind::Digit, 3)->click();
    clicked.keyButton(KeyKind::Sign)->click();
    pressKey(clicked, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(needleOf(2), -3);
    EXPECT_EQ(body.currentColumn(), Column::RevolutionColumn);
    letGoOfModifiers(OpenEdit());
}

TEST_F(CraftCxGrid, CopyAndPasteThroughTheClipboard) {
    CCraftCxGridCtrl& body = Grid(velmar::PartLeftBody);
    // Margins of 30, 40 and 50 in rows 3 to 5 let the paste be recognised by value.
    for (int row = 3; row <= 5; ++row)
        Type(row, Column::MarginColumn, row * 10);
    body.setCurrentCell(3, Column::MarginColumn);
    // The range comes after setCurrentCell, which by itself changes the selection. The arguments
    // are top, left, bottom, right, so three rows are selected.
    body.setRangeSelected(QTableWidgetSelectionRange(3, 1, 5, 2), true);
    body.OnCopy();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    // The clip takes 4 bytes plus 124 for each row, 376 here. A change to the row record's size
    // changes this format too.
    EXPECT_EQ(clip->data(QString::fromLatin1(velmar::kCraftCxMimeType)).size(), 4 + 3 * 124);

    body.clearSelection();
    body.setCurrentCell(0, Column::MarginColumn);
    body.OnPaste(velmar::CraftCxRows::PasteMode::Insert);
    // Inserting at row 0 adds the three rows to the 16 already there, and the number column runs
    // on to 19.
    EXPECT_EQ(body.rowCount(), 19);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(body.item(row, Column::MarginColumn)->data(Qt::EditRole).toInt(), 30 + row * 10);
    EXPECT_EQ(body.item(18, Column::NumberColumn)->text(), u"19"_qs);

    std::unique_ptr<QMenu> menu(body.BuildMenu());
    EXPECT_TRUE(Action(*menu, u"Insert Mode"_qs)->isEnabled());
    EXPECT_FALSE(Action(*menu, u"Cycle"_qs)->isEnabled());
    EXPECT_EQ(Action(*menu, u"Select All"_qs), nullptr);
}

TEST_F(CraftCxGrid, TheCycleGridFollowsDeletedRows) {
    CCraftCxGridCtrl& body = Grid(velmar::PartLeftBody);
    CCraftCxCycleGridCtrl cycles(m_parts.Cycles());
    // The handler holds a reference to the local cycles grid, while body belongs to the fixture
    // and outlives it. No row may change through body once cycles is gone.
    body.SetChangedHandler([&] { cycles.Refresh(); });
    ASSERT_TRUE(m_parts.Rows(velmar::PartLeftBody).AddCycle(2, 4, 3));
    // AddCycle works on the rows directly and not through body, so the cycle grid is refreshed by
    // hand.
    cycles.Refresh();
    EXPECT_EQ(cycles.item(0, CCraftCxCycleGridCtrl::StartColumn)->data(Qt::EditRole).toInt(), 2);
    body.setCurrentCell(3, Column::MarginColumn);
    // Deleting through the grid needs no Refresh call here, as the changed handler is in place.
    // One of the 16 rows goes, leaving 15.
    body.OnDelete();
    EXPECT_EQ(body.rowCount(), 15);
    EXPECT_EQ(cycles.rowCount(), 5);

    // Edits also run the other way, from cell to model: a checked box is stored as 1 in Body, and
    // the typed 4 becomes CycleTimes.
    cycles.item(0, CCraftCxCycleGridCtrl::BodyColumn)->setCheckState(Qt::Checked);
    cycles.item(0, CCraftCxCycleGridCtrl::TimesColumn)->setData(Qt::EditRole, 4);
    EXPECT_EQ(m_parts.Cycles().Rows()[0].Body, 1);
    EXPECT_EQ(m_parts.Cycles().Rows()[0].CycleTimes, 4);
}

}  // namespace
