/*
 * Builds the parts of the compile engine once, passes each the siblings it depends on, and hands
 * them out by reference. Lookups, colour queries and the line list come first; the checks and the
 * page writer build on them, then the line assignment and yarn arrangement, with the line builders
 * and the segment compile on top.
 */
#pragma once

#include "cntcompiler/engine/CableCrossings.h"
#include "cntcompiler/engine/CarrierTravel.h"
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/IntarsiaLineCoders.h"
#include "cntcompiler/engine/IntarsiaSafety.h"
#include "cntcompiler/engine/JacquardLineBuilder.h"
#include "cntcompiler/engine/KnitLineBuilders.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/OptionLookups.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/engine/RackedTransferArrangement.h"
#include "cntcompiler/engine/RowRequestChecks.h"
#include "cntcompiler/engine/RowSegmentCompile.h"
#include "cntcompiler/engine/TransferLineBuilders.h"
#include "cntcompiler/engine/YarnArrangement.h"

// The engine of one compile: every part of it works on the compile's shared
// state, and the engine lives from the first bitmap read to the end of the
// compile.
namespace pellok {

// The parts are held by value but the CompileState only by reference, so the state must outlive
// the engine, and references taken from the accessors end with the engine.
class CCntEngine {
public:
    // Members are initialised in the order of their declaration, whatever the order written here,
    // so both lists must agree: declaring m_racked above m_writer, for instance, would hand it a
    // writer that is not yet constructed.
    explicit CCntEngine(CompileState& state)
        : m_state(state),
          m_lookups(state),
          m_colours(state.colourActions),
          m_lines(state),
          m_checks(state, m_lookups, m_lines),
          m_cables(state),
          m_carriers(state),
          m_writer(state, m_lookups),
          m_assignment(state, m_colours, m_lines, m_checks, m_writer),
          m_arrangement(state, m_checks, m_carriers, m_writer),
          m_racked(state, m_checks, m_assignment, m_writer),
          m_knitLines(state, m_colours, m_cables, m_assignment, m_arrangement, m_racked),
          m_transferLines(state, m_colours, m_cables, m_assignment, m_racked),
          m_jacquardLines(state, m_assignment, m_arrangement),
          m_intarsiaLines(state, m_assignment, m_arrangement),
          m_intarsiaSafety(state, m_cables),
          m_segments(state, m_knitLines, m_transferLines) {}
    // A copy would be a second engine working on the same CompileState. Deleting it also rules out
    // moving, so references to the parts stay valid as long as the engine lives.
    CCntEngine(const CCntEngine&) = delete;
    CCntEngine& operator=(const CCntEngine&) = delete;

    CompileState& State() { return m_state; }
    // Through a const engine only the lookups, colour queries, cables and intarsia safety can be
    // reached, and only for reading; the other accessors need a non-const engine.
    const OptionLookups& Lookups() const { return m_lookups; }
    const ColourActionQueries& Colours() const { return m_colours; }
    PatLineList& Lines() { return m_lines; }
    RowRequestChecks& Checks() { return m_checks; }
    const CableCrossings& Cables() const { return m_cables; }
    CarrierTravel& Carriers() { return m_carriers; }
    CntPageWriter& Writer() { return m_writer; }
    LineAssignment& Assignment() { return m_assignment; }
    YarnArrangement& Arrangement() { return m_arrangement; }
    RackedTransferArrangement& RackedTransfers() { return m_racked; }
    KnitLineBuilders& KnitLines() { return m_knitLines; }
    TransferLineBuilders& TransferLines() { return m_transferLines; }
    JacquardLineBuilder& JacquardLines() { return m_jacquardLines; }
    IntarsiaLineCoders& IntarsiaLines() { return m_intarsiaLines; }
    const IntarsiaSafety& Safety() const { return m_intarsiaSafety; }
    RowSegmentCompile& Segments() { return m_segments; }

private:
    CompileState& m_state;
    // A part must stand below every sibling its constructor takes. Destruction runs in reverse, so
    // a part is gone before the siblings it was given.
    OptionLookups m_lookups;
    ColourActionQueries m_colours;
    PatLineList m_lines;
    RowRequestChecks m_checks;
    CableCrossings m_cables;
    CarrierTravel m_carriers;
    CntPageWriter m_writer;
    LineAssignment m_assignment;
    YarnArrangement m_arrangement;
    RackedTransferArrangement m_racked;
    KnitLineBuilders m_knitLines;
    TransferLineBuilders m_transferLines;
    JacquardLineBuilder m_jacquardLines;
    IntarsiaLineCoders m_intarsiaLines;
    IntarsiaSafety m_intarsiaSafety;
    RowSegmentCompile m_segments;
};

}  // namespace pellok
