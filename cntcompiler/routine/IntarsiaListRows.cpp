#include "cntcompiler/routine/IntarsiaListRows.h"

#include "cntcompiler/routine/CompileMessages.h"

#include <algorithm>

namespace pellok {

// Kind 182: every carrier of the row in one pass.
bool IntarsiaListRows::Build(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    const auto finish = [&] { return EndPasses(subRow, subRow.raw, m_saved, subRow.next); };
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::CarrierListYarnError) && finish();
    }
    // A row shares the pending page with the rows before it only where the
    // list's systems 1 and 2 leave it a place.
    const auto& request = m_state.rowRequest;
    bool newList = request.System(1).backLine == 0;
    if (!newList && (request.System(2).backLine != 0 || request.intarsiaMark != PassMarkSet ||
                     m_state.arrangementFlag != 0)) {
        if (!Write()) {
            return false;
        }
        newList = true;
    }

    std::vector<std::uint8_t> carriers = intarsia::RowCarriers(m_intarsiaRow, false);
    if (!CarriersFit(subRow.row, carriers)) {
        return false;
    }
    for (const std::uint8_t carrier : carriers) {
        if (SideOf(carrier) == 0) {
            return YarnError(subRow.row, message::CarrierListYarnError);
        }
        if (SideOf(carrier) != SideOf(carriers.front())) {
            return YarnError(subRow.row, message::CarrierListSides);
        }
    }
    const bool fromLeft = carriers.empty() || SideOf(carriers.front()) == 'L';
    if (!carriers.empty() && fromLeft != (m_state.pageNumber % 2 != 0)) {
        if (!Write()) {
            return false;
        }
        newList = true;
    }
    if (!fromLeft) {
        std::ranges::reverse(carriers);
    }

    int& count = m_state.writer.yarnStopEntryCount;
    auto fault = intarsia::PositionList::Fault::None;
    if (newList) {
        count = 0;
        m_positions.Clear();
    } else {
        fault = m_positions.Separate(count);
    }
    if (fault == intarsia::PositionList::Fault::None) {
        fault = intarsia::AddCarrierRuns(m_positions, count, m_intarsiaRow, carriers, fromLeft);
    }
    if (fault != intarsia::PositionList::Fault::None) {
        return PositionFault(subRow.row, fault);
    }
    return KnitCarrierList(subRow, carriers, subRow.colours, message::CarrierListYarnError) &&
           finish();
}

}  // namespace pellok
