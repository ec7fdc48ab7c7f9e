/*
 * Packs needle codes two to a byte, stores the packed lines and books each usable code on a half
 * of one of the three knitting systems of the pending pass. EmitLine is the path through it: an
 * empty line is dropped, any other gets its number from StoreLine, and that number is then
 * assigned either whole or as two selections. The bookings live in the shared row request, which
 * the system tests read and Record changes, so every code sees the ones placed before it. A hint
 * passed from call to call steers the second selection to the system after the first.
 * WriteStoredLines must come last, since StoreLine leaves a remainder below the threshold unsent.
 */
#include "cntcompiler/engine/LineAssignment.h"

#include "cntcompiler/engine/NeedleRow.h"

#include <QIODevice>

#include <algorithm>

#include <emmintrin.h>

namespace pellok {
namespace {

constexpr std::size_t StoredLinesWriteBytes = std::size_t{1} << 20;

// The number of the next system in the rotation 1 -> 2 -> 3 -> 1.
int NextSystem(int system) {
    return system % SystemCount + 1;
}

}  // namespace

// All five arguments are held by reference, so they must outlive this object.
LineAssignment::LineAssignment(CompileState& state, const ColourActionQueries& colours,
                               PatLineList& lines, const RowRequestChecks& checks,
                               CntPageWriter& writer)
    : m_state(state), m_colours(colours), m_lines(lines), m_checks(checks), m_writer(writer) {}

// Rounds up so that an odd last needle gets a byte of its own: width 5 needs 3 bytes. A width of 0
// or less gives 0, which StoreLine treats as nothing to store.
std::size_t LineAssignment::PackedBytes(int width) {
    return width > 0 ? static_cast<std::size_t>(width + 1) / 2 : 0;
}

// The count is clamped to the span at both ends, so a negative count looks at no byte and a large
// one stops at the end of the line.
bool LineAssignment::IsAllZero(std::span<const std::uint8_t> bytes, int count) {
    const auto used = std::min(bytes.size(), static_cast<std::size_t>(std::max(count, 0)));
    return !needlerow::AnyNonZero(bytes.first(used));
}

// Thirty-two codes at a time: the codes of a needle pair meet in one 16-bit
// lane, the even needle's in its low byte, and each lane packs to a byte.
void LineAssignment::PackCodes(std::span<const std::uint8_t> codes, std::span<std::uint8_t> line) {
    const std::size_t bytes = line.size();
    // With codes 4 and 5 the lane reads 0x0504. Shifted left by 4 it gives 0x5040, shifted right
    // by 8 it gives 0x0005, together 0x5045, and the mask leaves 0x45. The mask is needed because
    // the packing step saturates: a lane above 255 would not keep its low byte.
    const auto pairsFrom = [&](std::size_t at) {
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes.data() + at));
        return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(pairs, 4), _mm_srli_epi16(pairs, 8)),
                             _mm_set1_epi16(0x00FF));
    };
    std::size_t at = 0;
    // Each round reads 32 codes for 16 line bytes and runs only while 16 bytes remain, so it never
    // reads past the two codes per byte that the caller must supply.
    for (; at + 16 <= bytes; at += 16) {
        const __m128i packed = _mm_packus_epi16(pairsFrom(2 * at), pairsFrom(2 * at + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line.data() + at), packed);
    }
    // The last bytes, fewer than 16, are packed singly into the same layout, even needle in the
    // high nibble.
    for (; at < bytes; ++at) {
        line[at] = static_cast<std::uint8_t>(codes[2 * at] << 4 | codes[2 * at + 1]);
    }
}

// An odd last needle is tested apart, because the other nibble of its byte belongs to no needle
// and may hold a leftover. For width 5, bytes 0 and 1 are tested whole, then needle 4 alone.
bool LineAssignment::HoldsCode(std::span<const std::uint8_t> line, int width) {
    const int wholeBytes = std::max(width, 0) / 2;
    return !IsAllZero(line, wholeBytes) ||
           (width % 2 == 1 && PatLineList::GetNibble(line, width - 1) != 0);
}

