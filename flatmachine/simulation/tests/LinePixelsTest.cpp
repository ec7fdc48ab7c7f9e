#include "flatmachine/simulation/LineGround.h"
#include "flatmachine/simulation/LinePixels.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using velmar::GroundKind;
using velmar::IconStamp;
using velmar::LineGround;
using velmar::LinePixels;
using velmar::PixelWindow;

// The line's rows and columns inside a larger picture, so that a pixel
// written past them shows.
constexpr PixelWindow kLinePixelsWindow{.first = 37, .width = 50};
constexpr int kLinePixelsTop = 6;
constexpr int kLinePixelsHeight = 20;
constexpr QSize kLinePixelsPicture(56, 34);

// One drawing call, made on a painter or on the line's pixels.
struct LinePixelsCall {
    std::string name;
    std::function<void(QPainter&)> painted;
    std::function<void(LinePixels&)> written;
};

QImage LinePixelsBackground() {
    QImage picture(kLinePixelsPicture, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 7, 90));
        }
    }
    return picture;
}

// The calls as a painter clipped to the line's rows draws them.
QImage PaintedCalls(const std::vector<LinePixelsCall>& calls) {
    QImage picture = LinePixelsBackground();
    QPainter painter(&picture);
    painter.translate(0, kLinePixelsTop);
    painter.setClipRect(0, 0, kLinePixelsWindow.width, kLinePixelsHeight);
    painter.translate(-kLinePixelsWindow.first, 0);
    painter.setBrush(Qt::NoBrush);
    for (const LinePixelsCall& call : calls) {
        call.painted(painter);
    }
    return picture;
}

QImage WrittenCalls(const std::vector<LinePixelsCall>& calls) {
    QImage picture = LinePixelsBackground();
    LinePixels pixels(picture, kLinePixelsTop, kLinePixelsHeight, kLinePixelsWindow);
    for (const LinePixelsCall& call : calls) {
        call.written(pixels);
    }
    return picture;
}

// A small picture of opaque and clear pixels, or with a blending pixel.
QImage LinePixelsIcon(std::mt19937& random, QImage::Format format, bool blends, int width = 7) {
    QImage icon(width, 5, format);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const auto value = static_cast<QRgb>(random());
            icon.setPixel(x, y, random() % 3 == 0 ? value & RGB_MASK : value | 0xFF000000u);
        }
    }
    if (blends) {
        icon.setPixel(3, 2, qRgba(200, 10, 10, 128));
    }
    return icon;
}

class LinePixelsDrawing : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [format, blends] :
             {std::pair{QImage::Format_ARGB32, false}, std::pair{QImage::Format_RGB32, false},
              std::pair{QImage::Format_ARGB32, true}}) {
            m_icons.push_back(LinePixelsIcon(m_random, format, blends));
        }
        m_icons.emplace_back();
        // Rows wide enough to be put several pixels at a time, and a row's last few once more.
        m_icons.push_back(LinePixelsIcon(m_random, QImage::Format_ARGB32, false, 13));
        // The stamps view the icons, which stay where they are from here on.
        for (const QImage& icon : m_icons) {
            m_stamps.emplace_back(icon);
        }
    }

    int Coordinate(int low, int high) {
        return low + static_cast<int>(m_random() % static_cast<unsigned>(high - low + 1));
    }
    // Around the line's columns and rows, often across their edges.
    QPoint Point() {
        return {Coordinate(kLinePixelsWindow.first - 8, kLinePixelsWindow.end() + 8),
                Coordinate(-6, kLinePixelsHeight + 6)};
    }

    // A line across, down, slanted or of one pixel, in a pen that draws as
    // a plain line or in one that does not.
    LinePixelsCall LineCall() {
        const QPoint from = Point();
        QPoint to = Point();
        switch (m_random() % 4) {
            case 0:
                to.setY(from.y());
                break;
            case 1:
                to.setX(from.x());
                break;
            case 2:
                to = from;
                break;
            default:
                break;
        }
        const QPen pen = Pen();
        const QLine line(from, to);
        return {"line",
                [=](QPainter& p) {
                    p.setPen(pen);
                    p.drawLine(line);
                },
                [=](LinePixels& l) { l.Line(line, pen); }};
    }
    QPen Pen() {
        switch (m_random() % 5) {
            case 0:
                return QPen(QColor(qRgba(10, 200, 30, 100)), 1);
            case 1:
                return QPen(QColor(Qt::cyan), 1, Qt::SolidLine, Qt::FlatCap);
            case 2:
                return QPen(QColor(Qt::magenta), 2);
            default:
                return QPen(QColor(static_cast<QRgb>(m_random()) | 0xFF000000u), 1);
        }
    }
    QBrush Brush() {
        switch (m_random() % 4) {
            case 0:
                return QBrush(QColor(qRgba(250, 200, 0, 60)));
            case 1:
                return QBrush(Qt::yellow, Qt::Dense4Pattern);
            default:
                return QBrush(QColor(static_cast<QRgb>(m_random()) | 0xFF000000u));
        }
    }
    QRect Rect() {
        const QPoint at = Point();
        return {at, QSize(Coordinate(0, 12), Coordinate(0, 4))};
    }
    LinePixelsCall Call() {
        switch (m_random() % 4) {
            case 0: {
                const QRect rect = Rect();
                const QBrush brush = Brush();
                return {"fill", [=](QPainter& p) { p.fillRect(rect, brush); },
                        [=](LinePixels& l) { l.Fill(rect, brush); }};
            }
            case 1: {
                const QRect rect = Rect();
                const QPen pen = Pen();
                return {"outline",
                        [=](QPainter& p) {
                            p.setPen(pen);
                            p.drawRect(rect);
                        },
                        [=](LinePixels& l) { l.Outline(rect, pen); }};
            }
            case 2: {
                const QPoint at = Point();
                const std::size_t which = m_random() % m_stamps.size();
                const QImage& icon = m_icons[which];
                const IconStamp& stamp = m_stamps[which];
                return {"stamp", [&icon, at](QPainter& p) { p.drawImage(at, icon); },
                        [&stamp, at](LinePixels& l) { l.Stamp(at, stamp); }};
            }
            default:
                return LineCall();
        }
    }

    std::mt19937 m_random{20261221};
    std::vector<QImage> m_icons;
    std::vector<IconStamp> m_stamps;
};

