// The colour pass generator: one pass step of an n-colours row, as front and
// back plans whose needle codes name stitches, goes code by code into the
// knitting systems of the current page; the two plans first merge into one
// PAT line where its needles never act on both beds in ways one line cannot
// say.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/JacquardCodes.h"
#include "compiler/core/OtherSystems.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace compile {
namespace {

constexpr std::uint32_t kErrorYarnArray1 = 3;

// The front codes and the back codes of a needle that knits on both beds.
constexpr std::array<std::uint8_t, 2> kDoubleBedFront{1, 4};
constexpr std::array<std::uint8_t, 2> kDoubleBedBack{2, 5};

bool IsDoubleBedNeedle(std::uint8_t front, std::uint8_t back) {
    return std::ranges::find(kDoubleBedFront, front) != kDoubleBedFront.end() &&
           std::ranges::find(kDoubleBedBack, back) != kDoubleBedBack.end();
}

// Whether the pass holds a code at any of its needles, and whether one of
// them knits on both beds.
struct PassSurvey {
    bool anyCode = false;
    bool doubleBed = false;
};

// The bytes both plans hold, sixteen at a time up to the first needle that
// knits on both beds; the needles past either plan, and the even needle of
// an odd width, one at a time.
PassSurvey SurveyPass(std::span<const std::uint8_t> frontPlan,
                      std::span<const std::uint8_t> backPlan, std::size_t needles) {
    const std::size_t wholePairs = std::min({frontPlan.size(), backPlan.size(), needles / 2});
    const auto either = [](__m128i codes, const std::array<std::uint8_t, 2>& of) {
        return _mm_or_si128(_mm_cmpeq_epi8(codes, _mm_set1_epi8(static_cast<char>(of[0]))),
                            _mm_cmpeq_epi8(codes, _mm_set1_epi8(static_cast<char>(of[1]))));
    };
    const auto knitsBoth = [&](__m128i frontCodes, __m128i backCodes) {
        return _mm_and_si128(either(frontCodes, kDoubleBedFront),
                             either(backCodes, kDoubleBedBack));
    };
    __m128i codes = _mm_setzero_si128();
    __m128i doubleBed = _mm_setzero_si128();
    std::size_t pair = 0;
    for (; pair + 16 <= wholePairs; pair += 16) {
        const __m128i front = LoadPairs(frontPlan, pair);
        const __m128i back = LoadPairs(backPlan, pair);
        codes = _mm_or_si128(codes, _mm_or_si128(front, back));
        doubleBed = _mm_or_si128(doubleBed, knitsBoth(EvenCodes(front), EvenCodes(back)));
        doubleBed = _mm_or_si128(doubleBed, knitsBoth(OddCodes(front), OddCodes(back)));
        // A needle that knits on both beds holds codes: the rest tells nothing.
        if (_mm_movemask_epi8(doubleBed) != 0) {
            return {.anyCode = true, .doubleBed = true};
        }
    }
    const __m128i zero = _mm_setzero_si128();
    PassSurvey survey{.anyCode = _mm_movemask_epi8(_mm_cmpeq_epi8(codes, zero)) != 0xFFFF,
                      .doubleBed = _mm_movemask_epi8(doubleBed) != 0};
    for (std::size_t needle = 2 * pair; needle < needles; ++needle) {
        const std::uint8_t frontCode = GetNeedleCode(frontPlan, needle);
        const std::uint8_t backCode = GetNeedleCode(backPlan, needle);
        survey.anyCode = survey.anyCode || frontCode != 0 || backCode != 0;
        survey.doubleBed = survey.doubleBed || IsDoubleBedNeedle(frontCode, backCode);
    }
    return survey;
}

// The codes of one bed's plan that the pass has placed: a code is placed at
// the first needle where it stands over the same combined code (or at all,
// without a combined plan); the needles after it with both the same go
// with it. The first few placed are also kept as keys sixteen pairs can be
// compared with at once: the code in the high nibble, the combined code in
// the low one.
class PlacedCodes {
public:
    // Whether `code` over `combined` comes here for the first time.
    bool First(std::uint8_t code, std::uint8_t combined) {
        if (std::exchange(m_placed[code & 0x0F][combined & 0x0F], true)) {
            return false;
        }
        if (m_keys < MostKeys) {
            m_key[m_keys] = _mm_set1_epi8(static_cast<char>((code << 4) | (combined & 0x0F)));
        }
        ++m_keys;
        return true;
    }
    // Whether every needle of the sixteen pairs `codes` (of this bed's plan)
    // over `combined` holds no code or one placed; false when more codes are
    // placed than kept as keys.
    bool AllPlaced(__m128i codes, __m128i combined) const {
        if (m_keys > MostKeys) {
            return false;
        }
        const __m128i low = _mm_set1_epi8(0x0F);
        const __m128i high = _mm_set1_epi8(static_cast<char>(0xF0));
        const __m128i evenKeys = _mm_or_si128(_mm_and_si128(codes, high),
                                              _mm_and_si128(_mm_srli_epi16(combined, 4), low));
        const __m128i oddKeys = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(codes, 4), high),
                                             _mm_and_si128(combined, low));
        const __m128i zero = _mm_setzero_si128();
        __m128i evenPlaced = _mm_cmpeq_epi8(_mm_and_si128(evenKeys, high), zero);
        __m128i oddPlaced = _mm_cmpeq_epi8(_mm_and_si128(oddKeys, high), zero);
        for (std::size_t k = 0; k < m_keys; ++k) {
            evenPlaced = _mm_or_si128(evenPlaced, _mm_cmpeq_epi8(evenKeys, m_key[k]));
            oddPlaced = _mm_or_si128(oddPlaced, _mm_cmpeq_epi8(oddKeys, m_key[k]));
        }
        return _mm_movemask_epi8(_mm_and_si128(evenPlaced, oddPlaced)) == 0xFFFF;
    }

