#pragma once

#include "compiler/core/PackedPlan.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// A needle code of a plan, the leftmost needle that carries it and that
// needle's colour.
struct PlanCode {
    std::uint32_t needle = 0;
    std::uint8_t code = 0;
    std::uint8_t colour = 0;
};

// Each code of a plan once, in the order of its leftmost needle, over the
// first `width` needles.
class PlanCodes {
public:
    PlanCodes(std::span<const std::uint8_t> plan, std::uint32_t width)
        : PlanCodes(plan, 0, width) {}

    // Over the needles from `from` up to `to` (excluded) only: a plan known
    // to hold no code outside them is read no further.
    PlanCodes(std::span<const std::uint8_t> plan, std::size_t from, std::size_t to) {
        const std::size_t needles = std::min(to, 2 * plan.size());
        std::array<bool, 16> seen{};
        const auto see = [&](std::size_t needle, std::uint8_t code) {
            if (code != 0 && !seen[code]) {
                seen[code] = true;
                m_codes[m_count++] = {static_cast<std::uint32_t>(needle), code};
            }
        };
        std::size_t needle = from;
        if (needle % 2 != 0 && needle < needles) {
            see(needle, GetNeedleCode(plan, needle));
            ++needle;
        }
        // A byte like the one before it holds no code not met already, and
        // plans are long runs of one byte.
        const std::span<const std::uint8_t> pairs = plan.first(needles / 2);
        for (std::size_t pair = needle / 2; pair < pairs.size() && m_count < m_codes.size();
             pair = platform::stepOver(pairs, pair)) {
            const std::uint8_t codes = pairs[pair];
            see(2 * pair, static_cast<std::uint8_t>(codes >> 4));
            if (m_count < m_codes.size()) {
                see(2 * pair + 1, static_cast<std::uint8_t>(codes & 0x0F));
            }
        }
        if (needles % 2 != 0 && needles > needle && m_count < m_codes.size()) {
            see(needles - 1, GetNeedleCode(plan, needles - 1));
        }
    }

    // The same, each with the colour of its needle in `colours` (a byte a
    // needle; 0 past them).
    PlanCodes(std::span<const std::uint8_t> plan, std::uint32_t width,
              std::span<const std::uint8_t> colours)
        : PlanCodes(plan, 0, width, colours) {}
    PlanCodes(std::span<const std::uint8_t> plan, std::size_t from, std::size_t to,
              std::span<const std::uint8_t> colours)
        : PlanCodes(plan, from, to) {
        for (PlanCode& entry : std::span(m_codes).first(m_count)) {
            entry.colour = entry.needle < colours.size() ? colours[entry.needle] : 0;
        }
    }

    const PlanCode* begin() const { return m_codes.data(); }
    const PlanCode* end() const { return m_codes.data() + m_count; }

private:
    std::array<PlanCode, 15> m_codes{};
    std::size_t m_count = 0;
};

}  // namespace compile
