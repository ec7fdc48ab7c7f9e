#include "flatmachine/cntview/tools/SystemFix.h"

#include <algorithm>

namespace velmar {
namespace {

constexpr int kSystems = static_cast<int>(cntfile::tagPellokCntPage::SystemCount);

using SysPages = std::array<cntfile::tagPellokSysPage, cntfile::tagPellokCntPage::SystemCount>;
// Target t - 1 holds the system (from 1) that goes to system t; 0 while open.
using Targets = std::array<int, cntfile::tagPellokCntPage::SystemCount>;

// Whether the used systems are placed from the right: on a row shown with
// ">>>" (an odd number) they are, unless fewer than the machine's systems
// are used and the leftmost position is fixed; on the other rows they are
// not, unless fewer are used and the machine's rightmost position is fixed.
bool PlacesFromTheRight(bool oddRow, int used, int systems, const FixedFlags& flags) {
    if (used >= systems) {
        return oddRow;
    }
    if (oddRow) {
        return !flags[0];
    }
    return flags[static_cast<std::size_t>(std::clamp(systems, 1, kSystems) - 1)];
}

Targets PlaceUsedSystems(const SysPages& pages, bool oddRow, bool reverse, int systems,
                         const FixedFlags& flags) {
    Targets targets{};
    int count = 0;
    for (int s = 1; s <= std::min(systems, kSystems); ++s) {
        if (!pages[static_cast<std::size_t>(s - 1)].IsUsed()) {
            continue;
        }
        const int slot = GetFixedSlot(++count, reverse, flags);
        if (slot <= 0) {
            continue;
        }
        const int target = oddRow ? systems - slot + 1 : slot;
        if (target >= 1 && target <= kSystems) {
            targets[static_cast<std::size_t>(target - 1)] = s;
        }
    }
    return targets;
}

void FillOpenTargets(Targets& targets) {
    for (int& target : targets) {
        if (target != 0) {
            continue;
        }
        for (int s = 1; s <= kSystems; ++s) {
            if (std::find(targets.begin(), targets.end(), s) == targets.end()) {
                target = s;
                break;
            }
        }
    }
}

}  // namespace

int GetFixedSlot(int count, bool reverse, const FixedFlags& flags) {
    int seen = 0;
    for (int k = 0; k < kSystems; ++k) {
        const int position = reverse ? kSystems - k : k + 1;
        if (flags[static_cast<std::size_t>(position - 1)] && ++seen == count) {
            return position;
        }
    }
    return 0;
}

bool FixRowSystems(cntfile::tagPellokCntPage& row, int rowNumber, int systems,
                   const FixedFlags& flags) {
    SysPages pages;
    for (int s = 1; s <= kSystems; ++s) {
        row.GetSysPage(s, pages[static_cast<std::size_t>(s - 1)]);
    }
    const int used = static_cast<int>(
        std::count_if(pages.begin(), pages.end(),
                      [](const cntfile::tagPellokSysPage& page) { return page.IsUsed(); }));
    const int fixed = static_cast<int>(std::count(flags.begin(), flags.end(), true));
    if (used == 0 || used > fixed) {
        return false;
    }
    const bool oddRow = rowNumber % 2 == 1;
    Targets targets = PlaceUsedSystems(
        pages, oddRow, PlacesFromTheRight(oddRow, used, systems, flags), systems, flags);
    FillOpenTargets(targets);
    for (int t = 1; t <= kSystems; ++t) {
        row.SetSysPage(
            t, pages[static_cast<std::size_t>(targets[static_cast<std::size_t>(t - 1)] - 1)],
            false);
    }
    return true;
}

}  // namespace velmar
