// The frames of a pass that every row kind closes with: the connect step
// towards the colours that follow, the colours set aside while a row moves
// its loops, and the transfers back after a pass.

#include "compiler/core/PassFrames.h"
#include "compiler/rows/IntarsiaRows.h"

#include <algorithm>

namespace compile {

void PassFrames::ConnectPass(std::span<const std::uint8_t> source, bool generate) {
    ConnectPassTo(m_stitches.m_pNextColors, source, generate);
}

bool PassFrames::ConnectPassTo(std::span<const std::uint8_t> next,
                               std::span<const std::uint8_t> source, bool generate) {
    // Passes count from 0, so with 3 passes m_nPass 2 is the last one.
    if (m_nPass + 1 == m_nPassCount && !m_bUwdPassesByValue && m_nUwdPasses != 0) {
        std::fill(m_stitches.m_pBedPlan.begin(), m_stitches.m_pBedPlan.end(), 0);
        std::fill(m_stitches.m_pConnectFlags.begin(), m_stitches.m_pConnectFlags.end(), 0);
        return false;
    }
    // Unlike the case above, this exit leaves the bed plan and the connect flags as they were.
    if (m_state.GetFuncLine(funcline::kMicroEndRow) != 0) {
        return false;
    }
    // Built first because the connect pass works from it; a caller that passes `generate` false
    // still gets the new plan.
    m_stitches.BuildBedPlan(m_stitches.m_pBedPlan, next, false);
    if (generate) {
        m_stitches.GenerateConnectPass(m_stitches.m_pBedPlan, m_stitches.m_pConnectFlags, source);
    }
    return true;
}

// The copy is taken before the clearing, so it still holds the colours that move, for the
// transfers after the pass.
std::vector<std::uint8_t> PassFrames::SetAsidePassColors() {
    std::vector<std::uint8_t> saved = m_planner.m_pPassColors;
    ClearMoveColors(m_planner.m_pPassColors);
    return saved;
}

void PassFrames::ClearMoveColors(std::span<std::uint8_t> colours) const {
    if (m_state.GetFuncLine(funcline::kNarrowingMark) != 1) {
        return;
    }
    for (std::uint8_t& colour : colours) {
        if (m_state.m_ColorActions[colour].moveAmount != 0) {
            colour = 0;
        }
    }
}

void PassFrames::FinishPatternTransfers(std::span<const std::uint8_t> colours,
                                        std::span<const std::uint8_t> next) {
    FinishPassTransfers(colours, colours);
    ConnectPassTo(next, colours);
}

// The pass colours are stored first because the column 3 pass reads them from m_pPassColorsIn.
void PassFrames::FinishPassTransfers(std::span<const std::uint8_t> passColours,
                                     std::span<const std::uint8_t> coloursSaved) {
    KeepPassColorsIn(passColours);
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, coloursSaved);
    m_stitches.GenerateColumn7Pass(coloursSaved);
}

// The assignment overwrites the whole list, so the paired colours have to be laid over it
// afterwards. `colours` must not view m_pPassColorsIn itself, as a vector cannot be assigned from
// its own range.
void PassFrames::KeepPassColorsIn(std::span<const std::uint8_t> colours) {
    m_stitches.m_pPassColorsIn.assign(colours.begin(), colours.end());
    IntarsiaRows::KeepPairedTransferColors(m_stitches.m_pPassColorsIn, m_planner.m_pRowColors);
}

bool PassFrames::EmitPendingSystemRows(bool transfersToo) {
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        m_emitter.EmitPage(false);
    }
    // Runs from the highest system down and reads the current page afresh each time, so an
    // emission is taken into account by the next test.
    for (int system = CntMaxSystems; system >= 2; --system) {
        if (m_pages.m_CurPage.GetPatLine(system, true) != 0 ||
            m_pages.m_CurPage.GetPatLine(system, false) != 0) {
            m_emitter.EmitPage(false);
        }
    }
    if (!transfersToo) {
        // False here does not mean that nothing was emitted: the steps above may have closed
        // pages.
        return false;
    }
    if (m_pages.m_CurPage.GetActionKind(1, true) == kTransferKind ||
        m_pages.m_CurPage.GetActionKind(1, false) == kTransferKind) {
        m_emitter.EmitPage(false);
        return true;
    }
    return false;
}

}  // namespace compile
