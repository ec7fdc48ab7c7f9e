/*
 * Checks a cache of ruler pictures by counting how often it calls the paint callback. Each case
 * feeds a row of keys to a fresh RulerPictures: a key still held must come back without a paint,
 * and each returned picture must equal one painted directly. Together the cases pin down room for
 * two pictures.
 */
#include "app/window/RulerPictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarvex::RulerAxis;
using Key = tarvex::RulerPictures::Key;

const Key kZoom4{.axis = {.cells = 2000, .zoom = 4}, .size = {120, 20}};
const Key kZoom8{.axis = {.cells = 2000, .zoom = 8}, .size = {120, 20}};
const Key kScrolled{.axis = {.cells = 2000, .zoom = 4, .scroll = 40}, .size = {120, 20}};

// A picture that tells its key apart: one black pixel at the axis's zoom and
// scroll, on the white it was given.
void PaintMark(QPainter& painter, const Key& key) {
    painter.fillRect(QRect(static_cast<int>(key.axis.zoom) + key.axis.scroll / 10, 3, 1, 1),
                     Qt::black);
}

// The picture dropped is the one shown longest ago, not the one painted first. In "the one shown
// before stays kept", kZoom4 is painted first but shown again after kZoom8, so kScrolled pushes
// out kZoom8 and the last kZoom4 costs no paint: 3 in all.
TEST(RulerPictures, PaintsOnlyWhatTheLastTwoPicturesDoNotShow) {
    const struct {
        std::string name;
        std::vector<Key> shown;
        int paints;
    } cases[] = {
        {"a repaint where it was", {kZoom4, kZoom4}, 1},
        {"a zoom in and out again", {kZoom4, kZoom8, kZoom4, kZoom8, kZoom4}, 2},
        {"a third axis drops the oldest", {kZoom4, kZoom8, kScrolled, kZoom4}, 4},
        {"the one shown before stays kept", {kZoom4, kZoom8, kZoom8, kZoom4, kScrolled, kZoom4}, 3},
        {"a wider ruler", {kZoom4, {kZoom4.axis, {160, 20}}}, 2},
        {"another pixel ratio", {kZoom4, {kZoom4.axis, kZoom4.size, 2}}, 2},
    };
    for (const auto& [name, shown, paints] : cases) {
        tarvex::RulerPictures pictures;
        int painted = 0;
        for (const Key& key : shown) {
            const QImage& picture = pictures.PictureOf(key, [&](QPainter& painter) {
                ++painted;
                PaintMark(painter, key);
            });
            // The image is sized in device pixels, 240 by 40 for 120 by 20 at ratio 2. The ratio
            // is set before painting so that PaintMark can use the same logical coordinates for
            // both pictures.
            QImage expected((QSizeF(key.size) * key.ratio).toSize(), QImage::Format_RGB32);
            expected.setDevicePixelRatio(key.ratio);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            PaintMark(painter, key);
            painter.end();
            ASSERT_EQ(picture, expected) << name << ": the picture of its own key";
            EXPECT_EQ(picture.devicePixelRatio(), key.ratio) << name;
        }
        EXPECT_EQ(painted, paints) << name;
    }
}

// Both keys fit the cache, so without Clear the count would stay at 2.
TEST(RulerPictures, ClearedPicturesArePaintedAgain) {
    tarvex::RulerPictures pictures;
    int painted = 0;
    const auto paint = [&](QPainter&) { ++painted; };
    pictures.PictureOf(kZoom4, paint);
    pictures.PictureOf(kZoom8, paint);
    pictures.Clear();
    pictures.PictureOf(kZoom4, paint);
    pictures.PictureOf(kZoom8, paint);
    EXPECT_EQ(painted, 4);
}

}  // namespace
