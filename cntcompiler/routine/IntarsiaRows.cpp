#include "cntcompiler/routine/IntarsiaRows.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowStart.h"

#include <algorithm>

namespace pellok {
namespace {

constexpr int RecordColumn = 56;
constexpr int SafetyColumn = 10;
constexpr int LinkColumn = 21;       // non-zero: links tuck with 4 and 5, else with 244 and 245
constexpr int LinkShiftColumn = 22;  // non-zero: the link marks stay where they are
constexpr int GroupedColumns = 83;   // to 88: carriers that each start a block
constexpr int GroupingColumn = 89;
constexpr int KnitModeColumn = 54;
constexpr int DefaultSafety = 10;
constexpr std::uint8_t CarrierAreaColour = 254;  // a needle of the area without a stitch of its own
constexpr std::uint8_t FrontTuck = 4;
constexpr std::uint8_t BackTuck = 5;

bool KnitsOrTucks(std::uint8_t action) {
    return action == 1 || action == 4;
}

int CarrierOfCode(std::uint8_t code) {
    return code >> 4;
}

}  // namespace

IntarsiaRows::IntarsiaRows(CCntEngine& engine, const JacquardInputs& inputs,
                           const ProgramMessages& messages, const WriteFailures& failures)
    : m_engine(engine),
      m_state(engine.State()),
      m_inputs(inputs),
      m_messages(messages),
      m_failures(failures) {}

bool IntarsiaRows::Build(const IntarsiaSubRow& subRow) {
    m_width = static_cast<int>(subRow.colours.size());
    m_step = m_state.settings.oneByOneConversion ? 2 : 1;
    m_intarsiaRow =
        needlerow::Padded(m_inputs.intarsia->Row(static_cast<std::uint32_t>(subRow.row)), m_width);
    switch (subRow.kind) {
        case 81:
            return BuildAreaRow(subRow);
        case 181:
            return BuildBlockRow(subRow);
        default:
            return BuildCarrierListRow(subRow);
    }
}

bool IntarsiaRows::StartRow(const IntarsiaSubRow& subRow) {
    return StartRowPasses(m_engine, subRow.colours, subRow.moveClear, subRow.connect.oneByOne,
                          m_saved) ||
           m_failures.AnyOutput();
}

bool IntarsiaRows::HasStitches(std::span<const std::uint8_t> colours) const {
    return std::ranges::any_of(colours, [this](std::uint8_t colour) {
        const auto& action = m_state.colourActions[colour];
        return action.frontAction != 0 || action.backAction != 0;
    });
}

bool IntarsiaRows::StitchPassWithoutCarrier(const IntarsiaSubRow& subRow,
                                            const MessagePair& yarnError) {
    const KnitLineResult stitches = m_engine.KnitLines().BuildKnitLine(
        subRow.raw, subRow.moveClear, subRow.colours, m_width, subRow.connect.oneByOne, 0, 0, 0);
    if (stitches.result == ArrangeResult::YarnError) {
        m_messages.Show(message::KnitLineCarriers);
        return YarnError(subRow.row, yarnError);
    }
    return stitches.result == ArrangeResult::Placed || m_failures.AnyOutput();
}

bool IntarsiaRows::HasPendingSystems() const {
    for (int system = 1; system <= 3; ++system) {
        if (m_state.rowRequest.System(system).backLine != 0) {
            return true;
        }
    }
    return false;
}

bool IntarsiaRows::Write() const {
    return m_engine.Writer().WritePage(0) || m_failures.Page();
}

// Kind 81: one area pass per carrier of the row, in the order the carriage
// meets them.
bool IntarsiaRows::BuildAreaRow(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    const auto finish = [&] {
        std::ranges::copy(m_saved, subRow.raw.begin());
        CableCrossings::RestoreCableColors(subRow.raw, subRow.substituted, m_width);
        return EndPasses(subRow, subRow.raw, m_saved, subRow.next);
    };
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::YarnError) && finish();
    }
    if (HasPendingSystems() && !Write()) {
        return false;
    }
    const std::vector<std::uint8_t> carriers =
        intarsia::RowCarriers(m_intarsiaRow, m_state.pageNumber % 2 != 0);
    if (carriers.empty()) {
        return finish();
    }
    auto codes = AreaCarrierCodes(subRow, carriers);
    if (!codes) {
        return false;
    }

    FillAreaRow(subRow.colours, CarrierOfCode(codes->front()));
    bool doubleBed = false;
    for (int x = 0; x < m_width; ++x) {
        const auto& action = m_state.colourActions[m_area[static_cast<std::size_t>(x)]];
        doubleBed =
            doubleBed || (KnitsOrTucks(action.frontAction) && KnitsOrTucks(action.backAction));
    }
    if (doubleBed) {
        const std::optional<bool> closed = m_engine.Arrangement().CloseRackingPass(true);
        if (!closed) {
            return m_failures.Page();
        }
        doubleBed = *closed;
    }
    if (doubleBed && codes->size() > 1) {
        std::ranges::reverse(*codes);
        if (!Write()) {
            return false;
        }
    }
    if (!m_engine.Carriers().CarriersReady(codes->front(), m_state.pageNumber)) {
        std::ranges::reverse(*codes);
        if (!Write()) {
            return false;
        }
    }

    const int restCarrier = CarrierOfCode(codes->front());
    const bool rightwards = SideOf(restCarrier) == 'L';
    for (std::size_t entry = 0; entry < codes->size(); ++entry) {
        FillAreaRow(subRow.colours, CarrierOfCode((*codes)[entry]));
        m_areaCopy = m_area;
        AddEntryTuck(subRow.colours, CarrierOfCode((*codes)[entry]), rightwards);
        if (!KnitArea(subRow, (*codes)[entry])) {
            return false;
        }
        // The last of several areas always waits for the closing passes.
        const bool mayFinishEarly = entry == 0 || entry + 1 < codes->size();
        if (mayFinishEarly &&
            !m_engine.Safety().IntarsiaEdgeSafe(m_areaCopy, subRow.next, subRow.connect.needleState,
                                                restCarrier, m_width, subRow.nextMoveClear) &&
            !FinishAreaEarly(subRow)) {
            return false;
        }
    }
    return finish();
}

