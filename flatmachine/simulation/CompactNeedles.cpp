#include "flatmachine/simulation/CompactNeedles.h"

#include <array>

namespace velmar {

namespace {

constexpr std::size_t kFields = 8;
using FieldValues = std::array<std::uint32_t, kFields>;

// Fields 0 to 3 are predicted to repeat the previous needle's value, the
// stitch numbers and links (4 to 7) to continue its step.
constexpr std::size_t kFirstStepping = 4;

FieldValues ValuesOf(const tagSimulateNeedle& n) {
    return {n.Yarns,     n.StopYarns, n.Loops,         n.Flags,
            n.FrontLink, n.BackLink,  n.FrontStitchNo, n.BackStitchNo};
}

tagSimulateNeedle NeedleOf(const FieldValues& v) {
    return {.Yarns = v[0],
            .StopYarns = v[1],
            .Loops = static_cast<std::uint8_t>(v[2]),
            .Flags = v[3],
            .FrontLink = static_cast<std::uint16_t>(v[4]),
            .BackLink = static_cast<std::uint16_t>(v[5]),
            .FrontStitchNo = v[6],
            .BackStitchNo = v[7]};
}

// Differences wrap modulo 2^32, so every value comes back exactly.
FieldValues Predict(const FieldValues& previous, const FieldValues& beforePrevious) {
    FieldValues predicted = previous;
    for (std::size_t f = kFirstStepping; f < kFields; ++f) {
        predicted[f] = previous[f] + (previous[f] - beforePrevious[f]);
    }
    return predicted;
}

void PutVarint(std::uint8_t*& out, std::uint32_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
}

std::uint32_t TakeVarint(const std::uint8_t*& at) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        value |= std::uint32_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

// Small differences of either sign as small numbers.
std::uint32_t ZigZag(std::uint32_t difference) {
    const auto s = static_cast<std::int32_t>(difference);
    return static_cast<std::uint32_t>(s) << 1 ^ static_cast<std::uint32_t>(s >> 31);
}

std::uint32_t UnZigZag(std::uint32_t value) {
    return value >> 1 ^ (0u - (value & 1u));
}

}  // namespace

CompactNeedles::CompactNeedles(std::span<const tagSimulateNeedle> needles)
    : m_count(needles.size()) {
    // The most a needle can take: its header and eight numbers of five bytes.
    constexpr std::size_t kMostBytes = 1 + kFields * 5;
    thread_local std::vector<std::uint8_t> scratch;
    scratch.resize(needles.size() * kMostBytes);
    std::uint8_t* out = scratch.data();
    FieldValues previous{};
    FieldValues beforePrevious{};
    for (const tagSimulateNeedle& needle : needles) {
        const FieldValues values = ValuesOf(needle);
        const FieldValues predicted = Predict(previous, beforePrevious);
        std::uint8_t header = 0;
        for (std::size_t f = 0; f < kFields; ++f) {
            header = static_cast<std::uint8_t>(header | (values[f] != predicted[f]) << f);
        }
        *out++ = header;
        for (std::size_t f = 0; header != 0; ++f, header = static_cast<std::uint8_t>(header >> 1)) {
            if ((header & 1u) != 0) {
                PutVarint(out, ZigZag(values[f] - predicted[f]));
            }
        }
        beforePrevious = previous;
        previous = values;
    }
    m_bytes.assign(scratch.data(), out);
}

std::vector<tagSimulateNeedle> CompactNeedles::Unpack() const {
    std::vector<tagSimulateNeedle> needles;
    needles.reserve(m_count);
    FieldValues previous{};
    FieldValues beforePrevious{};
    const std::uint8_t* at = m_bytes.data();
    for (std::size_t i = 0; i < m_count; ++i) {
        FieldValues values = Predict(previous, beforePrevious);
        const std::uint8_t header = *at++;
        for (std::size_t f = 0; f < kFields; ++f) {
            if ((header >> f & 1u) != 0) {
                values[f] += UnZigZag(TakeVarint(at));
            }
        }
        needles.push_back(NeedleOf(values));
        beforePrevious = previous;
        previous = values;
    }
    return needles;
}

}  // namespace velmar
