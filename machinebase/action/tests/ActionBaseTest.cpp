/*
 * Checks what the two action bases promise to the program that hosts them: views can be created
 * and recognised through their meta-object, while pages are not mistaken for views, leave the
 * focus alone and survive their parents. MachineView and MachinePage have a meta-object of their
 * own and PlainPage has none, so both forms of a page are covered. The focus test needs a real,
 * active window and sends its click through the window handle.
 */
#include "machinebase/MachineRecords.h"
#include "machinebase/action/BaseActionPage.h"
#include "machinebase/action/BaseActionView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using stitchbed::CBaseActionPage;
using stitchbed::CBaseActionView;

// A machine's own view and page, declared the way a plug-in declares them.
class MachineView : public CBaseActionView {
    Q_OBJECT

public:
    Q_INVOKABLE explicit MachineView(QWidget* parent = nullptr) : CBaseActionView(parent) {}
};

class MachinePage : public CBaseActionPage {
    Q_OBJECT

public:
    explicit MachinePage(QWidget* parent = nullptr) : CBaseActionPage(parent) {}
};

// A page of a class without a meta-object of its own.
class PlainPage : public CBaseActionPage {};

TEST(ActionBases, ViewsPassTheKindTestAndPagesDoNot) {
    // Creation through the meta-object works because the constructor is marked Q_INVOKABLE;
    // without that mark newInstance() returns null.
    std::unique_ptr<QObject> created(MachineView::staticMetaObject.newInstance());
    ASSERT_NE(created, nullptr) << "the main program creates views from their class";
    EXPECT_NE(qobject_cast<CBaseActionView*>(created.get()), nullptr);
    EXPECT_TRUE(created->inherits("stitchbed::CBaseActionView"));

    MachinePage page;
    PlainPage plain;
    for (QWidget* widget : {static_cast<QWidget*>(&page), static_cast<QWidget*>(&plain)}) {
        EXPECT_EQ(qobject_cast<CBaseActionView*>(widget), nullptr);
        EXPECT_FALSE(widget->inherits("stitchbed::CBaseActionView"));
    }
    EXPECT_EQ(plain.metaObject(), &QWidget::staticMetaObject);
    // The page base has no Q_OBJECT, so the chain of meta-objects steps from MachinePage straight
    // to QWidget.
    EXPECT_EQ(MachinePage::staticMetaObject.superClass(), &QWidget::staticMetaObject);
}

TEST(ActionBases, ClickingAPageLeavesTheFocusWithItsView) {
    QWidget window;
    window.resize(200, 200);
    auto* view = new QWidget(&window);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setGeometry(0, 0, 200, 200);
    auto* page = new PlainPage;
    page->setParent(view);
    page->setGeometry(20, 20, 100, 100);
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop, so events are pumped until it shows. The limit of
    // 100 rounds turns a window that never activates into a failed assertion instead of a hang.
    for (int tries = 0; tries < 100 && QApplication::activeWindow() != &window; ++tries) {
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::activeWindow(), &window);
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());

    // Delivered to the window, as a real click is, so that the click-focus
    // rules of the application apply.
    QWindow* const handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    // The page starts at (20, 20), so its point (10, 10) is (30, 30) in the window.
    const QPointF inside = page->mapTo(&window, QPointF(10, 10));
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent click(type, inside, handle->mapToGlobal(inside), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &click);
    }
    // Proves that the click fell on the page. Had it hit the bare view, the focus checks below
    // would pass without testing anything.
    ASSERT_EQ(QApplication::widgetAt(window.mapToGlobal(inside.toPoint())), page);

    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST(ActionBases, APageOutlivesTheViewsItIsPlacedInUntilItsOwnerDeletesIt) {
    stitchbed::tagPageParam entry;
    auto owned = std::make_unique<PlainPage>();
    PlainPage& page = *owned;
    // Becomes null when the page is destroyed, so it can be asked at a time when the reference
    // `page` may no longer be used.
    const QPointer<QWidget> alive = owned.get();
    entry.pPage = std::move(owned);

    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    page.setParent(first.get());
    page.setParent(second.get());
    first.reset();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(page.parentWidget(), second.get()) << "only the current view is followed";

    second.reset();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(page.parentWidget(), nullptr);

    auto third = std::make_unique<QWidget>();
    page.setParent(third.get());
    // The owner deletes the page while it still has a parent. The page removes itself from that
    // parent's children, so `third` does not delete it again.
    entry.pPage.reset();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(third->children().isEmpty());
}

}  // namespace

#include "ActionBaseTest.moc"
