/*
 * Knits one sub-row by splitting its carrier row into blocks, gathering these into groups and
 * turning each group into one or two needle plans with matching carrier positions. Build settles
 * the starting page first, because its parity fixes the scan direction of blocks, plans and
 * positions alike. The planner it then creates serves all groups of the row, while m_positions and
 * its running count start afresh for each group. ShiftRuleOf compares the neighbouring rows to
 * decide which link marks move. A failing step ends the row with false.
 */
#include "cntcompiler/routine/IntarsiaBlockRows.h"

#include "cntcompiler/routine/CompileMessages.h"

namespace pellok {
namespace {

// Read at the row's own index; 0 hands the choice to the intarsiaSafe setting and, if that is 0
// too, to DefaultSafety.
constexpr int SafetyColumn = 10;
constexpr int LinkColumn = 21;       // non-zero: links tuck with 4 and 5, else with 244 and 245
constexpr int LinkShiftColumn = 22;  // non-zero: the link marks stay where they are
constexpr int GroupedColumns = 83;   // to 88: carriers that each start a block
constexpr int GroupingColumn = 89;
constexpr int KnitModeColumn = 54;
constexpr int DefaultSafety = 10;

}  // namespace

// Kind 181: the row's blocks, group by group, each group as pass A and
// pass B on one page.
bool IntarsiaBlockRows::Build(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    // Both successful paths, with and without stitches, end in this call; a failure returns before
    // it.
    const auto finish = [&] { return EndPasses(subRow, subRow.raw, m_saved, subRow.next); };
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::YarnError) && finish();
    }
    // Both steps may write, so they come before the page number is read below; a parity taken
    // earlier could have the blocks scanned from the other side.
    if ((HasPendingSystems() && !Write()) || !BlockCarriersReady(subRow)) {
        return false;
    }
    // The page the blocks start on chooses every scan of the row.
    const bool oddPage = m_state.pageNumber % 2 != 0;
    const std::vector<intarsia::tagIntarsiaBlock> blocks = BlocksOf(subRow.row, oddPage);
    // FormGroup names blocks by the bits of an eight-bit mask, so a ninth block would have no bit.
    if (blocks.size() > intarsia::MaxBlocks) {
        m_messages.Show(message::IntarsiaTooManyBlocks,
                        {m_state.ShownRow(subRow.row), static_cast<int>(intarsia::MaxBlocks)});
        return false;
    }
    const OptionLookups& lookups = m_engine.Lookups();
    int distance = lookups.Pixel(SafetyColumn, subRow.row);
    distance = distance != 0                        ? distance
               : m_state.settings.intarsiaSafe != 0 ? m_state.settings.intarsiaSafe
                                                    : DefaultSafety;
    // The distance is compared with needle spans, so it grows with m_step: 10 at step 2 becomes
    // 20.
    distance = (distance * m_step) & 0xFF;
    const std::uint8_t link = lookups.Pixel(LinkColumn, subRow.row) != 0 ? 4 : 244;
    const intarsia::IntarsiaBlockPlan planner(m_state.colourActions, subRow.colours, m_intarsiaRow,
                                              oddPage, m_step, link);
    std::size_t next = 0;
    // FormGroup moves next past at least one block per call, which is what ends this loop.
    while (next < blocks.size()) {
        const intarsia::GroupMasks masks = intarsia::FormGroup(blocks, next, distance);
        if (!KnitGroup(subRow, planner, blocks, masks)) {
            return false;
        }
        // Needed between groups but not after the last. There are two writes because oddPage and
        // the planner stay as they are, so the next group needs a page of the same parity.
        if (next < blocks.size() && !(Write() && Write())) {
            return false;
        }
    }
    return finish();
}

bool IntarsiaBlockRows::BlockCarriersReady(const IntarsiaSubRow& subRow) {
    const std::vector<std::uint8_t> carriers = intarsia::RowCarriers(m_carrierRuns, false);
    if (!CarriersFit(subRow.row, carriers)) {
        return false;
    }
    for (const std::uint8_t carrier : carriers) {
        // The page can start from one side only, so a carrier without a side, or on another side
        // than the first, fails the row.
        if (SideOf(carrier) == 0 || SideOf(carrier) != SideOf(carriers.front())) {
            return YarnError(subRow.row, message::YarnError);
        }
    }
    const bool fromLeft = carriers.empty() || SideOf(carriers.front()) == 'L';
    // Carriers on the left need an odd page number, those on the right an even one, and Write is
    // reached only on a mismatch: carriers on the right cause a write on page 7 but none on page
    // 8.
    return carriers.empty() || fromLeft == (m_state.pageNumber % 2 != 0) || Write();
}

std::vector<intarsia::tagIntarsiaBlock> IntarsiaBlockRows::BlocksOf(int row, bool oddPage) const {
    const OptionLookups& lookups = m_engine.Lookups();
    std::vector<std::uint8_t> grouped;
    if (lookups.Pixel(GroupingColumn, row) != 0) {
        // A zero in these columns has no effect, because FindBlocks does not look up needles
        // without a carrier in the list.
        for (int column = GroupedColumns; column < GroupingColumn; ++column) {
            grouped.push_back(lookups.Pixel(column, row));
        }
    }
    // The blocks are listed against the planner's scan: on an odd page, which the planner scans
    // from the left, they run from right to left. AddRuns relies on this when it takes carriers
    // from the end of the list.
    return intarsia::FindBlocks(m_intarsiaRow, !oddPage, m_step, grouped);
}

