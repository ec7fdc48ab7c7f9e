/*
 * Knits both sides of a neck in one carriage pass, with a stop list that tells each carrier where
 * its side begins and ends. Build finds the two side carriers and their partners, checks that they
 * can work as pairs, and hands them to KnitPass, which picks the pair standing at the carriage's
 * start. KnitPass marks the sides' needles, FindSides turns the marks into edges, and AddPositions
 * puts those edges into the page's list before the stops line is built from it.
 */
#include "cntcompiler/routine/VNeckStopRows.h"

#include "cntcompiler/engine/PatternColours.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowStart.h"

#include <array>

namespace pellok {
namespace {

constexpr int PartnerAColumn = 56;
constexpr int PartnerBColumn = 57;
constexpr int HighestCarrier = 8;

bool IsKnittingCarrier(int carrier) {
    return carrier >= 1 && carrier <= HighestCarrier;
}

}  // namespace

bool VNeckStopRows::Build(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    // A row without stitches needs no side carriers, so it is finished before they are looked up
    // and checked.
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::YarnError) &&
               EndPasses(subRow, subRow.raw, m_saved, subRow.next);
    }
    if (!m_engine.Arrangement().CloseRackingPass(false)) {
        return m_failures.Page();
    }
    const Carriers carriers = FindCarriers(subRow.row);
    if (!CarriersUsable(carriers)) {
        return YarnError(subRow.row, message::YarnError);
    }
    return KnitPass(subRow, carriers) && EndPasses(subRow, subRow.raw, m_saved, subRow.next);
}

// Option column 57 names B's partner; without it, column 56 names the
// carrier record that doubles each side's carrier.
VNeckStopRows::Carriers VNeckStopRows::FindCarriers(int row) const {
    Carriers carriers{.partnerA = m_engine.Lookups().Pixel(PartnerAColumn, row),
                      .partnerB = m_engine.Lookups().Pixel(PartnerBColumn, row)};
    for (const std::uint8_t carrier : m_intarsiaRow) {
        if (carrier == 0) {
            continue;
        }
        if (carriers.a == 0) {
            carriers.a = carrier;
        } else if (carrier != carriers.a) {
            carriers.b = carrier;
        }
    }
    // The range check comes before the table is indexed with the carrier number less one: carrier
    // 3 reads entry 2, while carrier 0 would read before the start.
    if (carriers.partnerB == 0 && carriers.partnerA != 0 && IsKnittingCarrier(carriers.a) &&
        IsKnittingCarrier(carriers.b)) {
        const intarsia::DoublingTable doubling =
            intarsia::DoublingCarriers(m_inputs.carrierFile, carriers.partnerA);
        // Overwritten only now, because until here partnerA held the number of the carrier record.
        carriers.partnerA = doubling[static_cast<std::size_t>(carriers.a - 1)];
        carriers.partnerB = doubling[static_cast<std::size_t>(carriers.b - 1)];
    }
    return carriers;
}

// Both side carriers stand on one side and both partners on one side.
bool VNeckStopRows::CarriersUsable(const Carriers& carriers) const {
    const std::array all{carriers.a, carriers.b, carriers.partnerA, carriers.partnerB};
    for (const int carrier : all) {
        if (!IsKnittingCarrier(carrier) || SideOf(carrier) == 0) {
            return false;
        }
    }
    return SideOf(carriers.a) == SideOf(carriers.b) &&
           SideOf(carriers.partnerA) == SideOf(carriers.partnerB);
}

