/*
 * Sends keys to the FloatEdit and DateEdit widgets and checks the text and caret they end up with,
 * including pastes through the clipboard.
 */
#include "settings/controls/DateEdit.h"
#include "settings/controls/FloatEdit.h"
#include "settings/tests/SentKeys.h"

#include <QClipboard>

#include <gtest/gtest.h>

namespace {

TEST(FloatEdit, TakesKeysByItsRules) {
    prefsmith::FloatEdit edit(2, true);
    edit.setText("1.25");
    edit.setCursorPosition(4);
    typeText(edit, "3");
    EXPECT_EQ(edit.text(), "1.25");
    edit.setCursorPosition(1);
    typeText(edit, "3a ");
    EXPECT_EQ(edit.text(), "13.25");
}

TEST(FloatEdit, PastesACleanedNumber) {
    prefsmith::FloatEdit edit(2, true);
    QApplication::clipboard()->setText("  -3.14159abc");
    pressKey(edit, Qt::Key_V, Qt::ControlModifier);
    // The leading blanks and the letters go, and the decimals are cut to two places.
    EXPECT_EQ(edit.text(), "-3.14");
    EXPECT_EQ(edit.cursorPosition(), 5);
}

TEST(DateEdit, ShowsTheRepairAndKeepsItsLiterals) {
    prefsmith::DateEdit edit;
    edit.setClassType("dateedit");
    EXPECT_EQ(edit.text(), "    -  -  ");
    edit.setCursorPosition(0);
    typeText(edit, "2");
    EXPECT_EQ(edit.text(), "2   -01-01");
    EXPECT_EQ(edit.cursorPosition(), 1);
    typeText(edit, "026");
    pressKey(edit, Qt::Key_Backspace);
    pressKey(edit, Qt::Key_Delete);
    QApplication::clipboard()->setText("1999");
    pressKey(edit, Qt::Key_V, Qt::ControlModifier);
    // Delete and the paste leave the text alone, and the caret ends one back from 5, where the
    // last year digit had put it past the dash.
    EXPECT_EQ(edit.text(), "2026-01-01");
    EXPECT_EQ(edit.cursorPosition(), 4);
}

}  // namespace
