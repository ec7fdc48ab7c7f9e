// The PAT-line list and the colour-action tests that the pass dispatchers
// use to number the colours of a pass.

#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"

#include <algorithm>

namespace compile {
namespace {

// A racking position that moves no needle: the move has neither side nor
// direction of its own.
constexpr std::uint32_t UnrackedAmount = 15;

// The needles of a pass that the pattern has.
std::span<const std::uint8_t> PassNeedles(std::span<const std::uint8_t> colours,
                                          std::uint32_t width) {
    return colours.first(std::min<std::size_t>(colours.size(), width));
}

bool HasStitchCode(const tagColorAction& action, std::uint32_t code) {
    return action.frontCode == code || action.backCode == code;
}

}  // namespace

void KnitRowPlanner::EmitPlanCopy(const std::uint8_t* plan) {
    if (plan == nullptr) {
        return;
    }
    // Filled, then copied over whole: a line built from the range is
    // copied a byte at a time, as for any allocator but the standard one.
    const std::span<std::uint8_t> line = EmitPlanLine();
    std::copy_n(plan, line.size(), line.begin());
}

std::span<std::uint8_t> KnitRowPlanner::EmitPlanLine() {
    m_pages.CheckRoomForPatLines(1);
    return m_pages.m_PatLines.emplace_back(m_state.m_nPlanBytes, std::uint8_t{0});
}

bool KnitRowPlanner::HasAdjacentPair(std::span<const std::uint8_t> colours,
                                     std::uint32_t tagColorAction::*column) const {
    const std::span<const std::uint8_t> pass = PassNeedles(colours, m_state.m_nWidth);
    return std::adjacent_find(pass.begin(), pass.end(), [&](std::uint8_t left, std::uint8_t right) {
               return m_state.m_ColorActions[left].*column != 0 &&
                      m_state.m_ColorActions[right].*column != 0;
           }) != pass.end();
}

bool KnitRowPlanner::HasAdjacentColumn4Pair(std::span<const std::uint8_t> colours) const {
    return HasAdjacentPair(colours, &tagColorAction::moveSide);
}

bool KnitRowPlanner::HasAdjacentColumn3Pair(std::span<const std::uint8_t> colours) const {
    return HasAdjacentPair(colours, &tagColorAction::moveClass);
}

bool KnitRowPlanner::HasStitchCode3(std::uint8_t colour) const {
    return HasStitchCode(m_state.m_ColorActions[colour], 3);
}

bool KnitRowPlanner::HasStitchCode8(std::uint8_t colour) const {
    return HasStitchCode(m_state.m_ColorActions[colour], 8);
}

bool KnitRowPlanner::HasStitchCode4or6(std::uint8_t colour) const {
    const tagColorAction& action = m_state.m_ColorActions[colour];
    return HasStitchCode(action, 4) || HasStitchCode(action, 6);
}

bool KnitRowPlanner::IsPrimaryStitchColor(std::uint8_t colour) const {
    return colour < 18 || m_state.m_ColorActions[colour].specialClass != 0 ||
           HasStitchCode3(colour) || HasStitchCode8(colour) || HasStitchCode4or6(colour);
}

bool KnitRowPlanner::IsSameColumn4Move(std::uint8_t a, std::uint8_t b) const {
    const tagColorAction& first = m_state.m_ColorActions[a];
    const tagColorAction& second = m_state.m_ColorActions[b];
    return second.moveSide != 0 && first.moveSide == second.moveSide &&
           first.moveAmount == second.moveAmount && first.moveDirection == second.moveDirection;
}

bool KnitRowPlanner::IsSameColumn3Move(std::uint8_t a, std::uint8_t b) const {
    const tagColorAction& first = m_state.m_ColorActions[a];
    const tagColorAction& second = m_state.m_ColorActions[b];
    if (second.moveClass != 0) {
        return first.moveClass == second.moveClass;
    }
    return second.moveSide != 0 && first.moveSide == second.moveSide &&
           first.moveAmount == second.moveAmount;
}

bool KnitRowPlanner::IsSameColumn7Class(std::uint8_t a, std::uint8_t b) const {
    const std::uint32_t second = m_state.m_ColorActions[b].secondMoveClass;
    return second != 0 && m_state.m_ColorActions[a].secondMoveClass == second;
}

// A move of its own side, amount and direction, or a bed move that racks
// nothing.
bool KnitRowPlanner::IsMoveColor(std::uint8_t colour) const {
    const tagColorAction& action = m_state.m_ColorActions[colour];
    return (action.moveSide != 0 && action.moveAmount != 0 && action.moveDirection != 0) ||
           (action.moveClass != 0 && action.moveAmount == UnrackedAmount);
}

// Each move colour is compared with the different move colours to its right;
// its own later needles are taken out of the walk, so every pair of colours
// is looked at from the leftmost needle of the first.
bool KnitRowPlanner::HasSharedMoveColors(std::span<const std::uint8_t> colours) const {
    const std::span<const std::uint8_t> needles = PassNeedles(colours, m_state.m_nWidth);
    std::vector<std::uint8_t> pass(needles.begin(), needles.end());
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const std::uint8_t a = pass[i];
        if (!IsMoveColor(a)) {
            continue;
        }
        for (std::size_t j = i + 1; j < pass.size(); ++j) {
            const std::uint8_t b = pass[j];
            if (b == a) {
                pass[j] = 0;
            } else if (IsMoveColor(b) && (IsSameColumn4Move(a, b) || IsSameColumn3Move(a, b) ||
                                          IsSameColumn7Class(a, b))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace compile
