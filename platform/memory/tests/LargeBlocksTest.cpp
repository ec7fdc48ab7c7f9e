/*
 * Checks newZeroedImage() against an image QImage makes itself, on both sides of the size at which
 * the function switches to its own mapping. The sizes that must fail are tested apart from the
 * parameterized cases.
 */
#include "platform/memory/LargeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Scans bytesPerLine() bytes rather than width, so that the padding at the row ends counts too.
bool allZero(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (std::any_of(row, row + image.bytesPerLine(), [](uchar cell) { return cell != 0; })) {
            return false;
        }
    }
    return true;
}

struct ZeroedCase {
    QSize size;
    QImage::Format format;
};

void PrintTo(const ZeroedCase& value, std::ostream* out) {
    *out << value.size.width() << "x" << value.size.height() << " format " << value.format;
}

class ZeroedImage : public testing::TestWithParam<ZeroedCase> {};

// Small images come from QImage itself, large ones from pages of our own:
// both must look exactly like an image QImage made.
TEST_P(ZeroedImage, IsZeroAndLaidOutAsQImageLaysItOut) {
    const auto [size, format] = GetParam();
    QImage image = platform::newZeroedImage(size, format);
    const QImage reference(size, format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), size);
    EXPECT_EQ(image.format(), format);
    EXPECT_EQ(image.bytesPerLine(), reference.bytesPerLine());
    EXPECT_TRUE(allZero(image));

    // The copy shares the pixels until scanLine() detaches the image, which must also work when
    // the pixels lie in a foreign buffer.
    const QImage copy = image;
    image.scanLine(size.height() - 1)[size.width() - 1] = 7;
    EXPECT_TRUE(allZero(copy)) << "a write into one image must not show in its copy";
    EXPECT_EQ(image.constScanLine(size.height() - 1)[size.width() - 1], 7);
}

// The first case takes 5 rows of 4 bytes. The others take 2004 * 5003 = 10,026,012 and 6004 * 2003
// = 12,026,012 bytes, past four huge pages of 2 MiB.
INSTANTIATE_TEST_SUITE_P(Sizes, ZeroedImage,
                         testing::Values(ZeroedCase{{3, 5}, QImage::Format_Indexed8},
                                         ZeroedCase{{2001, 5003}, QImage::Format_Indexed8},
                                         ZeroedCase{{1501, 2003}, QImage::Format_ARGB32}));

TEST(ZeroedImage, EmptyOrImpossibleSizesGiveANullImage) {
    EXPECT_TRUE(platform::newZeroedImage({0, 10}, QImage::Format_Indexed8).isNull());
    EXPECT_TRUE(platform::newZeroedImage({-1, 10}, QImage::Format_Indexed8).isNull());
    // 2^32 bytes a row times 2^30 rows is 2^62, which still fits a 64-bit qsizetype, so it is the
    // mapping that fails here.
    EXPECT_TRUE(platform::newZeroedImage({1 << 30, 1 << 30}, QImage::Format_ARGB32).isNull());
    EXPECT_TRUE(platform::newZeroedImage({10, 10}, QImage::Format_Invalid).isNull());
}

}  // namespace
