#include "app/pictures/LevelConversion.h"

#include "platform/support/ByteOrder.h"

#include <cstring>
#include <vector>

namespace tarvex {
namespace {

constexpr int kGreyLevels = 256;

int DoubleGrey(unsigned c1, unsigned c2, unsigned c3) {
    return static_cast<int>(0.299 * c1 + 0.587 * c2 + 0.114 * c3);
}

// The weighted sum of components of 0 to 255 in thousandths.
unsigned Thousandths(unsigned c1, unsigned c2, unsigned c3) {
    return 299 * c1 + 587 * c2 + 114 * c3;
}

// The truncated 0.299 c1 + 0.587 c2 + 0.114 c3 as doubles give it. Off a
// whole number the exact sum lies at least 0.001 from it, far beyond the
// doubles' error, so the integer sum gives the same; on a whole number the
// doubles may fall just below it and are asked.
int Grey(unsigned c1, unsigned c2, unsigned c3) {
    const unsigned sum = Thousandths(c1, c2, c3);
    return sum % 1000 == 0 ? DoubleGrey(c1, c2, c3) : static_cast<int>(sum / 1000);
}

// The level of every sum in thousandths; 0 on the whole numbers, where the
// doubles decide (see Grey).
class LevelTable {
public:
    explicit LevelTable(const std::array<std::uint8_t, kGreyLevels>& levels)
        : m_levels(levels), m_bySum(kSums) {
        for (std::size_t sum = 0; sum < kSums; ++sum) {
            m_bySum[sum] = sum % 1000 == 0 ? 0 : levels[sum / 1000];
        }
    }

    std::uint8_t operator()(unsigned c1, unsigned c2, unsigned c3) const {
        const std::uint8_t level = m_bySum[Thousandths(c1, c2, c3)];
        return level != 0 ? level : m_levels[static_cast<std::size_t>(DoubleGrey(c1, c2, c3))];
    }

private:
    static constexpr std::size_t kSums = 255 * 1000 + 1;

    const std::array<std::uint8_t, kGreyLevels>& m_levels;
    std::vector<std::uint8_t> m_bySum;
};

unsigned Word16(const std::uint8_t* pixel) {
    return platform::loadLe16({pixel, 2}, 0);
}

std::uint32_t Word32(const std::uint8_t* pixel) {
    return platform::loadLe32({pixel, 4}, 0);
}

// The level of one pixel by its format's components.
std::uint8_t LevelOf565(const LevelTable& level, const std::uint8_t* pixel) {
    const unsigned px = Word16(pixel);
    return level(px >> 11, (px >> 5) & 63, px & 31);
}

// The top bit of ARGB 1555 is its alpha, which the grey leaves out.
std::uint8_t LevelOf555(const LevelTable& level, const std::uint8_t* pixel) {
    const unsigned px = Word16(pixel);
    return level((px >> 10) & 31, (px >> 5) & 31, px & 31);
}

// Blue, green, red in memory.
std::uint8_t LevelOf24(const LevelTable& level, const std::uint8_t* pixel) {
    return level(pixel[2], pixel[1], pixel[0]);
}

std::uint8_t LevelOf32(const LevelTable& level, const std::uint8_t* pixel) {
    const std::uint32_t px = Word32(pixel);
    return level((px >> 16) & 255, (px >> 8) & 255, px & 255);
}

// Inks and black as bytes of 0 to 255, in the order C, M, Y, K.
std::uint8_t LevelOfCmyk(const LevelTable& level, const std::uint8_t* pixel) {
    const unsigned light = 255u - pixel[3];
    const auto channel = [light](std::uint8_t ink) { return (255u - ink) * light / 255u; };
    return level(channel(pixel[0]), channel(pixel[1]), channel(pixel[2]));
}

using LevelReader = std::uint8_t (*)(const LevelTable&, const std::uint8_t*);

// A copy of `source` at `size`, each pixel taken from the nearest source
// pixel; empty when the memory runs out.
std::vector<std::uint8_t> ScaledPixels(const handykit::RawPicture& source, QSize size,
                                       qsizetype stride) {
    std::vector<std::uint8_t> pixels;
    const qsizetype cellBytes = handykit::RowBytes(source.format, 1);
    try {
        pixels.resize(static_cast<std::size_t>(stride * size.height()));
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int y = 0; y < size.height(); ++y) {
        const qsizetype fromY = qsizetype{y} * source.height / size.height();
        const std::uint8_t* from = source.bytes.data() + fromY * source.stride;
        std::uint8_t* to = pixels.data() + qsizetype{y} * stride;
        for (int x = 0; x < size.width(); ++x) {
            const qsizetype fromX = qsizetype{x} * source.width / size.width();
            std::memcpy(to + x * cellBytes, from + fromX * cellBytes,
                        static_cast<std::size_t>(cellBytes));
        }
    }
    return pixels;
}

template <LevelReader levelOf>
void WriteLevels(const handykit::RawPicture& picture, const LevelTable& levels, QImage& result) {
    const qsizetype cellBytes = handykit::RowBytes(picture.format, 1);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* from = picture.bytes.data() + picture.stride * y;
        uchar* to = result.scanLine(y);
        for (int x = 0; x < picture.width; ++x, from += cellBytes) {
            to[x] = levelOf(levels, from);
        }
    }
}

void WriteLevels(const handykit::RawPicture& picture, const LevelTable& levels, QImage& result) {
    switch (picture.format) {
        case handykit::PixelFormat::Rgb565:
            return WriteLevels<LevelOf565>(picture, levels, result);
        case handykit::PixelFormat::Rgb555:
        case handykit::PixelFormat::Argb1555:
            return WriteLevels<LevelOf555>(picture, levels, result);
        case handykit::PixelFormat::Rgb24:
            return WriteLevels<LevelOf24>(picture, levels, result);
        case handykit::PixelFormat::Cmyk32:
            return WriteLevels<LevelOfCmyk>(picture, levels, result);
        default:
            return WriteLevels<LevelOf32>(picture, levels, result);
    }
}

}  // namespace

