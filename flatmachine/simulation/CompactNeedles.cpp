#include "flatmachine/simulation/CompactNeedles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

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

// Worked as whole numbers without a branch, so that the compiler takes
// several needles at a time: the replay packs every line it closes.
std::uint16_t LinkReachOf(const std::uint16_t* links, std::size_t count) {
    std::int32_t reach = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t word = links[i];
        const std::int32_t distance = (word & LinkPositionMask) - static_cast<std::int32_t>(i);
        const std::int32_t valid = -(word >> 15);
        reach = std::max(reach, std::max(distance, -distance) & valid);
    }
    return static_cast<std::uint16_t>(reach);
}

// Entry i is 1 when needle i of the columns is surely as predicted: the
// same carriers, flags and loops as the needle before it, and stitch
// numbers and links that step as they stepped before (as whole numbers, so
// that no carry between the fields of a word hides a miss). Worked for all
// needles at once, the entries find the runs that need no more than a byte.
void FindPredicted(const NeedleColumns::Entries& n, std::size_t count,
                   std::vector<std::uint8_t>& hits) {
    hits.assign(count, 0);
    // Bitwise, not short-circuit, and through local pointers (a byte stored
    // may alias the entries), so that the loop has no branch and no reload.
    const auto same = [](const auto* field, std::size_t i) {
        return static_cast<std::uint8_t>(field[i] == field[i - 1]);
    };
    // Stepping as whole numbers: the two differences agree modulo 2^32 and
    // in sign, so that no wrap hides a miss.
    const auto steps = [](const std::uint32_t* field, std::size_t i) {
        const std::uint32_t a = field[i];
        const std::uint32_t b = field[i - 1];
        const std::uint32_t c = field[i - 2];
        return static_cast<std::uint8_t>((a - b == b - c) & ((a >= b) == (b >= c)));
    };
    const auto stepsSmall = [](const std::uint16_t* field, std::size_t i) {
        return static_cast<std::uint8_t>(std::uint32_t{field[i]} + field[i - 2] ==
                                         2 * std::uint32_t{field[i - 1]});
    };
    const std::uint32_t* yarns = n.yarns;
    const std::uint32_t* stopYarns = n.stopYarns;
    const std::uint32_t* flags = n.flags;
    const std::uint8_t* loops = n.loops;
    const std::uint32_t* frontNos = n.stitchNos[0];
    const std::uint32_t* backNos = n.stitchNos[1];
    const std::uint16_t* frontLinks = n.links[0];
    const std::uint16_t* backLinks = n.links[1];
    std::uint8_t* hit = hits.data();
    for (std::size_t i = 2; i < count; ++i) {
        hit[i] = same(yarns, i) & same(stopYarns, i) & same(flags, i) & same(loops, i) &
                 steps(frontNos, i) & steps(backNos, i) & stepsSmall(frontLinks, i) &
                 stepsSmall(backLinks, i);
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
