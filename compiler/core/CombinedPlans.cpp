// The merge of a pass step's front and back plans into one PAT line, for a
// step whose needles never act on both beds in ways one line cannot say.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/PackedPlan.h"

#include <emmintrin.h>
#include <algorithm>

namespace compile {
namespace {

// Whether the codes of a byte of the front plan and of the back plan may
// not share one line: a needle that acts on both beds other than knit by
// knit or tuck by tuck. Bitwise, without branches.
constexpr std::uint8_t PairClashes(std::uint8_t front, std::uint8_t back) {
    const auto clashes = [](std::uint8_t f, std::uint8_t b) {
        return AllIf(f != 0) & AllIf(b != 0) & (AllIf(f != 1) | AllIf(b != 2)) &
               (AllIf(f != 4) | AllIf(b != 5));
    };
    return static_cast<std::uint8_t>(clashes(PairCode(front, 0), PairCode(back, 0)) |
                                     clashes(PairCode(front, 1), PairCode(back, 1)));
}

// The same for sixteen bytes of each plan at once: whether none of their
// needles clashes. A needle fits where one of its codes is 0, or where the
// code pair, front code in the high nibble, is knit by knit or tuck by tuck.
bool PairsFit(__m128i front, __m128i back) {
    const auto fits = [](__m128i f, __m128i b) {
        const auto is = [](__m128i codes, std::uint8_t code) {
            return _mm_cmpeq_epi8(codes, _mm_set1_epi8(static_cast<char>(code)));
        };
        // Codes below 16 shift within their byte.
        const __m128i pair = _mm_or_si128(_mm_slli_epi16(f, 4), b);
        const __m128i alone = is(_mm_min_epu8(f, b), 0);
        return _mm_or_si128(alone, _mm_or_si128(is(pair, 0x12), is(pair, 0x45)));
    };
    const __m128i allFit = _mm_and_si128(fits(EvenCodes(front), EvenCodes(back)),
                                         fits(OddCodes(front), OddCodes(back)));
    return _mm_movemask_epi8(allFit) == 0xFFFF;
}

}  // namespace

bool ColorPasses::CombineBedPlans(std::span<const std::uint8_t> frontPlan,
                                  std::span<const std::uint8_t> backPlan,
                                  std::span<std::uint8_t> combinedPlan) const {
    // Two needles a byte; the odd half of the last byte of an odd width is
    // no needle of the pass. The bytes of whole pairs on both plans are
    // taken sixteen at a time, then in a plain loop, the rest masked.
    const std::size_t needles = m_state.m_nWidth;
    const std::size_t pairs = (needles + 1) / 2;
    const std::size_t whole = std::min({needles / 2, frontPlan.size(), backPlan.size()});
    const auto maskedPair = [needles](std::span<const std::uint8_t> plan, std::size_t pair) {
        const std::uint8_t mask = 2 * pair + 1 < needles ? 0xFF : 0xF0;
        return static_cast<std::uint8_t>(GetNeedlePair(plan, pair) & mask);
    };
    const std::uint8_t* const front = frontPlan.data();
    const std::uint8_t* const back = backPlan.data();
    std::size_t tested = 0;
    for (; tested + 16 <= whole; tested += 16) {
        if (!PairsFit(LoadPairs(frontPlan, tested), LoadPairs(backPlan, tested))) {
            return false;
        }
    }
    std::uint8_t clash = 0;
    for (std::size_t pair = tested; pair < whole; ++pair) {
        clash |= PairClashes(front[pair], back[pair]);
    }
    for (std::size_t pair = whole; pair < pairs; ++pair) {
        clash |= PairClashes(maskedPair(frontPlan, pair), maskedPair(backPlan, pair));
    }
    if (clash != 0) {
        return false;
    }
    // Codes that fit sum to at most 15 in each half: no half carries into
    // the other.
    const std::size_t summed = std::min(whole, combinedPlan.size());
    const std::size_t ends = std::min(pairs, combinedPlan.size());
    std::uint8_t* const combined = combinedPlan.data();
    std::size_t pair = 0;
    for (; pair + 16 <= summed; pair += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(combined + pair),
                         _mm_add_epi8(LoadPairs(frontPlan, pair), LoadPairs(backPlan, pair)));
    }
    for (; pair < summed; ++pair) {
        combined[pair] = static_cast<std::uint8_t>(front[pair] + back[pair]);
    }
    for (; pair < ends; ++pair) {
        combined[pair] =
            static_cast<std::uint8_t>(maskedPair(frontPlan, pair) + maskedPair(backPlan, pair));
    }
    std::fill(combinedPlan.begin() + static_cast<std::ptrdiff_t>(ends), combinedPlan.end(),
              std::uint8_t{0});
    return true;
}

}  // namespace compile
