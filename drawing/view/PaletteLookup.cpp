#include "drawing/view/PaletteLookup.h"

#include "drawing/document/RgbMasks.h"

#include <immintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>

namespace sketchkit {
namespace {

// The widest way the processor has.
enum class Way { EachIndex, ByteShuffles, WideLanes };

Way fastestWay() {
    static const Way way = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0) {
            return Way::WideLanes;
        }
        return __builtin_cpu_supports("ssse3") != 0 ? Way::ByteShuffles : Way::EachIndex;
    }();
    return way;
}

}  // namespace

PaletteLookup::PaletteLookup(const QImage& picture) {
    m_colours.fill(kOpaque);
    const QList<QRgb> table = picture.colorTable();
    const auto count = std::min<qsizetype>(table.size(), 256);
    for (qsizetype index = 0; index < count; ++index) {
        m_colours[static_cast<std::size_t>(index)] = table[index] | kOpaque;
    }
    for (std::size_t index = 0; index < m_colours.size(); ++index) {
        for (std::size_t byte = 0; byte < m_planes[0].size(); ++byte) {
            m_planes[index / kGroup][byte][index % kGroup] =
                static_cast<std::uint8_t>(m_colours[index] >> (8 * byte));
        }
    }
}

template <int Width>
void PaletteLookup::lookUpWidest(const std::uint8_t* indexes, QRgb* pixels, int count) const {
    switch (fastestWay()) {
        case Way::WideLanes:
            lookUpByWideGroups<Width>(indexes, pixels, count);
            break;
        case Way::ByteShuffles:
            lookUpByGroups<Width>(indexes, pixels, count);
            break;
        case Way::EachIndex:
            lookUpEach<Width>(indexes, pixels, count);
            break;
    }
}

void PaletteLookup::lookUp(const std::uint8_t* indexes, QRgb* pixels, int count) const {
    lookUpWidest<1>(indexes, pixels, count);
}

void PaletteLookup::lookUpTwice(const std::uint8_t* indexes, QRgb* pixels, int count) const {
    lookUpWidest<2>(indexes, pixels, count);
}

// Eight indexes come in as one 64-bit load and are taken apart by shifts,
// plain stores for each: a loop the compiler vectorises spills every index
// through the stack to look it up, at two thirds of the speed.
template <int Width>
void PaletteLookup::lookUpEach(const std::uint8_t* indexes, QRgb* pixels, int count) const {
    const auto put = [pixels, this](int at, std::uint8_t index) {
        for (int pixel = 0; pixel < Width; ++pixel) {
            pixels[Width * at + pixel] = m_colours[index];
        }
    };
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, indexes + x, sizeof eight);
        for (int byte = 0; byte < 8; ++byte) {
            put(x + byte, static_cast<std::uint8_t>(eight >> (8 * byte)));
        }
    }
    for (; x < count; ++x) {
        put(x, indexes[x]);
    }
}

