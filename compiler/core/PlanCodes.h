#pragma once

#include "compiler/core/PackedPlan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

// A needle code of a plan and the leftmost needle that carries it.
struct PlanCode {
    std::uint32_t needle = 0;
    std::uint8_t code = 0;
};

// Each code of a plan once, in the order of its leftmost needle, over the
// first `width` needles.
class PlanCodes {
public:
    PlanCodes(std::span<const std::uint8_t> plan, std::uint32_t width) {
        const std::size_t needles = std::min<std::size_t>(width, 2 * plan.size());
        std::array<bool, 16> seen{};
        for (std::size_t needle = 0; needle < needles && m_count < m_codes.size(); ++needle) {
            const std::uint8_t code = GetNeedleCode(plan, needle);
            if (code != 0 && !seen[code]) {
                seen[code] = true;
                m_codes[m_count++] = {static_cast<std::uint32_t>(needle), code};
            }
        }
    }

    const PlanCode* begin() const { return m_codes.data(); }
    const PlanCode* end() const { return m_codes.data() + m_count; }

private:
    std::array<PlanCode, 15> m_codes{};
    std::size_t m_count = 0;
};

}  // namespace compile
