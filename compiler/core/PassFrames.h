#pragma once

// Owns the frames of a pass and the UWD passes of the current row: the connect step, the colours
// set aside while a row moves its loops, the transfers back, and the emission of the pages other
// systems still hold. The driver counts the passes; the row kinds close each pass through it.

#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/StitchPasses.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT PassFrames {
public:
    PassFrames(CoreState& state, PageList& pages, PageEmitter& emitter, KnitRowPlanner& planner,
               StitchPasses& stitches)
        : m_state(state),
          m_pages(pages),
          m_emitter(emitter),
          m_planner(planner),
          m_stitches(stitches) {}
    PassFrames(const PassFrames&) = delete;
    PassFrames& operator=(const PassFrames&) = delete;

    // Emits the current page while it holds a follow-up pass or work on
    // systems 4, 3 or 2, and with `transfersToo` one of system 1's
    // transfers; true only when the last of these closed a page.
    bool EmitPendingSystemRows(bool transfersToo);
    // The connect step after a row pass: the loops the pass left on the wrong
    // bed for the colours that follow are connected, as `source` knitted
    // them. None after the last pass of a row whose passes its UWD colour
    // rows count, where the bed plan and loop state are cleared instead, nor
    // when the row's function line 4 item 1 is set. `generate` false builds
    // the bed plan of the next row without knitting the connect pass.
    void ConnectPass(std::span<const std::uint8_t> source, bool generate = true);
    // The connect step towards `next` in place of the next row's colours;
    // true when it built the bed plan.
    bool ConnectPassTo(std::span<const std::uint8_t> next, std::span<const std::uint8_t> source,
                       bool generate = true);
    // A copy of the pass colours as they enter a pattern row's handler;
    // under function line 3 item 1 the colours that move then leave the
    // pass colours.
    std::vector<std::uint8_t> SetAsidePassColors();
    // The moves, transfers back and connect pass of `colours`, connected
    // towards `next`; paired transfer colours of the row hold over them.
    void FinishPatternTransfers(std::span<const std::uint8_t> colours,
                                std::span<const std::uint8_t> next);
    // The pass colours before preparation become `colours`, with the row's
    // paired transfer colours kept over them.
    void KeepPassColorsIn(std::span<const std::uint8_t> colours);
    // The moves and transfers back of `coloursSaved` after a pass that
    // knitted `passColours`.
    void FinishPassTransfers(std::span<const std::uint8_t> passColours,
                             std::span<const std::uint8_t> coloursSaved);
    // Under function line 3 item 1 the colours that move leave `colours`.
    void ClearMoveColors(std::span<std::uint8_t> colours) const;
    // The UWD passes of the current row and the pass being compiled.
    std::uint8_t m_nUwdPasses = 0;
    bool m_bUwdPassesByValue = false;
    std::uint32_t m_nPassCount = 1;
    std::uint32_t m_nPass = 0;
    std::vector<std::uint8_t> m_pPassColorsPre;

private:
    CoreState& m_state;
    PageList& m_pages;
    PageEmitter& m_emitter;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
};

}  // namespace compile
