/*
 * Checks how property items paint themselves, keep their values and work with their editors.
 * Painting cases draw an item into an image and read single pixels back. Editing cases use the
 * OneCell fixture, which puts an item into a one-cell grid, lets the delegate open its editor and
 * then looks for the change in the item. Some editors have a button that runs a modal dialog,
 * which the fixture handles from a timer while the click is still in progress.
 */
#include "settings/controls/CustomGrid.h"
#include "settings/controls/FontColourDialog.h"
#include "settings/controls/IconCombo.h"
#include "settings/controls/ItemSliderCtrl.h"
#include "settings/controls/PropertyItemDelegate.h"
#include "settings/controls/PropertyItems.h"
#include "settings/controls/SelectDlg.h"
#include "settings/pages/ColorButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QPixmap swatch(Qt::GlobalColor colour) {
    QPixmap image(16, 16);
    image.fill(colour);
    return image;
}

QList<QPixmap> images() {
    // Index 0 is red and index 1 blue, so one pixel tells which image was drawn.
    return {swatch(Qt::red), swatch(Qt::blue)};
}

// What an item paints into a white cell of 80 x 20 pixels.
QImage painted(const prefsmith::PropertyItem& item) {
    QImage cell(80, 20, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    // The option names no widget, so an item has to paint without one.
    QStyleOptionViewItem option;
    option.rect = cell.rect();
    option.state = QStyle::State_Enabled;
    EXPECT_TRUE(item.paint(painter, option));
    return cell;
}

// A one-cell grid that edits its item through the item's own editor.
class OneCell : public testing::Test {
protected:
    OneCell() : table(1, 1) {
        table.setColumnWidth(0, 200);
        table.show();
    }

    template <class Editor>
    Editor* edit(prefsmith::PropertyItem* item) {
        // The table takes ownership of the item, which is why the tests create items with new and
        // do not delete them.
        table.setItem(0, 0, item);
        table.edit(table.model()->index(0, 0));
        // Gives null when the opened editor is of another type, so callers that use the result
        // assert it first.
        return dynamic_cast<Editor*>(
            static_cast<prefsmith::PropertyItemDelegate*>(table.itemDelegate())->openEditor());
    }

    // Presses the cell's ellipsis button; `inDialog` handles the modal dialog
    // the button runs.
    template <class Dialog>
    void chooseWith(const std::function<void(Dialog&)>& inDialog) {
        QToolButton* button = table.findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        bool handled = false;
        // Must be queued before the click, because click() does not return until the dialog
        // closes. The timer then fires inside the dialog's own event loop, and the captured locals
        // are still alive because this function is waiting in click().
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            handled = true;
            inDialog(*dialog);
        });
        button->click();
        // Fails when the button opened no dialog, as the timer has then had no event loop to fire
        // in.
        EXPECT_TRUE(handled);
    }

    void clickCell() {
        const QPoint at = table.visualRect(table.model()->index(0, 0)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons still held after the event, so a release carries the left
            // button as its cause but none as held.
            QMouseEvent event(type, at, table.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(table.viewport(), &event);
        }
    }

    prefsmith::CustomGrid table;
};

TEST(GridItems, IconListItemShowsImageAndNameOfAValidIndexOnly) {
    prefsmith::IconListItem item(1, images(), {"Knit", "Tuck"});
    EXPECT_EQ(item.text(), "Tuck");
    EXPECT_EQ(item.options(), QStringList({"0", "1"}));
    EXPECT_EQ(painted(item).pixelColor(10, 10), QColor(Qt::blue));

    // Neither a text that is no number nor a negative index picks an image, so the cell stays
    // white.
    for (const QVariant& unusable : {QVariant(u"x"_qs), QVariant(-1), QVariant(QString())}) {
        item.setData(Qt::EditRole, unusable);
        EXPECT_EQ(painted(item).pixelColor(10, 10), QColor(Qt::white))
            << unusable.toString().toStdString();
        // The value is kept as it was given; what is missing is just the picture.
        EXPECT_EQ(item.data(Qt::EditRole), unusable);
    }
}

