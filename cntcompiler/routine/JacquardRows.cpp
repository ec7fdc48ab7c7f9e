/*
 * Knits one jacquard sub-row as a series of passes, one for each colour and, where a back mode
 * asks for them, backing passes between. Build fixes the order: opening passes, choice of carrier
 * entries, reading of the needle rows, colour and backing passes, the pass of the marked needles,
 * and the closing transfers. The rotation and the rows last read survive from one sub-row to the
 * next, so sub-rows have to be built in knitting order. A failure ends the sub-row at once.
 */
#include "cntcompiler/routine/JacquardRows.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/engine/PatternColours.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowStart.h"

#include <algorithm>
#include <utility>

namespace pellok {
namespace {

constexpr int BackModeColumn = 104;
constexpr int SwappedBackMode = 7;  // a second backing pass with front and back tucks exchanged

constexpr std::uint8_t BothTuck = 14;

// The backing pass's system and carrier, as the knit line takes them.
int BackingCarrier(const JacquardCarrierEntry& entry) {
    // System 2 with carriers 0x35 gives 2 x 16 + 5 = 37; the doubling carrier 3 is left out.
    return entry.system * 16 + (entry.carriers & 0x0F);
}

}  // namespace

JacquardRows::JacquardRows(CCntEngine& engine, const JacquardInputs& inputs,
                           const ProgramMessages& messages, const WriteFailures& failures)
    : m_engine(engine),
      m_state(engine.State()),
      m_inputs(inputs),
      m_messages(messages),
      m_failures(failures) {}

bool JacquardRows::IsJacquard(int knitMode) {
    return knitMode == 21 || knitMode == 31 || knitMode == 41 || knitMode == 51 || knitMode == 61;
}

bool JacquardRows::Build(const JacquardSubRow& subRow) {
    const int width = static_cast<int>(subRow.colours.size());
    if (!StartRowPasses(m_engine, subRow.colours, subRow.moveClear, subRow.oneByOne, m_saved)) {
        return m_failures.AnyOutput();
    }
    // The tens digit of the kind is the number of colours: kind 31 knits 3. The kinds IsJacquard
    // accepts give 2 to 6, which fits the slots of the rotation.
    const int colours = subRow.kind / 10;
    if (!StartRow(subRow, colours)) {
        return false;
    }
    // Cleared for every sub-row, even one that repeats the rows read before, because the colour
    // passes add to the marks and MarkPass would otherwise knit needles of an earlier row.
    m_marks.assign(subRow.colours.size(), 0);
    ReadJacquardRows(subRow);
    if (!KnitPasses(subRow, colours) || !MarkPass(subRow)) {
        return false;
    }
    TransferLineBuilders& transfers = m_engine.TransferLines();
    // The closing passes work on m_saved, which StartRowPasses filled, and not on the colours the
    // knit passes used. The rack kind line follows only when the transfer lines succeeded.
    if (!transfers.BuildTransferLines(subRow.unsubstituted, m_saved, width, subRow.oneByOne) ||
        !transfers.BuildRackKindLine(m_saved, width, subRow.oneByOne)) {
        return m_failures.AnyOutput();
    }
    return true;
}

// Every pass of the row reads the same jacquard colours, row copy, knit
// colours and backing kinds.
// Where the jacquard view gives no backing kind, the kind modifier is the row's.
void JacquardRows::ReadJacquardRows(const JacquardSubRow& subRow) {
    const int width = static_cast<int>(subRow.colours.size());
    const auto row = static_cast<std::uint32_t>(subRow.row);
    const std::span<const std::uint8_t> jacquardColours = m_inputs.intarsia->Row(row);
    const std::span<const std::uint8_t> drawnKinds = m_inputs.jacquard != nullptr
                                                         ? m_inputs.jacquard->Row(row)
                                                         : std::span<const std::uint8_t>{};
    // Done before the early return below, so that a run of equal rows still prefetches its next
    // row.
    m_inputs.intarsia->PrefetchRow(row + 1);
    if (m_inputs.jacquard != nullptr) {
        m_inputs.jacquard->PrefetchRow(row + 1);
    }
    // When nothing has changed, all that is derived below stays valid, the row mark included. The
    // modifier is part of the comparison because it is written into the backing kinds.
    if (m_readFrom.Repeat(subRow.colours, jacquardColours, drawnKinds, subRow.modifier)) {
        return;
    }
    // Drawn only when the rows are read afresh, so equal rows one after another carry the same
    // mark into their passes.
    m_rowMark = m_engine.JacquardLines().NewRowMark();
    needlerow::PadInto(jacquardColours, width, m_intarsiaRow);
    m_rowCopy.Load(subRow.colours, m_intarsiaRow, width);
    // A pass knits a needle of its colour in the needle's row colour, an
    // empty needle in the carrier area's.
    m_knitColours.resize(subRow.colours.size());
    const std::span<const std::uint8_t> colours = subRow.colours;
    const std::span<std::uint8_t> knitColours = m_knitColours;
    for (std::size_t i = 0; i < knitColours.size(); ++i) {
        knitColours[i] = colours[i] != 0 ? colours[i] : CarrierAreaColour;
    }
    m_rowKnitColour = needlerow::SoleColour(knitColours);
    if (m_inputs.jacquard != nullptr) {
        needlerow::PadInto(drawnKinds, width, m_backingKinds);
    } else {
        // All zero, so the loop below gives the modifier to every needle that has a jacquard
        // colour.
        m_backingKinds.assign(m_intarsiaRow.size(), 0);
    }
    const auto modifier = static_cast<std::uint8_t>(subRow.modifier);
    const std::span<const std::uint8_t> jacquard = m_intarsiaRow;
    const std::span<std::uint8_t> kinds = m_backingKinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // With modifier 2, a needle of jacquard colour 3 and kind 0 gets kind 2. A drawn kind
        // stays, and so does the 0 of a needle without jacquard colour.
        const bool modified = needlerow::AllHold(jacquard[i] != 0, kinds[i] == 0);
        kinds[i] = modified ? modifier : kinds[i];
    }
    // Taken after the modifier has been filled in, so that the set covers the kinds the passes
    // will really meet.
    m_heldKinds = BackingKindSet::HeldBy(m_intarsiaRow, m_backingKinds, width);
}

