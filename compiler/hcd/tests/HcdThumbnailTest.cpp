/*
 * Checks how BuildThumbnail reduces a knit image to a small grid of colour indices: the empty
 * margin is cut off, the content is fitted into the requested box and each cell takes one source
 * index without blending. The helpers make the same picture as a plain grid, as a BMP file and as
 * a top-down BMP file, so one expected result serves the three forms. Further tests cover BMP
 * files of few colours, input that is left alone, input that fails to decode, and the limits of
 * CopyTextToArray.
 */
#include "compiler/hcd/HcdThumbnail.h"

#include "platform/support/ByteOrder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

using namespace compile;

namespace {

// A grid of `width` x `height` cells of 0 with a block of `index` cells.
tagDataBufferInfo knitGrid(std::uint32_t width, std::uint32_t height, std::uint32_t blockWidth,
                           std::uint32_t blockHeight, std::uint8_t index) {
    // The block starts at column 5 and row 3, so the grid must be at least blockWidth + 5 wide and
    // blockHeight + 3 high.
    tagDataBufferInfo grid;
    EXPECT_TRUE(grid.Create(width, height, 0));
    for (std::uint32_t y = 0; y < blockHeight; ++y) {
        for (std::uint32_t x = 0; x < blockWidth; ++x) {
            // SetCell takes the row before the column.
            grid.SetCell(y + 3, x + 5, index);
        }
    }
    return grid;
}

// Also true for an empty grid, so the callers check the size as well.
bool allCells(const tagDataBufferInfo& grid, std::uint8_t index) {
    return std::all_of(grid.bytes().begin(), grid.bytes().end(),
                       [index](std::uint8_t cell) { return cell == index; });
}

}  // namespace

TEST(HcdThumbnail, FitsTheContentIntoTheRequestedBoxKeepingItsIndices) {
    struct Case {
        std::uint32_t blockWidth, blockHeight, requestWidth, requestHeight;
        std::uint32_t width, height;
    };
    // The tighter side sets the scale. 200 x 100 in 64 x 64 gives 100 * 64 / 200 = 32 rows; 100 x
    // 200 in 48 x 40 gives 100 * 40 / 200 = 20 columns; 90 x 30 in 33 x 64 gives 30 * 33 / 90 = 11
    // rows.
    const Case cases[] = {
        {200, 100, 0, 0, 64, 32},    // no request: a 64 x 64 box
        {100, 200, 48, 40, 20, 40},  // higher than wide: the height holds
        {90, 30, 33, 100, 33, 11},   // a side outside 32-64 asks for 64, the other is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockWidth << 'x' << c.blockHeight);
        // The extra 20 columns and 9 rows leave cells of 0 on all four sides of the block, which
        // must not influence the size or the cells of the result.
        const tagDataBufferInfo knit =
            knitGrid(c.blockWidth + 20, c.blockHeight + 9, c.blockWidth, c.blockHeight, 7);
        tagDataBufferInfo thumbnail;
        BuildThumbnail(knit, c.requestWidth, c.requestHeight, thumbnail);
        EXPECT_EQ(thumbnail.kind, KindGrid);
        EXPECT_EQ(thumbnail.width, c.width);
        EXPECT_EQ(thumbnail.height, c.height);
        // One byte per cell and no padding at the row ends.
        EXPECT_EQ(thumbnail.length, c.width * c.height);
        EXPECT_TRUE(allCells(thumbnail, 7)) << "drawn from the content alone";
    }
}

namespace {

// 100 x 50 content cells at (5, 3) of a 121 x 60 picture, so that BMP rows
// are padded: quadrants 1 and 2 above 3 and 4, the right half's odd rows 6.
// A full palette, so that it is written as an 8-bit BMP.
QImage quadrantPicture() {
    QImage picture(121, 60, QImage::Format_Indexed8);
    // All 256 entries are the same black, so a decoder that went through the colours could not get
    // the indices back.
    picture.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    picture.fill(0);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool right = x >= 50;
            const int quadrant = (y >= 25 ? 3 : 1) + (right ? 1 : 0);
            // Odd rows are counted within the content, not within the picture. The alternating
            // rows of 6 would expose a thumbnail that blends rows or samples the wrong one.
            picture.setPixel(x + 5, y + 3, static_cast<uint>(right && y % 2 == 1 ? 6 : quadrant));
        }
    }
    return picture;
}

// The 64 x 32 thumbnail of that content, each cell from the content cell under its centre.
std::vector<std::uint8_t> quadrantThumbnail() {
    std::vector<std::uint8_t> cells;
    for (std::uint32_t y = 0; y < 32; ++y) {
        // The centre of row y lies at (y + 0.5) * 50 / 32, written here in whole numbers. Row 0
        // takes content row 0, row 1 takes 2 and row 2 takes 3, an odd one, so its right half is
        // 6.
        const std::uint32_t row = (2 * y + 1) * 50 / 64;
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool right = x >= 32;
            // Halves map to halves: row 15 samples content row 24 and row 16 samples 25, column 31
            // samples content column 49 and column 32 samples 50.
            const int quadrant = (y >= 16 ? 3 : 1) + (right ? 1 : 0);
            cells.push_back(static_cast<std::uint8_t>(right && row % 2 == 1 ? 6 : quadrant));
        }
    }
    return cells;
}

tagDataBufferInfo gridOf(const QImage& picture) {
    tagDataBufferInfo grid;
    EXPECT_TRUE(grid.Create(static_cast<std::uint32_t>(picture.width()),
                            static_cast<std::uint32_t>(picture.height()), 0));
    for (int y = 0; y < picture.height(); ++y) {
        // Goes row by row because QImage pads its rows to 4 bytes, here 121 to 124, and that
        // padding must not get into the grid.
        std::copy_n(picture.constScanLine(y), picture.width(),
                    grid.data.get() + grid.GetLineOffset(static_cast<std::uint32_t>(y)));
    }
    return grid;
}