TEST(GridItems, IconGridItemShowsItsImageAndIsNotEdited) {
    const prefsmith::IconGridItem item(images(), 0);
    EXPECT_FALSE(item.flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(item.text(), "");
    const QImage cell = painted(item);
    EXPECT_EQ(cell.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(cell.pixelColor(0, 10), QColor(Qt::white));  // a pixel inside the cell
    // Pixel 10 is coloured while 0 and 30 are not, so the image has a margin on the left and is
    // not stretched over the cell.
    EXPECT_EQ(cell.pixelColor(30, 10), QColor(Qt::white));
    // Index 5 with two images paints nothing.
    EXPECT_EQ(painted(prefsmith::IconGridItem(images(), 5)).pixelColor(10, 10), QColor(Qt::white));
}

TEST(GridItems, IconComboLinesMakeRoomForImageAndWidestName) {
    const QFontMetrics metrics(QApplication::font());
    const int widest = metrics.horizontalAdvance(u"Transfer"_qs);
    // The image gets 6 pixels more in both directions, 16 + 6 = 22, and a name adds its width and
    // a gap of 3.
    EXPECT_EQ(prefsmith::IconCombo::lineSize({16, 16}, {}, metrics), QSize(22, 22));
    EXPECT_EQ(prefsmith::IconCombo::lineSize({16, 16}, {"Knit", "Transfer"}, metrics),
              QSize(widest + 3 + 22, std::max(metrics.height(), 22)));
    // A flat image needs just 2 + 6 = 8 pixels, so the font decides the height.
    EXPECT_EQ(prefsmith::IconCombo::lineSize({16, 2}, {"Knit"}, metrics).height(),
              metrics.height());
}

TEST_F(OneCell, AChoiceInTheIconComboBecomesTheIndex) {
    auto* item = new prefsmith::IconListItem(u"creator's"_qs, images(), {"Knit", "Tuck"});
    auto* combo = edit<prefsmith::IconCombo>(item);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Tuck");
    combo->setCurrentIndex(1);
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the test sends it by
    // hand.
    emit combo->activated(1);
    EXPECT_EQ(item->data(Qt::EditRole), QVariant(1));
}

TEST_F(OneCell, AClickOnAButtonItemSendsItsCommand) {
    std::vector<unsigned> sent;
    auto* button =
        new prefsmith::ButtonItem(u"Reset"_qs, 42810, [&](unsigned id) { sent.push_back(id); });
    table.setItem(0, 0, button);
    EXPECT_FALSE(button->flags().testFlag(Qt::ItemIsEditable));
    painted(*button);  // drawn outside any table too
    clickCell();
    // Comparing the whole vector also shows that press and release together send the command once.
    EXPECT_EQ(sent, std::vector<unsigned>{42810});
    EXPECT_EQ(static_cast<prefsmith::PropertyItemDelegate*>(table.itemDelegate())->openEditor(),
              nullptr);
}

TEST_F(OneCell, TheSliderLeavesTheNumberVisibleAndTheItemFollowsIt) {
    auto* item = new prefsmith::SliderItem(30);
    auto* slider = edit<prefsmith::ItemSliderCtrl>(item);
    ASSERT_NE(slider, nullptr);
    const QRect cell = table.visualRect(table.model()->index(0, 0));
    // The slider starts a cell height and 5 pixels in; for a cell 20 pixels high that leaves 25
    // for the number.
    EXPECT_EQ(slider->geometry().left(), cell.left() + cell.height() + 5);
    EXPECT_EQ(slider->value(), 30);
    slider->setValue(75);
    // The item follows while the slider moves, with no separate commit.
    EXPECT_EQ(item->number(), 75);
    EXPECT_EQ(item->text(), "75");
    item->setData(Qt::EditRole, u"abc"_qs);
    // Text that is no number does not disturb the last good number.
    EXPECT_EQ(item->number(), 75);
}

TEST_F(OneCell, SelectItemOpensAtItsValueAndTakesTheChosenEntry) {
    auto* item = new prefsmith::SelectItem({"A", "B", "C"});
    item->setData(Qt::EditRole, u"B"_qs);
    // The type of this editor does not matter; it is opened for its button.
    edit<QWidget>(item);
    chooseWith<prefsmith::SelectDlg>([](prefsmith::SelectDlg& dialog) {
        EXPECT_EQ(dialog.list().currentRow(), 1);
        // The first column numbers the entries from 0.
        EXPECT_EQ(dialog.list().item(2, 0)->text(), "2");
        dialog.list().selectRow(2);
        dialog.accept();
    });
    EXPECT_EQ(item->text(), "C");
}

TEST_F(OneCell, SelectItemKeepsAValueNotAmongTheEntriesWhenNothingIsChosen) {
    auto* item = new prefsmith::SelectItem({"A", "B"});
    item->setData(Qt::EditRole, u"b"_qs);  // the entries are matched with case
    edit<QWidget>(item);
    chooseWith<prefsmith::SelectDlg>([](prefsmith::SelectDlg& dialog) {
        // "b" does not match "B", so no row is selected in advance, and accepting gives -1, which
        // leaves the item's text alone.
        EXPECT_TRUE(dialog.list().selectionModel()->selectedRows().isEmpty());
        dialog.accept();
        EXPECT_EQ(dialog.chosenRow(), -1);
    });
    EXPECT_EQ(item->text(), "b");
}

TEST(GridItems, SelectDlgChoosesTheFirstSelectedRowAndADoubleClickIsOk) {
    prefsmith::SelectDlg dialog(0, {"A", "B", "C"});
    dialog.show();
    QTableWidget& list = dialog.list();
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // Drops row 0, which the dialog selected at the start and which would otherwise be the first
    // selected row.
    list.clearSelection();
    // Row 2 is picked before row 1, so the expected 1 shows that the topmost row counts, not the
    // earliest pick.
    list.selectRow(2);
    list.selectRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.chosenRow(), 1);

    prefsmith::SelectDlg clicked(-1, {"A", "B"});
    clicked.show();
    clicked.list().selectRow(1);
    emit clicked.list().cellDoubleClicked(1, 1);
    EXPECT_EQ(clicked.result(), QDialog::Accepted);
    EXPECT_EQ(clicked.chosenRow(), 1);
}

TEST_F(OneCell, TheFontDialogsColourIsKeptWithTheFont) {
    auto* item = new prefsmith::FontItem(QFont(u"Serif"_qs, 12));
    EXPECT_FALSE(item->colour().has_value());
    edit<QWidget>(item);
    chooseWith<prefsmith::FontColourDialog>([](prefsmith::FontColourDialog& dialog) {
        // An item without a colour opens the dialog at 0.
        EXPECT_EQ(dialog.selectedColour(), 0u);
        dialog.colourButton().SetButtonColor(0x00332211);
        dialog.accept();
    });
    EXPECT_EQ(item->colour(), 0x00332211u);
    // Uses the button of the editor that is still open. The dialog starts at the colour accepted
    // before, and the white set here is lost with the reject.
    chooseWith<prefsmith::FontColourDialog>([](prefsmith::FontColourDialog& dialog) {
        EXPECT_EQ(dialog.selectedColour(), 0x00332211u);
        dialog.colourButton().SetButtonColor(0x00FFFFFF);
        dialog.reject();
    });
    EXPECT_EQ(item->colour(), 0x00332211u);
}

}  // namespace
