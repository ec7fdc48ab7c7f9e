/*
 * Adds a fixed increment to an alpha until it reaches 255; fadeAlphas runs the same FaceFade to
 * its end and collects each value.
 */
#include "settings/popups/FaceFade.h"

#include <algorithm>

namespace prefsmith {
namespace {

constexpr int kOpaque = 255;

int stepOf(int steps) {
    // For a positive count this is 255 / count rounded up: 25 gives 279 / 25 = 11, which stands at
    // 253 after 23 steps and reaches 255 on the 24th.
    const unsigned count = steps == 0 ? 10u : static_cast<unsigned>(steps);
    return static_cast<int>((count + 254u) / count);
}

}  // namespace

std::vector<int> fadeAlphas(int steps) {
    std::vector<int> alphas;
    FaceFade fade(steps);
    while (!fade.done()) {
        alphas.push_back(fade.step());
    }
    return alphas;
}

FaceFade::FaceFade(int steps) : m_step(stepOf(steps)) {}

int FaceFade::step() {
    m_alpha = std::min(kOpaque, m_alpha + m_step);
    return m_alpha;
}

}  // namespace prefsmith