// A rackCode of 12 gives 2 needles, so -2 for side 'L' and 2 for side 'R'. Any other side gives 0
// even for a racked colour.
int LineAssignment::GetRackOffset(int colour) const {
    const auto& action = m_state.colourActions[static_cast<std::size_t>(colour & 0xFF)];
    if (action.rackKind != 1 && action.rackKind != 2) {
        return 0;
    }
    const int needles = (16 - action.rackCode) / 2;
    switch (action.rackSide) {
        case 'L':
            return -needles;
        case 'R':
            return needles;
        default:
            return 0;
    }
}

int LineAssignment::StoreLine(std::span<const std::uint8_t> line, int width) {
    const std::size_t bytes = PackedBytes(width);
    QIODevice* file = m_state.patFile;
    if (bytes == 0 || line.size() < bytes || file == nullptr) {
        return 0;
    }
    // The line has its number before any write is tried. The threshold counts all unsent lines, so
    // a refused write may concern earlier lines too, and the caller still gets 0.
    const int number = m_lines.AddPatLine(line.first(bytes));
    return m_lines.UnsentBytes() < StoredLinesWriteBytes ||
                   m_writes.Start(*file, m_lines.TakeUnsent())
               ? number
               : 0;
}

bool LineAssignment::WriteStoredLines() {
    QIODevice* file = m_state.patFile;
    const bool started = m_lines.UnsentBytes() == 0 ||
                         (file != nullptr && m_writes.Start(*file, m_lines.TakeUnsent()));
    // Settle() stands first so that writes already under way are waited for even when the last one
    // could not be started.
    return m_writes.Settle() && started;
}

bool LineAssignment::EmitLine(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                              std::span<const std::uint8_t> line, int oneByOne) {
    // Tested before storing, so that an empty line uses up no line number.
    if (!HoldsCode(line, width)) {
        return true;
    }
    const int number = StoreLine(line, width);
    if (number == 0) {
        return false;
    }
    if (oneByOne == 0) {
        int hint = 0;
        return AssignLineToSystems(lineKind, rowColours, width, line, number, hint) !=
               AssignResult::PageWriteFailed;
    }
    return AssignSplitLine(lineKind, rowColours, width, line, number, oneByOne);
}

// Every code is tested against the hint that came in; the new one is handed back only at the end,
// and stays unchanged when a page write fails. Codes of one line may share a system, since a
// system already holding this line number still fits.
AssignResult LineAssignment::AssignLineToSystems(int lineKind,
                                                 std::span<const std::uint8_t> rowColours,
                                                 int width, std::span<const std::uint8_t> line,
                                                 int lineNumber, int& hint) {
    AssignResult result = AssignResult::NothingAssigned;
    int lastSystem = hint;
    for (const auto [code, i] : m_firstNeedles.Of(line, width)) {
        const Half half = HalfFor(lineKind, needlerow::At(rowColours, i), code);
        if (half == Half::None) {
            continue;
        }
        result = AssignResult::Assigned;
        int system = 1;
        while (system <= SystemCount &&
               !SystemTakes(system, lineKind, half, width, lineNumber, hint)) {
            ++system;
        }
        // No system took the code, so the pending pass is closed and the code goes to system 1 of
        // the next one without being tested again.
        if (system > SystemCount) {
            if (!m_writer.WritePage(0)) {
                return AssignResult::PageWriteFailed;
            }
            system = 1;
        }
        Record(system, lineKind, half, code, lineNumber);
        lastSystem = system;
    }
    hint = lastSystem;
    return result;
}

bool LineAssignment::AssignSplitLine(int lineKind, std::span<const std::uint8_t> rowColours,
                                     int width, std::span<const std::uint8_t> line, int lineNumber,
                                     int oneByOne) {
    // Works on a copy cut to the width. The selections made from it only decide which codes are
    // booked and when; both are booked under the number of the full stored line.
    const Selection packed = Packed(line, width);
    if (Touches(packed, width)) {
        if (lineKind == linekind::CodedBed || lineKind == linekind::BedChange) {
            return AssignAlternateNeedles(lineKind, rowColours, width, packed, lineNumber,
                                          oneByOne);
        }
        if (lineKind == linekind::Transfer || lineKind == linekind::RackKind) {
            return AssignByColourGroups(lineKind, rowColours, width, packed, lineNumber, oneByOne);
        }
    }
    int hint = 0;
    return AssignIfAnyCode(lineKind, rowColours, width, packed, lineNumber, hint);
}

