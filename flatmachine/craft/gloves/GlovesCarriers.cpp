/*
 * Tracks where each yarn's carrier stands in the two groups and which way it goes next, as rows
 * are drawn. Reads go through Find, which maps a yarn and one group to a table slot; SetState and
 * Move take a bit mask and can touch both groups in one call.
 */
#include "flatmachine/craft/gloves/GlovesCarriers.h"

namespace velmar {
namespace {

constexpr std::uint8_t kTowardsRight = 1;
constexpr std::uint8_t kTowardsLeft = 2;

}  // namespace

// Takes a single group: BothGroups finds nothing, so State and Position then give 0.
const GlovesCarriers::Carrier* GlovesCarriers::Find(std::uint8_t yarn, int group) const {
    if (!HasYarn(yarn) || (group != Group1 && group != Group2)) {
        return nullptr;
    }
    return &m_groups[static_cast<std::size_t>(group - 1)][yarn - 1u];
}

std::uint8_t GlovesCarriers::State(std::uint8_t yarn, int group) const {
    const Carrier* carrier = Find(yarn, group);
    return carrier != nullptr ? carrier->state : 0;
}

std::uint16_t GlovesCarriers::Position(std::uint8_t yarn, int group) const {
    const Carrier* carrier = Find(yarn, group);
    return carrier != nullptr ? carrier->position : 0;
}

void GlovesCarriers::SetState(std::uint8_t yarn, int groups, std::uint8_t state) {
    if (!HasYarn(yarn)) {
        return;
    }
    for (int group : {Group1, Group2}) {
        if ((groups & group) != 0) {
            m_groups[static_cast<std::size_t>(group - 1)][yarn - 1u].state = state;
        }
    }
}

std::uint8_t GlovesCarriers::Move(std::uint8_t yarn, int groups, std::uint16_t first,
                                  std::uint16_t last) {
    if (!HasYarn(yarn)) {
        return 0;
    }
    std::uint8_t before = 0;
    for (int group : {Group1, Group2}) {
        if ((groups & group) == 0) {
            continue;
        }
        Carrier& carrier = m_groups[static_cast<std::size_t>(group - 1)][yarn - 1u];
        before = carrier.state;
        // For columns 20 to 50, a carrier in state 1 ends at 50 in state 2, and the same row again
        // brings it to 20 in state 1. One in state 0 stays as it is.
        if (carrier.state == kTowardsRight) {
            carrier = {last, kTowardsLeft};
        } else if (carrier.state == kTowardsLeft) {
            carrier = {first, kTowardsRight};
        }
    }
    return before;
}

}  // namespace velmar
