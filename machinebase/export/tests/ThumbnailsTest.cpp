/*
 * Checks the thumbnails of a canvas: which cells they show, how they are scaled, and when there is
 * none. ThumbMachine makes the thumbnail functions callable from the tests and adds blank
 * canvases, into which fillArea then paints blocks of cells. The width and height start from a
 * marker value wherever a test must show that a failed call left them alone.
 */
#include "machinebase/StitchbedType.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace stitchbed;

constexpr std::uint32_t kUntouched = 7777;

class ThumbMachine : public CStitchbedType {
public:
    using CStitchbedType::GetBitmapThumbImage;
    using CStitchbedType::GetThumbImage;

    // A blank canvas of `size` whose data rectangle is `data`.
    QImage& add(const QString& viewType, QSize size, platform::Rect data) {
        auto canvas = std::make_unique<CanvasInfoTag>();
        canvas->strViewType = viewType;
        canvas->szCanvas = size;
        canvas->rcData = data;
        canvas->pBitmap = std::make_unique<QImage>(size, QImage::Format_Indexed8);
        canvas->pBitmap->setColorTable(GetCanvasPalette({})->colorTable());
        canvas->pBitmap->fill(0);
        m_canvases.push_back(std::move(canvas));
        return *m_canvases.back()->pBitmap;
    }
};

void fillArea(QImage& bitmap, int left, int top, int width, int height, std::uint8_t value) {
    for (int y = top; y < top + height; ++y) {
        // Writes straight into the 8-bit rows, so `value` is an index into the palette and not a
        // colour. The area has to lie inside the bitmap.
        std::fill_n(bitmap.scanLine(y) + left, width, value);
    }
}

TEST(Thumbnails, ShowTheUsedCellsOfTheDataRectangleFittedInto180By240) {
    const struct {
        QSize used;
        QSize thumb;
    } cases[] = {
        {{90, 60}, {90, 60}},
        {{360, 120}, {180, 60}},
        {{100, 480}, {50, 240}},
    };
    // A picture that fits keeps its size and is not enlarged. 360 by 120 is halved because of its
    // width, and 100 by 480 because of its height.
    for (const auto& [used, thumb] : cases) {
        SCOPED_TRACE(used.width());
        ThumbMachine machine;
        QImage& bitmap = machine.add(u"VIEW_TYPE_KNIT"_qs, {600, 600}, {10, 10, 590, 590});
        fillArea(bitmap, 30, 20, used.width(), used.height(), 2);
        // Outside the data rectangle: not part of the pattern.
        bitmap.setPixel(595, 595, 3);

        std::uint32_t width = kUntouched, height = kUntouched;
        // The canvas was added under an upper-case name, so this also shows that the lookup
        // ignores case.
        const QImage image = machine.GetThumbImage(u"view_type_knit"_qs, width, height);
        EXPECT_EQ(width, static_cast<std::uint32_t>(used.width()));
        EXPECT_EQ(height, static_cast<std::uint32_t>(used.height()));
        EXPECT_EQ(image.size(), thumb);
        // The middle of an evenly filled area keeps its exact colour, since smooth scaling has
        // only equal neighbours to blend there.
        EXPECT_EQ(image.pixel(thumb.width() / 2, thumb.height() / 2),
                  machine.GetCanvasPalette({})->Entries[2]);
    }
}

TEST(Thumbnails, NoneWithoutUsedCells) {
    ThumbMachine machine;
    machine.add(u"VIEW_TYPE_BLANK"_qs, {20, 20}, {0, 0, 20, 20});
    // The painted cells start at 12, beyond the data rectangle that ends at 10, so they do not
    // count as used.
    fillArea(machine.add(u"VIEW_TYPE_OUTSIDE"_qs, {20, 20}, {0, 0, 10, 10}), 12, 12, 2, 2, 1);
    // A canvas that exists but has no bitmap; VIEW_TYPE_NONE below stands for no canvas at all.
    machine.GetCanvasList()->push_back(std::make_unique<CanvasInfoTag>());
    machine.GetCanvasList()->back()->strViewType = u"VIEW_TYPE_EMPTY"_qs;

    for (const QString& viewType : {u"VIEW_TYPE_BLANK"_qs, u"VIEW_TYPE_OUTSIDE"_qs,
                                    u"VIEW_TYPE_EMPTY"_qs, u"VIEW_TYPE_NONE"_qs}) {
        SCOPED_TRACE(viewType.toStdString());
        std::uint32_t width = kUntouched, height = kUntouched;
        EXPECT_TRUE(machine.GetThumbImage(viewType, width, height).isNull());
        EXPECT_EQ(width, kUntouched);
        EXPECT_EQ(height, kUntouched);
    }
    std::uint32_t width = kUntouched, height = kUntouched;
    EXPECT_TRUE(ThumbMachine::GetBitmapThumbImage(QImage(), width, height).isNull());
    EXPECT_EQ(width, kUntouched);
}

TEST(Thumbnails, ALongThinPictureKeepsOneCellAcross) {
    std::uint32_t width = 0, height = 0;
    const QImage image =
        ThumbMachine::GetBitmapThumbImage(QImage(1, 2000, QImage::Format_Indexed8), width, height);
    // Scaled to a height of 240, the width would be 240 / 2000 = 0.12 of a cell, which is raised
    // to 1.
    EXPECT_EQ(image.size(), QSize(1, 240));
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(height, 2000u);
}

}  // namespace
