#include "flatmachine/simulation/CompactNeedles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

namespace velmar {

namespace {

// A needle as four 64-bit words, each the bits of two fields side by side.
// Words 0 and 1 (carriers, flags and loops) are predicted to repeat the
// previous needle's, words 2 and 3 (stitch numbers, links) to continue its
// step. Differences wrap modulo 2^64, so every value comes back exactly.
constexpr std::size_t kWords = 4;
constexpr std::size_t kFirstStepping = 2;
using NeedleWords = std::array<std::uint64_t, kWords>;

NeedleWords WordsOf(const tagSimulateNeedle& n) {
    return {std::uint64_t{n.Yarns} | std::uint64_t{n.StopYarns} << 32,
            std::uint64_t{n.Flags} | std::uint64_t{n.Loops} << 32,
            std::uint64_t{n.FrontStitchNo} | std::uint64_t{n.BackStitchNo} << 32,
            std::uint64_t{n.FrontLink} | std::uint64_t{n.BackLink} << 16};
}

tagSimulateNeedle NeedleOf(const NeedleWords& w) {
    return {.Yarns = static_cast<std::uint32_t>(w[0]),
            .StopYarns = static_cast<std::uint32_t>(w[0] >> 32),
            .Loops = static_cast<std::uint8_t>(w[1] >> 32),
            .Flags = static_cast<std::uint32_t>(w[1]),
            .FrontLink = static_cast<std::uint16_t>(w[3]),
            .BackLink = static_cast<std::uint16_t>(w[3] >> 16),
            .FrontStitchNo = static_cast<std::uint32_t>(w[2]),
            .BackStitchNo = static_cast<std::uint32_t>(w[2] >> 32)};
}

// What the next needle is predicted to be after `previous`, which stepped
// by `steps` from the needle before it.
NeedleWords Predict(const NeedleWords& previous, const NeedleWords& steps) {
    NeedleWords predicted = previous;
    for (std::size_t w = kFirstStepping; w < kWords; ++w) {
        predicted[w] += steps[w];
    }
    return predicted;
}

void NoteStep(NeedleWords& steps, const NeedleWords& values, const NeedleWords& previous) {
    for (std::size_t w = kFirstStepping; w < kWords; ++w) {
        steps[w] = values[w] - previous[w];
    }
}

void PutVarint(std::uint8_t*& out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
}

std::uint64_t TakeVarint(const std::uint8_t*& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

// Small differences of either sign as small numbers.
std::uint64_t ZigZag(std::uint64_t difference) {
    const auto s = static_cast<std::int64_t>(difference);
    return static_cast<std::uint64_t>(s) << 1 ^ static_cast<std::uint64_t>(s >> 63);
}

std::uint64_t UnZigZag(std::uint64_t value) {
    return value >> 1 ^ (0u - (value & 1u));
}

// How many of the first `most` bytes from `at` are zero, up to the first that is not.
std::size_t ZeroBytes(const std::uint8_t* at, std::size_t most) {
    std::size_t n = 0;
    for (std::uint64_t word = 0; n + sizeof word <= most; n += sizeof word) {
        std::memcpy(&word, at + n, sizeof word);
        if (word != 0) {
            break;
        }
    }
    while (n < most && at[n] == 0) {
        ++n;
    }
    return n;
}

// How far from `position` the position that `word` names lies; 0 for a word
// that is not valid.
std::uint16_t LinkDistance(std::uint16_t word, std::size_t position) {
    const int named = word & LinkPositionMask;
    const int distance = std::abs(named - static_cast<int>(position));
    return static_cast<std::uint16_t>((word & LinkValid) != 0 ? distance : 0);
}

__m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// The link reach of `count` link words from position 0, eight at a time as
// 16-bit numbers: a link names fewer positions than half of what such a
// number holds, and the replay packs every line it closes.
std::uint16_t LinkReachOf(const std::uint16_t* links, std::size_t count) {
    static_assert(LinkPositionMask < INT16_MAX / 2);
    const __m128i positionBits = _mm_set1_epi16(static_cast<short>(LinkPositionMask));
    __m128i positions = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    __m128i reach = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i words = Load(links + i);
        const __m128i signedDistance = _mm_sub_epi16(_mm_and_si128(words, positionBits), positions);
        const __m128i distance =
            _mm_max_epi16(signedDistance, _mm_sub_epi16(_mm_setzero_si128(), signedDistance));
        // The valid bit is the sign bit: all ones for a valid word.
        reach = _mm_max_epi16(reach, _mm_and_si128(distance, _mm_srai_epi16(words, 15)));
        positions = _mm_add_epi16(positions, _mm_set1_epi16(8));
    }
    std::array<std::uint16_t, 8> lanes{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), reach);
    std::uint16_t most = *std::max_element(lanes.begin(), lanes.end());
    for (; i < count; ++i) {
        most = std::max(most, LinkDistance(links[i], i));
    }
    return most;
}

// The lanes of a field, from entry i on, as all ones where the entry
// repeats the one before it.
__m128i Repeats(const std::uint32_t* field, std::size_t i) {
    return _mm_cmpeq_epi32(Load(field + i), Load(field + i - 1));
}

// The same where the entry steps on from the one before it as that one
// stepped, as whole numbers: entries a, b, c (c first) with a + c = 2b, that
// is, a and c of one parity and b their mean, taken without a carry out of
// the lane.
__m128i Steps(const std::uint32_t* field, std::size_t i) {
    const __m128i a = Load(field + i);
    const __m128i b = Load(field + i - 1);
    const __m128i c = Load(field + i - 2);
    const __m128i odd = _mm_xor_si128(a, c);
    const __m128i mean = _mm_add_epi32(_mm_and_si128(a, c), _mm_srli_epi32(odd, 1));
    const __m128i even = _mm_cmpeq_epi32(_mm_slli_epi32(odd, 31), _mm_setzero_si128());
    return _mm_and_si128(even, _mm_cmpeq_epi32(mean, b));
}

// Steps for a field of 16-bit entries, eight lanes: the mean rounded up,
// which is the mean where a and c are of one parity.
__m128i Steps(const std::uint16_t* field, std::size_t i) {
    const __m128i a = Load(field + i);
    const __m128i b = Load(field + i - 1);
    const __m128i c = Load(field + i - 2);
    const __m128i even =
        _mm_cmpeq_epi16(_mm_slli_epi16(_mm_xor_si128(a, c), 15), _mm_setzero_si128());
    return _mm_and_si128(even, _mm_cmpeq_epi16(_mm_avg_epu16(a, c), b));
}

// Entry i is 1 when needle i of the columns is surely as predicted: the
// same carriers, flags and loops as the needle before it, and stitch
// numbers and links that step as they stepped before (as whole numbers, so
// that no carry between the fields of a word hides a miss). Worked sixteen
// needles at a time, the entries find the runs that need no more than a
// byte; an entry left 0 is only worked out again by Pack.
void FindPredicted(const NeedleColumns::Entries& n, std::size_t count,
                   std::vector<std::uint8_t>& hits) {
    constexpr std::size_t kBlock = 16;
    constexpr std::size_t kFirst = 2;  // the first needle with two before it
    hits.assign(count, 0);
    // All ones in the lanes of needles i to i + 3 whose 32-bit fields are as predicted.
    const auto wide = [&n](std::size_t i) {
        return _mm_and_si128(
            _mm_and_si128(_mm_and_si128(Repeats(n.yarns, i), Repeats(n.stopYarns, i)),
                          Repeats(n.flags, i)),
            _mm_and_si128(Steps(n.stitchNos[0], i), Steps(n.stitchNos[1], i)));
    };
    // The same for needles i to i + 7, in 16-bit lanes, with their links.
    const auto half = [&n, &wide](std::size_t i) {
        return _mm_and_si128(_mm_packs_epi32(wide(i), wide(i + 4)),
                             _mm_and_si128(Steps(n.links[0], i), Steps(n.links[1], i)));
    };
    const auto findBlock = [&n, &hits, &half](std::size_t i) {
        const __m128i loops = _mm_cmpeq_epi8(Load(n.loops + i), Load(n.loops + i - 1));
        const __m128i hit = _mm_and_si128(_mm_packs_epi16(half(i), half(i + 8)), loops);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hits.data() + i),
                         _mm_and_si128(hit, _mm_set1_epi8(1)));
    };
    if (count < kFirst + kBlock) {
        return;
    }
    std::size_t i = kFirst;
    for (; i + kBlock <= count; i += kBlock) {
        findBlock(i);
    }
    // The last needles as the block that ends the columns.
    if (i < count) {
        findBlock(count - kBlock);
    }
}

