#pragma once

// Owns the start sequence of a machine that marks its pages without a comb: its twelve PAT
// lines and the fixed pages that knit with them. The driver emits it before the first row.

#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageList.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT StartPages {
public:
    StartPages(CoreState& state, PageList& pages, KnitRowPlanner& planner)
        : m_state(state), m_pages(pages), m_planner(planner) {}
    StartPages(const StartPages&) = delete;
    StartPages& operator=(const StartPages&) = delete;

    // The start sequence of a machine that marks its pages without a comb:
    // twelve PAT lines of repeating codes over the needles the bottom row
    // codes, and the 22 fixed pages that knit with them.
    void EmitStartPages();
    // The twelve lines over the span of `plan`'s coded needles: sequence 11
    // first, sequence 0 last; with compile option 19 on every second needle.
    // A plan that codes no needle gives twelve empty lines.
    void EmitStartPatLines(std::span<const std::uint8_t> plan);
    void EmitStartPageTable();

private:
    CoreState& m_state;
    PageList& m_pages;
    KnitRowPlanner& m_planner;
};

}  // namespace compile
