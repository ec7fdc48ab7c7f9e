// A zoomed view paints its frame and the corner between its scroll bars
// exactly as QAbstractScrollArea does, in every style, with either bar or
// both, over the whole view or a part.
#include "drawing/zoom/ZoomView.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The viewport paints every pixel, as the grid view's does.
template <typename ScrollArea>
class OpaqueArea : public ScrollArea {
public:
    OpaqueArea() { this->viewport()->setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this->viewport()).fillRect(this->viewport()->rect(), QColor(0x20, 0xA0, 0x60));
    }
};

template <typename ScrollArea>
std::unique_ptr<QAbstractScrollArea> makeArea(QStyle& style, Qt::ScrollBarPolicy across,
                                              Qt::ScrollBarPolicy down) {
    auto area = std::make_unique<OpaqueArea<ScrollArea>>();
    area->setStyle(&style);
    area->setHorizontalScrollBarPolicy(across);
    area->setVerticalScrollBarPolicy(down);
    area->resize(260, 300);
    area->show();
    return area;
}

// What the window shows, read from its backing store.
QImage shown(QWidget& window, const QRect& repainted) {
    window.repaint(repainted);
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

class ZoomViewFrame : public StartedStore {};

TEST_F(ZoomViewFrame, PaintsTheFrameAndTheCornerAsAScrollAreaInEveryStyle) {
    constexpr Qt::ScrollBarPolicy kOn = Qt::ScrollBarAlwaysOn;
    constexpr Qt::ScrollBarPolicy kOff = Qt::ScrollBarAlwaysOff;
    for (const QString& name : QStyleFactory::keys()) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        for (const auto& [across, down] : {std::pair{kOn, kOn}, {kOff, kOn}, {kOff, kOff}}) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << ", bars " << across << down);
            const auto plain = makeArea<QAbstractScrollArea>(*style, across, down);
            const auto zoomed = makeArea<sketchkit::CZoomView>(*style, across, down);
            QApplication::processEvents();
            for (const QRect repainted : {QRect(0, 0, 260, 300), QRect(100, 150, 160, 150)}) {
                const QImage expected = shown(*plain, repainted);
                ASSERT_FALSE(expected.isNull());
                EXPECT_TRUE(shown(*zoomed, repainted) == expected) << repainted.x();
            }
        }
    }
}

}  // namespace