// Every call writes the pixels a painter would, whether the line's pixels
// write it themselves or hand it to a painter: the pictures drawn before
// must not change.
TEST_F(LinePixelsDrawing, DrawsWhatAPainterClippedToTheLineDraws) {
    for (int round = 0; round < 1000; ++round) {
        std::vector<LinePixelsCall> calls;
        std::string names;
        for (int k = 0; k < 12; ++k) {
            calls.push_back(Call());
            names += calls.back().name + " ";
        }
        if (WrittenCalls(calls) == PaintedCalls(calls)) {
            continue;
        }
        // The first call that went wrong.
        while (WrittenCalls(calls) != PaintedCalls(calls)) {
            calls.pop_back();
        }
        FAIL() << "round " << round << ": " << names << "; call " << calls.size() << " differs";
    }
}

TEST_F(LinePixelsDrawing, OnlyAPlainPictureIsStampedWithoutAPainter) {
    EXPECT_TRUE(m_stamps[0].IsPlain());
    EXPECT_TRUE(m_stamps[1].IsPlain()) << "an opaque format, whatever its alpha bytes";
    EXPECT_FALSE(m_stamps[2].IsPlain()) << "a pixel that blends";
    EXPECT_FALSE(m_stamps[3].IsPlain()) << "no picture";
    QImage premultiplied = m_icons[0].convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(IconStamp(premultiplied).IsPlain());
}

// A ground of runs of equal rows, a row of its own and a painter's slanted
// line: copied into a line's rows, it is what drawing there writes.
TEST(LineGround, CopiesWhatDrawingIntoTheLineWrites) {
    const auto draw = [](bool slanted) {
        return [slanted](LinePixels& pixels) {
            pixels.Fill(QRect(30, 0, 70, kLinePixelsHeight), QBrush(qRgb(10, 200, 30)));
            pixels.Line(QLine(30, 4, 100, 4), QPen(QColor(qRgb(160, 82, 45)), 1));
            for (int x = 40; x < 100; x += 9) {
                pixels.Line(QLine(x, 0, x, 11), QPen(Qt::black, 1));
            }
            if (slanted) {
                pixels.Line(QLine(35, 2, 80, 17), QPen(Qt::blue, 1));
            }
        };
    };
    for (const bool slanted : {false, true}) {
        SCOPED_TRACE(slanted ? "with a painter" : "without");
        const LineGround ground(GroundKind::Plain, kLinePixelsWindow, kLinePixelsHeight,
                                draw(slanted));
        EXPECT_EQ(ground.UsedPainter(), slanted);
        QImage written = LinePixelsBackground();
        {
            LinePixels pixels(written, kLinePixelsTop, kLinePixelsHeight, kLinePixelsWindow);
            draw(slanted)(pixels);
        }
        QImage copied = LinePixelsBackground();
        ground.CopyInto(copied, kLinePixelsTop);
        EXPECT_EQ(copied, written);
    }
    const LineGround plain(GroundKind::Plain, kLinePixelsWindow, kLinePixelsHeight, draw(false));
    // Rows 0-3, 4, 5-11 and 12-19 differ from the row above them.
    EXPECT_EQ(plain.Bytes(), 4u * kLinePixelsWindow.width * sizeof(QRgb));
}

}  // namespace
