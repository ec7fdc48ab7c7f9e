#include "drawing/view/PaletteLookup.h"

#include "drawing/document/RgbMasks.h"

#include <tmmintrin.h>

#include <algorithm>
#include <cstring>

namespace sketchkit {
namespace {

// Eight indexes come in as one 64-bit load and are taken apart by shifts,
// one plain store a pixel: a loop the compiler vectorises spills every index
// through the stack to look it up, at two thirds of the speed.
void lookUpEach(const std::uint8_t* indexes, QRgb* pixels, int count,
                const std::array<QRgb, 256>& colours) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, indexes + x, sizeof eight);
        for (int byte = 0; byte < 8; ++byte) {
            pixels[x + byte] = colours[(eight >> (8 * byte)) & 0xFF];
        }
    }
    for (; x < count; ++x) {
        pixels[x] = colours[indexes[x]];
    }
}

bool canShuffleBytes() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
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

void PaletteLookup::lookUp(const std::uint8_t* indexes, QRgb* pixels, int count) const {
    if (canShuffleBytes()) {
        lookUpByGroups(indexes, pixels, count);
    } else {
        lookUpEach(indexes, pixels, count, m_colours);
    }
}

// A pattern's rows hold runs of a few actions, whose indexes mostly lie in
// one group of sixteen: such sixteen indexes take three shuffles and four
// stores, where looking each up takes sixteen loads.
__attribute__((target("ssse3"))) void PaletteLookup::lookUpByGroups(const std::uint8_t* indexes,
                                                                     QRgb* pixels,
                                                                     int count) const {
    const __m128i lowNibbles = _mm_set1_epi8(0x0F);
    const auto load = [](const void* from) {
        return _mm_loadu_si128(static_cast<const __m128i*>(from));
    };
    const auto store = [pixels](int at, __m128i four) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + at), four);
    };
    int x = 0;
    for (; x + static_cast<int>(kGroup) <= count; x += static_cast<int>(kGroup)) {
        const __m128i sixteen = load(indexes + x);
        const int group = indexes[x] >> 4;
        const __m128i groups = _mm_and_si128(_mm_srli_epi16(sixteen, 4), lowNibbles);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(groups, _mm_set1_epi8(static_cast<char>(group)))) !=
            0xFFFF) {
            lookUpEach(indexes + x, pixels + x, static_cast<int>(kGroup), m_colours);
            continue;
        }
        const GroupPlanes& planes = m_planes[static_cast<std::size_t>(group)];
        const __m128i within = _mm_and_si128(sixteen, lowNibbles);
        // No lambda here: it would not take this function's target.
        const __m128i blue = _mm_shuffle_epi8(load(planes[0].data()), within);
        const __m128i green = _mm_shuffle_epi8(load(planes[1].data()), within);
        const __m128i red = _mm_shuffle_epi8(load(planes[2].data()), within);
        const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
        const __m128i lowBlueGreen = _mm_unpacklo_epi8(blue, green);
        const __m128i highBlueGreen = _mm_unpackhi_epi8(blue, green);
        const __m128i lowRedAlpha = _mm_unpacklo_epi8(red, alpha);
        const __m128i highRedAlpha = _mm_unpackhi_epi8(red, alpha);
        store(x, _mm_unpacklo_epi16(lowBlueGreen, lowRedAlpha));
        store(x + 4, _mm_unpackhi_epi16(lowBlueGreen, lowRedAlpha));
        store(x + 8, _mm_unpacklo_epi16(highBlueGreen, highRedAlpha));
        store(x + 12, _mm_unpackhi_epi16(highBlueGreen, highRedAlpha));
    }
    lookUpEach(indexes + x, pixels + x, count - x, m_colours);
}

}  // namespace sketchkit