bool JacquardRows::StartRow(const JacquardSubRow& subRow, int colours) {
    const JacquardRotation::Configuration configuration{
        .kind = subRow.kind,
        .modifier = subRow.modifier,
        .record = m_engine.Lookups().Pixel(optioncolumn::CarrierRecord, subRow.row)};
    // The rotation starts out with kind 0, which is no jacquard kind, so the first jacquard row
    // always loads a record and the entries are not empty when the slots are chosen.
    const bool reload = !m_rotation.Continues(configuration);
    if (reload) {
        JacquardCarrierRecord::Entries loaded =
            JacquardCarrierRecord::Load(m_inputs.carrierFile, configuration.record,
                                        m_state.arrangementFlag != 0, m_state.carrierSide);
        // Left before Reload, so a refused record does not disturb the entries and position of the
        // rotation.
        if (loaded.fault != JacquardCarrierRecord::Fault::None) {
            return RecordFault(subRow.row, loaded.fault, configuration.record);
        }
        m_rotation.Reload(std::move(loaded.entries), configuration);
    } else {
        m_rotation.Repeat();
    }
    // Needs the entries and the position that Reload or Repeat left, and has to run before
    // KnitPasses moves on.
    m_rotation.SelectSlots(colours, reload, subRow.modifier);
    return true;
}

// Each colour entry met knits the next slot's colour. With a back mode each
// backing entry met knits a backing pass, and a backing entry right after
// the last colour pass still does when the row has had none; without one
// the backing entries are passed over.
bool JacquardRows::KnitPasses(const JacquardSubRow& subRow, int colours) {
    const int mode = m_engine.Lookups().Pixel(BackModeColumn, subRow.row);
    int colourPasses = 0;
    bool backed = false;
    // With entries of colours 1, 2 and 9, two colours and a back mode, the loop knits 1 and 2 and
    // goes round once more for the backing entry, leaving the next row to start at 1. Without a
    // back mode it stops at the 9, which the next row passes over. Once a backing pass is knitted,
    // further backing entries wait for the next row.
    while (colourPasses < colours || (mode != 0 && !backed && m_rotation.Current().IsBacking())) {
        const JacquardCarrierEntry& entry = m_rotation.Current();
        if (!entry.IsBacking()) {
            // Slots count colour entries only. SelectSlots skipped the backing entries in the same
            // way from the same start, so slot and entry name the same colour.
            if (!ColourPass(subRow, entry, colourPasses++, colours)) {
                return false;
            }
        } else if (mode != 0) {
            if (!BackingPasses(subRow, entry, mode)) {
                return false;
            }
            backed = true;
        }
        m_rotation.Advance();
    }
    return true;
}