LevelSliders StartingSliders(int mode) {
    switch (mode) {
        case 1:
            return {128, 0, 0};
        case 2:
            return {85, 170, 0};
        default:
            return {64, 128, 192};
    }
}

int GetReferenceGray(handykit::PixelFormat format, const LevelSliders& sliders) {
    auto [a, b, c] = sliders;
    if (a < 0 || b < 0 || c < 0) {
        return 0;
    }
    if (format == handykit::PixelFormat::Rgb555 || format == handykit::PixelFormat::Argb1555) {
        a /= 8;
        b /= 8;
        c /= 8;
    } else if (format == handykit::PixelFormat::Rgb565) {
        a /= 8;
        b /= 4;
        c /= 8;
    }
    return Grey(static_cast<unsigned>(a), static_cast<unsigned>(b), static_cast<unsigned>(c));
}

LevelThresholds ThresholdsOf(int mode, int v) {
    const int w = 256 - v;
    switch (mode) {
        case 1:
            return {v, -1, -1, -1, -1, -1};
        case 2:
            return {v / 2, w / 2 + v, -1, -1, -1, -1};
        case 3:
            return {v / 2, v, w / 2 + v, -1, -1, -1};
        case 4:
            return {2 * v / 5, 4 * v / 5, w / 5 + v, 3 * w / 5 + v, -1, -1};
        case 5:
            return {v / 3, 2 * v / 3, v, w / 3 + v, 2 * w / 3 + v, -1};
        case 6:
            return {2 * v / 7, 4 * v / 7, 6 * v / 7, w / 7 + v, 3 * w / 7 + v, 5 * w / 7 + v};
        default:
            return {-1, -1, -1, -1, -1, -1};
    }
}

std::uint8_t GetLevelIndex(int g, const LevelThresholds& thresholds) {
    for (std::size_t i = thresholds.size() - 1; i >= 1; --i) {
        if (thresholds[i] >= 0 && g >= thresholds[i]) {
            return static_cast<std::uint8_t>(i + 2);
        }
    }
    return g < thresholds[0] ? 1 : 2;
}

QImage ConvertToLevels(const handykit::RawPicture& source, const LevelThresholds& thresholds,
                       QSize size) {
    if (size.width() <= 0 || size.height() <= 0 || !handykit::IsDirectColour(source.format) ||
        !handykit::FitsItsBuffer(source)) {
        return {};
    }
    handykit::RawPicture working = source;
    std::vector<std::uint8_t> scaled;
    if (size != QSize(source.width, source.height)) {
        const qsizetype stride = handykit::RowBytes(source.format, size.width());
        scaled = ScaledPixels(source, size, stride);
        if (scaled.empty()) {
            return {};
        }
        working = {source.format, size.width(), size.height(), stride, scaled};
    }
    QImage result(size, QImage::Format_Indexed8);
    if (result.isNull()) {
        return {};
    }
    QList<QRgb> greys;
    for (int i = 0; i < kGreyLevels; ++i) {
        greys.append(qRgb(i, i, i));
    }
    result.setColorTable(greys);
    // Every component reaches at most 255, so the grey stays within 0 to 255.
    std::array<std::uint8_t, kGreyLevels> levels{};
    for (int g = 0; g < kGreyLevels; ++g) {
        levels[static_cast<std::size_t>(g)] = GetLevelIndex(g, thresholds);
    }
    WriteLevels(working, LevelTable(levels), result);
    return result;
}

}  // namespace tarvex
