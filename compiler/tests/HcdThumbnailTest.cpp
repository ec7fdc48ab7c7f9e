/*
 * Checks BuildThumbnail on knit images given as cell grids and as BMP file bytes, and
 * CopyTextToArray on short arrays. The grid tests draw a block of content off the corner of an
 * empty grid, so that a thumbnail of the whole grid would differ from one of the content. Cells
 * are compared as exact indices, which shows up any mixing of neighbours. The failure test reuses
 * one thumbnail through several calls to tell "left alone" from "emptied".
 */
#include "compiler/hcd/HcdThumbnail.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

using namespace compile;

namespace {

// A grid of `width` x `height` cells of 0 with a block of `index` cells.
tagDataBufferInfo knitGrid(std::uint32_t width, std::uint32_t height, std::uint32_t blockWidth,
                           std::uint32_t blockHeight, std::uint8_t index) {
    tagDataBufferInfo grid;
    EXPECT_TRUE(grid.Create(width, height, 0));
    for (std::uint32_t y = 0; y < blockHeight; ++y) {
        for (std::uint32_t x = 0; x < blockWidth; ++x) {
            // SetCell takes the row first. The block starts at column 5, row 3, so the grid must
            // be at least 5 wider and 3 higher than the block.
            grid.SetCell(y + 3, x + 5, index);
        }
    }
    return grid;
}

// Also true for a grid without cells, so the tests check the size beside it.
bool allCells(const tagDataBufferInfo& grid, std::uint8_t index) {
    return std::all_of(grid.bytes().begin(), grid.bytes().end(),
                       [index](std::uint8_t cell) { return cell == index; });
}

}  // namespace

TEST(HcdThumbnail, FitsTheContentIntoTheRequestedBoxKeepingItsIndices) {
    struct Case {
        std::uint32_t blockWidth, blockHeight, requestWidth, requestHeight;
        // The expected size. For 100 x 200 in a 48 x 40 box the height limits the scale to 40 /
        // 200, which gives 20 x 40. For 90 x 30 the box becomes 33 x 64, and the width gives 33 x
        // 11.
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {200, 100, 0, 0, 64, 32},    // no request: a 64 x 64 box
        {100, 200, 48, 40, 20, 40},  // higher than wide: the height holds
        {90, 30, 33, 100, 33, 11},   // a side outside 32-64 asks for 64, the other is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockWidth << 'x' << c.blockHeight);
        // With the block at (5, 3), this leaves 15 empty columns on its right and 6 empty rows
        // below it, so there is a margin on all four sides.
        const tagDataBufferInfo knit =
            knitGrid(c.blockWidth + 20, c.blockHeight + 9, c.blockWidth, c.blockHeight, 7);
        tagDataBufferInfo thumbnail;
        BuildThumbnail(knit, c.requestWidth, c.requestHeight, thumbnail);
        EXPECT_EQ(thumbnail.kind, KindGrid);
        EXPECT_EQ(thumbnail.width, c.width);
        EXPECT_EQ(thumbnail.height, c.height);
        EXPECT_EQ(thumbnail.length, c.width * c.height);
        EXPECT_TRUE(allCells(thumbnail, 7)) << "drawn from the content alone";
    }
}

