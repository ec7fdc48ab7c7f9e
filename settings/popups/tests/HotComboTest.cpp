/*
 * Tests the text splitter, the tip layout, the tip window and the combo box that uses them, from
 * the plain functions up to the open list. Layout tests replace real fonts with a fixed measure,
 * so window sizes can be worked out by hand. The combo box tests call the tick methods and emit
 * signals themselves instead of waiting for timers or a user. Init comes before items are added,
 * because it empties the list.
 */
#include "platform/messages/WindowMessage.h"
#include "settings/popups/HotComboBox.h"
#include "settings/popups/Split.h"
#include "settings/popups/TipLayout.h"
#include "settings/popups/TipWnd.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEnterEvent>

#include <vector>

namespace tip = prefsmith::tip;

namespace {

// Collects tokens the way a caller is meant to: set the separator, then ask MoreTokens before each
// GetNextToken.
std::vector<QString> tokens(const QString& text, const QString& separator) {
    prefsmith::CSplit split(text);
    split.SetToken(separator);
    std::vector<QString> out;
    while (split.MoreTokens()) {
        out.push_back(split.GetNextToken());
    }
    return out;
}

// A separator at either end yields an empty token there. A text without the separator yields no
// token at all, not the whole text, and a separator may be longer than one character.
TEST(Split, CutsAtTheSeparator) {
    using Tokens = std::vector<QString>;
    EXPECT_EQ(tokens(u"a|b|c"_qs, u"|"_qs), (Tokens{u"a"_qs, u"b"_qs, u"c"_qs}));
    EXPECT_EQ(tokens(u"a|"_qs, u"|"_qs), (Tokens{u"a"_qs, QString()}));
    EXPECT_EQ(tokens(u"|a"_qs, u"|"_qs), (Tokens{QString(), u"a"_qs}));
    EXPECT_EQ(tokens(u"xyz"_qs, u"|"_qs), Tokens{});
    EXPECT_EQ(tokens(u"a||b"_qs, u"||"_qs), (Tokens{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(tokens(u"one two"_qs, u" "_qs), (Tokens{u"one"_qs, u"two"_qs}));
    prefsmith::CSplit split(u"xyz"_qs);
    split.SetToken(u"|"_qs);
    // Reading without a token left gives an empty string.
    EXPECT_EQ(split.GetNextToken(), QString());
}

// Every character 10 pixels wide; titles 20 high, body lines 14 (an empty
// line too).
QSize fakeMeasure(const QString& text, tip::Font font) {
    return {static_cast<int>(text.size()) * 10, font == tip::Font::Title ? 20 : 14};
}

TEST(TipLayout, SingleAndMultiPartTips) {
    // A "|" in first place does not cut, so this is one text of two characters: 2 * 10 wide and 20
    // + 10 high.
    const tip::TipParts single = tip::cutTip(u"|a"_qs, fakeMeasure);
    EXPECT_FALSE(single.multi);
    EXPECT_EQ(single.lines[0], u"|a"_qs);
    EXPECT_EQ(single.window, QSize(20, 30));

    const tip::TipParts two = tip::cutTip(u"Title|body"_qs, fakeMeasure);
    EXPECT_TRUE(two.multi);
    EXPECT_EQ(two.title, u"Title"_qs);
    EXPECT_EQ(two.lines[0], u"body"_qs);
    // The wider part, the title, sets the width. All three body lines count in the height,
    // although two of them are empty.
    EXPECT_EQ(two.window, QSize(50, 20 + 10 + 3 * 14));

    const tip::TipParts titleOnly = tip::cutTip(u"Title|"_qs, fakeMeasure);
    // With nothing after the "|", the extra 10 pixels are left out: 62 instead of 72.
    EXPECT_EQ(titleOnly.window.height(), 20 + 3 * 14);

    // 170 characters are 1700 pixels, which wrap into pieces of 800, 800 and 100. The two
    // additional pieces add 2 * 14 to the height.
    const tip::TipParts wide = tip::cutTip(u"T|"_qs + QString(170, u'w'), fakeMeasure);
    EXPECT_EQ(wide.window, QSize(800, 20 + 10 + 3 * 14 + 2 * 14));
}

TEST(TipLayout, WindowPointStaysInsideTheMainWindow) {
    // 900 + 300 passes the right edge at 1000, so the tip moves left; 100 + 300 fits and stays. A
    // main window narrower than the tip gives an x of 8, not a negative one.
    const QSize size(300, 40);
    EXPECT_EQ(tip::tipWindowPoint(QRect(0, 0, 1000, 700), {900, 50}, size), QPoint(475, 50));
    EXPECT_EQ(tip::tipWindowPoint(QRect(0, 0, 1000, 700), {100, 50}, size), QPoint(100, 50));
    EXPECT_EQ(tip::tipWindowPoint(QRect(0, 0, 200, 700), {5, 50}, size), QPoint(8, 50));
}

TEST(TipWnd, ShowsAnItemsTipOnce) {
    prefsmith::CTipWnd window;
    // Neither call may record its index, or a later tip for that item would be taken as already
    // shown.
    window.ShowTips({10, 10}, QString(), 0);
    window.ShowTips({10, 10}, u"tip"_qs, -1);
    EXPECT_FALSE(window.isVisible());
    window.ShowTips({10, 10}, u"Title|line"_qs, 2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lastIndex(), 2);
    EXPECT_EQ(window.size(), window.parts().window);
    // Hiding does not forget the last index, so the same item stays hidden on the next call.
    window.hide();
    window.ShowTips({10, 10}, u"Title|line"_qs, 2);
    EXPECT_FALSE(window.isVisible());
}

// A parent that keeps the hot combo box's messages.
class Listener : public QWidget {
public:
    std::vector<std::pair<QString, std::intptr_t>> taken;

protected:
    void customEvent(QEvent* event) override {
        if (const platform::WindowMessage* message = platform::WindowMessage::from(event);
            message != nullptr && message->number() == prefsmith::WM_HOTCOMBO_SELENDOK) {
            // The message carries the address of a QString. Copying the text here means the list
            // does not depend on how long the sender keeps it.
            taken.emplace_back(*reinterpret_cast<const QString*>(message->wParam()),
                               message->lParam());
        }
    }
};

TEST(HotComboBox, InitTwiceKeepsOneTipWindowAndEmptiesTheList) {
    prefsmith::CHotComboBox combo;
    combo.Init();
    prefsmith::CTipWnd* first = combo.tipWindow();
    combo.AddItem(u"Rib"_qs, u"Rib|1x1"_qs);
    EXPECT_EQ(combo.GetCurTipText(0), u"Rib|1x1"_qs);
    EXPECT_EQ(combo.GetCurTipText(1), QString());
    // A second Init must reuse the tip window, not add another child, and must drop the tips
    // together with the items.
    combo.Init();
    EXPECT_EQ(combo.tipWindow(), first);
    EXPECT_EQ(combo.findChildren<prefsmith::CTipWnd*>().size(), 1);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.GetCurTipText(0), QString());
}

TEST(HotComboBox, TakingAnItemTellsTheParent) {
    Listener parent;
    auto* combo = new prefsmith::CHotComboBox(&parent);
    combo->Init();
    combo->AddItem(u"Rib"_qs, u"tip"_qs);
    combo->AddItem(u"Cable"_qs, u"tip"_qs);
    // The signal stands for a user's choice. No events are processed before the check, so the
    // message has to arrive during the emit; -1, no item, must send none.
    emit combo->activated(1);
    emit combo->activated(-1);
    ASSERT_EQ(parent.taken.size(), 1u);
    EXPECT_EQ(parent.taken[0], std::pair(u"Cable"_qs, std::intptr_t{1}));
}

TEST(HotComboBox, HoverAndDisabledDrawSunken) {
    prefsmith::CHotComboBox combo;
    // Far off the usual screen area, so that the real pointer is not over the box when OnHoverTick
    // looks for it.
    combo.setGeometry(5000, 5000, 100, 24);
    EXPECT_FALSE(combo.drawsSunken());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5005, 5005));
    QCoreApplication::sendEvent(&combo, &enter);
    EXPECT_TRUE(combo.isHot());
    combo.OnHoverTick();  // the pointer is far away
    EXPECT_FALSE(combo.isHot());
    combo.setEnabled(false);
    // No longer hot, yet sunken: being disabled is enough by itself.
    EXPECT_TRUE(combo.drawsSunken());
}

TEST(HotComboBox, TheOpenListShowsTheTipOfTheItemUnderThePointer) {
    QWidget dialog;
    auto* combo = new prefsmith::CHotComboBox(&dialog);
    combo->Init();
    combo->AddItem(u"Rib"_qs, u"Rib|1x1 rib"_qs);
    combo->AddItem(u"Cable"_qs, u"Cable|six stitches|crossed"_qs);
    dialog.show();
    combo->showPopup();
    // The view's current row stands in for the item under the pointer, and the tick that follows
    // reads it.
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    combo->OnTipTick();
    EXPECT_TRUE(combo->tipWindow()->isVisible());
    EXPECT_EQ(combo->tipWindow()->lastIndex(), 1);
    EXPECT_EQ(combo->tipWindow()->parts().title, u"Cable"_qs);
    combo->hidePopup();
    EXPECT_FALSE(combo->tipWindow()->isVisible());
}

}  // namespace
