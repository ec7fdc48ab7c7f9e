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
    std::optional<bool> newList = SharesNoPage();
    if (!newList) {
        return false;
    }
    std::vector<std::uint8_t> carriers = intarsia::RowCarriers(m_intarsiaRow, false);
    if (!CarriersStandTogether(subRow.row, carriers)) {
        return false;
    }
    const bool fromLeft = SideOf(carriers.front()) == 'L';
    if (fromLeft != (m_state.pageNumber % 2 != 0)) {
        if (!Write()) {
            return false;
        }
        newList = true;
    }
    if (!fromLeft) {
        std::ranges::reverse(carriers);
    }
    return AddPositions(subRow.row, carriers, *newList, fromLeft) &&
           KnitCarrierList(subRow, carriers, subRow.colours, message::CarrierListYarnError) &&
           finish();
}

// A row shares the pending page with the rows before it only where the
// list's systems 1 and 2 leave it a place.
std::optional<bool> IntarsiaListRows::SharesNoPage() {
    const auto& request = m_state.rowRequest;
    if (request.System(1).backLine == 0) {
        return true;
    }
    if (request.System(2).backLine == 0 && request.intarsiaMark == PassMarkSet &&
        m_state.arrangementFlag == 0) {
        return false;
    }
    return Write() ? std::optional<bool>{true} : std::nullopt;
}

bool IntarsiaListRows::CarriersStandTogether(int row, std::span<const std::uint8_t> carriers) {
    // Without a carrier the pass would knit its stitches without yarn.
    if (carriers.empty()) {
        return YarnError(row, message::CarrierListYarnError);
    }
    if (!CarriersFit(row, carriers)) {
        return false;
    }
    for (const std::uint8_t carrier : carriers) {
        if (SideOf(carrier) == 0) {
            return YarnError(row, message::CarrierListYarnError);
        }
        if (SideOf(carrier) != SideOf(carriers.front())) {
            return YarnError(row, message::CarrierListSides);
        }
    }
    return true;
}

// The page's list counts its entries in the writer's count, which every
// page write sets to 0.
bool IntarsiaListRows::AddPositions(int row, std::span<const std::uint8_t> carriers, bool newList,
                                    bool fromLeft) {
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
    return fault == intarsia::PositionList::Fault::None || PositionFault(row, fault);
}

}  // namespace pellok
