/*
 * Places the racked transfers of one line on the systems of the current page and writes a page
 * when no system can take them. ArrangeRackedTransfers gathers the needles into groups by racking
 * code, and by bed if the settings ask for it. Each group goes to ArrangeTransferGroup, either
 * directly or through SplitTransferGroup, which may place it in two selections. ChooseSystem reads
 * the shared row request that Record fills, so earlier placements bear on later choices. A failed
 * page write ends the work with false.
 */
#include "cntcompiler/engine/RackedTransferArrangement.h"

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatLineList.h"

#include <algorithm>
#include <array>

namespace pellok {
namespace {

constexpr int HighestRackCode = 14;
// RackingDiffers compares with >=, so states above 2 count as transfers too.
constexpr std::uint8_t TransferState = 2;

std::uint8_t CodeAt(std::span<const std::uint8_t> line, int needle) {
    return PatLineList::GetNibble(line, needle);
}

// Grouping only takes codes away, so the racking codes of the needles that
// could be placed at the start are the only ones worth a walk. A needle
// beyond the racking codes or the transfer colours has neither.
std::array<bool, HighestRackCode + 1> RackCodesToWalk(std::span<const std::uint8_t> rackingCodes,
                                                      std::span<const std::uint8_t> transferColours,
                                                      int width,
                                                      std::span<const std::uint8_t> codeLine) {
    std::array<bool, HighestRackCode + 1> walked{};
    const std::size_t needles =
        std::min({static_cast<std::size_t>(width), rackingCodes.size(), transferColours.size()});
    for (std::size_t i = 0; i < needles; ++i) {
        const std::uint8_t rackCode = rackingCodes[i];
        // The range test comes first because the code is also the index into the 15 flags: 0 and
        // anything above 14 are passed over.
        if (rackCode >= 1 && rackCode <= HighestRackCode && transferColours[i] != 0 &&
            CodeAt(codeLine, static_cast<int>(i)) != 0) {
            walked[rackCode] = true;
        }
    }
    return walked;
}

}  // namespace

RackedTransferArrangement::RackedTransferArrangement(CompileState& state,
                                                     const RowRequestChecks& checks,
                                                     const LineAssignment& assignment,
                                                     CntPageWriter& writer)
    : m_state(state),
      m_colours(state.colourActions),
      m_checks(checks),
      m_assignment(assignment),
      m_writer(writer) {}

bool RackedTransferArrangement::ArrangeRackedTransfers(
    std::span<const std::uint8_t> rackingCodes, std::span<const std::uint8_t> transferColours,
    int width, std::span<const std::uint8_t> codeLine, int lineNumber, int splitMode) {
    // This has to come before the casts to std::size_t: a negative width would become a huge size
    // for groupColours.
    if (width <= 0) {
        return true;
    }
    const auto walked = RackCodesToWalk(rackingCodes, transferColours, width, codeLine);
    if (std::none_of(walked.begin(), walked.end(), [](bool walk) { return walk; })) {
        return true;
    }
    const auto needles = static_cast<std::size_t>(width);
    Line remainder = LineAssignment::Packed(codeLine, width);

    const bool byMoveBed = m_state.settings.fbTransfer;
    const int bedGroups = byMoveBed ? 3 : 1;
    // Going down from 14 decides where a code with mixed racking goes. If code 3 lies on transfer
    // needles racked 5 and 2, and beds are not told apart, all its needles join the group of 5 and
    // none are left for 2.
    for (int rackCode = HighestRackCode; rackCode >= 1; --rackCode) {
        if (!walked[static_cast<std::size_t>(rackCode)]) {
            continue;
        }
        // When beds are told apart, move beds 0, 1 and 2 each get a group of their own; otherwise
        // one pass takes them all.
        for (int bed = 0; bed < bedGroups; ++bed) {
            Line group(remainder.size());
            std::vector<std::uint8_t> groupColours(needles);
            bool grouped = false;
            for (int i = 0; i < width; ++i) {
                const std::uint8_t code = CodeAt(remainder, i);
                const std::uint8_t colour = needlerow::At(transferColours, i);
                if (code == 0 || colour == 0 || needlerow::At(rackingCodes, i) != rackCode ||
                    (byMoveBed && Action(colour).moveBed != bed)) {
                    continue;
                }
                // Record selects by code, one mask bit each, so a code cannot be divided between
                // groups. The search therefore starts at needle 0 and also takes needles that
                // failed the test above, each with its own colour. Clearing them from the
                // remainder keeps a later group from placing the code again.
                for (int j = 0; j < width; ++j) {
                    if (CodeAt(remainder, j) == code) {
                        LineAssignment::SetNibble(group, j, code);
                        groupColours[static_cast<std::size_t>(j)] =
                            needlerow::At(transferColours, j);
                        LineAssignment::SetNibble(remainder, j, 0);
                    }
                }
                grouped = true;
            }
            if (!grouped) {
                continue;
            }
            // Each group starts without a preferred system.
            int hint = 0;
            const bool placed =
                splitMode == 0
                    ? ArrangeTransferGroup(groupColours, width, group, lineNumber, hint)
                    : SplitTransferGroup(groupColours, width, group, lineNumber, splitMode);
            if (!placed) {
                return false;
            }
        }
    }
    return true;
}

// Places each code of the group once, with the racking and bed of the colour on its first needle.
// Every code is tested against the hint as the caller gave it; only at the end does the hint
// become the system used last, and an empty group leaves it alone.
bool RackedTransferArrangement::ArrangeTransferGroup(std::span<const std::uint8_t> transferColours,
                                                     int width,
                                                     std::span<const std::uint8_t> groupLine,
                                                     int lineNumber, int& hint) {
    int lastSystem = 0;
    for (const auto [code, i] : PatLineList::FirstNeedles(groupLine, width)) {
        const auto& action = Action(needlerow::At(transferColours, i));
        int system = ChooseSystem(action.rackCode, action.moveBed, width, lineNumber, hint);
        // System 0 means that none fits: the page is written and the code goes to system 1 without
        // asking again.
        if (system == 0) {
            if (!m_writer.WritePage(0)) {
                return false;
            }
            system = 1;
        }
        Record(system, code, action.rackCode, action.moveBed, lineNumber);
        lastSystem = system;
    }
    if (lastSystem != 0) {
        hint = lastSystem;
    }
    return true;
}

// A group that Touches does not report is placed whole. Otherwise the needles from FirstSelection
// go first, and the second selection is either the rest of the group (split mode 1) or the whole
// group again (other modes).
bool RackedTransferArrangement::SplitTransferGroup(std::span<const std::uint8_t> transferColours,
                                                   int width,
                                                   std::span<const std::uint8_t> groupLine,
                                                   int lineNumber, int splitMode) {
    const Line group = LineAssignment::Packed(groupLine, width);
    int hint = 0;
    if (!LineAssignment::Touches(group, width)) {
        return ArrangeTransferGroup(transferColours, width, group, lineNumber, hint);
    }
    const Line first = FirstSelection(transferColours, width, group, lineNumber);
    if (LineAssignment::HoldsCode(first, width)) {
        if (!ArrangeTransferGroup(transferColours, width, first, lineNumber, hint)) {
            return false;
        }
        // The second selection is steered away from the system just used: 1 gives 2, 2 gives 1 and
        // 3 gives 2. As ChooseSystem refuses a system while a later one holds a line, the step
        // back from 2 or 3 normally leads to a new page.
        if (hint != 0) {
            hint = hint % 2 == 1 ? 2 : 1;
        }
        // With an arrangement ChooseSystem offers system 1 alone, so the hint cannot keep the
        // selections apart and a page between them does.
        if (m_state.arrangementFlag != 0 && !m_writer.WritePage(0)) {
            return false;
        }
    }
    Line second = group;
    if (splitMode == 1) {
        for (int i = 0; i < width; ++i) {
            if (CodeAt(first, i) != 0) {
                LineAssignment::SetNibble(second, i, 0);
            }
        }
    }
    return PlaceIfAnyCode(transferColours, width, second, lineNumber, hint);
}

// Answers the system from 1 to 3 that can take the transfer, or 0 when a new page is needed. Hint
// 0 allows any of them.
int RackedTransferArrangement::ChooseSystem(int rackCode, int moveBed, int width, int lineNumber,
                                            int hint) const {
    const auto& request = m_state.rowRequest;
    const bool arranged = m_state.arrangementFlag != 0;
    const bool rackingDiffers = RackingDiffers(rackCode);
    const bool fromFront = moveBed == FrontBed;
    const auto hintAllows = [hint](int system) { return hint == 0 || hint == system; };
    // The system's other half gives no stitches, and the pass has no
    // knitting that forbids a transfer beside it.
    const auto transferFits = [&](int system) {
        return m_checks.HalfFreeOfTransfer(system, fromFront) &&
               m_checks.KnitTransferAllowed(system, true);
    };
    const auto otherRackingFree = [&](int system) {
        return !HoldsOtherRacking(system, rackCode, lineNumber);
    };

    // System 1 is open only while 2 and 3 hold no line, so a page fills from the first system
    // onwards. The hint is ignored under an arrangement, where a hint of 2 would otherwise rule
    // out every system.
    if (m_checks.SameArrangementAsOthers(1) && request.System(2).backLine == 0 &&
        request.System(3).backLine == 0 && !rackingDiffers && !SelectsBothBeds(2) &&
        !SelectsBothBeds(3) && otherRackingFree(1) && (arranged || hintAllows(1)) &&
        transferFits(1)) {
        return 1;
    }
    if (arranged || rackingDiffers || ChangedLines(1)) {
        return 0;
    }
    if (request.System(3).backLine == 0 && m_checks.SameArrangementAsOthers(2) &&
        m_checks.CanShareRackCode(1, rackCode, width) && !SelectsBothBeds(3) &&
        m_checks.CanShareRacking(2, false, true) && otherRackingFree(2) && hintAllows(2) &&
        transferFits(2)) {
        return 2;
    }
    if (!ChangedLines(2) && m_checks.SameArrangementAsOthers(3) &&
        m_checks.CanShareRackCode(2, rackCode, width) && m_checks.CanShareRacking(3, false, true) &&
        otherRackingFree(3) && hintAllows(3) && transferFits(3)) {
        return 3;
    }
    return 0;
}

// Adds the code to the bed's mask, so several codes can share a system: codes 1 and 3 give 2 | 8 =
// 10. Both line fields get the same number, which keeps ChangedLines false for this entry. Any
// other move bed leaves the request untouched.
void RackedTransferArrangement::Record(int system, std::uint8_t code, int rackCode, int moveBed,
                                       int lineNumber) {
    auto& request = m_state.rowRequest;
    auto& entry = request.System(system);
    const auto bit = static_cast<std::uint16_t>(1U << code);
    if (moveBed == FrontBed) {
        entry.frontState = TransferState;
        entry.frontKnitMask |= bit;
    } else if (moveBed == BackBed) {
        entry.backState = TransferState;
        entry.backKnitMask |= bit;
    } else {
        return;
    }
    entry.frontLine = SaturatedWord(lineNumber);
    entry.backLine = entry.frontLine;
    const auto rack = static_cast<std::uint8_t>(rackCode);
    request.passRack = rack;
    request.systemRack[static_cast<std::size_t>(system - 1)] = rack;
    m_state.StampRows(entry);
}

// A pass racking of 0 is ambiguous: it differs from code 5 only if one of the first three systems
// already transfers. Without such a transfer the page can still take on racking 5.
bool RackedTransferArrangement::RackingDiffers(int rackCode) const {
    const auto& request = m_state.rowRequest;
    if (request.passRack == rackCode) {
        return false;
    }
    return request.passRack != 0 ||
           std::any_of(request.systems.begin(), request.systems.begin() + 3,
                       [](const tagCntSystemEntry& entry) {
                           return entry.frontState >= TransferState ||
                                  entry.backState >= TransferState;
                       });
}

// A system without a back line is free whatever its racking entry says. One in use can be shared
// only with the same racking and the same line, compared in the form in which Record stores it.
bool RackedTransferArrangement::HoldsOtherRacking(int system, int rackCode, int lineNumber) const {
    const auto& entry = m_state.rowRequest.System(system);
    const int systemRack = m_state.rowRequest.systemRack[static_cast<std::size_t>(system - 1)];
    return entry.backLine != 0 &&
           (systemRack != rackCode || entry.backLine != SaturatedWord(lineNumber));
}

bool RackedTransferArrangement::SelectsBothBeds(int system) const {
    const auto& entry = m_state.rowRequest.System(system);
    return (entry.backKnitMask | entry.backAltMask) != 0 &&
           (entry.frontKnitMask | entry.frontAltMask) != 0;
}

// Differing lines count only while the back bed has a state or an alternate kind.
bool RackedTransferArrangement::ChangedLines(int system) const {
    const auto& entry = m_state.rowRequest.System(system);
    return entry.frontLine != entry.backLine && (entry.backState != 0 || entry.backAltKind != 0);
}

// Picks one code for each run of needles that make the same move. With codes 1 2 1 2 on four such
// needles, a scan from the left selects needles 0 and 2, and one from the right selects 1 and 3.
RackedTransferArrangement::Line RackedTransferArrangement::FirstSelection(
    std::span<const std::uint8_t> transferColours, int width, const Line& group,
    int lineNumber) const {
    Line first(group.size());
    std::vector<std::uint8_t> working(static_cast<std::size_t>(std::max(width, 0)));
    for (std::size_t i = 0; i < working.size(); ++i) {
        working[i] = needlerow::At(transferColours, static_cast<int>(i));
    }
    const auto workingAt = [&](int needle) -> std::uint8_t& {
        return working[static_cast<std::size_t>(needle)];
    };
    // A needle already taken into a run has no colour left to match.
    const auto matches = [&](int needle, std::uint8_t colour) {
        return workingAt(needle) != 0 && m_colours.SameMove(workingAt(needle), colour);
    };
    const auto take = [&](int needle, std::uint8_t colour, std::uint8_t runCode) {
        if (!matches(needle, colour)) {
            return;
        }
        // Cleared even if the needle's code is not the run's, so that it cannot start a run of its
        // own; it is then missing from the first selection.
        workingAt(needle) = 0;
        if (CodeAt(group, needle) == runCode) {
            LineAssignment::SetNibble(first, needle, runCode);
        }
    };
    // Side L starts at the rightmost matching needle and R at the leftmost. For any other side the
    // parity of the predicted page decides, even meaning from the right.
    const auto scansFromRight = [&](std::uint8_t colour) {
        switch (Action(colour).rackSide) {
            case 'L':
                return true;
            case 'R':
                return false;
            default:
                return m_assignment.PredictPage(lineNumber, 0) % 2 == 0;
        }
    };

    for (int i = 0; i < width; ++i) {
        // Must be a copy: take sets this needle's working colour to 0 while the run still compares
        // against it.
        const std::uint8_t colour = workingAt(i);
        if (colour == 0 || CodeAt(group, i) == 0) {
            continue;
        }
        if (scansFromRight(colour)) {
            int last = width - 1;
            while (last > i && !matches(last, colour)) {
                --last;
            }
            const std::uint8_t runCode = CodeAt(group, last);
            for (int m = last; m >= i; --m) {
                take(m, colour, runCode);
            }
        } else {
            const std::uint8_t runCode = CodeAt(group, i);
            for (int m = i; m < width; ++m) {
                take(m, colour, runCode);
            }
        }
    }
    return first;
}

// A line without codes counts as placed and leaves the hint as it is.
bool RackedTransferArrangement::PlaceIfAnyCode(std::span<const std::uint8_t> transferColours,
                                               int width, const Line& group, int lineNumber,
                                               int& hint) {
    return !LineAssignment::HoldsCode(group, width) ||
           ArrangeTransferGroup(transferColours, width, group, lineNumber, hint);
}

const tagCntColorAction& RackedTransferArrangement::Action(std::uint8_t colour) const {
    return m_state.colourActions[colour];
}

}  // namespace pellok