private:
    static constexpr std::size_t MostKeys = 16;

    std::array<std::array<bool, 16>, 16> m_placed{};
    // A vector type's attributes do not pass through std::array.
    __m128i m_key[MostKeys];
    std::size_t m_keys = 0;
};

// Calls visit(pair) for each pair below `pairs` that holds a code on the
// front or the back plan, but not where the bytes of all three plans are
// those of the pair before, which took every code they hold, nor in sixteen
// pairs whose codes are all placed already. Sixteen pairs are compared at a
// time where the plans hold them.
template <typename Visit>
void ForEachNewPair(std::span<const std::uint8_t> frontPlan, std::span<const std::uint8_t> backPlan,
                    std::span<const std::uint8_t> combinedPlan, std::size_t pairs,
                    const PlacedCodes& placedFront, const PlacedCodes& placedBack, Visit visit) {
    const auto bytesAt = [&](std::size_t pair) {
        return GetNeedlePair(frontPlan, pair) | std::uint32_t{GetNeedlePair(backPlan, pair)} << 8 |
               std::uint32_t{GetNeedlePair(combinedPlan, pair)} << 16;
    };
    const auto visitIfNew = [&](std::size_t pair) {
        const std::uint32_t bytes = bytesAt(pair);
        if ((bytes & 0xFFFF) != 0 && (pair == 0 || bytes != bytesAt(pair - 1))) {
            visit(pair);
        }
    };
    const bool combined = !combinedPlan.empty();
    const std::size_t held = std::min(
        {pairs, frontPlan.size(), backPlan.size(), combined ? combinedPlan.size() : pairs});
    const auto same = [](std::span<const std::uint8_t> plan, std::size_t pair) {
        return _mm_cmpeq_epi8(LoadPairs(plan, pair), LoadPairs(plan, pair - 1));
    };
    std::size_t pair = 0;
    for (; pair < std::min<std::size_t>(1, pairs); ++pair) {
        visitIfNew(pair);
    }
    for (; pair + 16 <= held; pair += 16) {
        const __m128i front = LoadPairs(frontPlan, pair);
        const __m128i back = LoadPairs(backPlan, pair);
        const __m128i over = combined ? LoadPairs(combinedPlan, pair) : _mm_setzero_si128();
        if (placedFront.AllPlaced(front, over) && placedBack.AllPlaced(back, over)) {
            continue;
        }
        __m128i unchanged = _mm_and_si128(same(frontPlan, pair), same(backPlan, pair));
        if (combined) {
            unchanged = _mm_and_si128(unchanged, same(combinedPlan, pair));
        }
        const __m128i codeless = _mm_cmpeq_epi8(_mm_or_si128(front, back), _mm_setzero_si128());
        auto fresh =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(unchanged, codeless)) ^ 0xFFFF);
        for (; fresh != 0; fresh &= fresh - 1) {
            visit(pair + static_cast<std::size_t>(std::countr_zero(fresh)));
        }
    }
    for (; pair < pairs; ++pair) {
        visitIfNew(pair);
    }
}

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

