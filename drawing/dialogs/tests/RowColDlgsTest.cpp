/*
 * Covers inserting and deleting rows and columns, from reading the colour list and checking ranges
 * up to the dialogs and the settings they store. Both dialogs share one numbered set of settings,
 * so a test stores keys before it builds a dialog and reads them back after OK. The public flags
 * m_bRow and m_bUseClip are set between construction and show. One test goes a step further and
 * reads the stored choices through FillSplitParam, the form in which they are passed on.
 */
#include "drawing/dialogs/RowColDlgs.h"
#include "drawing/dialogs/RowColOptions.h"
#include "drawing/objects/FillSplitParam.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/RowColumnShapes.h"
#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using drawtest::button;
using drawtest::edit;
using sketchkit::CDeleteRowColDlg;
using sketchkit::CInsertRowColDlg;
using Colors = std::vector<int>;
using prefsmith::KeyKind;

using drawtest::kDeleteColumn;
using drawtest::kDeleteRow;
using drawtest::kInsertColumn;
using drawtest::kInsertRow;

class RowColDialogs : public StartedStore {};

// Key 16 is the one text setting here, with the colours separated by commas, so it has its own
// getter that fills a string.
QString insertColors() {
    QString text;
    GetInsertRowColStringParameters(16, text);
    return text;
}

