#pragma once

// Owns the handler of plain rows and of weave modes without one of their own, and the check
// that the row's yarns are ready. The driver runs it; the other row kinds fall back on it.

#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT PlainRows {
public:
    PlainRows(CoreState& state, PageList& pages, YarnTables& yarns, KnitRowPlanner& planner,
              StitchPasses& stitches, PassFrames& frames)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_planner(planner),
          m_stitches(stitches),
          m_frames(frames) {}
    PlainRows(const PlainRows&) = delete;
    PlainRows& operator=(const PlainRows&) = delete;

    // The row handler of plain rows and of weave modes without one of their
    // own: single transfers, stitches, moves and transfers back, then the
    // connect step. Throws 16 when a yarn of the row is out of work, or two
    // yarns of one pair stand on different sides.
    void CompileRowPlain();
    // Throws 16 unless each yarn of the row's two yarn pairs is in work and
    // the yarns of a pair stand on one side.
    void RequireRowYarnsReady() const;

private:
    // Each yarn of the pair (0 = none) is in work, and two stand on one side.
    bool IsYarnPairReady(std::uint32_t pair) const;

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    PassFrames& m_frames;
};

}  // namespace compile