// The bytes of `count` needles whose words `wordsAt` gives by position;
// `predicted`, when not empty, marks needles known to be as predicted.
template <typename WordsAt>
std::vector<std::uint8_t> Pack(std::size_t count, const WordsAt& wordsAt,
                               std::span<const std::uint8_t> predicted) {
    // The most a needle can take: its header and four numbers of ten bytes.
    constexpr std::size_t kMostBytes = 1 + kWords * 10;
    thread_local std::vector<std::uint8_t> scratch;
    scratch.resize(count * kMostBytes);
    std::uint8_t* out = scratch.data();
    NeedleWords previous{};
    NeedleWords steps{};
    for (std::size_t i = 0; i < count; ++i) {
        if (!predicted.empty() && predicted[i] != 0) {
            // A run of needles as predicted: a zero header each, and the
            // last of them stepped on from the previous needle.
            const void* miss = std::memchr(&predicted[i], 0, count - i);
            const std::size_t run =
                miss != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(miss) -
                                                           &predicted[i])
                                : count - i;
            std::fill_n(out, run, std::uint8_t{0});
            out += run;
            for (std::size_t w = kFirstStepping; w < kWords; ++w) {
                previous[w] += run * steps[w];
            }
            i += run - 1;
            continue;
        }
        const NeedleWords values = wordsAt(i);
        const NeedleWords guess = Predict(previous, steps);
        NeedleWords misses;
        std::uint64_t anyMiss = 0;
        for (std::size_t w = 0; w < kWords; ++w) {
            misses[w] = values[w] - guess[w];
            anyMiss |= misses[w];
        }
        NoteStep(steps, values, previous);
        previous = values;
        // Header bit w: word w is off the prediction by the number that follows.
        std::uint8_t header = 0;
        if (anyMiss != 0) {
            for (std::size_t w = 0; w < kWords; ++w) {
                header = static_cast<std::uint8_t>(header | (misses[w] != 0) << w);
            }
        }
        *out++ = header;
        for (std::size_t w = 0; header >> w != 0; ++w) {
            if ((header >> w & 1u) != 0) {
                PutVarint(out, ZigZag(misses[w]));
            }
        }
    }
    return {scratch.data(), out};
}

}  // namespace