std::optional<std::vector<std::uint8_t>> IntarsiaRows::AreaCarrierCodes(
    const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers) {
    if (!CarriersFit(subRow.row, carriers)) {
        return std::nullopt;
    }
    const intarsia::DoublingTable doubling = intarsia::DoublingCarriers(
        m_inputs.carrierFile, m_engine.Lookups().Pixel(RecordColumn, subRow.row));
    std::vector<std::uint8_t> codes;
    for (const std::uint8_t carrier : carriers) {
        const std::uint8_t doubler =
            carrier <= doubling.size() ? doubling[static_cast<std::size_t>(carrier - 1)] : 0;
        if (SideOf(carrier) == 0 || (doubler != 0 && SideOf(doubler) == 0)) {
            YarnError(subRow.row, message::YarnError);
            return std::nullopt;
        }
        codes.push_back(static_cast<std::uint8_t>(carrier << 4 | doubler));
    }
    return codes;
}

// A carrier byte and a position entry hold carriers in four bits.
bool IntarsiaRows::CarriersFit(int row, std::span<const std::uint8_t> carriers) const {
    for (const std::uint8_t carrier : carriers) {
        if (carrier > intarsia::HighestCarrier) {
            m_messages.Show(message::IntarsiaCarrierTooHigh,
                            {m_state.ShownRow(row), carrier, intarsia::HighestCarrier});
            return false;
        }
    }
    return true;
}

void IntarsiaRows::FillAreaRow(std::span<const std::uint8_t> colours, int carrier) {
    m_area.assign(m_intarsiaRow.size(), 0);
    for (std::size_t x = 0; x < m_area.size(); ++x) {
        if (m_intarsiaRow[x] == carrier) {
            m_area[x] = colours[x] != 0 ? colours[x] : CarrierAreaColour;
        }
    }
}

// The carrier comes into its area with a tuck on the needle before it,
// seen from where the carriage starts.
void IntarsiaRows::AddEntryTuck(std::span<const std::uint8_t> colours, int carrier,
                                bool rightwards) {
    const auto inArea = [&](int x) {
        return m_intarsiaRow[static_cast<std::size_t>(x)] == carrier;
    };
    const auto coloured = [&](int x) { return colours[static_cast<std::size_t>(x)] != 0; };
    int tuck = -1;
    if (rightwards) {
        int first = 0;
        while (first < m_width && !coloured(first)) {
            ++first;
        }
        int entry = 0;
        for (int x = first; x < m_width; x += m_step) {
            if (inArea(x)) {
                entry = x;
                break;
            }
        }
        tuck = entry >= m_step ? entry - m_step : -1;
    } else {
        int last = m_width - 1;
        while (last > 0 && !coloured(last)) {
            --last;
        }
        last = std::max(last, 0);
        int entry = m_width - 1;
        for (int x = last; x >= m_step; x -= m_step) {
            if (inArea(x)) {
                entry = x;
                break;
            }
        }
        tuck = entry + m_step < m_width ? entry + m_step : -1;
    }
    if (tuck < 0 || !coloured(tuck) || m_intarsiaRow[static_cast<std::size_t>(tuck)] == 0) {
        return;
    }
    const auto& action = m_state.colourActions[colours[static_cast<std::size_t>(tuck)]];
    if (action.frontAction != 0) {
        m_area[static_cast<std::size_t>(tuck)] = FrontTuck;
    } else if (action.backAction != 0) {
        m_area[static_cast<std::size_t>(tuck)] = BackTuck;
    }
}

