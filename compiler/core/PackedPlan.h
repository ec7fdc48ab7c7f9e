#pragma once

#include "compiler/core/NeedleSpan.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include <emmintrin.h>

// A PAT line packs two needles a byte, the even needle in the high nibble;
// each nibble is the needle's code, 0 for no selection.
namespace compile {

// All bits where `holds`, none elsewhere: a select without a branch, and
// truths combined bitwise, so that loops over bytes vectorise.
constexpr std::uint8_t AllIf(bool holds) {
    return static_cast<std::uint8_t>(-static_cast<int>(holds));
}

// The byte whose two needles both hold `code`.
constexpr std::uint8_t BothNeedles(std::uint8_t code) {
    return static_cast<std::uint8_t>((code << 4) | (code & 0x0F));
}

// The even needle's half of `even` and the odd needle's half of `odd`: two
// masks of a needle each as the mask of their byte.
constexpr std::uint8_t PairMask(std::uint8_t even, std::uint8_t odd) {
    return static_cast<std::uint8_t>((even & 0xF0) | (odd & 0x0F));
}

// The mask of the needles of byte `pair` whose colour in `colours` (a
// needle a byte) is `colour`, which become 0 there; without branches, so
// that loops over the bytes of a plan vectorise.
inline std::uint8_t TakeColourPair(std::uint8_t* colours, std::size_t pair, std::uint8_t colour) {
    const std::uint8_t even = colours[2 * pair];
    const std::uint8_t odd = colours[2 * pair + 1];
    const std::uint8_t evenAt = AllIf(even == colour);
    const std::uint8_t oddAt = AllIf(odd == colour);
    colours[2 * pair] = even & ~evenAt;
    colours[2 * pair + 1] = odd & ~oddAt;
    return PairMask(evenAt, oddAt);
}

// Sixteen bytes of `line` from byte `pair` on, which the caller keeps on
// the line, and the codes of their even and of their odd needles, a needle
// a byte.
inline __m128i LoadPairs(std::span<const std::uint8_t> line, std::size_t pair) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + pair));
}
inline __m128i EvenCodes(__m128i pairs) {
    return _mm_and_si128(_mm_srli_epi16(pairs, 4), _mm_set1_epi8(0x0F));
}
inline __m128i OddCodes(__m128i pairs) {
    return _mm_and_si128(pairs, _mm_set1_epi8(0x0F));
}

// The bits of `chosen` where `where` has them, of `elsewhere` elsewhere.
inline __m128i SelectBits(__m128i where, __m128i chosen, __m128i elsewhere) {
    return _mm_or_si128(_mm_and_si128(where, chosen), _mm_andnot_si128(where, elsewhere));
}

// The masks of sixteen bytes of a line from the truths of their 32 needles,
// a needle a byte (all bits or none): the first sixteen needles in `first`,
// the rest in `second`. A 16-bit lane holds a byte's two needles, the even
// one low.
inline __m128i PairMasks(__m128i first, __m128i second) {
    const auto pack = [](__m128i needles) {
        return _mm_or_si128(_mm_and_si128(needles, _mm_set1_epi16(0x00F0)),
                            _mm_and_si128(_mm_srli_epi16(needles, 8), _mm_set1_epi16(0x000F)));
    };
    return _mm_packus_epi16(pack(first), pack(second));
}

// The masks of the sixteen bytes from byte `pair` on whose needles' bytes
// in `needles` (a needle a byte, 32 of them there) are `value`.
inline __m128i PairsWhere(const std::uint8_t* needles, std::size_t pair, std::uint8_t value) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    const auto* at = reinterpret_cast<const __m128i*>(needles + 2 * pair);
    return PairMasks(_mm_cmpeq_epi8(_mm_loadu_si128(at), wanted),
                     _mm_cmpeq_epi8(_mm_loadu_si128(at + 1), wanted));
}

// TakeColourPair for the sixteen bytes from byte `pair` on.
inline __m128i TakeColourPairs(std::uint8_t* colours, std::size_t pair, std::uint8_t colour) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(colour));
    auto* const at = reinterpret_cast<__m128i*>(colours + 2 * pair);
    const __m128i first = _mm_loadu_si128(at);
    const __m128i second = _mm_loadu_si128(at + 1);
    const __m128i firstAt = _mm_cmpeq_epi8(first, wanted);
    const __m128i secondAt = _mm_cmpeq_epi8(second, wanted);
    _mm_storeu_si128(at, _mm_andnot_si128(firstAt, first));
    _mm_storeu_si128(at + 1, _mm_andnot_si128(secondAt, second));
    return PairMasks(firstAt, secondAt);
}

