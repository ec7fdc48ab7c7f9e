#pragma once

// Owns the handler of structure rows (weave mode 101) and the one step each weave mode 2 names.
// The driver runs it for the row; it knits through the stitch passes and the pages.

#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/MarkerRows.h"
#include "compiler/rows/PlainRows.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT StructureRows {
public:
    StructureRows(CoreState& state, PageList& pages, YarnTables& yarns, KnitRowPlanner& planner,
                  StitchPasses& stitches, PassFrames& frames, PlainRows& plain, MarkerRows& markers,
                  IntarsiaRows& intarsia)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_planner(planner),
          m_stitches(stitches),
          m_frames(frames),
          m_plain(plain),
          m_markers(markers),
          m_intarsia(intarsia) {}
    StructureRows(const StructureRows&) = delete;
    StructureRows& operator=(const StructureRows&) = delete;

    // A structure row (weave mode 101) runs the one step its weave mode 2
    // names; a value without a step knits nothing, not even the connect
    // pass. The special colours are the steps' to handle.
    void CompileRowStructure();
    // 112: the connect pass towards the next row, whatever the row says.
    void StructureConnect();
    // 121: the single transfers, then (unless function line 3 item 1 is
    // set) the stitches with the row's yarns.
    void StructureStitch();
    // 122: the stitches alone.
    void StructureStitchOnly();
    // 123 and 138: the column-0 colours 100 and 110 where the bed they take
    // a loop from holds one.
    void StructureExtraColors();
    // 124: loops knitted onto empty needles, never onto the first or last
    // needle nor onto two neighbours of one bed, and a second pass that
    // holds the yarn with tucks every tuck-interval needles where loops
    // stand.
    void StructureCastOn();
    // 125, 126, 135 and 136: colour 254 becomes the tuck or knit that the
    // option 43 and the loops on the needle choose, then the stitches.
    void StructureResolve254();
    // 127: the moves and transfers back.
    void StructureTransfer();
    // 137: the special colours kept only where their bed holds a loop,
    // their stitch pass knitted the option 27 number of times, then the
    // connect step.
    void StructureSpecial();
    // 139: the moves, transfers back and the connect step.
    void StructureTransferConnect();

private:
    // A stitch pass of `colours` over the pass colours as they came; throws
    // 16 when it cannot be generated.
    void KnitStructureStitches(std::span<const std::uint8_t> colours, bool runStitch,
                               bool runMoves = true);
    std::vector<std::uint8_t> CastOnColours() const;
    std::vector<std::uint8_t> CastOnTucks(std::span<const std::uint8_t> castOn) const;
    std::uint8_t ResolvedMarkerCode(std::uint32_t needle) const;

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    PassFrames& m_frames;
    PlainRows& m_plain;
    MarkerRows& m_markers;
    IntarsiaRows& m_intarsia;
};

}  // namespace compile
