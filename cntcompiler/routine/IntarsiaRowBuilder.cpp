/*
 * Turns one intarsia sub-row into calls on the engine's line builders and leaves to the derived
 * builders which carriers knit together. StartRow has to come first, because it fills m_saved,
 * m_width and m_intarsiaRow, which the later steps read. The knit passes follow, from a position
 * list or area by area, and EndPasses closes the row. The steps report failure by their bool
 * result, so a builder chains them with && and the first failure keeps the later passes from being
 * made.
 */
#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowStart.h"

#include <algorithm>

namespace pellok {
// The engine, its state, the messages, the failures and the position list are held by reference
// and must outlive the builder; only the inputs are a copy of its own.
IntarsiaRowBuilder::IntarsiaRowBuilder(CCntEngine& engine, const JacquardInputs& inputs,
                                       const ProgramMessages& messages,
                                       const WriteFailures& failures,
                                       intarsia::PositionList& positions)
    : m_engine(engine),
      m_state(engine.State()),
      m_inputs(inputs),
      m_messages(messages),
      m_failures(failures),
      m_positions(positions) {}

// Kinds 81 and 181 knit a needle only in the pass of its carrier: a stitch
// on a needle without one is noted, once a row, as the row is read.
void IntarsiaRowBuilder::ReadRow(const IntarsiaSubRow& subRow) {
    m_width = static_cast<int>(subRow.colours.size());
    m_step = m_state.settings.oneByOneConversion ? 2 : 1;
    const std::span<const std::uint8_t> carriers =
        m_inputs.intarsia->Row(static_cast<std::uint32_t>(subRow.row));
    // From here on m_intarsiaRow can be indexed by any needle below m_width, however many needles
    // the view's row has.
    needlerow::PadInto(carriers, m_width, m_intarsiaRow);
    if (subRow.kind != 81 && subRow.kind != 181) {
        return;
    }
    // Most rows name the carriers of the row before them.
    if (m_intarsiaRow != m_carrierRunsRow) {
        // The runs and the row they were read from change together. Rows of other kinds leave both
        // alone, so the comparison stays right when such rows come in between.
        intarsia::FindCarrierRuns(m_intarsiaRow, m_carrierRuns);
        m_carrierRunsRow = m_intarsiaRow;
    }
    // Only the first such row is kept: once it is noted, later rows skip the search. The view's
    // own length is passed, not m_width, so that needles the view does not cover are not taken for
    // needles without a carrier.
    if (!m_state.firstRowOfStitchesWithoutCarrier &&
        StitchWithoutCarrier(subRow.colours, static_cast<int>(carriers.size()))) {
        m_state.firstRowOfStitchesWithoutCarrier = m_state.ShownRow(subRow.row);
    }
}

// Read run by run: a row has few runs without a carrier.
bool IntarsiaRowBuilder::StitchWithoutCarrier(std::span<const std::uint8_t> colours,
                                              int viewNeedles) const {
    for (const intarsia::CarrierRun& run : m_carrierRuns) {
        // A run is cut at the end of the view: with run 10 to 20 and 15 view needles, needles 10
        // to 14 are looked at. A run that begins at or after the end is skipped, which also keeps
        // the length below from going negative.
        const int end = std::min(run.end, viewNeedles);
        if (run.carrier == 0 && run.begin < end &&
            HasStitches(colours.subspan(static_cast<std::size_t>(run.begin),
                                        static_cast<std::size_t>(end - run.begin)))) {
            return true;
        }
    }
    return false;
}

// The row is read once the racked colours have left it: the carriers'
// passes do not knit them.
bool IntarsiaRowBuilder::StartRow(const IntarsiaSubRow& subRow) {
    if (!StartRowPasses(m_engine, subRow.colours, subRow.moveClear, subRow.connect.oneByOne,
                        m_saved)) {
        return m_failures.AnyOutput();
    }
    ReadRow(subRow);
    return true;
}

// Reads the action table at the time of the call, so the answer follows the colour actions then in
// force.
bool IntarsiaRowBuilder::IsStitch(std::uint8_t colour) const {
    const auto& action = m_state.colourActions[colour];
    return action.frontAction != 0 || action.backAction != 0;
}

bool IntarsiaRowBuilder::HasStitches(std::span<const std::uint8_t> colours) const {
    return std::ranges::any_of(colours, [this](std::uint8_t colour) { return IsStitch(colour); });
}

bool IntarsiaRowBuilder::StitchPassWithoutCarrier(const IntarsiaSubRow& subRow,
                                                  const MessagePair& yarnError) {
    // The first 0 stands where the jacquard backing pass hands over its system and carrier, so
    // this pass names neither.
    const KnitLineResult stitches = m_engine.KnitLines().BuildKnitLine(
        subRow.raw, subRow.moveClear, subRow.colours, m_width, subRow.connect.oneByOne, 0, 0, 0);
    // A yarn error shows two messages, the general one of the knit line and then the caller's with
    // the row; a failed page write is left to m_failures.
    if (stitches.result == ArrangeResult::YarnError) {
        m_messages.Show(message::KnitLineCarriers);
        return YarnError(subRow.row, yarnError);
    }
    return stitches.result == ArrangeResult::Placed || m_failures.AnyOutput();
}

// A system counts as pending while its back line is not 0; systems are numbered from 1.
bool IntarsiaRowBuilder::HasPendingSystems() const {
    for (int system = 1; system <= 3; ++system) {
        if (m_state.rowRequest.System(system).backLine != 0) {
            return true;
        }
    }
    return false;
}

// m_failures.Page() is reached only when the page write failed, and its result is then the result
// of the call.
bool IntarsiaRowBuilder::Write() const {
    return m_engine.Writer().WritePage(0) || m_failures.Page();
}

bool IntarsiaRowBuilder::CarriersFit(int row, std::span<const std::uint8_t> carriers) const {
    for (const std::uint8_t carrier : carriers) {
        // The first carrier above the limit ends the check, so a row shows this message once at
        // most.
        if (carrier > intarsia::HighestCarrier) {
            m_messages.Show(message::IntarsiaCarrierTooHigh,
                            {m_state.ShownRow(row), carrier, intarsia::HighestCarrier});
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> IntarsiaRowBuilder::AreaCarrierCodes(
    const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers) {
    // Has to come before the codes are packed: carrier 16 shifted by four bits is 256, which a
    // byte would keep as 0.
    if (!CarriersFit(subRow.row, carriers)) {
        return std::nullopt;
    }
    const intarsia::DoublingTable doubling = intarsia::DoublingCarriers(
        m_inputs.carrierFile, m_engine.Lookups().Pixel(optioncolumn::CarrierRecord, subRow.row));
    std::vector<std::uint8_t> codes;
    codes.reserve(carriers.size());
    for (const std::uint8_t carrier : carriers) {
        // Carriers count from 1 and the table from 0, so carrier 3 reads entry 2. A carrier past
        // the end of the table has no doubling carrier.
        const std::uint8_t doubler =
            carrier <= doubling.size() ? doubling[static_cast<std::size_t>(carrier - 1)] : 0;
        // A doubling carrier needs a side just as the carrier does. One refusal drops the codes of
        // the whole row, so a caller never gets a partial list.
        if (SideOf(carrier) == 0 || (doubler != 0 && SideOf(doubler) == 0)) {
            YarnError(subRow.row, message::YarnError);
            return std::nullopt;
        }
        // Carrier 3 doubled by carrier 5 gives 0x35. The carrier is in the high nibble here,
        // whereas a JacquardCarrierEntry keeps it in the low one.
        codes.push_back(static_cast<std::uint8_t>(carrier << 4 | doubler));
    }
    return codes;
}

// Knits along the bytes of m_positions as they stand, so the caller must have added this row's
// positions before.
bool IntarsiaRowBuilder::KnitCarrierList(const IntarsiaSubRow& subRow,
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

// Differs from KnitCarrierList in taking a single carrier code and no position list; its yarn
// error always ends in the general message for the row.
bool IntarsiaRowBuilder::KnitArea(int row, std::uint8_t code, std::span<const std::uint8_t> area,
                                  std::uint8_t tagB) {
    switch (m_engine.IntarsiaLines().BuildTaggedLine(code, area, m_width, tagB)) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            m_messages.Show(message::AreaCarriers);
            return YarnError(row, message::YarnError);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

bool IntarsiaRowBuilder::TransferPasses(const IntarsiaSubRow& subRow,
                                        std::span<const std::uint8_t> planRow,
                                        std::span<const std::uint8_t> colours) {
    TransferLineBuilders& transfers = m_engine.TransferLines();
    const int oneByOne = subRow.connect.oneByOne;
    // The rack kind line is built only after the transfer lines succeeded; a failure of either
    // ends in the same report.
    return (transfers.BuildTransferLines(planRow, colours, m_width, oneByOne) &&
            transfers.BuildRackKindLine(colours, m_width, oneByOne)) ||
           m_failures.AnyOutput();
}

bool IntarsiaRowBuilder::EndPasses(const IntarsiaSubRow& subRow,
                                   std::span<const std::uint8_t> planRow,
                                   std::span<const std::uint8_t> colours,
                                   std::span<const std::uint8_t> next) {
    // The connecting pass leads to the next sub-row, so it comes last and is not tried when a
    // transfer pass failed.
    return TransferPasses(subRow, planRow, colours) &&
           (BuildConnectingPass(m_engine.TransferLines(), subRow.connect, next, colours) ||
            m_failures.AnyOutput());
}

// To be called with a real fault only: whatever is not Full is reported as a needle too far, None
// included. The result is always false, so that a caller can return it directly.
bool IntarsiaRowBuilder::PositionFault(int row, intarsia::PositionList::Fault fault) const {
    if (fault == intarsia::PositionList::Fault::Full) {
        m_messages.Show(message::IntarsiaPositionsFull,
                        {m_state.ShownRow(row), intarsia::PositionList::Entries});
    } else {
        m_messages.Show(message::IntarsiaNeedleTooFar,
                        {m_state.ShownRow(row), intarsia::PositionList::NeedleLimit});
    }
    return false;
}

// Always false, which lets a check show its message and fail in one statement.
bool IntarsiaRowBuilder::YarnError(int row, const MessagePair& message) const {
    m_messages.Show(message, {m_state.ShownRow(row)});
    return false;
}

// Gives 'L', 'R' or 0. Numbers outside 1 to CarrierCount give 0 before the table is indexed, and
// so does a table byte that is neither letter; callers therefore test for 0 alone.
std::uint8_t IntarsiaRowBuilder::SideOf(int carrier) const {
    if (carrier < 1 || carrier > static_cast<int>(CarrierCount)) {
        return 0;
    }
    const std::uint8_t side = m_state.carrierSide[static_cast<std::size_t>(carrier - 1)];
    return side == 'L' || side == 'R' ? side : std::uint8_t{0};
}

}  // namespace pellok