bool JacquardRows::BackingPasses(const JacquardSubRow& subRow, const JacquardCarrierEntry& entry,
                                 int mode) {
    const int width = static_cast<int>(subRow.colours.size());
    // The parity flips once for each backing entry, also in modes that do not use it; the second
    // pass of the swapped mode does not flip it again.
    Row backing = BackingRow(m_intarsiaRow, mode, m_rotation.NextBackParity());
    const auto knitBacking = [&] {
        return m_engine.KnitLines()
            .BuildKnitLine(subRow.unsubstituted, subRow.moveClear, backing, width, subRow.oneByOne,
                           BackingCarrier(entry), 1, 0)
            .result;
    };
    ArrangeResult result = knitBacking();
    bool second = false;
    // The second pass is knitted only when the first was placed. It uses the same row with the
    // tucks exchanged, so a needle that tucked on one bed now tucks on the other.
    if (result == ArrangeResult::Placed && mode == SwappedBackMode) {
        for (std::uint8_t& colour : backing) {
            colour = colour == FrontTuck ? BackTuck : colour == BackTuck ? FrontTuck : colour;
        }
        result = knitBacking();
        second = true;
    }
    if (result == ArrangeResult::PageWriteFailed) {
        return m_failures.AnyOutput();
    }
    if (result == ArrangeResult::YarnError) {
        m_messages.Show(message::KnitLineCarriers);
        // The message tells which of the two passes found no carrier.
        m_messages.Show(second ? message::YarnErrorInSecondBacking : message::YarnError,
                        {m_state.ShownRow(subRow.row)});
        return false;
    }
    return true;
}

