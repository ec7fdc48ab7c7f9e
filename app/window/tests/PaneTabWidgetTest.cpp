// The tab widget of a pattern window paints its pane frame exactly as
// QTabWidget does, in every look, wherever the tabs sit and whatever part of
// it is repainted.
#include "app/looks/LookTable.h"
#include "app/window/PaneTabWidget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

namespace tarvex {
namespace {

// A page as a pattern view is: an opaque viewport inside a scroll area's
// frame and bars, so that the tab widget repaints only a ring round it.
class OpaquePage : public QAbstractScrollArea {
public:
    OpaquePage() {
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(viewport()).fillRect(viewport()->rect(), QColor(0x20, 0xA0, 0x60));
    }
};

template <typename Tabs>
std::unique_ptr<QTabWidget> makeTabs(QStyle& style, QTabWidget::TabPosition position) {
    auto tabs = std::make_unique<Tabs>();
    tabs->setStyle(&style);
    tabs->setTabPosition(position);
    for (const char* caption : {"Knit View", "Intarsia View", "PAT View"}) {
        tabs->addTab(new OpaquePage, QString::fromLatin1(caption));
    }
    tabs->resize(420, 330);
    tabs->show();
    return tabs;
}

// What the window shows, read from its backing store.
QImage shown(QTabWidget& tabs, const QRect& repainted) {
    tabs.repaint(repainted);
    return tabs.screen()->grabWindow(tabs.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PaneTabWidget, PaintsThePaneFrameAsQTabWidgetInEveryLook) {
    for (std::uint32_t look = kFirstLook; look <= kLastLook; ++look) {
        const std::unique_ptr<QStyle> style = MakeLookStyle(look);
        ASSERT_NE(style, nullptr) << look;
        for (const auto position : {QTabWidget::North, QTabWidget::South, QTabWidget::West}) {
            SCOPED_TRACE(testing::Message() << "look " << look << ", tabs at " << position);
            const std::unique_ptr<QTabWidget> plain = makeTabs<QTabWidget>(*style, position);
            const std::unique_ptr<QTabWidget> pane = makeTabs<PaneTabWidget>(*style, position);
            QApplication::processEvents();
            for (const QRect repainted : {QRect(0, 0, 420, 330), QRect(3, 40, 250, 200)}) {
                const QImage expected = shown(*plain, repainted);
                ASSERT_FALSE(expected.isNull());
                EXPECT_TRUE(shown(*pane, repainted) == expected) << repainted.x();
            }
            plain->setCurrentIndex(2);
            pane->setCurrentIndex(2);
            plain->resize(300, 500);
            pane->resize(300, 500);
            QApplication::processEvents();
            EXPECT_TRUE(shown(*pane, pane->rect()) == shown(*plain, plain->rect()));
        }
    }
}

}  // namespace
}  // namespace tarvex
