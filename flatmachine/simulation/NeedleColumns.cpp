#include "flatmachine/simulation/NeedleColumns.h"

#include <algorithm>

#include <emmintrin.h>

namespace velmar {

namespace {

constexpr std::uint32_t kKeptFlags = 1u << FlagOverlapFront | 1u << FlagOverlapBack;
static_assert(FlagOldLoopBack == FlagOldLoopFront + 1);

// Bit 0 for a front loop that stays, bit 1 for a back one; bit 2 for a
// loop that goes.
std::uint32_t Closing(std::uint8_t loops) {
    const int front = LoopCode(loops, 0);
    const int back = LoopCode(loops, 1);
    const bool goes =
        (front != LoopEmpty && !HoldingCode(front)) || (back != LoopEmpty && !HoldingCode(back));
    return (HoldingCode(front) ? 1u : 0u) | (HoldingCode(back) ? 2u : 0u) | (goes ? 4u : 0u);
}

// All ones in the byte lanes whose loop code holds a loop.
__m128i Holding(__m128i codes) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(codes, _mm_set1_epi8(LoopKnit)),
                                     _mm_cmpeq_epi8(codes, _mm_set1_epi8(LoopTuck))),
                        _mm_cmpeq_epi8(codes, _mm_set1_epi8(LoopPick)));
}

// Closing for needles p to p + 15, their flags written: false when a loop
// of them goes.
bool CloseBlock(const std::uint8_t* loops, std::uint32_t* flags, std::size_t p) {
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(loops + p));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i back = _mm_and_si128(codes, nibble);
    const __m128i front = _mm_and_si128(_mm_srli_epi16(codes, 4), nibble);
    const __m128i holdsFront = Holding(front);
    const __m128i holdsBack = Holding(back);
    const __m128i empty = _mm_setzero_si128();
    const __m128i stays = _mm_and_si128(_mm_or_si128(holdsFront, _mm_cmpeq_epi8(front, empty)),
                                        _mm_or_si128(holdsBack, _mm_cmpeq_epi8(back, empty)));
    const __m128i old = _mm_or_si128(_mm_and_si128(holdsFront, _mm_set1_epi8(1)),
                                     _mm_and_si128(holdsBack, _mm_set1_epi8(2)));
    const __m128i low = _mm_unpacklo_epi8(old, empty);
    const __m128i high = _mm_unpackhi_epi8(old, empty);
    const auto write = [flags](std::size_t at, __m128i bits) {
        auto* place = reinterpret_cast<__m128i*>(flags + at);
        const __m128i kept =
            _mm_and_si128(_mm_loadu_si128(place), _mm_set1_epi32(static_cast<int>(kKeptFlags)));
        _mm_storeu_si128(place, _mm_or_si128(kept, _mm_slli_epi32(bits, FlagOldLoopFront)));
    };
    write(p, _mm_unpacklo_epi16(low, empty));
    write(p + 4, _mm_unpackhi_epi16(low, empty));
    write(p + 8, _mm_unpacklo_epi16(high, empty));
    write(p + 12, _mm_unpackhi_epi16(high, empty));
    return _mm_movemask_epi8(stays) == 0xFFFF;
}

}  // namespace

void NeedleColumns::Reset(std::size_t count) {
    yarns.assign(count, 0);
    stopYarns.assign(count, 0);
    loops.assign(count, 0);
    flags.assign(count, 0);
    for (std::size_t bed = 0; bed < 2; ++bed) {
        links[bed].assign(count, 0);
        stitchNos[bed].assign(count, 0);
    }
}

// Sixteen needles at a time; a block worked twice is left as once, so the
// last needles are the block that ends the columns.
bool NeedleColumns::CloseLine() {
    constexpr std::size_t kBlock = 16;
    std::fill(yarns.begin(), yarns.end(), 0u);
    const std::size_t count = size();
    bool anyGoes = false;
    if (count < kBlock) {
        for (std::size_t p = 0; p < count; ++p) {
            const std::uint32_t closing = Closing(loops[p]);
            flags[p] = (flags[p] & kKeptFlags) | (closing & 3u) << FlagOldLoopFront;
            anyGoes = anyGoes || (closing & 4u) != 0;
        }
        return anyGoes;
    }
    for (std::size_t p = 0;; p += kBlock) {
        const std::size_t at = std::min(p, count - kBlock);
        anyGoes = !CloseBlock(loops.data(), flags.data(), at) || anyGoes;
        if (at == count - kBlock) {
            return anyGoes;
        }
    }
}

}  // namespace velmar