ColorPasses::ColorBedAction ColorPasses::ColorBedActionOf(std::uint8_t code, bool front) {
    const auto& codes = front ? kFrontPlanCodes : kBackPlanCodes;
    const auto* found = std::find(codes.begin(), codes.end(), code);
    if (code == kJacquardKnitMark) {
        found = codes.begin();
    }
    if (found == codes.end()) {
        return {};
    }
    return {.acts = true,
            .cam = static_cast<std::uint16_t>(found - codes.begin()),
            .bit = static_cast<std::uint16_t>(1U << code)};
}

bool ColorPasses::GenerateSystemColorActions(tagYarnArrayEntry& yarnEntry,
                                             std::span<std::uint8_t> frontPlan,
                                             std::span<std::uint8_t> backPlan,
                                             std::uint16_t patLine, std::uint16_t passFlags) {
    return GenerateColorPass(yarnEntry, frontPlan, backPlan, {}, patLine, passFlags);
}

bool ColorPasses::GenerateSystemColorActionsEx(tagYarnArrayEntry& yarnEntry,
                                               std::span<std::uint8_t> frontPlan,
                                               std::span<std::uint8_t> backPlan,
                                               std::span<const std::uint8_t> combinedPlan,
                                               std::uint16_t patLine, std::uint16_t passFlags) {
    return GenerateColorPass(yarnEntry, frontPlan, backPlan, combinedPlan, patLine, passFlags);
}

bool ColorPasses::GenerateColorPass(tagYarnArrayEntry& yarnEntry, std::span<std::uint8_t> frontPlan,
                                    std::span<std::uint8_t> backPlan,
                                    std::span<const std::uint8_t> combinedPlan,
                                    std::uint16_t patLine, std::uint16_t passFlags) {
    const bool combined = !combinedPlan.empty();
    ColorPassPlacement placement{
        .yarnEntry = &yarnEntry,
        .frontLine = patLine,
        .backLine = static_cast<std::uint16_t>(combined ? patLine : patLine + 1),
        .passFlags = passFlags,
    };
    const std::size_t needles = m_state.m_nWidth;
    // Two needles a byte; the odd half of the last byte of an odd width is
    // no needle of the pass.
    const std::size_t pairs = (needles + 1) / 2;
    const auto halves = [needles](std::size_t pair) -> std::size_t {
        return 2 * pair + 1 < needles ? 2 : 1;
    };
    const PassSurvey survey = SurveyPass(frontPlan, backPlan, needles);
    placement.doubleBed = survey.doubleBed;
    placement.line21 = m_planner.IsLine21SetInSystems();
    if (!survey.anyCode) {
        m_stitches.RecordEmptyPass(placement.frontLine, placement.backLine);
        return true;
    }

    std::uint8_t used = 0;
    PlacedCodes placedFront;
    PlacedCodes placedBack;
    ForEachNewPair(
        frontPlan, backPlan, combinedPlan, pairs, placedFront, placedBack, [&](std::size_t pair) {
            const std::uint8_t frontPair = GetNeedlePair(frontPlan, pair);
            const std::uint8_t backPair = GetNeedlePair(backPlan, pair);
            const std::uint8_t combinedPair = GetNeedlePair(combinedPlan, pair);
            for (std::size_t half = 0; half < halves(pair); ++half) {
                const std::uint8_t over = PairCode(combinedPair, half);
                const auto first = [&](std::uint8_t code, PlacedCodes& placed) {
                    return code != 0 && placed.First(code, over) ? code : std::uint8_t{0};
                };
                const std::uint8_t front = first(PairCode(frontPair, half), placedFront);
                const std::uint8_t back = first(PairCode(backPair, half), placedBack);
                if (front == 0 && back == 0) {
                    continue;
                }
                const std::size_t needle = 2 * pair + half;
                ColorPassCode code;
                code.needle = static_cast<std::int32_t>(needle);
                if (front != 0) {
                    code.front = ColorBedActionOf(front, true);
                }
                if (back != 0) {
                    code.back = ColorBedActionOf(back, false);
                }
                if (!code.front.acts && !code.back.acts) {
                    continue;
                }
                if (combined && over != front && over != back) {
                    // A needle acting on both beds selects its sum there.
                    code.front.bit = code.back.bit = static_cast<std::uint16_t>(1U << over);
                }
                placement.systems = m_state.KnitSystemCount();
                m_planner.PlacePassCode(
                    used, [&] { return PlaceColorCodeOnPage(code, placement); },
                    [&] { return StartColorCodeOnNextPage(code, placement); });
            }
        });
    // The pass has taken every code of its needles.
    for (const std::span<std::uint8_t> plan : {frontPlan, backPlan}) {
        const std::size_t whole = std::min(plan.size(), needles / 2);
        std::fill_n(plan.begin(), whole, std::uint8_t{0});
        if (needles % 2 != 0 && whole < plan.size()) {
            SetNeedleCode(plan, needles - 1, 0);
        }
    }
    m_planner.AssembleSystems(used);
    return true;
}