bool JacquardRows::ColourPass(const JacquardSubRow& subRow, const JacquardCarrierEntry& entry,
                              int slot, int colours) {
    const int width = static_cast<int>(subRow.colours.size());
    const std::uint8_t colour = m_rotation.SlotColours(colours)[static_cast<std::size_t>(slot)];
    const std::size_t needles = m_intarsiaRow.size();
    m_passKnit.resize(needles);
    const std::uint8_t* jacquard = m_intarsiaRow.data();
    const std::uint8_t* knitColours = m_knitColours.data();
    std::uint8_t* passKnit = m_passKnit.data();
    // Both bytes read whatever the test gives, so that the loop stays free
    // of branches.
    for (std::size_t i = 0; i < needles; ++i) {
        const std::uint8_t knit = knitColours[i];
        // For colour 2, jacquard colours 2, 1, 2 with knit colours 7, 7, 5 give 7, 0, 5: needles
        // of other colours stay empty in this pass.
        passKnit[i] = jacquard[i] == colour ? knit : std::uint8_t{0};
    }
    // Colour, slot and m_passKnit change from pass to pass, while the row copy, the backing kinds
    // and the row mark are those of ReadJacquardRows for the whole row. The views point into
    // members, which must not be resized while the lines are built.
    const JacquardPass pass{.system = entry.system,
                            .carriers = entry.carriers,
                            .rowColours = subRow.colours,
                            .userBacking = m_inputs.userBacking,
                            .repeat = m_rotation.SameRows(),
                            .slot = slot,
                            .colours = colours,
                            .subKind = subRow.modifier,
                            .colour = colour,
                            .jacquardRow = m_intarsiaRow,
                            .backingKinds = m_backingKinds,
                            .heldKinds = m_heldKinds,
                            .sequence = m_rotation.SlotColours(colours),
                            .passKnit = m_passKnit,
                            .rowKnitColour = m_rowKnitColour,
                            .marks = m_marks,
                            .width = width,
                            .colourOrder = m_rotation.ColourOrder(),
                            .rowCopy = &m_rowCopy,
                            .rowMark = m_rowMark};
    switch (m_engine.JacquardLines().BuildJacquardLines(pass)) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            m_messages.Show(message::PairCarriers);
            return YarnError(subRow.row);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

// The needles the colour passes marked are knitted after them. A pass whose
// carriers cannot be placed stops the compile like every other pass, so
// that a row knitted short is never reported as compiled.
bool JacquardRows::MarkPass(const JacquardSubRow& subRow) {
    // Marks count only under kind modifier 1; under any other, or when no needle is marked, there
    // is no pass and the row goes on.
    if (subRow.modifier != 1 || !needlerow::AnyNonZero(m_marks)) {
        return true;
    }
    // No carrier is named here, and the move clearing and one-by-one settings of the sub-row are
    // not handed on: both are passed as 0.
    const KnitLineResult marks = m_engine.KnitLines().BuildKnitLine(
        subRow.unsubstituted, 0, m_marks, static_cast<int>(m_marks.size()), 0, 0, 0, 0);
    switch (marks.result) {
        case ArrangeResult::Placed:
            return true;
        case ArrangeResult::YarnError:
            m_messages.Show(message::KnitLineCarriers);
            return YarnError(subRow.row);
        case ArrangeResult::PageWriteFailed:
            break;
    }
    return m_failures.AnyOutput();
}

// Gives the tuck of each needle for one backing pass. Needles without a jacquard colour, or with
// the uncoded one, stay 0.
std::vector<std::uint8_t> JacquardRows::BackingRow(std::span<const std::uint8_t> intarsiaRow,
                                                   int mode, int parity) {
    Row backing(intarsiaRow.size());
    int jacquardNeedles = 0;
    for (std::size_t x = 0; x < intarsiaRow.size(); ++x) {
        if (intarsiaRow[x] == 0 || intarsiaRow[x] == UncodedColour) {
            continue;
        }
        // Counts jacquard needles, not positions, so gaps do not disturb the alternation of modes
        // 3 and 4. For the colours 5, 0, 5, 5, parity 1 tucks needles 0 and 3, and parity 0 tucks
        // needle 2.
        const bool odd = ++jacquardNeedles % 2 != 0;
        switch (mode) {
            case 2:
                backing[x] = BothTuck;
                break;
            case 3:
            case 4:
                if (odd == (parity == 1)) {
                    backing[x] = mode == 3 ? FrontTuck : BackTuck;
                }
                break;
            case 5:
                backing[x] = FrontTuck;
                break;
            case 6:
                backing[x] = BackTuck;
                break;
            // Here the alternation goes by needle position: at parity 0 even needles get FrontTuck
            // and odd ones the code after it, and parity 1 exchanges them. The swapped back mode
            // starts from this row too.
            default:
                backing[x] = static_cast<std::uint8_t>(FrontTuck +
                                                       (x + static_cast<std::size_t>(parity)) % 2);
                break;
        }
    }
    return backing;
}

// Shows the message that fits the fault and always returns false, so StartRow can return it
// directly.
bool JacquardRows::RecordFault(int row, JacquardCarrierRecord::Fault fault, int record) const {
    const int shown = m_state.ShownRow(row);
    switch (fault) {
        case JacquardCarrierRecord::Fault::DoubledAcrossSides:
            m_messages.Show(message::DoubledCarrierSides, {shown});
            return false;
        case JacquardCarrierRecord::Fault::TooManyEntries:
            m_messages.Show(message::CarrierRecordTooLong,
                            {shown, record, static_cast<int>(JacquardCarrierRecord::MaxEntries)});
            return false;
        case JacquardCarrierRecord::Fault::OnlyBacking:
            m_messages.Show(message::CarrierRecordOnlyBacking, {shown, record});
            return false;
        // A record without entries, record 0 among them, is reported as a plain yarn error of the
        // row. None is listed for completeness, as StartRow calls this only with a fault.
        case JacquardCarrierRecord::Fault::NoEntry:
        case JacquardCarrierRecord::Fault::None:
            break;
    }
    return YarnError(row);
}

// Shows the general message with the row number as the user sees it; callers show the more
// specific one first.
bool JacquardRows::YarnError(int row) const {
    m_messages.Show(message::YarnError, {m_state.ShownRow(row)});
    return false;
}

}  // namespace pellok