// The code of `needle`; 0 for a needle past the line.
inline std::uint8_t GetNeedleCode(std::span<const std::uint8_t> line, std::size_t needle) {
    if (needle / 2 >= line.size()) {
        return 0;
    }
    const std::uint8_t pair = line[needle / 2];
    return static_cast<std::uint8_t>(needle % 2 == 0 ? pair >> 4 : pair & 0x0F);
}

// The byte of needles 2 * `pair` and 2 * `pair` + 1; 0 past the line.
inline std::uint8_t GetNeedlePair(std::span<const std::uint8_t> line, std::size_t pair) {
    return pair < line.size() ? line[pair] : 0;
}

// The code of the needle in half `half` (0 even, 1 odd) of a byte.
constexpr std::uint8_t PairCode(std::uint8_t pair, std::size_t half) {
    return static_cast<std::uint8_t>(half == 0 ? pair >> 4 : pair & 0x0F);
}

// The caller keeps `needle` on the line.
inline void SetNeedleCode(std::span<std::uint8_t> line, std::size_t needle, std::uint8_t code) {
    const unsigned shift = needle % 2 == 0 ? 4U : 0U;
    std::uint8_t& pair = line[needle / 2];
    pair = static_cast<std::uint8_t>((pair & ~(0x0FU << shift)) | ((code & 0x0FU) << shift));
}

// Sets the codes of needles `from` up to `to` (excluded) to `code`; needles
// past the line are left out.
inline void FillNeedleCodes(std::span<std::uint8_t> line, std::size_t from, std::size_t to,
                            std::uint8_t code) {
    to = std::min(to, 2 * line.size());
    if (from >= to) {
        return;
    }
    if (from % 2 != 0) {
        SetNeedleCode(line, from, code);
        ++from;
    }
    if (from / 2 < to / 2) {
        std::fill(line.begin() + static_cast<std::ptrdiff_t>(from / 2),
                  line.begin() + static_cast<std::ptrdiff_t>(to / 2), BothNeedles(code));
    }
    if (to % 2 != 0) {
        SetNeedleCode(line, to - 1, code);
    }
}

// Unpacks the codes of `line` into `codes`, a needle a byte; a code whose
// bit `taken` lacks, and a needle past the line, read as 0. Sixteen bytes
// of the line are unpacked at a time, and the codes not taken cleared by
// comparing with each of them, or with each code taken where those are
// fewer.
inline void UnpackNeedleCodes(std::span<const std::uint8_t> line, std::uint16_t taken,
                              std::span<std::uint8_t> codes) {
    constexpr unsigned AllCodes = 0xFFFE;  // 0 reads as 0 either way
    const unsigned kept = taken & AllCodes;
    const unsigned dropped = ~taken & AllCodes;
    const bool keepByKept = std::popcount(kept) < std::popcount(dropped);
    // The codes compared with, each in every byte, made once: the fewer of
    // the kept and the dropped, so at most seven of the fifteen.
    __m128i compared[7];  // a vector type's attributes do not pass through std::array
    std::size_t comparedCount = 0;
    for (unsigned bits = keepByKept ? kept : dropped; bits != 0; bits &= bits - 1) {
        compared[comparedCount++] = _mm_set1_epi8(static_cast<char>(std::countr_zero(bits)));
    }
    const auto onlyTaken = [&](__m128i needles) {
        if (dropped == 0) {
            return needles;
        }
        if (keepByKept) {
            __m128i held = _mm_setzero_si128();
            for (std::size_t c = 0; c < comparedCount; ++c) {
                held = _mm_or_si128(held,
                                    _mm_and_si128(_mm_cmpeq_epi8(needles, compared[c]), needles));
            }
            return held;
        }
        for (std::size_t c = 0; c < comparedCount; ++c) {
            needles = _mm_andnot_si128(_mm_cmpeq_epi8(needles, compared[c]), needles);
        }
        return needles;
    };
    const std::size_t pairs = std::min(line.size(), codes.size() / 2);
    const auto keptCode = [taken](std::uint8_t code) {
        return (taken >> code & 1U) != 0 ? code : std::uint8_t{0};
    };
    const auto unpackOne = [&](std::size_t pair) {
        codes[2 * pair] = keptCode(PairCode(line[pair], 0));
        codes[2 * pair + 1] = keptCode(PairCode(line[pair], 1));
    };
    const auto unpackSixteen = [&](std::size_t pair) {
        const __m128i both = LoadPairs(line, pair);
        const __m128i even = onlyTaken(EvenCodes(both));
        const __m128i odd = onlyTaken(OddCodes(both));
        std::uint8_t* const out = codes.data() + 2 * pair;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(even, odd));
    };
    std::size_t pair = 0;
    // Bytes between the first and the last all of one value, as an area of
    // plain knitting gives, are unpacked once: their needles repeat every
    // two, a fill where both needles keep one code, and otherwise a store
    // for each sixteen, the last store over some given already.
    if (pairs >= 10 && platform::runEnd(line.first(pairs - 1), 1) == pairs - 1) {
        const std::uint8_t even = keptCode(PairCode(line[1], 0));
        const std::uint8_t odd = keptCode(PairCode(line[1], 1));
        const std::size_t end = 2 * (pairs - 1);
        if (even == odd) {
            std::fill(codes.begin() + 2, codes.begin() + static_cast<std::ptrdiff_t>(end), even);
        } else {
            const __m128i needles = _mm_unpacklo_epi8(_mm_set1_epi8(static_cast<char>(even)),
                                                      _mm_set1_epi8(static_cast<char>(odd)));
            for (std::size_t at = 2; at + 16 < end; at += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(codes.data() + at), needles);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(codes.data() + end - 16), needles);
        }
        unpackOne(0);
        unpackOne(pairs - 1);
        pair = pairs;
    }
    for (; pair + 16 <= pairs; pair += 16) {
        unpackSixteen(pair);
    }
    // The last bytes as the sixteen that end them, over some unpacked
    // already, where there are sixteen.
    if (pair < pairs && pairs >= 16) {
        unpackSixteen(pairs - 16);
        pair = pairs;
    }
    for (; pair < pairs; ++pair) {
        unpackOne(pair);
    }
    std::size_t unpacked = 2 * pairs;
    if (unpacked < codes.size() && pairs < line.size()) {
        codes[unpacked++] = keptCode(PairCode(line[pairs], 0));
    }
    std::fill(codes.begin() + static_cast<std::ptrdiff_t>(unpacked), codes.end(), 0);
}