CompactNeedles::CompactNeedles(std::span<const tagSimulateNeedle> needles)
    : m_bytes(Pack(needles.size(), [needles](std::size_t i) { return WordsOf(needles[i]); }, {})),
      m_count(static_cast<std::uint32_t>(needles.size())) {
    std::uint16_t reach = 0;
    for (std::size_t i = 0; i < needles.size(); ++i) {
        reach = std::max(
            {reach, LinkDistance(needles[i].FrontLink, i), LinkDistance(needles[i].BackLink, i)});
    }
    m_linkReach = reach;
}

CompactNeedles::CompactNeedles(const NeedleColumns& needles)
    : m_count(static_cast<std::uint32_t>(needles.size())) {
    thread_local std::vector<std::uint8_t> predicted;
    const NeedleColumns::Entries entries = needles.Read();
    FindPredicted(entries, m_count, predicted);
    m_bytes = Pack(
        m_count, [entries](std::size_t i) { return WordsOf(entries.At(i)); }, predicted);
    m_linkReach =
        std::max(LinkReachOf(entries.links[0], m_count), LinkReachOf(entries.links[1], m_count));
}

std::vector<tagSimulateNeedle> CompactNeedles::Unpack() const {
    return Unpack(0, m_count);
}

std::vector<tagSimulateNeedle> CompactNeedles::Unpack(std::size_t first, std::size_t last) const {
    last = std::min<std::size_t>(last, m_count);
    first = std::min(first, last);
    std::vector<tagSimulateNeedle> needles;
    needles.reserve(last - first);
    NeedleWords previous{};
    NeedleWords steps{};
    const std::uint8_t* at = m_bytes.data();
    for (std::size_t i = 0; i < last; ++i) {
        if (i < first && *at == 0) {
            // A run of needles as predicted, each a zero header: the last of
            // them stepped on from the needle before the run, as Pack put it.
            const std::size_t run = ZeroBytes(at, first - i);
            for (std::size_t w = kFirstStepping; w < kWords; ++w) {
                previous[w] += run * steps[w];
            }
            at += run;
            i += run - 1;
            continue;
        }
        NeedleWords values = Predict(previous, steps);
        const std::uint8_t header = *at++;
        for (std::size_t w = 0; header >> w != 0; ++w) {
            if ((header >> w & 1u) != 0) {
                values[w] += UnZigZag(TakeVarint(at));
            }
        }
        if (i >= first) {
            needles.push_back(NeedleOf(values));
        }
        NoteStep(steps, values, previous);
        previous = values;
    }
    return needles;
}

}  // namespace velmar
