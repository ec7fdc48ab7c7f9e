/*
 * Checks table cell items in two ways: the first three tests set values from code and read back
 * text, numbers or colours, while the last puts an item in a table, whose delegate opens the
 * editor, takes typed text and writes it back to the item.
 */
#include "settings/controls/FloatEdit.h"
#include "settings/controls/PropertyItemDelegate.h"
#include "settings/controls/PropertyItems.h"
#include "settings/tests/SentKeys.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(PropertyItems, NumericItemStoresTheNumberItShows) {
    prefsmith::NumericItem item(2, false);
    // Made with false, the item drops the sign, and 3.456 rounds to 3.46 at two decimals.
    item.setData(Qt::EditRole, -3.456);
    EXPECT_EQ(item.text(), "3.46");
    EXPECT_DOUBLE_EQ(item.number(), 3.46);
}

TEST(PropertyItems, ComboBoxItemShowsItsEntryAndStartsOverOnNewEntries) {
    prefsmith::ComboBoxItem item({"Low", "High"});
    item.setData(Qt::EditRole, 1);
    EXPECT_EQ(item.text(), "High");
    EXPECT_EQ(item.options(), QStringList({"0", "1"}));
    // Index 5 is past both entries, so the text is blank while the number stays.
    item.setData(Qt::EditRole, 5);
    EXPECT_EQ(item.text(), "");
    EXPECT_EQ(item.data(Qt::EditRole).toInt(), 5);
    item.replaceEntries({"A", "B", "C"});
    EXPECT_EQ(item.data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(item.text(), "A");
    EXPECT_EQ(item.options(), QStringList({"0", "1", "2"}));
}

TEST(PropertyItems, ProgressPasswordFontAndColourItems) {
    const prefsmith::ProgressItem progress(25, 200);
    // 25 of 200 is 12.5 percent; the half is not shown.
    EXPECT_EQ(progress.text(), "12%");
    EXPECT_FALSE(progress.flags().testFlag(Qt::ItemIsEditable));

    const prefsmith::PasswordItem password("abc");
    EXPECT_EQ(password.text(), "***");
    EXPECT_EQ(password.data(Qt::EditRole).toString(), "abc");

    QFont font("Serif", 12);
    prefsmith::FontItem fontItem(font);
    EXPECT_EQ(fontItem.text(), "Serif(12)");
    font.setBold(true);
    fontItem.setFont(font);
    // Bold alone does not count as a change; the size going from 12 to 14 does.
    EXPECT_FALSE(fontItem.isValueChanged());
    font.setPointSize(14);
    fontItem.setFont(font);
    EXPECT_TRUE(fontItem.isValueChanged());

    const prefsmith::ColourItem colour(0x00332211);
    // The lowest byte is red: 0x11, then green 0x22 and blue 0x33.
    EXPECT_EQ(colour.data(Qt::DecorationRole).value<QColor>(), QColor(0x11, 0x22, 0x33));
}

TEST(PropertyItems, TheDelegateEditsThroughTheItemsOwnEditor) {
    QTableWidget table(1, 1);
    table.setItemDelegate(new prefsmith::PropertyItemDelegate(table));
    auto* item = new prefsmith::NumericItem(2, true);
    table.setItem(0, 0, item);
    table.show();
    table.edit(table.model()->index(0, 0));
    auto* delegate = static_cast<prefsmith::PropertyItemDelegate*>(table.itemDelegate());
    auto* edit = dynamic_cast<prefsmith::FloatEdit*>(delegate->openEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "0");
    typeText(*edit, "1.257");
    delegate->commitAndClose();
    // Typing 1.257 ends at 1.25, where rounding would give 1.26.
    EXPECT_DOUBLE_EQ(item->number(), 1.25);
    EXPECT_EQ(delegate->openEditor(), nullptr);
}

}  // namespace