QByteArray bmpFile(const QImage& picture) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "BMP"));
    return bmp;
}

// The same 8-bit file with its rows held top row first, as a negative height says.
QByteArray topDown(const QByteArray& bottomUp) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(bottomUp.constData()),
                          static_cast<std::size_t>(bottomUp.size()));
    // In a BMP file the start of the pixels is stored at byte 10, the width at 18 and the height
    // at 22, low byte first.
    const std::uint32_t pixelsAt = platform::loadLe32(bytes, 10);
    const std::uint32_t width = platform::loadLe32(bytes, 18);
    const std::uint32_t height = platform::loadLe32(bytes, 22);
    // One byte per pixel, rounded up to a multiple of 4: a width of 121 gives rows of 124 bytes.
    const std::uint32_t stride = (width + 3) / 4 * 4;
    QByteArray flipped = bottomUp;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Reads from the original and writes to the copy, so no row is overwritten before it is
        // used. With 60 rows, row 0 comes from row 59.
        std::copy_n(bottomUp.constData() + pixelsAt + (height - 1 - y) * stride, stride,
                    flipped.data() + pixelsAt + y * stride);
    }
    // Must follow the loop, which needs the positive height; 60 is stored as the two's complement
    // of -60.
    platform::storeLe32(std::span(reinterpret_cast<std::uint8_t*>(flipped.data()), bytes.size()),
                        22, static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)));
    return flipped;
}

// Passes on just a length and the bytes, so BuildThumbnail has to learn the picture's size from
// the BMP header.
tagDataBufferInfo fileBuffer(const QByteArray& bytes) {
    tagDataBufferInfo file;
    EXPECT_TRUE(file.Alloc(static_cast<std::uint32_t>(bytes.size()),
                           reinterpret_cast<const std::uint8_t*>(bytes.constData())));
    return file;
}

}  // namespace

TEST(HcdThumbnail, EachCellTakesTheIndexUnderItsCentre) {
    const QImage picture = quadrantPicture();
    const QByteArray bmp = bmpFile(picture);
    struct Form {
        const char* name;
        tagDataBufferInfo knit;
    };
    const Form forms[] = {
        {"grid", gridOf(picture)},
        {"BMP file", fileBuffer(bmp)},
        {"top-down BMP file", fileBuffer(topDown(bmp))},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        tagDataBufferInfo thumbnail;
        BuildThumbnail(form.knit, 0, 0, thumbnail);
        // The size is asserted first, as a comparison of cells in another layout would tell
        // nothing.
        ASSERT_EQ(thumbnail.width, 64U);
        ASSERT_EQ(thumbnail.height, 32U);
        const std::span<const std::uint8_t> cells = std::as_const(thumbnail).bytes();
        EXPECT_EQ(std::vector(cells.begin(), cells.end()), quadrantThumbnail())
            << "no blend of neighbouring cells";
    }
}

TEST(HcdThumbnail, ABmpOfFewColoursIsDecoded) {
    // Three colours are written as a 4-bit file.
    QImage picture(40, 40, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // Index 2 fills the picture without any margin, so a 40 x 40 request needs neither cropping
    // nor scaling and the test is about unpacking two pixels per byte.
    picture.fill(2);
    tagDataBufferInfo thumbnail;
    BuildThumbnail(fileBuffer(bmpFile(picture)), 40, 40, thumbnail);
    EXPECT_EQ(thumbnail.width, 40U);
    EXPECT_EQ(thumbnail.height, 40U);
    EXPECT_TRUE(allCells(thumbnail, 2));
}

TEST(HcdThumbnail, NothingIsDoneWithoutAPlainKnitImageAndAFailureLeavesNone) {
    tagDataBufferInfo kept;
    // The four cells are the state that the first two calls must leave alone and the third must
    // remove, so the order of the calls matters.
    ASSERT_TRUE(kept.Create(2, 2, 9));
    BuildThumbnail({}, 64, 64, kept);
    EXPECT_EQ(kept.length, 4U) << "an empty knit image changes nothing";
    tagDataBufferInfo compressed = knitGrid(40, 40, 10, 10, 3);
    // Only the method is changed and the cells stay as they were, so it is the method alone that
    // keeps the image from being used.
    compressed.method = MethodLzo;
    BuildThumbnail(compressed, 64, 64, kept);
    EXPECT_EQ(kept.length, 4U) << "a compressed knit image changes nothing";

    // Starts with the BMP signature but ends inside the 14-byte file header, so decoding fails. In
    // contrast to the two cases above, the old thumbnail is then emptied.
    const std::array<std::uint8_t, 6> notABmp{'B', 'M', 1, 2, 3, 4};
    tagDataBufferInfo broken;
    ASSERT_TRUE(broken.Alloc(notABmp.size(), notABmp.data()));
    BuildThumbnail(broken, 64, 64, kept);
    EXPECT_TRUE(kept.IsEmpty());
}

TEST(HcdThumbnail, CopyTextToArrayCopiesAtMostTheCountAndNoTerminator) {
    std::array<char16_t, 6> array;
    array.fill(u'#');
    // The smallest of the count, the text length and the array size decides. Here it is the count,
    // below the text with 2 of 5, then the span with 2 of 6. The array is not reset in between, so
    // the i left by this call shows that no terminator is written.
    CopyTextToArray(array, 3, u"Knit"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"Kni###");
    CopyTextToArray(array, 5, u"ab"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"abi###");
    CopyTextToArray(std::span(array).first(2), 6, u"xyz"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"xyi###");
}
