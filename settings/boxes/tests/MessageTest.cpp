/*
 * Checks the message functions through the recording presenter, which stores each box instead of
 * showing it and replies with scripted answers. A test calls the function and then reads the
 * stored box; loops clear the store before each case so that exactly one box is there to look at.
 * Tests that expect Chinese texts keep a ShippedDictionary alive while they run.
 */
#include "settings/boxes/Message.h"

#include "settings/tests/ShippedDictionary.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// The result refers into the presenter's own list, so it is read at once and not kept across the
// next clear().
const platform::MessageBox& onlyBox() {
    const auto& boxes = vektest::presenter().boxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.back();
}

TEST(Message, StyleFlagsChooseTheButtonsAndTheIcon) {
    struct Case {
        std::uint32_t type;
        BoxButtons buttons;
        BoxIcon icon;
    };
    // The low hex digit picks the buttons and the next one the icon: 0x24 is 4 for yes and no plus
    // 0x20 for a question. Unknown values fall back separately: button set 2 becomes Ok alone and
    // keeps its icon, while 0x50 shows no icon and keeps its button.
    const Case cases[] = {
        {0x40, BoxButtons::Ok, BoxIcon::Information},
        {0x41, BoxButtons::OkCancel, BoxIcon::Information},
        {0x10, BoxButtons::Ok, BoxIcon::Error},
        {0x24, BoxButtons::YesNo, BoxIcon::Question},
        {0x33, BoxButtons::YesNoCancel, BoxIcon::Warning},
        {0x05, BoxButtons::RetryCancel, BoxIcon::None},
        {0x42, BoxButtons::Ok, BoxIcon::Information},  // a button set we do not offer
        {0x50, BoxButtons::Ok, BoxIcon::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        vektest::presenter().clear();
        prefsmith::Message(u"text"_qs, {}, c.type);
        EXPECT_EQ(onlyBox().buttons, c.buttons);
        EXPECT_EQ(onlyBox().icon, c.icon);
    }
}

TEST(Message, TextAndCaptionAreTranslatedAndAnEmptyCaptionIsHint) {
    const ShippedDictionary dictionary;
    struct Case {
        QString text;
        QString caption;
        QString shownText;
        QString shownCaption;
    };
    // The first row translates the text and fills the empty caption with the translated Hint. In
    // the second the text has no entry and must pass unchanged, while its caption is still
    // translated: the two are looked up independently.
    const Case cases[] = {
        {u"System 3"_qs, {}, u"系统3"_qs, u"提示"_qs},
        {u"Not in the dictionary"_qs, u"System 2"_qs, u"Not in the dictionary"_qs, u"系统2"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        vektest::presenter().clear();
        prefsmith::Message(c.text, c.caption);
        EXPECT_EQ(onlyBox().text, c.shownText);
        EXPECT_EQ(onlyBox().caption, c.shownCaption);
        // No owner was passed, and the function must not put in one of its own.
        EXPECT_TRUE(onlyBox().owner.isNull());
    }
}

TEST(MessageOkCancel, IsTrueOnlyForOkAndAsksUnderHint) {
    const ShippedDictionary dictionary;
    // Two answers are scripted for three calls. The third finds none left, and a box without an
    // answer has to count as a refusal.
    vektest::presenter().scriptAnswer(BoxAnswer::Ok);
    vektest::presenter().scriptAnswer(BoxAnswer::Cancel);
    // Lives to the end of the test, so that the owner recorded with the first box can still be
    // compared.
    QWidget owner;
    EXPECT_TRUE(prefsmith::MessageOkCancel(u"System 1"_qs, &owner));
    EXPECT_FALSE(prefsmith::MessageOkCancel(u"System 1"_qs));
    EXPECT_FALSE(prefsmith::MessageOkCancel(u"System 1"_qs));  // nobody there to answer

    const auto& boxes = vektest::presenter().boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner.data(), &owner);
    EXPECT_TRUE(boxes[1].owner.isNull());
    for (const platform::MessageBox& box : boxes) {
        EXPECT_EQ(box.text, u"系统1"_qs);
        EXPECT_EQ(box.caption, u"提示"_qs);
        EXPECT_EQ(box.buttons, BoxButtons::OkCancel);
        EXPECT_EQ(box.icon, BoxIcon::Information);
    }
}

// The text sits in a different property for each kind: the window title of a dialog, the title of
// a group box, the text of buttons and labels. A text without an entry must stay as it is.
TEST(SetWindowCaption, TranslatesTheTextEachKindOfWindowShows) {
    const ShippedDictionary dictionary;
    QDialog dialog;
    dialog.setWindowTitle(u"Hint"_qs);
    QPushButton button(u"System 2"_qs);
    QCheckBox check(u"System 3"_qs);
    QLabel label(u"System 4"_qs);
    QGroupBox group(u"System 1"_qs);
    QLabel unknown(u"Not in the dictionary"_qs);

    // The casts give the list one element type; pointers to different classes would not form an
    // initializer list.
    for (QWidget* window : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&button),
                            static_cast<QWidget*>(&check), static_cast<QWidget*>(&label),
                            static_cast<QWidget*>(&group), static_cast<QWidget*>(&unknown)}) {
        prefsmith::SetWindowCaption(window);
        prefsmith::SetWindowCaption(window);  // a translation has no translation of its own
    }
    EXPECT_EQ(dialog.windowTitle(), u"提示"_qs);
    EXPECT_EQ(button.text(), u"系统2"_qs);
    EXPECT_EQ(check.text(), u"系统3"_qs);
    EXPECT_EQ(label.text(), u"系统4"_qs);
    EXPECT_EQ(group.title(), u"系统1"_qs);
    EXPECT_EQ(unknown.text(), u"Not in the dictionary"_qs);
}

}  // namespace