// Every system that may take the code and holds the pass already joins it;
// the first free one starts the pass when its yarns can come across. The
// last system that took the code is returned.
int ColorPasses::PlaceColorCodeOnPage(const ColorPassCode& code,
                                      const ColorPassPlacement& placement) {
    int taker = 0;
    for (int system = 1; system <= placement.systems; ++system) {
        if (!MayTakeColorPass(system, placement)) {
            continue;
        }
        const std::uint16_t line = m_pages.m_CurPage.GetPatLine(system, true);
        if (line == placement.frontLine) {
            PlaceColorCode(system, code, placement, false);
            taker = system;
        } else if (line == 0 && taker == 0 &&
                   m_yarns.ToggleYarnSides(placement.yarnEntry->yarn,
                                           placement.yarnEntry->secondYarn, m_pages.m_nPageNo)) {
            PlaceColorCode(system, code, placement, true);
            taker = system;
        }
    }
    return taker;
}

// The yarns stand on one side only every second page, so a code that found
// no system may have to wait one page more for them.
int ColorPasses::StartColorCodeOnNextPage(const ColorPassCode& code,
                                          const ColorPassPlacement& placement) {
    tagYarnArrayEntry& entry = *placement.yarnEntry;
    const auto yarnsCross = [&] {
        return m_yarns.ToggleYarnSides(entry.yarn, entry.secondYarn, m_pages.m_nPageNo);
    };
    m_emitter.EmitPage(false);
    if (!yarnsCross()) {
        m_emitter.EmitPage(false);
        if (!yarnsCross()) {
            throw CCompileException(kErrorYarnArray1, {m_state.CurrentUserRow()});
        }
    }
    if (m_state.IsOptionSet(OptionJacquardSpeed)) {
        entry.system = 1;
    }
    const int system = entry.system;
    if (system < 1 || system > placement.systems) {
        throw CCompileException(kErrorSystemCount);
    }
    PlaceColorCode(system, code, placement, true);
    return system;
}

bool ColorPasses::MayTakeColorPass(int system, const ColorPassPlacement& placement) const {
    const int systems = placement.systems;
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        return false;
    }
    if (!m_state.IsOptionSet(OptionJacquardSpeed) && placement.yarnEntry->system != system) {
        return false;
    }
    if (systems == 1) {
        return !m_pages.m_CurPage.IsSystemActionKind2(system);
    }
    // The systems of a page fill from 1 up, and a row with a fixed system
    // knits on system 1 only.
    if (system >= 2 && m_planner.IsSystemInRange()) {
        return false;
    }
    for (int higher = system + 1; higher <= systems; ++higher) {
        if (m_pages.m_CurPage.GetPatLine(higher, true) != 0) {
            return false;
        }
    }
    if (placement.doubleBed && !placement.line21 && AnyOtherSystem(system, systems, [&](int other) {
            return m_pages.m_CurPage.IsSystemActionKind2(other);
        })) {
        return false;
    }
    return m_planner.AreSystemsSameRowClass(system) &&
           m_planner.IsSystemFreeForAction(system, false) &&
           !m_pages.m_CurPage.IsSystemActionKind2(system);
}

// A starting system takes the pass's PAT lines and yarns with the code.
void ColorPasses::PlaceColorCode(int system, const ColorPassCode& code,
                                 const ColorPassPlacement& placement, bool start) {
    for (const bool front : {true, false}) {
        const ColorBedAction& action = front ? code.front : code.back;
        if (!action.acts) {
            continue;
        }
        const bool knits = action.cam == 0;
        m_pages.m_CurPage.OrSelectWord(system, front, knits ? 1 : 0, action.bit);
        if (start) {
            m_pages.m_CurPage.SetPatLine(system, true, placement.frontLine);
            m_pages.m_CurPage.SetPatLine(system, false, placement.backLine);
        }
        if (knits) {
            m_pages.m_CurPage.SetActionKind(system, front, 1);
        } else {
            m_planner.CheckCamConflict(system, front, action.cam, code.needle);
            m_pages.m_CurPage.SetCamCode(system, front, action.cam);
        }
        if (start) {
            m_pages.m_CurPage.SetYarnMask(
                system,
                m_yarns.YarnMask(placement.yarnEntry->yarn, placement.yarnEntry->secondYarn));
        }
        m_stitches.SetSystemRowNumbers(system);
    }
    m_pages.m_CurPage.SetSystemAuxD(system, placement.passFlags);
}

}  // namespace compile
