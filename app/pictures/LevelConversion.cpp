#include "app/pictures/LevelConversion.h"

#include "platform/support/ByteOrder.h"

#include <emmintrin.h>
#include <algorithm>
#include <cstring>
#include <optional>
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

// The level of every sum in thousandths, looked up by blocks of sums small
// enough to stay in the first-level cache. A block whose sums all have one
// level holds it; a block where a level starts, which is at a multiple of
// 1000 and so may be decided by the doubles, holds 0 and its sums are
// classified one by one (see Grey).
class LevelTable {
public:
    explicit LevelTable(const std::array<std::uint8_t, kGreyLevels>& levels)
        : m_levels(levels), m_byBlock(kBlocks) {
        for (std::size_t block = 0; block < kBlocks; ++block) {
            const unsigned first = static_cast<unsigned>(block) << kBlockBits;
            const unsigned last = std::min(first + kBlockSums - 1, kLastSum);
            // A block that starts on a multiple of 1000 may reach the grey below it.
            const std::uint8_t lowest = levels[first == 0 ? 0 : (first - 1) / 1000];
            m_byBlock[block] = lowest == levels[last / 1000] ? lowest : std::uint8_t{0};
        }
    }

    std::uint8_t operator()(unsigned c1, unsigned c2, unsigned c3) const {
        const unsigned sum = Thousandths(c1, c2, c3);
        const std::uint8_t level = m_byBlock[sum >> kBlockBits];
        return level != 0 ? level : m_levels[static_cast<std::size_t>(Grey(c1, c2, c3))];
    }

private:
    static constexpr unsigned kLastSum = 255 * 1000;
    static constexpr unsigned kBlockBits = 5;
    static constexpr unsigned kBlockSums = 1U << kBlockBits;
    static constexpr std::size_t kBlocks = (kLastSum >> kBlockBits) + 1;

    const std::array<std::uint8_t, kGreyLevels>& m_levels;
    std::vector<std::uint8_t> m_byBlock;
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

// Sixteen pixels of the 24- and 32-bit formats at a time, where the levels
// rise with the grey in steps of one: a pixel's level is the lowest one and
// a step for each start its weighted sum reaches, every sum and start taken
// in eighths so that eight of them fit a vector. A start of a level is a
// multiple of 1000; a sum in its eighth may be decided by the doubles (see
// Grey), and the pixels beside it are classified one by one.
class SixteenAtATime {
public:
    static std::optional<SixteenAtATime> Of(const std::array<std::uint8_t, kGreyLevels>& levels) {
        std::array<std::int16_t, kMostSteps> starts;
        starts.fill(kNoStart);
        std::size_t steps = 0;
        for (std::size_t grey = 1; grey < kGreyLevels; ++grey) {
            if (levels[grey] < levels[grey - 1]) {
                return std::nullopt;
            }
            for (int rise = levels[grey] - levels[grey - 1]; rise > 0; --rise) {
                if (steps == kMostSteps) {
                    return std::nullopt;
                }
                starts[steps++] = static_cast<std::int16_t>(1000 / kEighths * grey);
            }
        }
        return SixteenAtATime(levels[0], starts);
    }

    // The levels of the sixteen pixels of `kCellBytes` (3 or 4) from `from`
    // into `to`; false where they are to be classified one by one. Reads a
    // byte past the last pixel.
    template <int kCellBytes>
    bool Write(const std::uint8_t* from, uchar* to) const {
        __m128i near = _mm_setzero_si128();
        const auto eightLevels = [&](const std::uint8_t* pixels) {
            const __m128i eighths = _mm_packs_epi32(
                _mm_srli_epi32(Sums(FourPixels<kCellBytes>(pixels)), 3),
                _mm_srli_epi32(Sums(FourPixels<kCellBytes>(pixels + 4 * kCellBytes)), 3));
            __m128i level = m_lowest;
            for (std::size_t step = 0; step < kMostSteps; ++step) {
                level = _mm_sub_epi16(level, _mm_cmpgt_epi16(eighths, m_lastBefore[step]));
                near = _mm_or_si128(near, _mm_cmpeq_epi16(eighths, m_starts[step]));
            }
            return level;
        };
        const __m128i low = eightLevels(from);
        const __m128i high = eightLevels(from + 8 * kCellBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(low, high));
        return _mm_movemask_epi8(near) == 0;
    }

private:
    static constexpr std::size_t kMostSteps = 6;
    static constexpr unsigned kEighths = 8;
    // Beyond every sum's eighth, 255 * 1000 / 8.
    static constexpr std::int16_t kNoStart = 32767;

