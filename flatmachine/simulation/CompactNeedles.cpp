#include "flatmachine/simulation/CompactNeedles.h"

#include <array>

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

// The bytes of `count` needles whose words `wordsAt` gives by position.
template <typename WordsAt>
std::vector<std::uint8_t> Pack(std::size_t count, const WordsAt& wordsAt) {
    // The most a needle can take: its header and four numbers of ten bytes.
    constexpr std::size_t kMostBytes = 1 + kWords * 10;
    thread_local std::vector<std::uint8_t> scratch;
    scratch.resize(count * kMostBytes);
    std::uint8_t* out = scratch.data();
    NeedleWords previous{};
    NeedleWords steps{};
    for (std::size_t i = 0; i < count; ++i) {
        const NeedleWords values = wordsAt(i);
        const NeedleWords predicted = Predict(previous, steps);
        NeedleWords misses;
        std::uint64_t anyMiss = 0;
        for (std::size_t w = 0; w < kWords; ++w) {
            misses[w] = values[w] - predicted[w];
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
    : m_bytes(Pack(needles.size(), [needles](std::size_t i) { return WordsOf(needles[i]); })),
      m_count(needles.size()) {}

CompactNeedles::CompactNeedles(const NeedleColumns& needles)
    : m_bytes(Pack(needles.size(), [&needles](std::size_t i) { return WordsOf(needles.At(i)); })),
      m_count(needles.size()) {}

std::vector<tagSimulateNeedle> CompactNeedles::Unpack() const {
    std::vector<tagSimulateNeedle> needles;
    needles.reserve(m_count);
    NeedleWords previous{};
    NeedleWords steps{};
    const std::uint8_t* at = m_bytes.data();
    for (std::size_t i = 0; i < m_count; ++i) {
        NeedleWords values = Predict(previous, steps);
        const std::uint8_t header = *at++;
        for (std::size_t w = 0; header >> w != 0; ++w) {
            if ((header >> w & 1u) != 0) {
                values[w] += UnZigZag(TakeVarint(at));
            }
        }
        needles.push_back(NeedleOf(values));
        NoteStep(steps, values, previous);
        previous = values;
    }
    return needles;
}

}  // namespace velmar