bool IntarsiaBlockRows::KnitGroup(const IntarsiaSubRow& subRow,
                                  const intarsia::IntarsiaBlockPlan& planner,
                                  std::span<const intarsia::tagIntarsiaBlock> blocks,
                                  const intarsia::GroupMasks& masks) {
    const bool shiftLinks = m_engine.Lookups().Pixel(LinkShiftColumn, subRow.row) == 0;
    std::vector<std::uint8_t> carriersA;
    std::vector<std::uint8_t> carriersB;
    // The order matters: link marks are set against the finished block colours, and ShiftLinks can
    // only move marks that are already in the plan. Plan also fills the carrier list that the runs
    // are matched with later.
    const auto planOf = [&](std::uint8_t mask, std::vector<std::uint8_t>& carriers, bool passA) {
        std::vector<std::uint8_t> plan = planner.Plan(blocks, mask, carriers);
        planner.AddLinkMarks(plan);
        if (shiftLinks) {
            planner.ShiftLinks(plan, ShiftRuleOf(subRow, planner, passA));
        }
        return plan;
    };
    const std::vector<std::uint8_t> planA = planOf(masks.a, carriersA, true);
    const std::vector<std::uint8_t> planB =
        masks.b != 0 ? planOf(masks.b, carriersB, false) : std::vector<std::uint8_t>{};

    // Pass B's positions follow pass A's after an empty entry.
    m_positions.Clear();
    int count = 0;
    // Enters the plan's runs into m_positions before the pass is knitted. count is shared by both
    // calls, so pass B appends to pass A's entries.
    const auto knit = [&](const std::vector<std::uint8_t>& plan,
                          const std::vector<std::uint8_t>& carriers) {
        auto positionFault = intarsia::PositionList::Fault::None;
        switch (planner.AddRuns(plan, carriers, m_positions, count, positionFault)) {
            case intarsia::IntarsiaBlockPlan::RunFault::None:
                return KnitCarrierList(subRow, carriers, plan, message::YarnError);
            case intarsia::IntarsiaBlockPlan::RunFault::Positions:
                return PositionFault(subRow.row, positionFault);
            case intarsia::IntarsiaBlockPlan::RunFault::MoreRunsThanCarriers:
                break;
        }
        m_messages.Show(message::IntarsiaRunsWithoutCarrier, {m_state.ShownRow(subRow.row)});
        return false;
    };
    if (!knit(planA, carriersA)) {
        return false;
    }
    if (masks.b == 0) {
        return true;
    }
    // The separator takes up an entry itself, so a list that pass A filled completely fails here.
    if (const auto fault = m_positions.Separate(count);
        fault != intarsia::PositionList::Fault::None) {
        return PositionFault(subRow.row, fault);
    }
    return knit(planB, carriersB);
}

// Pass A moves its links outwards on the first intarsia row, and after one
// only where the carriers changed and the row below knits there; pass B
// where the next intarsia row keeps the carriers and this row knits there.
intarsia::IntarsiaBlockPlan::ShiftRule IntarsiaBlockRows::ShiftRuleOf(
    const IntarsiaSubRow& subRow, const intarsia::IntarsiaBlockPlan& planner, bool passA) const {
    const int r = subRow.row;
    // An action on either bed is enough to count as knitting; without one the empty answer keeps
    // the mark in place.
    const auto knits = [this](std::uint8_t colour) -> std::optional<std::uint8_t> {
        const auto& action = m_state.colourActions[colour];
        if (action.frontAction != 0 || action.backAction != 0) {
            return colour;
        }
        return std::nullopt;
    };
    if (passA) {
        if (r == 0 || !RowIsIntarsia(r - 1)) {
            // Moves each mark whose neighbour lies in the row, whether or not that neighbour
            // knits; its colour only picks between the two link colours.
            return [colours = subRow.colours](int, int n) -> std::optional<std::uint8_t> {
                return colours[static_cast<std::size_t>(n)];
            };
        }
        // The rule runs after this function has returned, so r and knits are captured by copy. It
        // also holds this and must not outlive the builder.
        return [this, r, knits](int x, int n) -> std::optional<std::uint8_t> {
            if (IntarsiaValue(x, r - 1) == IntarsiaValue(x, r)) {
                return std::nullopt;
            }
            return knits(PatternColour(n, r - 1));
        };
    }
    // Testing lastRow first keeps the lookup from asking for a row past the end.
    if (subRow.lastRow || !RowIsIntarsia(r + 1)) {
        return [](int, int) -> std::optional<std::uint8_t> { return std::nullopt; };
    }
    const int t = planner.Step();
    const bool oddPage = planner.OddPage();
    return [this, r, t, oddPage, knits](int x, int n) -> std::optional<std::uint8_t> {
        // The comparison below reads x + t on an odd page and x - t on an even one, so both must
        // lie within the row.
        if (x < t || x + t >= m_width) {
            return std::nullopt;
        }
        const bool kept = oddPage ? IntarsiaValue(x + t, r) == IntarsiaValue(x + t, r + 1)
                                  : IntarsiaValue(x - t, r) == IntarsiaValue(x, r + 1);
        return kept ? knits(PatternColour(n, r)) : std::nullopt;
    };
}

bool IntarsiaBlockRows::RowIsIntarsia(int row) const {
    return row >= 0 && m_engine.Lookups().Pixel(KnitModeColumn, row) == 81;
}

std::uint8_t IntarsiaBlockRows::PatternColour(int needle, int row) const {
    // The casts need a needle that is not negative; ShiftLinks ensures this by asking the rule
    // only about neighbours inside the row.
    return m_state.knitBitmap->Pixel(static_cast<std::uint32_t>(needle),
                                     static_cast<std::uint32_t>(row));
}

std::uint8_t IntarsiaBlockRows::IntarsiaValue(int needle, int row) const {
    return row < 0 ? std::uint8_t{0}
                   : m_inputs.intarsia->Pixel(static_cast<std::uint32_t>(needle),
                                              static_cast<std::uint32_t>(row));
}

}  // namespace pellok