// Each code of `codes` (a needle a byte) through `table` into `out`, which
// is as long: a byte of 16 or more gives 0. Sixteen bytes at a time, each
// compared with the codes whose entry is not 0.
inline void MapNeedleCodes(std::span<const std::uint8_t> codes,
                           const std::array<std::uint8_t, 16>& table, std::span<std::uint8_t> out) {
    // A vector type's attributes do not pass through std::array.
    __m128i compared[16];
    __m128i entries[16];
    std::size_t mapped = 0;
    for (std::size_t code = 0; code < table.size(); ++code) {
        if (table[code] != 0) {
            compared[mapped] = _mm_set1_epi8(static_cast<char>(code));
            entries[mapped++] = _mm_set1_epi8(static_cast<char>(table[code]));
        }
    }
    std::size_t at = 0;
    for (; at + 16 <= codes.size(); at += 16) {
        const __m128i needles =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes.data() + at));
        __m128i entry = _mm_setzero_si128();
        for (std::size_t k = 0; k < mapped; ++k) {
            entry = _mm_or_si128(entry,
                                 _mm_and_si128(_mm_cmpeq_epi8(needles, compared[k]), entries[k]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + at), entry);
    }
    for (; at < codes.size(); ++at) {
        out[at] = codes[at] < table.size() ? table[codes[at]] : 0;
    }
}

// The codes of needles `from` up to `to` (excluded), a bit each (bit 0 for
// no selection, and for a needle past the line); the bytes of a run of one
// pair of codes are taken at once.
inline std::uint16_t NeedleCodeBits(std::span<const std::uint8_t> line, std::size_t from,
                                    std::size_t to) {
    const auto bit = [](std::uint8_t code) { return static_cast<std::uint16_t>(1U << code); };
    std::uint16_t bits = 0;
    if (from < to && from % 2 != 0) {
        bits |= bit(GetNeedleCode(line, from));
        ++from;
    }
    const std::size_t pairsEnd = std::min(to / 2, line.size());
    for (std::size_t pair = from / 2; pair < pairsEnd;) {
        const std::uint8_t both = line[pair];
        bits |= static_cast<std::uint16_t>(bit(PairCode(both, 0)) | bit(PairCode(both, 1)));
        pair = std::min(platform::runEnd(line.first(pairsEnd), pair), pairsEnd);
    }
    // An even needle left at the end, and the needles past the line.
    const std::size_t tail = std::max(from, 2 * pairsEnd);
    const std::size_t onLine = std::max(tail, std::min(to, 2 * line.size()));
    for (std::size_t needle = tail; needle < onLine; ++needle) {
        bits |= bit(GetNeedleCode(line, needle));
    }
    if (onLine < to) {
        bits |= bit(0);
    }
    return bits;
}

// Whether any needle pair of the plan holds a code.
inline bool HoldsCode(std::span<const std::uint8_t> plan) {
    return platform::anyNonZero(plan);
}

}  // namespace compile