bool VNeckStopRows::KnitPass(const IntarsiaSubRow& subRow, const Carriers& carriers) {
    const bool onLeft = SideOf(carriers.a) == 'L';
    const bool partnerOnLeft = SideOf(carriers.partnerA) == 'L';
    // With both pairs on the right, an odd page, which runs from the left, has no carrier to start
    // with, so the page is written first. Pairs on opposite sides never need this, as one of them
    // stands at either start.
    if (m_state.pageNumber % 2 != 0 && !onLeft && !partnerOnLeft && !Write()) {
        return false;
    }
    if (m_state.pageNumber % 2 == 0 && onLeft && partnerOnLeft && !Write()) {
        return false;
    }
    m_area.assign(m_intarsiaRow.size(), 0);
    m_marks.assign(m_intarsiaRow.size(), 0);
    for (std::size_t x = 0; x < m_intarsiaRow.size(); ++x) {
        const int carrier = m_intarsiaRow[x];
        if (carrier == carriers.a || carrier == carriers.b) {
            // Needles of a side are marked whether or not they have a stitch, so an empty needle
            // inside a side does not look like its edge.
            m_area[x] = subRow.colours[x] != 0 ? subRow.colours[x] : CarrierAreaColour;
            m_marks[x] = 1;
        }
    }
    // Read after the writes above, which can change the page number.
    const bool fromLeft = m_state.pageNumber % 2 != 0;
    const std::optional<Sides> sides = FindSides(fromLeft);
    if (!sides) {
        return YarnError(subRow.row, message::YarnError);
    }
    // The pair standing where the carriage starts knits; the first side
    // it meets goes to the first carrier of that direction.
    const bool ownCarriers = fromLeft ? onLeft : !onLeft;
    const int left = ownCarriers ? carriers.a : carriers.partnerA;
    const int right = ownCarriers ? carriers.b : carriers.partnerB;
    // From the right, the carriage meets the right side first, so the carriers swap places to
    // match the order of FindSides.
    if (!AddPositions(subRow.row, fromLeft ? left : right, fromLeft ? right : left, *sides)) {
        return false;
    }
    // The left carrier fills the low four bits and the right one the high four: 2 and 5 give 2 +
    // 80 = 82.
    switch (m_engine.IntarsiaLines().BuildStopsLine(m_positions.Bytes(), left | right << 4, m_area,
                                                    m_width)) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            m_messages.Show(message::AreaCarriers);
            return YarnError(subRow.row, message::YarnError);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

// The two sides must lie apart in the carriage's direction: sides that
// touch leave no needle between them.
std::optional<VNeckStopRows::Sides> VNeckStopRows::FindSides(bool fromLeft) const {
    Sides sides;
    // With 12 needles, a step of 1 and marks on 0 to 3 and 8 to 11, the edges are 0, 4, 8 and 11.
    // An end is the first needle past its side, or the last needle of the row if the side reaches
    // it. From the right the same marks give 11, 7, 3 and 0.
    if (fromLeft) {
        // The first search goes needle by needle to find the edge wherever it lies; the later ones
        // move by m_step from there and so keep to the needles in use.
        sides.s1 = FirstWithMark(0, 1, true, 0);
        sides.e1 = FirstWithMark(sides.s1, m_step, false, 0);
        sides.s2 = FirstWithMark(sides.e1, m_step, true, 0);
        sides.e2 = FirstWithMark(sides.s2, m_step, false, m_width - 1);
        // A search that finds nothing falls back to a needle that breaks this order, so a single
        // side or touching sides end in no result.
        if (sides.e2 >= sides.s2 && sides.e1 >= sides.s1 && sides.s2 > sides.e1) {
            return sides;
        }
        return std::nullopt;
    }
    sides.s1 = FirstWithMark(m_width - 1, -1, true, m_width - 1);
    sides.e1 = FirstWithMark(sides.s1, -m_step, false, 0);
    sides.s2 = FirstWithMark(sides.e1, -m_step, true, 0);
    sides.e2 = FirstWithMark(sides.s2, -m_step, false, 0);
    if (sides.s1 >= sides.e1 && sides.e1 > sides.s2 && sides.s2 >= sides.e2) {
        return sides;
    }
    return std::nullopt;
}

// A start outside the row gives the fallback at once.
int VNeckStopRows::FirstWithMark(int from, int direction, bool marked, int fallback) const {
    for (int x = from; x >= 0 && x < m_width; x += direction) {
        if ((m_marks[static_cast<std::size_t>(x)] != 0) == marked) {
            return x;
        }
    }
    return fallback;
}

// The page's list counts its entries in the writer's count, which every
// page write sets to 0; a pass after one in system 1 follows an empty entry.
bool VNeckStopRows::AddPositions(int row, int first, int second, const Sides& sides) {
    // A reference, so the entries added here advance the writer's own count and a second pass on
    // the page continues the list.
    int& count = m_state.writer.yarnStopEntryCount;
    if (count == 0) {
        m_positions.Clear();
    }
    const tagCntSystemEntry& system1 = m_state.rowRequest.System(1);
    auto fault = intarsia::PositionList::Fault::None;
    if (system1.frontLine != 0 || system1.backLine != 0) {
        fault = m_positions.Separate(count);
    }
    const std::array entries{std::tuple{true, first, sides.s1}, std::tuple{false, first, sides.e1},
                             std::tuple{true, second, sides.s2},
                             std::tuple{false, second, sides.e2}};
    // The first fault stops further entries, and that fault is the one reported.
    for (const auto& [enter, carrier, needle] : entries) {
        if (fault == intarsia::PositionList::Fault::None) {
            fault = m_positions.Add(count, enter, carrier, needle);
        }
    }
    return fault == intarsia::PositionList::Fault::None || PositionFault(row, fault);
}

}  // namespace pellok