TEST_F(RowColDialogs, InsertColoursAreReadWithinTheirBounds) {
    const struct {
        // An empty entry ends the list, so "3,,5" gives just 3. A bad entry is skipped and reading
        // goes on: "0,256,-1,7" gives 7. Colours run from 1 to 255 in plain digits, so a leading
        // space, a plus sign, "1e2" and a number too large for an int are all dropped.
        const char16_t* text;
        Colors colors;
    } cases[] = {{u"3,17,200", {3, 17, 200}}, {u"3,,5", {3}},    {u"", {}},
                 {u"0,256,-1,7", {7}},        {u" 4,x,9", {9}},  {u"9,", {9}},
                 {u"99999999999,2", {2}},     {u"+5,1e2,8", {8}}};
    for (const auto& test : cases) {
        const QString text = QString::fromUtf16(test.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(sketchkit::ParseInsertColors(text), test.colors);
    }
    QStringList many;
    // 300 entries are cut to 256. They are all the same colour, so reading doesn't remove
    // duplicates; that is left to AddInsertColor.
    for (int entry = 0; entry < 300; ++entry) {
        many.push_back(u"1"_qs);
    }
    EXPECT_EQ(sketchkit::ParseInsertColors(many.join(u',')).size(), 256u);
    EXPECT_EQ(sketchkit::FormatInsertColors({3, 17, 200}), u"3,17,200"_qs);
    EXPECT_EQ(sketchkit::FormatInsertColors({}), QString());
}

TEST_F(RowColDialogs, ColourListTakesEachColourOnceAndDropsTheSelectedOnes) {
    Colors colors{7, 8, 9};
    EXPECT_FALSE(sketchkit::AddInsertColor(colors, 8));
    EXPECT_TRUE(sketchkit::AddInsertColor(colors, 10));
    // The positions are unsorted, repeated and partly past the end on purpose. The list is 7, 8,
    // 9, 10, so dropping positions 1, 2 and 3 leaves 7; removal must not let an earlier deletion
    // shift a later position.
    sketchkit::RemoveInsertColors(colors, {1, 3, 2, 1, 12});
    EXPECT_EQ(colors, Colors{7});
}

TEST_F(RowColDialogs, RangeAndCustomNumbersAreCheckedInOrder) {
    using Field = sketchkit::RowColOptions::Field;
    // The arguments run column, row, column, row. Both ranges therefore begin and end at the same
    // place, column 2 and row 5, and each is refused until its end is raised.
    auto options = sketchkit::InsertRowColOptions::Load(2, 5, 2, 5);
    options.mode = sketchkit::RowColOptions::kCustomMode;
    options.insertNumber = 0;
    options.passNumber = 0;
    EXPECT_EQ(options.Check()->field, Field::RowEnd);
    options.rowEnd = 6;
    EXPECT_EQ(options.Check()->field, Field::ColEnd);
    options.colEnd = 3;
    EXPECT_EQ(options.Check()->text, u"please input number"_qs);
    options.insertNumber = 2;
    EXPECT_EQ(options.Check()->text, u"please input interval"_qs);
    // The pass number is still 0 here, which mode 3 ignores.
    options.mode = 3;
    EXPECT_FALSE(options.Check()) << "only the custom pattern needs its numbers";
}

TEST_F(RowColDialogs, InsertDialogStoresItsKeysForTheTool) {
    SetInsertRowColStringParameters(16, u"3,17"_qs);
    // The range is columns 1 to 4 and rows 5 to 9, because the arguments alternate between column
    // and row.
    CInsertRowColDlg dialog(1, 5, 4, 9, kInsertRow);
    dialog.m_bRow = true;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Insert Row"_qs);
    EXPECT_FALSE(button(dialog, u"add").isEnabled());
    EXPECT_FALSE(button(dialog, u"useClipData").isEnabled()) << "no pattern in the clipboard";
    dialog.findChildren<QRadioButton*>()[6]->click();  // Custom...
    ASSERT_TRUE(edit(dialog, u"insertNumber").isEnabled());
    edit(dialog, u"insertNumber").setText(u"2"_qs);
    edit(dialog, u"passNumber").setText(u"3"_qs);
    button(dialog, u"splitFuncLine").click();
    button(dialog, u"assignColor").click();
    ASSERT_TRUE(button(dialog, u"add").isEnabled());
    // The handler is set up before the click on "add", since the calculator is modal and holds up
    // that click until it closes. Keys 2, 0, 0 and OK enter colour 200.
    vektest::whenModal<prefsmith::CStandardCalculatorDlg>(
        [](prefsmith::CStandardCalculatorDlg& calculator) {
            for (const int digit : {2, 0, 0}) {
                calculator.keypad().keyButton(KeyKind::Digit, digit)->click();
            }
            calculator.keypad().keyButton(KeyKind::Ok)->click();
        });
    button(dialog, u"add").click();
    EXPECT_EQ(drawtest::control<prefsmith::CustomList>(dialog, u"colors").rowCount(), 3);
    button(dialog, u"ok").click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    // Key 0 is the custom mode 6, key 1 the pass number 3 and key 2 the insert number 2. Keys 5
    // and 6 are the columns 1 to 4, keys 7 and 8 the rows 5 to 9, and key 10 is the function line
    // switch.
    const int expected[] = {6, 3, 2, 0, 0, 1, 4, 5, 9, 0, 1, 0, 0};
    for (int key = 0; key <= 12; ++key) {
        EXPECT_EQ(GetInsertRowColParameters(key), expected[key]) << key;
    }
    EXPECT_EQ(GetInsertRowColParameters(15), 1);
    EXPECT_EQ(insertColors(), u"3,17,200"_qs);
    // No dialog is handed over, so the numbers and colours must come from the settings just
    // stored.
    const stitchbed::SplitParamTag split =
        sketchkit::FillSplitParam(kInsertRow, nullptr, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(split.insertNumber, 2);
    EXPECT_EQ(split.passNumber, 3);
    EXPECT_EQ(split.insertColors, (std::vector<std::uint32_t>{3, 17, 200}));
}

TEST_F(RowColDialogs, InsertDialogRefusesAOneRowRange) {
    // Rows begin and end at 5, and an end equal to the begin is refused. Raising it to 6 is the
    // smallest change that passes.
    CInsertRowColDlg dialog(1, 5, 4, 5, kInsertRow);
    dialog.show();
    button(dialog, u"ok").click();
    EXPECT_TRUE(dialog.isVisible());
    drawtest::expectRefused(dialog, u"The begin position must be less than the end position"_qs,
                            edit(dialog, u"rowEnd"));
    EXPECT_EQ(GetInsertRowColParameters(8), 0) << "nothing is written";
    edit(dialog, u"rowEnd").setText(u"6"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(RowColDialogs, InsertDialogDeletesTheSelectedColoursAndTakesTheClipboard) {
    // Key 15 switches colour assignment on before the dialog opens, so the colour list can be
    // edited straight away.
    SetInsertRowColParameters(15, 1);
    SetInsertRowColStringParameters(16, u"7,8,9"_qs);
    CInsertRowColDlg dialog(0, 0, 1, 1, kInsertColumn);
    dialog.m_bUseClip = true;
    dialog.show();
    EXPECT_TRUE(button(dialog, u"splitFuncLine").isHidden());
    QAbstractButton& useClip = button(dialog, u"useClipData");
    ASSERT_TRUE(useClip.isEnabled());
    EXPECT_FALSE(button(dialog, u"fillAvailable").isEnabled());
    // The fill option opens only once the clipboard switch is on; having a pattern available isn't
    // enough.
    useClip.click();
    EXPECT_TRUE(button(dialog, u"fillAvailable").isEnabled());

    auto& colors = drawtest::control<prefsmith::CustomList>(dialog, u"colors");
    // Select without a clear flag adds to the selection, so positions 1 and 2, the colours 8 and
    // 9, are deleted together.
    colors.selectionModel()->select(colors.model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    colors.selectionModel()->select(colors.model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    button(dialog, u"delete").click();
    ASSERT_EQ(colors.rowCount(), 1);
    EXPECT_EQ(colors.item(0, 0)->data(Qt::UserRole).toInt(), 7);
    button(dialog, u"ok").click();
    EXPECT_EQ(insertColors(), u"7"_qs);
    EXPECT_EQ(GetInsertRowColParameters(11), 1);
}

TEST_F(RowColDialogs, DeleteColourMustBeAColourIndex) {
    CDeleteRowColDlg dialog(0, 0, 2, 2, kDeleteRow);
    dialog.m_bRow = true;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Delete Row"_qs);
    QLineEdit& colour = edit(dialog, u"deleteColor");
    EXPECT_FALSE(colour.isEnabled());
    // Switched on first so that the next click has something to undo: assigning a colour must
    // uncheck and close this switch, and close the mode buttons too.
    button(dialog, u"splitFuncLine").click();
    button(dialog, u"assignColor").click();
    ASSERT_TRUE(colour.isEnabled());
    EXPECT_FALSE(button(dialog, u"splitFuncLine").isChecked());
    EXPECT_FALSE(button(dialog, u"splitFuncLine").isEnabled());
    EXPECT_FALSE(dialog.findChildren<QRadioButton*>()[0]->isEnabled());
    colour.setText(u"256"_qs);
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"Number is Too Bigger"_qs, colour);
    colour.setText(u"255"_qs);
    button(dialog, u"ok").click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetInsertRowColParameters(13), 1);
    EXPECT_EQ(GetInsertRowColParameters(14), 255);
    // The function line switch was clicked on earlier, so 0 proves that its cleared state is what
    // gets stored.
    EXPECT_EQ(GetInsertRowColParameters(10), 0);
}

TEST_F(RowColDialogs, ColumnCommandsHideAndClearTheFunctionLineSwitch) {
    // Starting from 1 shows that OK writes 0 for columns, and doesn't merely hide the switch and
    // leave an old value behind.
    SetInsertRowColParameters(10, 1);
    for (const int shape : {kInsertColumn, kDeleteColumn}) {
        SCOPED_TRACE(shape);
        std::unique_ptr<sketchkit::RowColDialog> dialog;
        if (shape == kInsertColumn) {
            dialog = std::make_unique<CInsertRowColDlg>(0, 0, 1, 1, shape);
        } else {
            dialog = std::make_unique<CDeleteRowColDlg>(0, 0, 1, 1, shape);
        }
        dialog->show();
        EXPECT_TRUE(button(*dialog, u"splitFuncLine").isHidden());
        button(*dialog, u"ok").click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(GetInsertRowColParameters(10), 0);
        // OK has just cleared the key, so it is set again for the next command in the loop.
        SetInsertRowColParameters(10, 1);
    }
}

TEST_F(RowColDialogs, CancelWritesNothing) {
    CDeleteRowColDlg dialog(0, 0, 3, 3, kDeleteColumn);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Delete Col"_qs);
    dialog.reject();
    // Key 6 is the column end, which would read 3 had the cancelled range been written.
    EXPECT_EQ(GetInsertRowColParameters(6), 0);
}

}  // namespace