// A pattern's rows hold runs of a few actions, whose indexes mostly lie in
// one group of sixteen: such sixteen indexes take three shuffles and a store
// for every four pixels, where looking each up takes sixteen loads.
template <int Width>
__attribute__((target("ssse3"))) void PaletteLookup::lookUpByGroups(const std::uint8_t* indexes,
                                                                    QRgb* pixels, int count) const {
    // No lambdas here: they would not take this function's target, and
    // the compiler leaves them out of line.
    const __m128i lowNibbles = _mm_set1_epi8(0x0F);
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    int x = 0;
    for (; x + static_cast<int>(kGroup) <= count; x += static_cast<int>(kGroup)) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indexes + x));
        const int group = indexes[x] >> 4;
        const __m128i groups = _mm_and_si128(_mm_srli_epi16(sixteen, 4), lowNibbles);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(groups, _mm_set1_epi8(static_cast<char>(group)))) !=
            0xFFFF) {
            lookUpEach<Width>(indexes + x, pixels + Width * x, static_cast<int>(kGroup));
            continue;
        }
        const GroupPlanes& planes = m_planes[static_cast<std::size_t>(group)];
        const __m128i within = _mm_and_si128(sixteen, lowNibbles);
        const __m128i blue = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[0].data())), within);
        const __m128i green = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[1].data())), within);
        const __m128i red = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[2].data())), within);
        const __m128i lowBlueGreen = _mm_unpacklo_epi8(blue, green);
        const __m128i highBlueGreen = _mm_unpackhi_epi8(blue, green);
        const __m128i lowRedAlpha = _mm_unpacklo_epi8(red, alpha);
        const __m128i highRedAlpha = _mm_unpackhi_epi8(red, alpha);
        // A built-in array: a std::array would drop the vector type's
        // attributes.
        const __m128i fours[] = {_mm_unpacklo_epi16(lowBlueGreen, lowRedAlpha),
                                 _mm_unpackhi_epi16(lowBlueGreen, lowRedAlpha),
                                 _mm_unpacklo_epi16(highBlueGreen, highRedAlpha),
                                 _mm_unpackhi_epi16(highBlueGreen, highRedAlpha)};
        auto* at = reinterpret_cast<__m128i*>(pixels + Width * x);
        for (const __m128i four : fours) {
            if constexpr (Width == 1) {
                _mm_storeu_si128(at++, four);
            } else {
                _mm_storeu_si128(at++, _mm_unpacklo_epi32(four, four));
                _mm_storeu_si128(at++, _mm_unpackhi_epi32(four, four));
            }
        }
    }
    lookUpEach<Width>(indexes + x, pixels + Width * x, count - x);
}

// The lanes of a 512-bit register are sixteen colours: the sixteen of a
// group, loaded straight from the table, of which each index, widened to a
// lane of its own, picks one. Sixteen pixels take a widening load, a pick
// and a store.
template <int Width>
__attribute__((target("avx512f,avx512bw"))) void PaletteLookup::lookUpByWideGroups(
    const std::uint8_t* indexes, QRgb* pixels, int count) const {
    const __m512i highNibbles = _mm512_set1_epi8(static_cast<char>(0xF0));
    constexpr int kLanes = 16;
    int x = 0;
    for (; x + kWideGroup <= count; x += kWideGroup) {
        const __m512i block = _mm512_loadu_si512(indexes + x);
        const std::size_t group = indexes[x] >> 4;
        if (_mm512_cmpneq_epi8_mask(_mm512_and_si512(block, highNibbles),
                                    _mm512_set1_epi8(static_cast<char>(group << 4))) != 0) {
            lookUpByGroups<Width>(indexes + x, pixels + Width * x, kWideGroup);
            continue;
        }
        // The pick takes the low four bits of each lane. (The forms with a
        // mask of every lane: the plain ones leave GCC warning of the
        // undefined register they start from.)
        constexpr __mmask16 kEveryLane = 0xFFFF;
        const __m512i colours = _mm512_loadu_si512(m_colours.data() + kGroup * group);
        auto* at = pixels + Width * x;
        for (int lane = 0; lane < kWideGroup; lane += kLanes / Width, at += kLanes) {
            const auto* from = reinterpret_cast<const __m128i*>(indexes + x + lane);
            __m128i picked;
            if constexpr (Width == 1) {
                picked = _mm_loadu_si128(from);
            } else {
                // Eight indexes, each twice.
                picked = _mm_loadl_epi64(from);
                picked = _mm_unpacklo_epi8(picked, picked);
            }
            _mm512_storeu_si512(
                at, _mm512_maskz_permutexvar_epi32(
                        kEveryLane, _mm512_maskz_cvtepu8_epi32(kEveryLane, picked), colours));
        }
    }
    lookUpByGroups<Width>(indexes + x, pixels + Width * x, count - x);
}

}  // namespace sketchkit