// Reads a shorter list of conditions than SystemTakes and books nothing. While the arrangement
// flag is set only system 1 counts, and the hint is ignored.
int LineAssignment::PredictPage(int lineNumber, int hint) const {
    const int page = m_state.pageNumber;
    if (WouldTake(1, lineNumber) && (m_state.arrangementFlag != 0 || hint == 0 || hint == 1)) {
        return page;
    }
    if (m_state.arrangementFlag != 0) {
        return page + 1;
    }
    for (int system = 2; system <= SystemCount; ++system) {
        if (WouldTake(system, lineNumber) && (hint == 0 || hint == system)) {
            return page;
        }
    }
    return page + 1;
}

// Coded-bed and transfer lines take the half from the colour's action, where 1 is front and 2 is
// back. The other two kinds look at the code alone: 4 and 13 go to the front, 5 and 14 to the
// back. None makes the caller pass over the code.
LineAssignment::Half LineAssignment::HalfFor(int lineKind, int colour, std::uint8_t code) const {
    const auto& action = m_state.colourActions[static_cast<std::size_t>(colour & 0xFF)];
    const auto byBed = [](std::uint8_t bed) {
        return bed == 1 ? Half::Front : bed == 2 ? Half::Back : Half::None;
    };
    switch (lineKind) {
        case linekind::CodedBed:
            return byBed(action.codedBed);
        case linekind::Transfer:
            return byBed(action.transferBed);
        case linekind::RackKind:
        case linekind::BedChange:
            if (code == 4 || code == 13) {
                return Half::Front;
            }
            return code == 5 || code == 14 ? Half::Back : Half::None;
        default:
            return Half::None;
    }
}

bool LineAssignment::SystemTakes(int system, int lineKind, Half half, int width, int lineNumber,
                                 int hint) const {
    const auto& request = m_state.rowRequest;
    const auto& entry = request.System(system);
    // Testing the front line is enough, because Record gives both halves the same number.
    const bool lineFits = entry.frontLine == 0 || entry.frontLine == lineNumber;
    const bool otherHalfIsBack = half == Half::Front;
    const bool free = request.passRack == 0 && entry.carrierMask == 0 && lineFits &&
                      m_checks.SameArrangementAsOthers(system);
    const bool transfersAllowed = m_checks.HalfFreeOfTransfer(system, otherHalfIsBack) &&
                                  m_checks.KnitTransferAllowed(system, true);
    // Systems fill in ascending order: one is refused as soon as a later system holds a line.
    // System 1 therefore needs both 2 and 3 empty, and system 2 needs 3 empty.
    if (system == 1) {
        return free && request.System(2).frontLine == 0 && request.System(3).frontLine == 0 &&
               (m_state.arrangementFlag != 0 || hint == 0 || hint == 1) && transfersAllowed;
    }
    // The arrangement flag holds the pass to system 1, so a code that system 1 refuses leads to a
    // new page.
    if (m_state.arrangementFlag != 0) {
        return false;
    }
    const bool bedChange = lineKind == linekind::BedChange;
    return m_checks.PageClashFree(width, system) &&
           m_checks.CanShareRacking(system, bedChange, true) &&
           (!bedChange || m_checks.LowerSystemsUnracked(system)) && free &&
           (system == SystemCount || request.System(system + 1).frontLine == 0) &&
           (hint == 0 || hint == system) && transfersAllowed;
}

void LineAssignment::Record(int system, int lineKind, Half half, std::uint8_t code,
                            int lineNumber) {
    auto& entry = m_state.rowRequest.System(system);
    // One bit for each code, so code 5 sets 0x20. The masks are added to, which lets several codes
    // of a line gather in one half.
    const auto bit = static_cast<std::uint16_t>(1u << (code & 0x0F));
    if (half == Half::Front) {
        entry.frontKnitMask |= bit;
        entry.frontState = 2;
    } else {
        entry.backKnitMask |= bit;
        entry.backState = 2;
    }
    // Beyond 16 bits the page writer refuses the line number instead of
    // naming a wrong line.
    entry.frontLine = SaturatedWord(lineNumber);
    entry.backLine = entry.frontLine;
    m_state.StampRows(entry);
    m_state.rowRequest.noRacking[static_cast<std::size_t>(system - 1)] =
        lineKind == linekind::BedChange ? 1 : 0;
}

