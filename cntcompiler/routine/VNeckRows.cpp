/*
 * Knits one V-neck row per Build call, as one side segment, two side segments or a whole row of
 * carrier areas, depending on where the two carriers stand and how far apart the sides' needles
 * lie. Build finds the carriers afresh, moves a lagging side's colours back by one row, and only
 * then splits the needles and knits. The lag and the one-side flag live on from call to call, so
 * the rows must come in rising order on the same object. When the next row is no longer part of
 * the neck, CatchUp knits what the lagging side still owes and ends the lag.
 */
#include "cntcompiler/routine/VNeckRows.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/engine/PatternColours.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowStart.h"

#include <algorithm>
#include <array>

namespace pellok {
namespace {

// NeckGoesOn wants both values on the next row; one of them alone ends the neck.
constexpr std::uint8_t VNeckMode = 91;
constexpr std::uint8_t VNeckSubKind = 1;

}  // namespace

// Each step reads what the ones before it left behind: ReadRow supplies the intarsia row that
// FindSides searches, and FindSides supplies the carriers for the shift and the split. A false
// result means that a step failed, and the rest of the row is then not made.
bool VNeckRows::Build(const IntarsiaSubRow& subRow) {
    ReadRow(subRow);
    if (!m_engine.Arrangement().CloseRackingPass(false)) {
        return m_failures.Page();
    }
    // The page of a row that knitted one side belongs to that side alone.
    if (m_oneSide && !Write()) {
        return false;
    }
    // Cleared for this row; KnitAreas sets it again if this row too knits one side only.
    m_oneSide = false;
    if (!FindSides(subRow)) {
        return false;
    }
    // The carrier that stands where the carriage starts knits now.
    if (m_a.side != m_b.side) {
        const bool odd = m_state.pageNumber % 2 != 0;
        // On an odd page with A on the left, A knits and B lags; on an even page the same A lags.
        // Carriers that stand together leave the lag as an earlier row set it.
        m_lag = m_a.side == (odd ? 'L' : 'R') ? Lag::SideB : Lag::SideA;
    }
    if (m_lag != Lag::None) {
        ShiftLaggingSide(subRow);
    }
    // A side with no needle leaves its split at -1, and the other side then knits alone as one
    // segment.
    const Split split = SplitNeedles(subRow.row);
    bool built = false;
    if (split.a < 0) {
        built = KnitSide(subRow, m_b, split.b, m_width - 1);
    } else if (split.b < 0) {
        built = KnitSide(subRow, m_a, 0, split.a);
    } else if (split.b >= split.a && split.b - split.a <= m_state.settings.vneckSafe) {
        // The distance counts from A's last needle to B's first: 40 and 43 give 3, which makes two
        // segments if vneckSafe is at least 3 and a whole row otherwise. A lagging side's needles
        // come from another row, so B may even begin before A ends; that also goes to the whole
        // row.
        built = KnitSides(subRow, split);
    } else {
        built = KnitWholeRow(subRow);
    }
    // The catch-up pass runs only when the neck ends here while a side still lags.
    return built && (NeckGoesOn(subRow.row) || m_lag == Lag::None || CatchUp(subRow));
}

// A is the row's first carrier from the left, B its last one other than A.
bool VNeckRows::FindSides(const IntarsiaSubRow& subRow) {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (const std::uint8_t carrier : m_intarsiaRow) {
        if (carrier == 0) {
            continue;
        }
        if (a == 0) {
            a = carrier;
        } else if (carrier != a) {
            b = carrier;
        }
    }
    if (a == 0 || b == 0) {
        return YarnError(subRow.row, message::NotStandardVNeck);
    }
    // The codes come back in this order, so index 0 belongs to A and index 1 to B.
    const std::array carriers{a, b};
    const std::optional<std::vector<std::uint8_t>> codes = AreaCarrierCodes(subRow, carriers);
    if (!codes) {
        return false;
    }
    m_a = {.carrier = a, .code = (*codes)[0], .side = SideOf(a), .system = 1};
    m_b = {.carrier = b, .code = (*codes)[1], .side = SideOf(b), .system = 2};
    return true;
}

// The lagging side knits the colours of the row below, and the next row's
// colours there are those of this row.
void VNeckRows::ShiftLaggingSide(const IntarsiaSubRow& subRow) const {
    const int row = subRow.row;
    const std::uint8_t lagging = Lagging().carrier;
    // Checked before `above` is read, because the top row of the pattern has no row over it.
    const bool hasRowAbove = static_cast<std::uint32_t>(row + 1) < m_state.knitBitmap->Height();
    const Row above = Intarsia(row + 1);
    const Row below = Intarsia(row - 1);
    const Row patternBelow = Pattern(row - 1);
    const Row pattern = Pattern(row);
    for (std::size_t x = 0; x < m_intarsiaRow.size(); ++x) {
        if (m_intarsiaRow[x] == lagging) {
            subRow.colours[x] = 0;
        }
        if (hasRowAbove && above[x] == lagging) {
            subRow.next[x] = 0;
        }
    }
    // Filling follows clearing: a needle the lagging carrier holds on both rows is emptied first
    // and then takes the colour from below. In the other order it would end up empty.
    for (std::size_t x = 0; x < m_intarsiaRow.size(); ++x) {
        if (row > 0 && below[x] == lagging) {
            subRow.colours[x] = patternBelow[x];
        }
        if (m_intarsiaRow[x] == lagging) {
            subRow.next[x] = pattern[x];
        }
    }
}

// A lagging side splits where it stood on the row below.
VNeckRows::Split VNeckRows::SplitNeedles(int row) const {
    Split split;
    const Row below = Intarsia(row - 1);
    const auto first = [&](const Row& carriers, std::uint8_t carrier) {
        const auto found = std::ranges::find(carriers, carrier);
        return found == carriers.end() ? -1 : static_cast<int>(found - carriers.begin());
    };
    const auto last = [&](const Row& carriers, std::uint8_t carrier) {
        const auto found = std::ranges::find(carriers.rbegin(), carriers.rend(), carrier);
        return found == carriers.rend() ? -1 : static_cast<int>(carriers.rend() - found) - 1;
    };
    switch (m_lag) {
        case Lag::None:
            // Stops at the first B needle, so an A needle to the right of it does not count.
            // Carriers A A 0 B B give a = 1 and b = 3.
            for (int x = 0; x < m_width; ++x) {
                const std::uint8_t carrier = m_intarsiaRow[static_cast<std::size_t>(x)];
                if (carrier == m_b.carrier) {
                    split.b = x;
                    break;
                }
                if (carrier == m_a.carrier) {
                    split.a = x;
                }
            }
            break;
        case Lag::SideA:
            split.a = row > 0 ? last(below, m_a.carrier) : -1;
            split.b = first(m_intarsiaRow, m_b.carrier);
            break;
        case Lag::SideB:
            split.a = last(m_intarsiaRow, m_a.carrier);
            split.b = row > 0 ? first(below, m_b.carrier) : -1;
            break;
    }
    return split;
}

// Compiles needles `first` to `last`, both included, as one segment that carries the bed changes
// to the next row with it; no separate connecting pass follows.
bool VNeckRows::KnitSide(const IntarsiaSubRow& subRow, const Side& side, int first, int last) {
    const ConnectInputs& connect = subRow.connect;
    const RowSegment segment{.sourceRow = subRow.colours,
                             .cableRow = subRow.substituted,
                             .nextRow = subRow.next,
                             .targetBeds = connect.bedPlan,
                             .bedState = connect.needleState,
                             .carrierByte = side.code,
                             .firstNeedle = first,
                             .lastNeedle = last,
                             .width = m_width,
                             .oneByOne = connect.oneByOne,
                             .rackingRemoval = subRow.moveClear,
                             .targetsEnabled = connect.moreRows,
                             .skipRacked = connect.nextMoveClear,
                             .clearBeds = connect.cleared,
                             .changeBeds = !connect.suppressed,
                             .tagB = side.system};
    switch (m_engine.Segments().CompileRowSegment(segment)) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            return YarnError(subRow.row, message::VNeckSideYarnError);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

// The side whose carrier stands on the right goes first.
bool VNeckRows::KnitSides(const IntarsiaSubRow& subRow, const Split& split) {
    // The gap goes to A: with 10 needles and B starting at 6, A takes 0 to 5 and B takes 6 to 9.
    const auto knitA = [&] { return KnitSide(subRow, m_a, 0, split.b - 1); };
    const auto knitB = [&] { return KnitSide(subRow, m_b, split.b, m_width - 1); };
    return m_a.side == 'R' ? knitA() && knitB() : knitB() && knitA();
}

// The long way for a wide gap: start passes, stitches, transfers and the connecting pass each get
// lines of their own. StartRowPasses fills m_saved, which the transfer and connecting passes need
// afterwards.
bool VNeckRows::KnitWholeRow(const IntarsiaSubRow& subRow) {
    if (!StartRowPasses(m_engine, subRow.colours, subRow.moveClear, subRow.connect.oneByOne,
                        m_saved)) {
        return m_failures.AnyOutput();
    }
    const bool knitted = HasStitches(subRow.colours)
                             ? KnitAreas(subRow)
                             : StitchPassWithoutCarrier(subRow, message::YarnError);
    if (!knitted) {
        return false;
    }
    // Copied after the start passes, so `raw` begins from the colours without the racked ones and
    // then gets its cable colours back.
    std::ranges::copy(subRow.colours, subRow.raw.begin());
    CableCrossings::RestoreCableColors(subRow.raw, subRow.substituted, m_width);
    if (!TransferPasses(subRow, subRow.raw, m_saved)) {
        return false;
    }
    const ConnectInputs& connect = subRow.connect;
    // The one-side connection applies only if this very row left a side behind; a row that knitted
    // both areas takes the usual connecting pass.
    if (m_oneSide && m_lag != Lag::None && !connect.cleared && !connect.suppressed) {
        return ConnectOneSide(subRow);
    }
    return BuildConnectingPass(m_engine.TransferLines(), connect, subRow.next, m_saved) ||
           m_failures.AnyOutput();
}

bool VNeckRows::KnitAreas(const IntarsiaSubRow& subRow) {
    // Asked anew at each use, because writing a page can change the page number between the
    // checks.
    const auto odd = [this] { return m_state.pageNumber % 2 != 0; };
    if (m_a.side != m_b.side) {
        // Tells this row's connecting step to spare the lagging side, and the next Build to write
        // the page before it knits.
        m_oneSide = true;
        const bool aStarts = m_a.side == (odd() ? 'L' : 'R');
        return KnitSideArea(subRow, aStarts ? m_a : m_b, false);
    }
    // Both carriers stand together: the page must run away from them.
    if (odd() && m_a.side == 'R' && !Write()) {
        return false;
    }
    // Cannot follow the write above, which needs the carriers on the right while this one needs
    // them on the left.
    if (!odd() && m_a.side == 'L' && !Write()) {
        return false;
    }
    if (odd()) {
        return KnitSideArea(subRow, m_b, m_lag == Lag::SideB) && KnitSideArea(subRow, m_a, false);
    }
    return KnitSideArea(subRow, m_a, false) && KnitSideArea(subRow, m_b, false);
}

// A lagging side's area is where it stood on the row below.
bool VNeckRows::KnitSideArea(const IntarsiaSubRow& subRow, const Side& side, bool keepEmpty) {
    // Compares addresses, so callers must pass m_a or m_b itself and not a copy. The lag is tested
    // as well because Lagging() names B when no side lags.
    const bool lagging = m_lag != Lag::None && &side == &Lagging();
    const Row carriers = lagging ? Intarsia(subRow.row - 1) : m_intarsiaRow;
    m_area.assign(carriers.size(), 0);
    for (std::size_t x = 0; x < carriers.size(); ++x) {
        if (carriers[x] == side.carrier) {
            const std::uint8_t colour = subRow.colours[x];
            // A needle of the side without a stitch gets the area colour, so the carrier's area
            // has no holes, unless `keepEmpty` leaves it at 0.
            m_area[x] = colour != 0 || keepEmpty ? colour : CarrierAreaColour;
        }
    }
    return KnitArea(subRow.row, side.code, m_area, side.system);
}

// Builds two bed plans, one for the next row's colours and one for this row's, and merges them by
// carrier. The knitting side moves to where its next stitches need it, while the lagging side is
// planned from the colours it has now.
bool VNeckRows::ConnectOneSide(const IntarsiaSubRow& subRow) {
    TransferLineBuilders& transfers = m_engine.TransferLines();
    const ConnectInputs& connect = subRow.connect;
    transfers.GetTargetBeds(connect.bedPlan, subRow.next, connect.moreRows, connect.nextMoveClear,
                            false);
    m_plan.assign(connect.bedPlan.size(), 0);
    transfers.GetTargetBeds(m_plan, subRow.colours, connect.moreRows, connect.nextMoveClear, false);
    const std::uint8_t lagging = Lagging().carrier;
    const std::uint8_t knitting = m_lag == Lag::SideA ? m_b.carrier : m_a.carrier;
    for (std::size_t x = 0; x < m_plan.size(); ++x) {
        if (m_intarsiaRow[x] == lagging) {
            connect.bedPlan[x] = 0;
        }
        if (m_intarsiaRow[x] == knitting) {
            m_plan[x] = 0;
        }
        // One of the two terms is already 0 on each side's needles, so adding them picks the right
        // plan.
        connect.bedPlan[x] = static_cast<std::uint8_t>(connect.bedPlan[x] + m_plan[x]);
    }
    return transfers.BuildBedChangeLine(connect.bedPlan, connect.needleState, m_saved, m_width,
                                        connect.oneByOne) ||
           m_failures.AnyOutput();
}

// The lagging side knits its last row on a page of its own.
bool VNeckRows::CatchUp(const IntarsiaSubRow& subRow) {
    if (!Write()) {
        return false;
    }
    // The reference stays on the right side after m_lag is reset below, when Lagging() itself
    // would name B.
    const Side& lagging = Lagging();
    const Row pattern = Pattern(subRow.row);
    for (std::size_t x = 0; x < m_intarsiaRow.size(); ++x) {
        // Takes this row's own pattern colours, since subRow.colours still holds the row below for
        // the lagging side. The side that is up to date is emptied, so it does not knit the row
        // twice.
        subRow.colours[x] = m_intarsiaRow[x] == lagging.carrier ? pattern[x] : 0;
    }
    // A neck that starts later on the same object must begin without a lag.
    m_lag = Lag::None;
    if (!StartRowPasses(m_engine, subRow.colours, subRow.moveClear, subRow.connect.oneByOne,
                        m_saved)) {
        return m_failures.AnyOutput();
    }
    if (!KnitArea(subRow.row, lagging.code, subRow.colours, lagging.system)) {
        return false;
    }
    std::ranges::copy(subRow.substituted, subRow.raw.begin());
    return EndPasses(subRow, subRow.raw, m_saved, subRow.next);
}

// Read without the user micro: the neck follows the pattern's own rows.
bool VNeckRows::NeckGoesOn(int row) const {
    // The top of the pattern ends the neck too.
    if (static_cast<std::uint32_t>(row + 1) >= m_state.knitBitmap->Height()) {
        return false;
    }
    const OptionLookups& lookups = m_engine.Lookups();
    return lookups.Pixel(optioncolumn::KnitMode, row + 1) == VNeckMode &&
           lookups.Pixel(optioncolumn::SubKind, row + 1) == VNeckSubKind;
}

VNeckRows::Row VNeckRows::Pattern(int row) const {
    // Row -1, asked for from row 0, is served as an empty row padded to the full width, so callers
    // can index it like any other.
    return needlerow::Padded(row >= 0 ? m_state.knitBitmap->Row(static_cast<std::uint32_t>(row))
                                      : std::span<const std::uint8_t>{},
                             m_width);
}

VNeckRows::Row VNeckRows::Intarsia(int row) const {
    return needlerow::Padded(row >= 0 ? m_inputs.intarsia->Row(static_cast<std::uint32_t>(row))
                                      : std::span<const std::uint8_t>{},
                             m_width);
}

}  // namespace pellok
