/*
 * Hands each sub-row to the builder of its kind; the builders all work on one position list, which
 * outlasts the single row.
 */
#include "cntcompiler/routine/IntarsiaRows.h"

namespace pellok {

// Each builder keeps a reference to m_positions, which is why the list is declared before them.
IntarsiaRows::IntarsiaRows(CCntEngine& engine, const JacquardInputs& inputs,
                           const ProgramMessages& messages, const WriteFailures& failures)
    : m_areas(engine, inputs, messages, failures, m_positions),
      m_blocks(engine, inputs, messages, failures, m_positions),
      m_lists(engine, inputs, messages, failures, m_positions),
      m_vneck(engine, inputs, messages, failures, m_positions),
      m_vneckStops(engine, inputs, messages, failures, m_positions) {}

bool IntarsiaRows::Build(const IntarsiaSubRow& subRow) {
    switch (subRow.kind) {
        case 81:
            return m_areas.Build(subRow);
        case 181:
            return m_blocks.Build(subRow);
        case 91:
            return m_vneck.Build(subRow);
        case 191:
            return m_vneckStops.Build(subRow);
        // Kind 182, but also any unlisted kind, so IsIntarsia should be asked first.
        default:
            return m_lists.Build(subRow);
    }
}

}  // namespace pellok
