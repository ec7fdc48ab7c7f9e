/*
 * Tests the pending pass for conflicts: rackings that cannot share it, transfers beside knitting,
 * and selected codes that would meet on facing needles. For the last kind, the racking becomes a
 * signed needle shift, the selected codes of each bed become 16-bit masks, and NeedlesMeet walks
 * the packed PAT lines for a meeting pair. The checks read the systems from the shared compile
 * state, so their answers hold only until the row request changes. TransferClashFree also clears
 * codes in the stored lines, so checks made after it read the reduced lines.
 */
#include "cntcompiler/engine/RowRequestChecks.h"

namespace pellok {
namespace {

constexpr std::uint16_t AllCodes = 0xFFFF;
constexpr std::uint16_t CodesBelowBit15 = 0x7FFF;
constexpr std::uint8_t AltKindTransfer = 4;

bool Transfers(std::uint8_t state) {
    return state == 2 || state == 3;
}

bool HasCode(std::uint16_t mask, std::uint8_t code) {
    return ((static_cast<unsigned>(mask) >> code) & 1U) != 0;
}

bool AltKindKnits(std::uint8_t kind) {
    return kind == 1 || kind == 3;
}

bool AltKindMoves(std::uint8_t kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 5;
}

// Whether a code of maskA at some needle i faces a code of maskB at needle
// i + shift; needles beyond either edge face nothing.
bool NeedlesMeet(std::span<const std::uint8_t> lineA, std::uint16_t maskA,
                 std::span<const std::uint8_t> lineB, std::uint16_t maskB, int shift, int width) {
    // Code 0 marks a needle without a stitch.
    constexpr std::uint16_t StitchCodes = 0xFFFE;
    // A mask that holds at most code 0 can never meet anything, so the needle walk is skipped.
    if ((maskA & StitchCodes) == 0 || (maskB & StitchCodes) == 0) {
        return false;
    }
    for (int i = 0; i < width; ++i) {
        const std::uint8_t a = PatLineList::GetNibble(lineA, i);
        const int j = i + shift;
        // The partner needle must lie inside the line before it is read: with a shift of -3,
        // needle 2 would look at needle -1 and is passed over.
        if (a == 0 || !HasCode(maskA, a) || j < 0 || j >= width) {
            continue;
        }
        const std::uint8_t b = PatLineList::GetNibble(lineB, j);
        if (b != 0 && HasCode(maskB, b)) {
            return true;
        }
    }
    return false;
}

// The codes that knit on each bed of the system.
void AddKnitSelection(const tagCntSystemEntry& entry, std::uint16_t& front, std::uint16_t& back) {
    if (entry.frontState == 1) {
        front |= entry.frontKnitMask;
    }
    if (AltKindKnits(entry.frontAltKind)) {
        front |= entry.frontAltMask;
    }
    if (entry.backState == 1) {
        back |= entry.backKnitMask;
    }
    if (AltKindKnits(entry.backAltKind)) {
        back |= entry.backAltMask;
    }
}

// Clears every code that is not a bit of `mask` below bit 15.
void KeepSelectedCodes(std::span<std::uint8_t> line, std::uint16_t mask) {
    // Each byte packs two codes, and each half is kept or zeroed on its own. With mask 0x0006 the
    // byte 0x13 becomes 0x10, because code 1 has its bit set and code 3 does not. Code 15 is
    // cleared whatever the mask says.
    const auto kept = static_cast<std::uint16_t>(mask & CodesBelowBit15);
    const auto keep = [kept](unsigned code) {
        return HasCode(kept, static_cast<std::uint8_t>(code));
    };
    for (auto& byte : line) {
        const unsigned high = keep(byte >> 4U) ? byte & 0xF0U : 0U;
        const unsigned low = keep(byte & 0x0FU) ? byte & 0x0FU : 0U;
        byte = static_cast<std::uint8_t>(high | low);
    }
}

// An alternative action of the transfer kind adds no codes; under any other kind, 0 included, the
// alternative mask joins the knit mask.
std::uint16_t SelectMask(std::uint16_t knitMask, std::uint16_t altMask, std::uint8_t altKind) {
    return altKind == AltKindTransfer ? knitMask : static_cast<std::uint16_t>(knitMask | altMask);
}

}  // namespace

RowRequestChecks::RowRequestChecks(const CompileState& state, const OptionLookups& lookups,
                                   PatLineList& lines)
    : m_state(state), m_lookups(lookups), m_lines(lines) {}

// Blocked means that the system acts on both beds or transfers on either one, by its main or its
// alternative action. Any number other than 2 reads system 1; CanShareRacking passes only 1 and 2.
bool RowRequestChecks::IsSystemBlocked(int system) const {
    const auto& entry = System(system == 2 ? 2 : 1);
    const bool front = entry.frontState != 0 || entry.frontAltKind != 0;
    const bool back = entry.backState != 0 || entry.backAltKind != 0;
    return (front && back) || Transfers(entry.frontState) ||
           entry.frontAltKind == AltKindTransfer || Transfers(entry.backState) ||
           entry.backAltKind == AltKindTransfer;
}

// Compares the current row's racking with that of each lower system; equal rackings never
// conflict. Where they differ, `strict` refuses as soon as the lower system is racked by any
// needles, while otherwise a refusal needs a racked current row and a blocked lower system.
bool RowRequestChecks::CanShareRacking(int system, bool ignoreRowRacking, bool strict) const {
    if (system != 2 && system != 3) {
        return true;
    }
    const Racking racking = ignoreRowRacking ? Racking{} : RackingAt(m_state.currentRow);
    for (int k = system - 1; k >= 1; --k) {
        const auto at = static_cast<std::size_t>(k - 1);
        // A system flagged in noRacking counts as unracked, whatever its source row says.
        const Racking below =
            m_state.rowRequest.noRacking[at] != 0 ? Racking{} : RackingAt(System(k).sourceRow);
        if (racking == below) {
            continue;
        }
        if ((strict && below.needles != 0) || (racking.needles != 0 && IsSystemBlocked(k))) {
            return false;
        }
    }
    return true;
}

// A code equal to the pass's own is accepted at once. Otherwise each system from `highestSystem`
// down must have no other racking code, must not transfer, and, if it selects on both beds, must
// stay free of meeting needles under the new code. A systemRack of 0 stands for no code yet and
// agrees with any.
bool RowRequestChecks::CanShareRackCode(int highestSystem, int rackCode, int width) const {
    if (m_state.rowRequest.passRack == rackCode) {
        return true;
    }
    if (highestSystem != 1 && highestSystem != 2) {
        return true;
    }
    for (int k = highestSystem; k >= 1; --k) {
        const auto& entry = System(k);
        const int systemRack = m_state.rowRequest.systemRack[static_cast<std::size_t>(k - 1)];
        if (systemRack != 0 && systemRack != rackCode) {
            return false;
        }
        if (Transfers(entry.frontState) || entry.frontAltKind == AltKindTransfer ||
            Transfers(entry.backState) || entry.backAltKind == AltKindTransfer) {
            return false;
        }
        // A half selects only through codes below bit 15.
        const auto selects = [](std::uint8_t action, std::uint16_t mask) {
            return action != 0 && (mask & CodesBelowBit15) != 0;
        };
        const bool front = selects(entry.frontState, entry.frontKnitMask) ||
                           selects(entry.frontAltKind, entry.frontAltMask);
        const bool back = selects(entry.backState, entry.backKnitMask) ||
                          selects(entry.backAltKind, entry.backAltMask);
        if (front && back &&
            !(RackCodeClashFree(k, rackCode, width) && RackCodeClashFree(k, systemRack, width))) {
            return false;
        }
    }
    return true;
}

bool RowRequestChecks::RackCodeClashFree(int system, int rackCode, int width) const {
    if (rackCode <= 0 || rackCode > 14) {
        return true;
    }
    // Odd and even codes pair up as the two directions of one distance: codes 1 and 2 give shifts
    // of 7 and -7, codes 13 and 14 give 1 and -1. Codes outside 1 to 14 have returned above as
    // free of clashes.
    const int needles = (16 - rackCode) / 2;
    const int shift = rackCode % 2 == 1 ? needles : -needles;
    if (system != 1 && system != 2) {
        return true;
    }
    std::uint16_t front = 0;
    std::uint16_t back = 0;
    for (int k = system; k >= 1; --k) {
        const auto& entry = System(k);
        if (IsExempt(entry.sourceRow)) {
            continue;
        }
        if (entry.frontLine == 0 || entry.backLine == 0) {
            return true;
        }
        // The masks are not reset between systems, so system 1 is tested with its own codes plus
        // those gathered from system 2.
        AddKnitSelection(entry, front, back);
        if (front == 0 || back == 0) {
            return true;
        }
        if (BackMeetsFront(entry, back, front, shift, width)) {
            return false;
        }
    }
    return true;
}

// Only the main state of the half counts here; an alternative action of the transfer kind does not
// make it taken. With the fbTransfer setting off, every half passes.
bool RowRequestChecks::HalfFreeOfTransfer(int system, bool back) const {
    if (!m_state.settings.fbTransfer || system < 1 || system > 3) {
        return true;
    }
    const auto& entry = System(system);
    return !Transfers(back ? entry.backState : entry.frontState);
}

// Without the knitTransfer setting, the new action must suit what systems 1 and 2 already do;
// `system` itself is left out of the comparison, and system 3 is never looked at.
bool RowRequestChecks::KnitTransferAllowed(int system, bool transfer) const {
    if (m_state.settings.knitTransfer) {
        return true;
    }
    for (int k = 1; k <= 2; ++k) {
        if (k == system) {
            continue;
        }
        const auto& entry = System(k);
        // State 3 sides with knitting here: it stands in the way of a transfer but not of a knit,
        // while state 2 stands in the way of a knit only.
        const bool conflicts = transfer
                                   ? entry.frontState == 1 || entry.frontState == 3 ||
                                         AltKindMoves(entry.frontAltKind) || entry.backState == 1 ||
                                         entry.backState == 3 || AltKindMoves(entry.backAltKind)
                                   : entry.frontState == 2 || entry.backState == 2;
        if (conflicts) {
            return false;
        }
    }
    return true;
}

// Walks the lower systems and shifts by the racking of each system's own source row, not by that
// of the current row. A source row of 0 is skipped, and without `flagB` no needles are compared
// while RackingPlus of the current row is 0.
bool RowRequestChecks::TransferClashFree(int system, bool flagA, bool flagB, int width) {
    if (system != 2 && system != 3) {
        return true;
    }
    for (int k = system - 1; k >= 1; --k) {
        const auto& entry = System(k);
        const int row = entry.sourceRow;
        if (row == 0) {
            continue;
        }
        if ((flagA || flagB) && RackingPlus(row) == 1) {
            return false;
        }
        if (!flagB && RackingPlus(m_state.currentRow) == 0) {
            continue;
        }
        const int needles = m_lookups.GetRackingNeedles(row);
        const int shift = RackingDirection(row) == 0 ? needles : -needles;
        if (entry.frontLine == 0 || entry.backLine == 0) {
            continue;
        }
        // The unselected codes are wiped from the stored lines themselves, which is why this
        // method cannot be const. After that any code left in a line is a selected one, so the
        // comparison below can use AllCodes for both beds.
        KeepSelectedCodes(m_lines.MutableLine(entry.backLine),
                          SelectMask(entry.backKnitMask, entry.backAltMask, entry.backAltKind));
        KeepSelectedCodes(m_lines.MutableLine(entry.frontLine),
                          SelectMask(entry.frontKnitMask, entry.frontAltMask, entry.frontAltKind));
        if (BackMeetsFront(entry, AllCodes, AllCodes, shift, width)) {
            return false;
        }
    }
    return true;
}

// Looks for the first of systems 1 to 3 whose row racks by at least one needle and tests the page
// with that racking. If none racks and each system has both halves on one line, the current row
// decides instead.
bool RowRequestChecks::PageClashFree(int width, int system) const {
    int needles = 0;
    int rackingRow = System(3).sourceRow;
    for (int k = 1; k <= 3 && needles == 0; ++k) {
        const int row = System(k).sourceRow;
        if (row > 0) {
            needles = m_lookups.GetRackingNeedles(row);
            if (needles != 0) {
                rackingRow = row;
            }
        }
    }
    bool halvesOnOneLine = true;
    for (int k = 1; k <= 3; ++k) {
        halvesOnOneLine = halvesOnOneLine && System(k).frontLine == System(k).backLine;
    }
    if (needles == 0 && halvesOnOneLine) {
        if (m_lookups.GetRackingNeedles(m_state.currentRow) == 0) {
            // Without any racking each needle faces only itself, so comparing masks is enough. The
            // system passed in is left out: for system 2, systems 1 and 3 are tested.
            const bool clash =
                (system != 1 && OverlapsOnOneLine(1)) || (system != 2 && OverlapsOnOneLine(2));
            if (clash) {
                return false;
            }
            return system == 3 || !OverlapsOnOneLine(3);
        }
        rackingRow = m_state.currentRow;
    }

    const int rackingNeedles = m_lookups.GetRackingNeedles(rackingRow);
    const int shift = RackingDirection(rackingRow) == 1 ? rackingNeedles : -rackingNeedles;
    std::uint16_t front = 0;
    std::uint16_t back = 0;
    // Only systems 1 and 2 are walked, and system 2 only when `system` is 3.
    for (int k = 1; k <= (system == 3 ? 2 : 1); ++k) {
        const auto& entry = System(k);
        if (IsExempt(entry.sourceRow) || entry.frontLine == 0 || entry.backLine == 0) {
            continue;
        }
        AddKnitSelection(entry, front, back);
        if (front != 0 && back != 0 && BackMeetsFront(entry, back, front, shift, width)) {
            return false;
        }
    }
    return true;
}

bool RowRequestChecks::AnyRowExempt() const {
    for (int k = 1; k <= 3; ++k) {
        const auto row = System(k).sourceRow;
        // NoSourceRow marks a system without a row and must not be looked up as a row number.
        if (row != NoSourceRow && IsExempt(row)) {
            return true;
        }
    }
    return IsExempt(m_state.currentRow);
}

bool RowRequestChecks::SameArrangementAsOthers(int system) const {
    const std::uint8_t arrangement = Arrangement(m_state.currentRow);
    for (int k = 1; k <= 3; ++k) {
        if (k != system && Arrangement(System(k).sourceRow) != arrangement) {
            return false;
        }
    }
    return true;
}

// A lower system passes if it has no source row, is flagged in noRacking, or has a row with both
// direction and needle count 0; a direction alone is enough to fail.
bool RowRequestChecks::LowerSystemsUnracked(int system) const {
    if (system != 2 && system != 3) {
        return true;
    }
    for (int k = system - 1; k >= 1; --k) {
        const auto row = System(k).sourceRow;
        if (row == NoSourceRow ||
            m_state.rowRequest.noRacking[static_cast<std::size_t>(k - 1)] != 0) {
            continue;
        }
        if (RackingDirection(row) != 0 || m_lookups.GetRackingNeedles(row) != 0) {
            return false;
        }
    }
    return true;
}

// The line plays both sides, with a code of `maskA` at one needle and a code of `maskB` at the
// shifted one. When the current row has no racking needles the shift is 0, so a clash then needs a
// code that is in both masks and present in the line.
bool RowRequestChecks::LineClashesWithItself(std::span<const std::uint8_t> line, int width,
                                             std::uint16_t maskA, std::uint16_t maskB) const {
    const int needles = m_lookups.GetRackingNeedles(m_state.currentRow);
    const int shift = RackingDirection(m_state.currentRow) == 1 ? -needles : needles;
    return NeedlesMeet(line, maskA, line, maskB, shift, width);
}

// Both halves of the system share one line here, so any code selected for
// both beds clashes with itself.
bool RowRequestChecks::OverlapsOnOneLine(int system) const {
    const auto& entry = System(system);
    const auto pick = [](std::uint8_t action, std::uint16_t mask) {
        return action != 0 ? mask : std::uint16_t{0};
    };
    const auto back = static_cast<std::uint16_t>(pick(entry.backState, entry.backKnitMask) |
                                                 pick(entry.backAltKind, entry.backAltMask));
    const auto front = static_cast<std::uint16_t>(pick(entry.frontState, entry.frontKnitMask) |
                                                  pick(entry.frontAltKind, entry.frontAltMask));
    // The line is not read, so a shared bit counts even if no needle carries that code: back mask
    // 0x0006 and front mask 0x0004 overlap on code 2.
    return (back & front) != 0 && !IsExempt(entry.sourceRow);
}

bool RowRequestChecks::BackMeetsFront(const tagCntSystemEntry& entry, std::uint16_t backMask,
                                      std::uint16_t frontMask, int shift, int width) const {
    return NeedlesMeet(m_lines.Line(entry.backLine), backMask, m_lines.Line(entry.frontLine),
                       frontMask, shift, width);
}

}  // namespace pellok