TEST(HcdThumbnail, EachCellTakesTheIndexUnderItsCentre) {
    // A content of 100 x 50 cells at (5, 3): quadrants 1 and 2 above 3 and 4,
    // each column of the right half striped with 6 in every second row.
    tagDataBufferInfo knit = knitGrid(120, 60, 100, 50, 1);
    for (std::uint32_t y = 0; y < 50; ++y) {
        for (std::uint32_t x = 0; x < 100; ++x) {
            const bool right = x >= 50;
            const auto quadrant = static_cast<std::uint8_t>((y >= 25 ? 3 : 1) + (right ? 1 : 0));
            // The condition of the ?: is the whole "right and odd row" test, so the left half
            // keeps its plain quadrant index.
            knit.SetCell(y + 3, x + 5, right && y % 2 == 1 ? 6 : quadrant);
        }
    }
    tagDataBufferInfo thumbnail;
    BuildThumbnail(knit, 0, 0, thumbnail);
    // Stops here on a wrong size, since the loops below read all 64 x 32 cells.
    ASSERT_EQ(thumbnail.width, 64U);
    ASSERT_EQ(thumbnail.height, 32U);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // The centre of row y, y + 1/2, scaled from 32 rows to 50 in whole numbers. Row 1
            // gives 150 / 64 = 2, an unstriped row; row 2 gives 250 / 64 = 3, a striped one. Row
            // 16 gives 25, the first row of the lower quadrants.
            const std::uint32_t row = (2 * y + 1) * 50 / 64;
            const bool right = x >= 32;
            const auto quadrant = static_cast<std::uint8_t>((y >= 16 ? 3 : 1) + (right ? 1 : 0));
            EXPECT_EQ(thumbnail.GetCell(y, x), right && row % 2 == 1 ? 6 : quadrant)
                << "no blend of neighbouring cells";
        }
    }
}

TEST(HcdThumbnail, ABmpKnitImageIsReadAsAFile) {
    QImage picture(40, 40, QImage::Format_Indexed8);
    // Three entries, so that the fill index 2 has a colour of its own.
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    picture.fill(2);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    tagDataBufferInfo knit;
    // The buffer gets the bytes of the file and their count, with no grid width or height.
    ASSERT_TRUE(knit.Alloc(static_cast<std::uint32_t>(bmp.size()),
                           reinterpret_cast<const std::uint8_t*>(bmp.constData())));
    tagDataBufferInfo thumbnail;
    BuildThumbnail(knit, 40, 40, thumbnail);
    EXPECT_EQ(thumbnail.width, 40U);
    EXPECT_EQ(thumbnail.height, 40U);
    // The palette index survives, not a colour value.
    EXPECT_TRUE(allCells(thumbnail, 2));
}

TEST(HcdThumbnail, NothingIsDoneWithoutAPlainKnitImageAndAFailureLeavesNone) {
    // Four cells of 9 stand for an earlier thumbnail; a length still at 4 shows that a call left
    // it alone.
    tagDataBufferInfo kept;
    ASSERT_TRUE(kept.Create(2, 2, 9));
    BuildThumbnail({}, 64, 64, kept);
    EXPECT_EQ(kept.length, 4U) << "an empty knit image changes nothing";
    tagDataBufferInfo compressed = knitGrid(40, 40, 10, 10, 3);
    // Only the method mark changes; the cells are still plain, so the mark alone must turn the
    // image away.
    compressed.method = MethodLzo;
    BuildThumbnail(compressed, 64, 64, kept);
    EXPECT_EQ(kept.length, 4U) << "a compressed knit image changes nothing";

    // Has the BMP signature but ends well before a full file header, so reading it has to fail.
    const std::array<std::uint8_t, 6> notABmp{'B', 'M', 1, 2, 3, 4};
    tagDataBufferInfo broken;
    ASSERT_TRUE(broken.Alloc(notABmp.size(), notABmp.data()));
    BuildThumbnail(broken, 64, 64, kept);
    // Unlike the two refusals above, a failed read drops the earlier thumbnail, so this case has
    // to come last.
    EXPECT_TRUE(kept.IsEmpty());
}

TEST(HcdThumbnail, CopyTextToArrayCopiesAtMostTheCountAndNoTerminator) {
    std::array<char16_t, 6> array;
    array.fill(u'#');
    CopyTextToArray(array, 3, u"Knit"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"Kni###");
    // Only two characters are there to copy, so the "i" from the call before stays in place.
    CopyTextToArray(array, 5, u"ab"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"abi###");
    // The span is the tightest limit here: 2 places against a count of 6 and a text of 3.
    CopyTextToArray(std::span(array).first(2), 6, u"xyz"_qs);
    EXPECT_EQ(std::u16string(array.begin(), array.end()), u"xyi###");
}