    SixteenAtATime(std::uint8_t lowest, const std::array<std::int16_t, kMostSteps>& starts)
        : m_lowest(_mm_set1_epi16(lowest)) {
        for (std::size_t step = 0; step < kMostSteps; ++step) {
            m_starts[step] = _mm_set1_epi16(starts[step]);
            m_lastBefore[step] = _mm_set1_epi16(static_cast<std::int16_t>(starts[step] - 1));
        }
    }

    // Four pixels, one to a lane: the third component (blue) in the low
    // byte, then green and red.
    template <int kCellBytes>
    static __m128i FourPixels(const std::uint8_t* from) {
        if constexpr (kCellBytes == 4) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        } else {
            std::array<std::int32_t, 4> words;
            for (std::size_t pixel = 0; pixel < words.size(); ++pixel) {
                std::memcpy(&words[pixel], from + kCellBytes * pixel, sizeof(std::int32_t));
            }
            return _mm_setr_epi32(words[0], words[1], words[2], words[3]);
        }
    }
    // The weighted sum of each lane's components, in thousandths.
    static __m128i Sums(__m128i pixels) {
        const __m128i blueAndRed = _mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF));
        const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), _mm_set1_epi32(0xFF));
        return _mm_add_epi32(_mm_madd_epi16(blueAndRed, _mm_set1_epi32(114 | 299 << 16)),
                             _mm_madd_epi16(green, _mm_set1_epi32(587)));
    }

    __m128i m_lowest;
    // A vector type's attributes do not pass through std::array.
    __m128i m_starts[kMostSteps];
    __m128i m_lastBefore[kMostSteps];
};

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

// Where `wide` is given, the pixels of all but the last sixteen of a row go
// sixteen at a time, `kCellBytes` each.
template <LevelReader levelOf, int kCellBytes = 0>
void WriteLevels(const handykit::RawPicture& picture, const LevelTable& levels,
                 const std::optional<SixteenAtATime>& wide, QImage& result) {
    const qsizetype cellBytes = handykit::RowBytes(picture.format, 1);
    const auto writeEach = [&](const std::uint8_t* from, uchar* to, int count) {
        for (int x = 0; x < count; ++x, from += cellBytes) {
            to[x] = levelOf(levels, from);
        }
    };
    constexpr int kSixteen = 16;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* from = picture.bytes.data() + picture.stride * y;
        uchar* to = result.scanLine(y);
        int x = 0;
        if constexpr (kCellBytes != 0) {
            for (; wide && x + kSixteen < picture.width; x += kSixteen) {
                if (!wide->Write<kCellBytes>(from + x * cellBytes, to + x)) {
                    writeEach(from + x * cellBytes, to + x, kSixteen);
                }
            }
        }
        writeEach(from + x * cellBytes, to + x, picture.width - x);
    }
}

void WriteLevels(const handykit::RawPicture& picture,
                 const std::array<std::uint8_t, kGreyLevels>& greyLevels, QImage& result) {
    const LevelTable levels(greyLevels);
    const std::optional<SixteenAtATime> wide = SixteenAtATime::Of(greyLevels);
    switch (picture.format) {
        case handykit::PixelFormat::Rgb565:
            return WriteLevels<LevelOf565>(picture, levels, wide, result);
        case handykit::PixelFormat::Rgb555:
        case handykit::PixelFormat::Argb1555:
            return WriteLevels<LevelOf555>(picture, levels, wide, result);
        case handykit::PixelFormat::Rgb24:
            return WriteLevels<LevelOf24, 3>(picture, levels, wide, result);
        case handykit::PixelFormat::Cmyk32:
            return WriteLevels<LevelOfCmyk>(picture, levels, wide, result);
        default:
            return WriteLevels<LevelOf32, 4>(picture, levels, wide, result);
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
    WriteLevels(working, levels, result);
    return result;
}

}  // namespace tarvex
