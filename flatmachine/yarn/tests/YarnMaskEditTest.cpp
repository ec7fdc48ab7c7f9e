// The carrier cell's mask editor and the in/out image button.
#include "flatmachine/controls/TableCtrl.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/yarn/YarnInOutButton.h"
#include "flatmachine/yarn/YarnMaskCell.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using velmar::CYarnMaskEdit;

// One carrier cell in a small table, its editor opened by a click.
class MaskEdit : public StartedStore {
protected:
    MaskEdit() {
        SetMainParameters(MainCalculator, 0);
        m_table.resize(300, 200);
        m_table.SetRowCount(3);
        m_table.SetColumnCount(2);
        m_table.SetFixedRowCount(1);
        m_table.SetFixedColumnCount(1);
        m_table.SetCellType(1, 1, velmar::MakeTableCell<velmar::CYarnMaskCell>);
        m_table.show();
    }
    CYarnMaskEdit& Open(const QString& text) {
        m_table.SetItemText(1, 1, text);
        velmartest::click(*m_table.viewport(), m_table.GetCellRect(1, 1).center());
        auto* editor = dynamic_cast<CYarnMaskEdit*>(m_table.GetCell(1, 1)->GetEditor());
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    void Type(CYarnMaskEdit& editor, const QString& text) {
        for (const QChar character : text) {
            velmartest::pressKey(editor, 0, Qt::NoModifier, QString(character));
        }
    }
    QString Stored() const { return m_table.GetItemText(1, 1); }

    velmar::CTableCtrl m_table;
};

TEST_F(MaskEdit, TypingFillsTheTwoPlacesAndStepsOverTheDash) {
    CYarnMaskEdit& editor = Open(u" - "_qs);
    Type(editor, u"3"_qs);
    EXPECT_EQ(editor.text(), u"3- "_qs);
    EXPECT_EQ(editor.cursorPosition(), 1);
    Type(editor, u"5"_qs);
    EXPECT_EQ(editor.text(), u"3-5"_qs);
    // A fourth character finds no place; 0 and g are no carriers.
    Type(editor, u"7"_qs);
    editor.setCursorPosition(0);
    Type(editor, u"0g"_qs);
    EXPECT_EQ(editor.text(), u"3-5"_qs);
    EXPECT_EQ(editor.cursorPosition(), 0);
    velmartest::pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(Stored(), u"3-5"_qs);
}

TEST_F(MaskEdit, TheLastPlaceTakesALetter) {
    CYarnMaskEdit& editor = Open(u" - "_qs);
    editor.setCursorPosition(2);
    Type(editor, u"a"_qs);
    EXPECT_EQ(editor.text(), u" -a"_qs);
}

TEST_F(MaskEdit, BackspaceBlanksADigitAndOnlyPassesTheDash) {
    CYarnMaskEdit& editor = Open(u"3-5"_qs);
    editor.setCursorPosition(3);
    velmartest::pressKey(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.text(), u"3- "_qs);
    EXPECT_EQ(editor.cursorPosition(), 2);
    velmartest::pressKey(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.text(), u"3- "_qs);
    EXPECT_EQ(editor.cursorPosition(), 1);
    velmartest::pressKey(editor, Qt::Key_Backspace);
    velmartest::pressKey(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.text(), u" - "_qs);
    EXPECT_EQ(editor.cursorPosition(), 0);
}

TEST_F(MaskEdit, DeleteAndInsertDoNothing) {
    CYarnMaskEdit& editor = Open(u"3-5"_qs);
    editor.setCursorPosition(0);
    velmartest::pressKey(editor, Qt::Key_Delete);
    velmartest::pressKey(editor, Qt::Key_Insert);
    EXPECT_EQ(editor.text(), u"3-5"_qs);
}

TEST_F(MaskEdit, EscKeepsWhatWasTyped) {
    CYarnMaskEdit& editor = Open(u" - "_qs);
    Type(editor, u"3"_qs);
    velmartest::pressKey(editor, Qt::Key_Escape);
    EXPECT_EQ(Stored(), u"3- "_qs);
}

TEST(YarnInOutButton, ClicksCycleTheImagesAndTheirTips) {
    QImage strip(48, 16, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    velmar::CYarnInOutButton button;
    button.resize(40, 30);
    button.LoadImages(16, strip);
    button.AddTips(u"stale"_qs, false);
    button.AddTips(u"none"_qs, true);
    button.AddTips(u"in"_qs, false);
    button.AddTips(u"out"_qs, false);
    button.SetMax(3);
    const struct {
        int index;
        QString tip;
    } clicks[] = {{1, u"in"_qs}, {2, u"out"_qs}, {0, u"none"_qs}, {1, u"in"_qs}};
    for (const auto& expected : clicks) {
        velmartest::click(button, {20, 15});
        EXPECT_EQ(button.GetIndex(), expected.index);
        EXPECT_EQ(button.toolTip(), expected.tip);
        EXPECT_FALSE(button.icon().isNull());
    }
    button.SetIndex(5);
    EXPECT_EQ(button.GetIndex(), 1);
    button.SetIndex(2);
    EXPECT_EQ(button.toolTip(), u"out"_qs);

    // A state beyond the strip and the tips shows neither.
    button.SetMax(5);
    button.SetIndex(4);
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.toolTip(), QString());
}

}  // namespace