// True only when the same code is selected on both beds: code 5 in both masks meets, code 4 in
// front and 5 at the back do not. A mask counts only while its half has a state.
bool LineAssignment::KnitsOnBothBeds(int system) const {
    const auto& entry = m_state.rowRequest.System(system);
    const int back = entry.backState != 0 ? entry.backKnitMask : 0;
    const int front = entry.frontState != 0 ? entry.frontKnitMask : 0;
    return (back & front) != 0;
}

bool LineAssignment::WouldTake(int system, int lineNumber) const {
    const auto& request = m_state.rowRequest;
    const auto& entry = request.System(system);
    for (int other = 1; other <= SystemCount; ++other) {
        if (other != system && KnitsOnBothBeds(other)) {
            return false;
        }
    }
    return request.passRack == 0 && entry.carrierMask == 0 &&
           (entry.frontLine == 0 || entry.frontLine == lineNumber);
}

bool LineAssignment::AssignAlternateNeedles(int lineKind, std::span<const std::uint8_t> rowColours,
                                            int width, const Selection& line, int lineNumber,
                                            int oneByOne) {
    int hint = 0;
    int start = 0;
    // The predicted page's parity decides the end from which the first coded needle is sought, and
    // that needle's parity forms the first selection. With codes on needles 2 to 5, an even page
    // starts at 5 and takes 3 and 5 first; an odd page starts at 2 and takes 2 and 4.
    if (PredictPage(lineNumber, hint) % 2 == 0) {
        start = width - 1;
        while (start > 0 && PatLineList::GetNibble(line, start) == 0) {
            --start;
        }
    } else {
        while (start + 1 < width && PatLineList::GetNibble(line, start) == 0) {
            ++start;
        }
    }
    const int parity = start % 2;
    Selection first = line;
    Selection second = line;
    for (int i = 0; i < width; ++i) {
        if (i % 2 == parity) {
            // Only a oneByOne of 1 takes the first selection's needles out of the second; with
            // another value the second selection remains the whole line.
            if (oneByOne == 1) {
                SetNibble(second, i, 0);
            }
        } else {
            SetNibble(first, i, 0);
        }
    }
    return AssignFirstSelection(lineKind, rowColours, width, first, lineNumber, hint, false) &&
           AssignIfAnyCode(lineKind, rowColours, width, second, lineNumber, hint);
}

bool LineAssignment::AssignByColourGroups(int lineKind, std::span<const std::uint8_t> rowColours,
                                          int width, const Selection& line, int lineNumber,
                                          int oneByOne) {
    int hint = 0;
    const Selection first = GroupSelection(lineKind, rowColours, width, line);
    Selection second = line;
    // As with alternate needles, the second selection is the remainder only for a oneByOne of 1,
    // otherwise the full line.
    if (oneByOne == 1) {
        for (int i = 0; i < width; ++i) {
            if (PatLineList::GetNibble(first, i) != 0) {
                SetNibble(second, i, 0);
            }
        }
    }
    return AssignFirstSelection(lineKind, rowColours, width, first, lineNumber, hint, true) &&
           AssignIfAnyCode(lineKind, rowColours, width, second, lineNumber, hint);
}