bool IntarsiaRows::KnitArea(const IntarsiaSubRow& subRow, std::uint8_t code) {
    switch (m_engine.IntarsiaLines().BuildTaggedLine(code, m_area, m_width, 0)) {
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

// The area's transfers, moves and connection right after its pass; the
// closing passes then leave its needles alone.
bool IntarsiaRows::FinishAreaEarly(const IntarsiaSubRow& subRow) {
    std::ranges::copy(m_areaCopy, subRow.raw.begin());
    CableCrossings::RestoreCableColors(subRow.raw, subRow.substituted, m_width);
    m_scratch.assign(m_areaCopy.size(), 0);
    for (std::size_t x = 0; x < m_areaCopy.size(); ++x) {
        if (m_areaCopy[x] != 0) {
            m_scratch[x] = subRow.next[x];
        }
    }
    if (!EndPasses(subRow, subRow.raw, m_areaCopy, m_scratch)) {
        return false;
    }
    for (std::size_t x = 0; x < m_areaCopy.size(); ++x) {
        if (m_areaCopy[x] != 0) {
            m_saved[x] = 0;
            subRow.next[x] = 0;
        }
    }
    return true;
}

// Kind 182: every carrier of the row in one pass.
bool IntarsiaRows::BuildCarrierListRow(const IntarsiaSubRow& subRow) {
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

bool IntarsiaRows::KnitCarrierList(const IntarsiaSubRow& subRow,
                                   std::span<const std::uint8_t> carriers,
                                   std::span<const std::uint8_t> plan,
                                   const MessagePair& yarnError) {
    switch (m_engine.IntarsiaLines().BuildCarrierListLine(m_positions.Bytes(), carriers, plan,
                                                          m_width)) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            m_messages.Show(message::AreaCarriers);
            return YarnError(subRow.row, yarnError);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

// Kind 181: the row's blocks, group by group, each group as pass A and
// pass B on one page.
bool IntarsiaRows::BuildBlockRow(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    const auto finish = [&] { return EndPasses(subRow, subRow.raw, m_saved, subRow.next); };
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::YarnError) && finish();
    }
    if ((HasPendingSystems() && !Write()) || !BlockCarriersReady(subRow)) {
        return false;
    }
    // The page the blocks start on chooses every scan of the row.
    const bool oddPage = m_state.pageNumber % 2 != 0;
    const std::vector<intarsia::tagIntarsiaBlock> blocks = BlocksOf(subRow.row, oddPage);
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
    distance = (distance * m_step) & 0xFF;
    const std::uint8_t link = lookups.Pixel(LinkColumn, subRow.row) != 0 ? 4 : 244;
    const intarsia::IntarsiaBlockPlan planner(m_state.colourActions, subRow.colours, m_intarsiaRow,
                                              oddPage, m_step, link);
    std::size_t next = 0;
    while (next < blocks.size()) {
        const intarsia::GroupMasks masks = intarsia::FormGroup(blocks, next, distance);
        if (!KnitGroup(subRow, planner, blocks, masks)) {
            return false;
        }
        if (next < blocks.size() && !(Write() && Write())) {
            return false;
        }
    }
    return finish();
}

bool IntarsiaRows::BlockCarriersReady(const IntarsiaSubRow& subRow) {
    const std::vector<std::uint8_t> carriers = intarsia::RowCarriers(m_intarsiaRow, false);
    if (!CarriersFit(subRow.row, carriers)) {
        return false;
    }
    for (const std::uint8_t carrier : carriers) {
        if (SideOf(carrier) == 0 || SideOf(carrier) != SideOf(carriers.front())) {
            return YarnError(subRow.row, message::YarnError);
        }
    }
    const bool fromLeft = carriers.empty() || SideOf(carriers.front()) == 'L';
    return carriers.empty() || fromLeft == (m_state.pageNumber % 2 != 0) || Write();
}

std::vector<intarsia::tagIntarsiaBlock> IntarsiaRows::BlocksOf(int row, bool oddPage) const {
    const OptionLookups& lookups = m_engine.Lookups();
    std::vector<std::uint8_t> grouped;
    if (lookups.Pixel(GroupingColumn, row) != 0) {
        for (int column = GroupedColumns; column < GroupingColumn; ++column) {
            grouped.push_back(lookups.Pixel(column, row));
        }
    }
    return intarsia::FindBlocks(m_intarsiaRow, !oddPage, m_step, grouped);
}

bool IntarsiaRows::KnitGroup(const IntarsiaSubRow& subRow,
                             const intarsia::IntarsiaBlockPlan& planner,
                             std::span<const intarsia::tagIntarsiaBlock> blocks,
                             const intarsia::GroupMasks& masks) {
    const bool shiftLinks = m_engine.Lookups().Pixel(LinkShiftColumn, subRow.row) == 0;
    std::vector<std::uint8_t> carriersA;
    std::vector<std::uint8_t> carriersB;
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
    if (const auto fault = m_positions.Separate(count);
        fault != intarsia::PositionList::Fault::None) {
        return PositionFault(subRow.row, fault);
    }
    return knit(planB, carriersB);
}

// Pass A moves its links outwards on the first intarsia row, and after one
// only where the carriers changed and the row below knits there; pass B
// where the next intarsia row keeps the carriers and this row knits there.
intarsia::IntarsiaBlockPlan::ShiftRule IntarsiaRows::ShiftRuleOf(
    const IntarsiaSubRow& subRow, const intarsia::IntarsiaBlockPlan& planner, bool passA) const {
    const int r = subRow.row;
    const auto knits = [this](std::uint8_t colour) -> std::optional<std::uint8_t> {
        const auto& action = m_state.colourActions[colour];
        if (action.frontAction != 0 || action.backAction != 0) {
            return colour;
        }
        return std::nullopt;
    };
    if (passA) {
        if (r == 0 || !RowIsIntarsia(r - 1)) {
            return [colours = subRow.colours](int, int n) -> std::optional<std::uint8_t> {
                return colours[static_cast<std::size_t>(n)];
            };
        }
        return [this, r, knits](int x, int n) -> std::optional<std::uint8_t> {
            if (IntarsiaValue(x, r - 1) == IntarsiaValue(x, r)) {
                return std::nullopt;
            }
            return knits(PatternColour(n, r - 1));
        };
    }
    if (subRow.lastRow || !RowIsIntarsia(r + 1)) {
        return [](int, int) -> std::optional<std::uint8_t> { return std::nullopt; };
    }
    const int t = planner.Step();
    const bool oddPage = planner.OddPage();
    return [this, r, t, oddPage, knits](int x, int n) -> std::optional<std::uint8_t> {
        if (x < t || x + t >= m_width) {
            return std::nullopt;
        }
        const bool kept = oddPage ? IntarsiaValue(x + t, r) == IntarsiaValue(x + t, r + 1)
                                  : IntarsiaValue(x - t, r) == IntarsiaValue(x, r + 1);
        return kept ? knits(PatternColour(n, r)) : std::nullopt;
    };
}

bool IntarsiaRows::RowIsIntarsia(int row) const {
    return row >= 0 && m_engine.Lookups().Pixel(KnitModeColumn, row) == 81;
}

std::uint8_t IntarsiaRows::PatternColour(int needle, int row) const {
    return m_state.knitBitmap->Pixel(static_cast<std::uint32_t>(needle),
                                     static_cast<std::uint32_t>(row));
}

std::uint8_t IntarsiaRows::IntarsiaValue(int needle, int row) const {
    return row < 0 ? std::uint8_t{0}
                   : m_inputs.intarsia->Pixel(static_cast<std::uint32_t>(needle),
                                              static_cast<std::uint32_t>(row));
}

bool IntarsiaRows::EndPasses(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> planRow,
                             std::span<const std::uint8_t> colours,
                             std::span<const std::uint8_t> next) {
    TransferLineBuilders& transfers = m_engine.TransferLines();
    const int oneByOne = subRow.connect.oneByOne;
    return (transfers.BuildTransferLines(planRow, colours, m_width, oneByOne) &&
            transfers.BuildRackKindLine(colours, m_width, oneByOne) &&
            BuildConnectingPass(transfers, subRow.connect, next, colours)) ||
           m_failures.AnyOutput();
}

bool IntarsiaRows::PositionFault(int row, intarsia::PositionList::Fault fault) const {
    if (fault == intarsia::PositionList::Fault::Full) {
        m_messages.Show(message::IntarsiaPositionsFull,
                        {m_state.ShownRow(row), intarsia::PositionList::Entries});
    } else {
        m_messages.Show(message::IntarsiaNeedleTooFar,
                        {m_state.ShownRow(row), intarsia::PositionList::NeedleLimit});
    }
    return false;
}

bool IntarsiaRows::YarnError(int row, const MessagePair& message) const {
    m_messages.Show(message, {m_state.ShownRow(row)});
    return false;
}

std::uint8_t IntarsiaRows::SideOf(int carrier) const {
    if (carrier < 1 || carrier > static_cast<int>(CarrierCount)) {
        return 0;
    }
    const std::uint8_t side = m_state.carrierSide[static_cast<std::size_t>(carrier - 1)];
    return side == 'L' || side == 'R' ? side : std::uint8_t{0};
}

}  // namespace pellok
