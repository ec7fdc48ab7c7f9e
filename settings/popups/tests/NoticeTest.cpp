/*
 * Tests two kinds of self-closing notices: one that slides up from the screen edge and one that
 * fades in and collapses. The layout functions are checked first with plain numbers. The window
 * tests then step the animations by calling the tick methods, and call onStayOver instead of
 * waiting for the stay timer. The notices are created with new and delete themselves, so a
 * QPointer tells when they are gone, once flushDeletes has delivered the pending deletions.
 */
#include "settings/popups/MsnWnd.h"
#include "settings/popups/NoticeLayout.h"
#include "settings/popups/QQWnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace notice = prefsmith::notice;

namespace {

// Tops lie 19 apart, 16 for the line and 3 between lines. Three lines take 54, and (116 - 54) / 2
// + 10 = 41; one line gives (116 - 16) / 2 + 10 = 60.
TEST(NoticeLayout, LinesAreCentredAsABlock) {
    EXPECT_EQ(notice::lineTops(116, 16, 3), (std::vector<int>{41, 60, 79}));
    EXPECT_EQ(notice::lineTops(116, 16, 1), std::vector<int>{60});
    EXPECT_TRUE(notice::lineTops(116, 16, 0).empty());
}

TEST(NoticeLayout, ANoticeRisesPastItsPictureAndFallsBelowTheEdge) {
    int height = 0;
    // The slide works on the caller's variable, so the height is read, and further down set, from
    // outside.
    notice::NoticeSlide slide(height);
    int rises = 0;
    while (slide.rise()) {
        ++rises;
        EXPECT_EQ(slide.risingGeometry({1000, 700}), QRect(819, 700 - height, 181, 116));
    }
    // The height runs from 0 to 117, one past the picture's 116, and then down to -1, which takes
    // 118 steps. The left edge is 1000 - 181 = 819.
    EXPECT_EQ(rises, 117);
    EXPECT_EQ(height, 117);
    int falls = 0;
    while (slide.fall()) {
        ++falls;
    }
    EXPECT_EQ(falls, 118);
    EXPECT_EQ(height, -1);
    height = 10;
    // A rising notice keeps its full size and moves; a falling one shrinks to the height that is
    // left, here 10 pixels from 690.
    EXPECT_EQ(slide.fallingGeometry({1000, 700}), QRect(819, 690, 181, 10));
}

TEST(NoticeLayout, CollapsesTowardTheCentre) {
    // Half of 100 by 50 is 50 by 25. The left edge moves in by 25 and the top by 12, since 12.5 is
    // cut.
    EXPECT_EQ(notice::collapsedGeometry(QRect(100, 100, 100, 50), 0.5), QRect(125, 112, 50, 25));
    EXPECT_TRUE(notice::collapsedGeometry(QRect(100, 100, 100, 50), 1.0).isEmpty());
}

void flushDeletes() {
    // Deferred deletions normally wait for a running event loop. These tests have none, so the
    // deletions are delivered here, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void moveOver(QWidget& window) {
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), window.mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent calls the handler before it returns, so a check may follow directly.
    QCoreApplication::sendEvent(&window, &move);
}

TEST(MsnWnd, RisesStaysFallsAndDeletesItself) {
    auto* notice = new prefsmith::CMsnWnd;
    const QPointer<prefsmith::CMsnWnd> alive(notice);
    EXPECT_EQ(notice->caption(), u"Hint"_qs);
    notice->CreateMsgWindow();
    for (const QString& line : {u"one"_qs, u"two"_qs}) {
        notice->SetPromptMessage(line);
    }
    notice->show();
    EXPECT_EQ(notice->messages().size(), 2);
    ASSERT_TRUE(notice->rising());
    // The height is shared by all sliding notices and may have been left anywhere by an earlier
    // one, so the test compares with the value it finds.
    const int start = prefsmith::CMsnWnd::slideHeight();
    notice->OnRiseTick();
    EXPECT_EQ(prefsmith::CMsnWnd::slideHeight(), start + 1);
    moveOver(*notice);  // while rising: the stay still comes
    while (notice->rising()) {
        notice->OnRiseTick();
    }
    EXPECT_EQ(prefsmith::CMsnWnd::slideHeight(), 117);
    EXPECT_EQ(notice->size(), QSize(181, 116));
    ASSERT_TRUE(notice->stayTimer().isActive());
    EXPECT_EQ(notice->stayTimer().interval(), 5000);

    notice->onStayOver();
    ASSERT_TRUE(notice->falling());
    // The pointer is tested first because the last tick may end the notice's life.
    while (alive && notice->falling()) {
        notice->OnFallTick();
    }
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(prefsmith::CMsnWnd::slideHeight(), -1) << "the next notice rises from here";
}

TEST(MsnWnd, ThePointerHoldsAStayingNoticeUntilTheFocusGoes) {
    auto* notice = new prefsmith::CMsnWnd;
    const QPointer<prefsmith::CMsnWnd> alive(notice);
    notice->CreateMsgWindow();
    notice->show();
    while (notice->rising()) {
        notice->OnRiseTick();
    }
    // Once risen, a mouse move stops the stay timer. Losing the focus starts it again, with 3
    // seconds instead of the first 5.
    moveOver(*notice);
    EXPECT_FALSE(notice->stayTimer().isActive());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(notice, &out);
    ASSERT_TRUE(notice->stayTimer().isActive());
    EXPECT_EQ(notice->stayTimer().interval(), 3000);

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notice, &click);
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST(QQWnd, FadesInThenCollapsesAfterItsStay) {
    auto* notice = new prefsmith::CQQWnd;
    const QPointer<prefsmith::CQQWnd> alive(notice);
    EXPECT_EQ(notice->caption(), u"Monitor Messager"_qs);
    EXPECT_EQ(notice->message(), u"The Message To Prompt..."_qs);
    notice->CreateMsgWindow();
    EXPECT_EQ(notice->size(), QSize(193, 107));
    // The stay timer is already running while the notice fades in.
    EXPECT_TRUE(notice->stayTimer().isActive());
    EXPECT_EQ(notice->stayTimer().interval(), 3000);
    int ticks = 0;
    while (notice->animating()) {
        notice->OnAnimationTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 50);
    notice->onStayOver();
    EXPECT_TRUE(notice->collapsing());
    while (alive && notice->animating()) {
        notice->OnAnimationTick();
    }
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST(QQWnd, AClickClosesWithoutTheCollapse) {
    auto* notice = new prefsmith::CQQWnd;
    const QPointer<prefsmith::CQQWnd> alive(notice);
    notice->CreateMsgWindow();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notice, &click);
    // Has to be read before flushDeletes, which destroys the notice.
    EXPECT_FALSE(notice->collapsing());
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