// Walks the row by colour group and keeps, for each group, the needles whose code equals that of
// the group's starting needle. With codes 6, 7, 6, 7 in one group and no offset, needles 0 and 2
// are kept; for side 'L' the start is at the right end, so 1 and 3 are.
LineAssignment::Selection LineAssignment::GroupSelection(int lineKind,
                                                         std::span<const std::uint8_t> rowColours,
                                                         int width, const Selection& line) const {
    const bool rackKind = lineKind == linekind::RackKind;
    const auto action = [&](int needle) -> const tagCntColorAction& {
        return m_state.colourActions[needlerow::At(rowColours, needle)];
    };
    const auto offset = [&](int needle) {
        return rackKind ? GetRackOffset(needlerow::At(rowColours, needle)) : 0;
    };
    Selection first(line.size());
    std::vector<bool> consumed(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        if (consumed[static_cast<std::size_t>(i)] || (rackKind && action(i).rackKind == 0)) {
            continue;
        }
        // The row is indexed by needle but the line by racked position: with an offset of -2, the
        // code of needle 10 stands at 8.
        if (PatLineList::GetNibble(line, i + offset(i)) == 0) {
            continue;
        }
        const int x = needlerow::At(rowColours, i);
        const std::uint8_t side = action(i).rackSide;
        const auto isMember = [&](int j) {
            return !consumed[static_cast<std::size_t>(j)] &&
                   m_colours.SameLineGroup(lineKind, needlerow::At(rowColours, j), x) &&
                   (!rackKind || action(j).rackSide == side);
        };
        // A member is consumed even when its code differs from the run's, so it cannot start a
        // group of its own and is left to the second selection. A member whose target lies off the
        // line is not consumed.
        const auto take = [&](int j, std::uint8_t runCode) {
            const int target = j + offset(j);
            if (!isMember(j) || target < 0 || target >= width) {
                return;
            }
            consumed[static_cast<std::size_t>(j)] = true;
            if (PatLineList::GetNibble(line, target) == runCode) {
                SetNibble(first, target, runCode);
            }
        };
        if (side == 'L') {
            int last = width - 1;
            while (last >= i && !isMember(last)) {
                --last;
            }
            if (last < i) {
                continue;
            }
            const std::uint8_t runCode = PatLineList::GetNibble(line, last + offset(last));
            for (int j = last; j >= i; --j) {
                take(j, runCode);
            }
        } else {
            const std::uint8_t runCode = PatLineList::GetNibble(line, i + offset(i));
            for (int j = i; j < width; ++j) {
                take(j, runCode);
            }
        }
    }
    return first;
}

bool LineAssignment::AssignFirstSelection(int lineKind, std::span<const std::uint8_t> rowColours,
                                          int width, const Selection& first, int lineNumber,
                                          int& hint, bool hintSkipsSystemOne) {
    if (!HoldsCode(first, width)) {
        return true;
    }
    const AssignResult result =
        AssignLineToSystems(lineKind, rowColours, width, first, lineNumber, hint);
    if (result == AssignResult::PageWriteFailed) {
        return false;
    }
    // The second selection is aimed at the following system, 3 leading back to 1. A hint of 0
    // means nothing was assigned and stays 0.
    if (hint != 0) {
        hint = NextSystem(hint);
    }
    // A hint of 1 would rule out systems 2 and 3; 0 lets the second selection try them all.
    if (hintSkipsSystemOne && m_state.settings.fbTransfer && hint == 1) {
        hint = 0;
    }
    // With the pass held to system 1, the page is closed here so that the second selection does
    // not join the first in that system.
    if (m_state.arrangementFlag != 0 && result == AssignResult::Assigned) {
        return m_writer.WritePage(0);
    }
    return true;
}

// A selection without codes counts as success and leaves the hint alone.
bool LineAssignment::AssignIfAnyCode(int lineKind, std::span<const std::uint8_t> rowColours,
                                     int width, const Selection& selection, int lineNumber,
                                     int& hint) {
    if (!HoldsCode(selection, width)) {
        return true;
    }
    return AssignLineToSystems(lineKind, rowColours, width, selection, lineNumber, hint) !=
           AssignResult::PageWriteFailed;
}

std::vector<std::uint8_t> LineAssignment::Packed(std::span<const std::uint8_t> line, int width) {
    std::vector<std::uint8_t> packed(PackedBytes(width));
    std::copy_n(line.begin(), std::min(line.size(), packed.size()), packed.begin());
    // For an odd width, index `width` is the unused low nibble of the last byte: for width 5,
    // needle 5 in byte 2.
    if (width % 2 == 1) {
        SetNibble(packed, width, 0);
    }
    return packed;
}

// The two codes need not be equal; any two neighbours that are both coded count. A line of fewer
// than two needles never touches.
bool LineAssignment::Touches(std::span<const std::uint8_t> line, int width) {
    for (int i = 0; i + 1 < width; ++i) {
        if (PatLineList::GetNibble(line, i) != 0 && PatLineList::GetNibble(line, i + 1) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace pellok
