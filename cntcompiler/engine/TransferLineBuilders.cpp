/*
 * Turns the colours of a row into packed lines of needle codes, a nibble per needle, for
 * transfers, racked cable moves, rack kinds and bed changes. Finished lines go to the line
 * assignment; a racked line is stored first and then arranged under the number it got. One-by-one
 * rows take variants that alternate two codes along a run or by needle parity. Scratch rows and
 * the cable plan are members, so the next call of the same builder overwrites them. A line builder
 * returns false when storing or placing a line failed, and true also when the row needs no line.
 */
#include "cntcompiler/engine/TransferLineBuilders.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace pellok {
namespace {

using Row = std::vector<std::uint8_t>;
using needlerow::Needles;

constexpr std::uint8_t FirstFreeCode = 4;
constexpr std::uint8_t CodeLimit = 11;  // codes 4 to 10 go to colours one by one
// Racking codes outside 1 to 14 do not count as moves: HasRackedMove ignores them and the racked
// builders, which count down from here, do not reach them.
constexpr int HighestRackingCode = 14;

std::size_t Index(int needle) {
    return static_cast<std::size_t>(needle);
}

bool IsSided(const tagCntColorAction& action) {
    return action.rackSide == 'L' || action.rackSide == 'R';
}

// Visits the needles of a run from `needle` on: from the right end of the
// row down to it for a colour racked to the left, else up to the right end.
template <typename Visit>
void WalkRun(std::uint8_t rackSide, int needle, int width, Visit visit) {
    if (rackSide == 'L') {
        for (int j = width - 1; j >= needle; --j) {
            visit(j);
        }
    } else {
        for (int j = needle; j < width; ++j) {
            visit(j);
        }
    }
}

// The shared code of a transfer colour once codes 4 to 10 are taken.
std::uint8_t OverflowCode(std::uint8_t transferBed, bool odd) {
    if (transferBed == 1) {
        return odd ? 13 : 11;
    }
    return odd ? 14 : 12;
}

// The code of a needle whose front (or back) half acts in a rack-kind or
// bed-change line; odd positions of a one-by-one line take the second pair.
std::uint8_t HalfCode(bool back, bool odd) {
    if (back) {
        return odd ? 14 : 5;
    }
    return odd ? 13 : 4;
}

// Rack offsets can push a needle past either end of the row; such a needle is dropped. With width
// 10 and offset 2, needle 9 would land on 11 and gets no code.
void SetInside(std::span<std::uint8_t> line, int width, int needle, std::uint8_t code) {
    if (needle >= 0 && needle < width) {
        LineAssignment::SetNibble(line, needle, code);
    }
}

// Whether a needle of `row` holds a colour whose action `codes` accepts:
// asked of every row, which mostly holds long runs of colours it rejects.
template <typename Codes>
bool HoldsColour(std::span<const std::uint8_t> row, const ColourActionTable& actions, Codes codes) {
    // The first needle of a run answers for the whole run, so the action table is read once a run
    // instead of once a needle.
    for (std::size_t run = 0; run < row.size(); run = platform::runEnd(row, run)) {
        if (codes(actions[row[run]])) {
            return true;
        }
    }
    return false;
}

// Kind 1 gets the front codes of HalfCode and kind 2 the back codes; a colour of another kind
// leaves its needles without a code in a rack-kind line.
bool HasRackKind(const tagCntColorAction& action) {
    return action.rackKind == 1 || action.rackKind == 2;
}

// A target bed reads as the loop it asks for.
static_assert(targetbed::Front == FrontLoop && targetbed::Back == BackLoop &&
              targetbed::Both == BothLoops);

// Codes the transfers that bring each needle's `loops` to its target bed
// and moves them there; whether a loop moved, and so the line holds a code.
bool CodeBedChanges(std::span<std::uint8_t> loops, std::span<const std::uint8_t> targets,
                    bool alternateCodes, std::span<std::uint8_t> line) {
    // Needles beyond the shorter of the two spans keep their loops and get no code.
    const auto width = std::min(loops.size(), targets.size());
    bool moved = false;
    // Targets come in runs; a run of one target bed moves a loop only where
    // a needle holds one on the other bed, which a word at a time tells.
    for (std::size_t run = 0; run < width;) {
        const std::size_t end = platform::runEnd(targets.first(width), run);
        const std::uint8_t target = targets[run];
        const bool oneBed = target == targetbed::Front || target == targetbed::Back;
        // With front as bit 0 and back as bit 1, a front target (1) gives 3 & ~1 = 2, the back
        // loop. For targets that are not a single bed this value goes unused, since oneBed already
        // skips the run.
        const auto otherBed = static_cast<std::uint8_t>(BothLoops & ~target);
        if (!oneBed || !needlerow::AnyHolds(loops.subspan(run, end - run), otherBed)) {
            run = end;
            continue;
        }
        for (std::size_t at = run; at < end; ++at) {
            auto& state = loops[at];
            // A loop moves when the needle holds a loop on the other bed
            // only, or on both.
            if ((state | target) != BothLoops) {
                // For a front target (1), states 2 and 3 both give 3 and move. State 0 gives 1 and
                // is skipped because there is no loop, and state 1 gives 1 because the loop is
                // already in place.
                continue;
            }
            const auto i = static_cast<int>(at);
            const bool fromBack = target == targetbed::Front;
            // The pair is chosen by the parity of the needle number, not by the position in the
            // run, so neighbouring runs keep one alternation across the row.
            LineAssignment::SetNibble(line, i, HalfCode(fromBack, alternateCodes && i % 2 != 0));
            // The state becomes exactly the target, so a needle that held loops on both beds ends
            // with one bed occupied. BedChange later writes these states back for the next row.
            state = target;
            moved = true;
        }
        run = end;
    }
    return moved;
}

// Groups 0 to 3 already are bed bits and pass through, as does Keep. From 4 to 9 the even groups
// ask for the front and the odd ones for the back, so 6 gives Front and 7 gives Back; other groups
// ask for no bed.
constexpr std::uint8_t TargetForPassGroup(std::uint8_t passGroup) {
    switch (passGroup) {
        case 0:
        case 1:
        case 2:
        case 3:
        case targetbed::Keep:
            return passGroup;
        case 5:
        case 7:
        case 9:
            return targetbed::Back;
        case 4:
        case 6:
        case 8:
            return targetbed::Front;
        default:
            return targetbed::None;
    }
}

// TargetForPassGroup of every pass group, for a lookup per needle.
constexpr auto PassGroupTargets = [] {
    // The table has an entry for each value a byte can take, so a pass group can index it without
    // a range check.
    std::array<std::uint8_t, 256> targets{};
    for (std::size_t group = 0; group < targets.size(); ++group) {
        targets[group] = TargetForPassGroup(static_cast<std::uint8_t>(group));
    }
    return targets;
}();

// The bed the next row needs of a needle of `colour`; see GetTargetBeds.
std::uint8_t TargetBedOf(const ColourActionTable& actions, std::uint8_t colour, bool skipRacked,
                         bool allBoth) {
    // The colour number itself is replaced here, before the racking test and the lookup, so both
    // of them read the action of the replacement colour. Colour 0 is left alone and keeps the
    // target of an empty needle.
    if (allBoth && colour != 0) {
        colour = targetbed::Both;
    }
    // A skipped racked colour is treated as colour 0, so its needle gets whatever bed the pass
    // group of colour 0 asks for.
    if (skipRacked && actions[colour].rackCode != 0) {
        colour = 0;
    }
    return PassGroupTargets[actions[colour].passGroup];
}

// The codes of one line being built: each colour keeps the code it got
// first, with one map for even and one for odd run positions.
class LineCodes {
public:
    explicit LineCodes(int width) : m_line(LineAssignment::PackedBytes(width)) {}

    std::span<const std::uint8_t> Line() const { return m_line; }
    bool HoldsCode() const { return needlerow::AnyNonZero(m_line); }

    // 0 while the colour has no code.
    std::uint8_t& Entry(std::uint8_t colour, bool odd) { return m_maps[odd ? 1 : 0][colour]; }
    // Seven codes are free in a line. Once 10 is handed out m_next stands at 11, and it moves on
    // no further until Reset.
    bool HasFreeCode() const { return m_next < CodeLimit; }
    // The next of codes 4 to 10, or 0 when they are taken.
    std::uint8_t TakeFreeCode() { return HasFreeCode() ? m_next++ : std::uint8_t{0}; }
    // The colour's code; a colour without one takes a free code, or
    // `overflow` once they are taken, and keeps it.
    std::uint8_t CodeOf(std::uint8_t colour, bool odd, std::uint8_t overflow) {
        // Even and odd positions have separate entries, so a colour met at both takes two free
        // codes. Three such colours use 4 to 9, a fourth gets 10 for the parity met first and the
        // overflow code for the other.
        auto& entry = Entry(colour, odd);
        if (entry == 0) {
            entry = TakeFreeCode();
        }
        if (entry == 0) {
            entry = overflow;
        }
        return entry;
    }

    void Set(int needle, std::uint8_t code) { LineAssignment::SetNibble(m_line, needle, code); }

    // Maps, line and counter have to go back together: an entry left over from the last line would
    // give its colour a code that the new line may hand to another colour. The storage stays in
    // place, so references from Entry and spans from Line remain valid but read zeros.
    void Reset() {
        m_maps = {};
        std::ranges::fill(m_line, std::uint8_t{0});
        m_next = FirstFreeCode;
    }

private:
    // Indexed by parity first and then by colour; 0 marks a missing entry, which works because
    // codes start at 4.
    std::array<std::array<std::uint8_t, 256>, 2> m_maps{};
    std::uint8_t m_next = FirstFreeCode;
    Row m_line;
};

}  // namespace

// A malformed crossing stopped the compile when the row was converted; the
// plan keeps the crossings found before it.
void TransferLineBuilders::CablePlan::Plan(const CableCrossings& cables,
                                           std::span<const std::uint8_t> planRow, int width) {
    needles = std::max(width, 0);
    // The plan object is reused from row to row, so both arrays are zeroed first and no mark of an
    // earlier row stays behind.
    rackingCodes.assign(Needles(width), 0);
    passMarks.assign(Needles(width), 0);
    static_cast<void>(cables.PlanCableRacking(planRow, width, rackingCodes, passMarks));
}

// A row can be reported as racking by AnyRacks and still hold no code from 1 to 14; the second,
// slower scan settles that after the cheap zero test.
bool TransferLineBuilders::CablePlan::HasRackedMove() const {
    // Most rows hold no racking code at all.
    return needlerow::AnyNonZero(rackingCodes) &&
           std::ranges::any_of(rackingCodes, [](std::uint8_t code) {
               return code >= 1 && code <= HighestRackingCode;
           });
}

Row TransferLineBuilders::CablePlan::PassColours(std::span<const std::uint8_t> row,
                                                 int pass) const {
    // Needles that the split does not fill stay 0, and the racked builders pass over colour 0.
    Row colours(row.size());
    CableCrossings::SplitCablePass(needles, row, colours, pass, passMarks);
    return colours;
}

TransferLineBuilders::TransferLineBuilders(CompileState& state, const ColourActionQueries& colours,
                                           const CableCrossings& cables, LineAssignment& assignment,
                                           RackedTransferArrangement& racked)
    : m_state(state),
      m_colours(colours),
      m_cables(cables),
      m_assignment(assignment),
      m_racked(racked),
      m_loops(state.colourActions) {}

bool TransferLineBuilders::BuildTransferLines(std::span<const std::uint8_t> planRow,
                                              std::span<const std::uint8_t> rowColours, int width,
                                              int oneByOne) {
    if (oneByOne != 0) {
        return BuildTransferLines1x1(planRow, rowColours, width, oneByOne);
    }
    const auto row = TransferRow(rowColours, width);
    // Racking is read from planRow and the codes from rowColours. A row with racked crossings goes
    // on even when it holds no plain transfer colour, since its racked lines are still due.
    const bool racked = m_cables.AnyRacks(planRow, width);
    if (!racked && !HoldsTransferColour(row)) {
        return true;
    }
    LineCodes codes(width);
    // The needles of a run share its colour and so its code: a run at a time.
    for (std::size_t run = 0; run < row.size();) {
        const std::size_t end = platform::runEnd(row, run);
        const std::uint8_t colour = row[run];
        const std::uint8_t transferBed = Action(colour).transferBed;
        if (transferBed != 0) {
            // Once the free codes are taken, later colours share the overflow
            // code of their bed without keeping it.
            auto& entry = codes.Entry(colour, false);
            if (entry == 0) {
                entry = codes.TakeFreeCode();
            }
            // For a colour left without an entry, bed 1 gives 13 and other beds give 14. If seven
            // colours hold 4 to 10, an eighth and a ninth colour of bed 1 both get 13.
            const std::uint8_t code = entry != 0 ? entry : OverflowCode(transferBed, true);
            for (std::size_t i = run; i < end; ++i) {
                codes.Set(static_cast<int>(i), code);
            }
        }
        run = end;
    }
    // An empty line is not emitted. The flag travels on so that the first racked line is assigned
    // to systems when no plain line was.
    const bool assigned = codes.HoldsCode();
    if (assigned && !m_assignment.EmitLine(linekind::Transfer, row, width, codes.Line(), 0)) {
        return false;
    }
    return !racked || BuildRackedLines(PlanFor(planRow, width), row, width, assigned);
}

std::span<const std::uint8_t> TransferLineBuilders::TransferRow(
    std::span<const std::uint8_t> rowColours, int width) {
    // The padding buffer is a member because the returned span may refer to it after this call has
    // ended.
    return needlerow::FirstOrPadded(rowColours, width, m_transfers.row);
}

bool TransferLineBuilders::HoldsTransferColour(std::span<const std::uint8_t> row) const {
    return HoldsColour(row, m_state.colourActions,
                       [](const tagCntColorAction& action) { return action.transferBed != 0; });
}

// The result refers to the one shared plan, so it holds until the next call; finish with one row's
// racked lines before planning another.
const TransferLineBuilders::CablePlan& TransferLineBuilders::PlanFor(
    std::span<const std::uint8_t> planRow, int width) {
    m_transfers.plan.Plan(m_cables, planRow, width);
    return m_transfers.plan;
}

bool TransferLineBuilders::BuildRackedLines(const CablePlan& plan,
                                            std::span<const std::uint8_t> row, int width,
                                            bool lineAssigned) {
    if (!plan.HasRackedMove()) {
        return true;
    }
    // The plan's marks split the crossings into two passes. Each pass starts with fresh codes, so
    // needles of different passes do not share a line.
    for (int pass = 0; pass <= 1; ++pass) {
        const Row passColours = plan.PassColours(row, pass);
        LineCodes codes(width);
        // Sends out the line built so far. Setting lineAssigned means that at most one racked line
        // of the row goes through AssignLineToSystems, and none does if the plain line already
        // went. The reset must come last, because codes.Line() is a view of the buffer being
        // cleared.
        const auto finish = [&] {
            if (!FinishRackedLine(plan.rackingCodes, passColours, width, codes.Line(), 0,
                                  !lineAssigned)) {
                return false;
            }
            lineAssigned = true;
            codes.Reset();
            return true;
        };
        // The codes are not reset between racking codes, so one line can gather needles of several
        // of them, and a colour keeps its code from one to the next. ArrangeRackedTransfers
        // receives the racking codes along with the line.
        for (int rackingCode = HighestRackingCode; rackingCode >= 1; --rackingCode) {
            for (int i = 0; i < plan.needles; ++i) {
                const std::uint8_t colour = passColours[Index(i)];
                if (plan.rackingCodes[Index(i)] != rackingCode || colour == 0) {
                    continue;
                }
                auto& entry = codes.Entry(colour, false);
                if (entry == 0) {
                    // The line is full: it goes out and this colour starts the next.
                    if (!codes.HasFreeCode() && !finish()) {
                        return false;
                    }
                    // After finish() the reference still points into the cleared map, so this
                    // gives the colour code 4 in the new line. With seven colours placed on 4 to
                    // 10, the eighth sends that line out and starts the next.
                    entry = codes.TakeFreeCode();
                }
                codes.Set(i, entry);
            }
        }
        // Sends out the last, partly filled line of the pass; a pass without racked needles sends
        // nothing.
        if (codes.HoldsCode() && !finish()) {
            return false;
        }
    }
    return true;
}

bool TransferLineBuilders::BuildTransferLines1x1(std::span<const std::uint8_t> planRow,
                                                 std::span<const std::uint8_t> rowColours,
                                                 int width, int oneByOne) {
    const auto row = TransferRow(rowColours, width);
    const bool racked = m_cables.AnyRacks(planRow, width);
    if (!racked && !HoldsTransferColour(row)) {
        return true;
    }
    const auto needles = static_cast<int>(row.size());
    LineCodes codes(width);
    // A walk from one needle codes the matching needles right across the rest of the row, so the
    // outer loop must skip those it has already dealt with.
    std::vector<bool> handled(row.size());
    for (int i = 0; i < needles; ++i) {
        const std::uint8_t colour = row[Index(i)];
        const auto& action = Action(colour);
        if (handled[Index(i)] || action.transferBed == 0) {
            continue;
        }
        int position = 0;
        // The walk matches needles by transfer bed, so a different colour with the same bed is
        // coded through the entries of the colour that began the walk. A needle that does not
        // match restarts the alternation. Racked to the left, the position counts from the right:
        // three such needles get 4, 5, 4 from right to left when the codes are fresh.
        WalkRun(action.rackSide, i, needles, [&](int j) {
            if (!m_colours.SameTransferBed(row[Index(j)], colour)) {
                position = 0;
                return;
            }
            handled[Index(j)] = true;
            const bool odd = position++ % 2 != 0;
            const std::uint8_t overflow = OverflowCode(action.transferBed, odd);
            if (IsSided(action)) {
                codes.Set(j, codes.CodeOf(colour, odd, overflow));
                return;
            }
            // Colours without a side take no free code but go straight to the overflow pair, which
            // leaves 4 to 10 to the sided ones. Three neighbouring needles of bed 1 get 11, 13,
            // 11.
            auto& entry = codes.Entry(colour, odd);
            if (entry == 0) {
                entry = overflow;
            }
            codes.Set(j, entry);
        });
    }
    if (!m_assignment.EmitLine(linekind::Transfer, row, width, codes.Line(), oneByOne)) {
        return false;
    }
    return !racked || BuildRackedLines1x1(PlanFor(planRow, width), row, width, oneByOne);
}

bool TransferLineBuilders::BuildRackedLines1x1(const CablePlan& plan,
                                               std::span<const std::uint8_t> row, int width,
                                               int oneByOne) {
    for (int pass = 0; pass <= 1; ++pass) {
        const Row passColours = plan.PassColours(row, pass);
        // Kept for a whole pass, so a needle coded by a walk is not visited again as the start of
        // another.
        std::vector<bool> done(row.size());
        for (int rackingCode = HighestRackingCode; rackingCode >= 1; --rackingCode) {
            // Codes start afresh for each racking code, so a one-by-one line holds needles of a
            // single racking code, unlike the lines of BuildRackedLines.
            LineCodes codes(width);
            for (int i = 0; i < plan.needles; ++i) {
                const std::uint8_t colour = passColours[Index(i)];
                if (done[Index(i)] || plan.rackingCodes[Index(i)] != rackingCode || colour == 0) {
                    continue;
                }
                const auto& action = Action(colour);
                // Marks the needle as done and codes it under the colour that began the walk. When
                // the free codes run out it falls back to the overflow code, so a line is not
                // split here.
                const auto code = [&](int needle, bool odd) {
                    done[Index(needle)] = true;
                    codes.Set(needle,
                              codes.CodeOf(colour, odd, OverflowCode(action.transferBed, odd)));
                };
                if (!IsSided(action)) {
                    // Without a side there is no direction to count in, so the parity of the
                    // needle number picks the code.
                    code(i, i % 2 != 0);
                    continue;
                }
                int position = 0;
                WalkRun(action.rackSide, i, plan.needles, [&](int j) {
                    const std::uint8_t other = passColours[Index(j)];
                    // The alternation restarts at an empty needle, at another racking code and at
                    // a colour with a different move, so each unbroken group begins with the even
                    // code.
                    if (plan.rackingCodes[Index(j)] != rackingCode || other == 0 ||
                        !m_colours.SameMove(other, colour)) {
                        position = 0;
                        return;
                    }
                    code(j, position++ % 2 != 0);
                });
            }
            // The last argument is false, so these lines skip the assignment to systems and go
            // straight to the racked arrangement.
            if (codes.HoldsCode() && !FinishRackedLine(plan.rackingCodes, passColours, width,
                                                       codes.Line(), oneByOne, false)) {
                return false;
            }
        }
    }
    return true;
}

bool TransferLineBuilders::FinishRackedLine(std::span<const std::uint8_t> rackingCodes,
                                            std::span<const std::uint8_t> passColours, int width,
                                            std::span<const std::uint8_t> line, int splitMode,
                                            bool assignWhole) {
    // The line is stored once, and its number serves both steps below. Number 0 means that it
    // could not be stored.
    const int number = m_assignment.StoreLine(line, width);
    if (number == 0) {
        return false;
    }
    if (assignWhole) {
        // Only a failed page write stops here; after other results the racked arrangement still
        // runs. The hint starts at 0 and is dropped afterwards.
        int hint = 0;
        if (m_assignment.AssignLineToSystems(linekind::Transfer, passColours, width, line, number,
                                             hint) == AssignResult::PageWriteFailed) {
            return false;
        }
    }
    return m_racked.ArrangeRackedTransfers(rackingCodes, passColours, width, line, number,
                                           splitMode);
}

bool TransferLineBuilders::BuildRackKindLine(std::span<const std::uint8_t> rowColours, int width,
                                             int oneByOne) {
    if (oneByOne != 0) {
        return BuildRackKindLine1x1(rowColours, width, oneByOne);
    }
    const auto row = needlerow::FirstOrPadded(rowColours, width, m_rackKind.row);
    const ColourActionTable& actions = m_state.colourActions;
    if (!HoldsColour(row, actions, HasRackKind)) {
        return true;
    }
    Row& line = m_rackKind.line;
    // The buffer is a member reused between rows, so it is sized and zeroed each time.
    line.assign(LineAssignment::PackedBytes(width), 0);
    for (std::size_t run = 0; run < row.size();) {
        const std::size_t end = platform::runEnd(row, run);
        const std::uint8_t colour = row[run];
        const std::uint8_t kind = actions[colour].rackKind;
        if (HasRackKind(actions[colour])) {
            const int offset = m_assignment.GetRackOffset(colour);
            for (std::size_t i = run; i < end; ++i) {
                // The codes land at the needle shifted by the colour's rack offset: a run on
                // needles 5 to 7 with offset 2 is coded on 7 to 9. Where shifted runs overlap, the
                // one further right in the row overwrites the other.
                SetInside(line, width, static_cast<int>(i) + offset, HalfCode(kind == 2, false));
            }
        }
        run = end;
    }
    // The row goes along unshifted, so it still shows the colours where they were knitted, while
    // the line holds the shifted positions.
    return m_assignment.EmitLine(linekind::RackKind, row, width, line, 0);
}

bool TransferLineBuilders::BuildRackKindLine1x1(std::span<const std::uint8_t> rowColours, int width,
                                                int oneByOne) {
    const auto row = needlerow::FirstOrPadded(rowColours, width, m_rackKind.row);
    if (!HoldsColour(row, m_state.colourActions, HasRackKind)) {
        return true;
    }
    Row& line = m_rackKind.line;
    line.assign(LineAssignment::PackedBytes(width), 0);
    std::vector<bool> handled(row.size());
    for (int i = 0; i < width; ++i) {
        const std::uint8_t colour = row[Index(i)];
        const auto& action = Action(colour);
        if (handled[Index(i)] || !HasRackKind(action)) {
            continue;
        }
        const bool back = action.rackKind == 2;
        const int offset = m_assignment.GetRackOffset(colour);
        if (!IsSided(action)) {
            handled[Index(i)] = true;
            // Parity is taken after the shift, so the code follows the needle that is coded.
            // Needle 3 with offset 3 lands on 6 and gets the even code, 4 for kind 1.
            const int target = i + offset;
            SetInside(line, width, target, HalfCode(back, target % 2 != 0));
            continue;
        }
        int position = 0;
        WalkRun(action.rackSide, i, width, [&](int j) {
            // Here the same colour number is required, not just the same move, because offset and
            // kind were read for this colour.
            if (row[Index(j)] != colour) {
                position = 0;
                return;
            }
            handled[Index(j)] = true;
            // The position advances even where the shifted needle falls outside the row, so
            // dropped needles do not change the alternation of the rest.
            SetInside(line, width, j + offset, HalfCode(back, position++ % 2 != 0));
        });
    }
    return m_assignment.EmitLine(linekind::RackKind, row, width, line, oneByOne);
}

void TransferLineBuilders::GetTargetBeds(std::span<std::uint8_t> targetBeds,
                                         std::span<const std::uint8_t> rowColours, bool enable,
                                         int skipRacked, bool allBoth) const {
    // Beds beyond usedWidth are left as they were, also when targets are disabled.
    const auto beds =
        targetBeds.first(std::min(targetBeds.size(), static_cast<std::size_t>(m_state.usedWidth)));
    if (!enable) {
        std::ranges::fill(beds, targetbed::None);
        return;
    }
    const ColourActionTable& actions = m_state.colourActions;
    // Only the value 1 turns skipping on; other values count as off.
    const bool skip = skipRacked == 1;
    // Looked up for every needle of every row: each colour's bed is worked
    // out once a call, when first met, as a row holds few colours.
    constexpr std::uint8_t Unknown = 0xFF;
    std::array<std::uint8_t, 256> targets;
    targets.fill(Unknown);
    // Fills the table on first use. It is local because the bed of a colour depends on skip and
    // allBoth, which may differ in the next call.
    const auto targetOf = [&](std::uint8_t colour) {
        std::uint8_t& target = targets[colour];
        if (target == Unknown) {
            target = TargetBedOf(actions, colour, skip, allBoth);
        }
        return target;
    };
    const std::size_t known = std::min(beds.size(), rowColours.size());
    const auto colours = rowColours.first(known);
    for (std::size_t run = 0; run < known;) {
        const std::size_t end = platform::runEnd(colours, run);
        std::fill(beds.begin() + static_cast<std::ptrdiff_t>(run),
                  beds.begin() + static_cast<std::ptrdiff_t>(end), targetOf(colours[run]));
        run = end;
    }
    // Needles beyond the given colours count as colour 0, so with 8 colours and 10 beds, beds 8
    // and 9 get the bed of an empty needle.
    std::ranges::fill(beds.subspan(known), targetOf(0));
}

bool TransferLineBuilders::BuildBedChangeLine(std::span<const std::uint8_t> targetBeds,
                                              std::span<std::uint8_t> bedState,
                                              std::span<const std::uint8_t> rowColours, int width,
                                              int oneByOne) {
    if (oneByOne != 0) {
        return BuildBedChangeLine1x1(targetBeds, bedState, rowColours, width, oneByOne);
    }
    // Both variants run the same steps; the last argument alone decides whether odd needles take
    // the second pair of codes.
    return BedChange(targetBeds, bedState, rowColours, width, oneByOne, false);
}

bool TransferLineBuilders::BuildBedChangeLine1x1(std::span<const std::uint8_t> targetBeds,
                                                 std::span<std::uint8_t> bedState,
                                                 std::span<const std::uint8_t> rowColours,
                                                 int width, int oneByOne) {
    return BedChange(targetBeds, bedState, rowColours, width, oneByOne, true);
}

bool TransferLineBuilders::BedChange(std::span<const std::uint8_t> targetBeds,
                                     std::span<std::uint8_t> bedState,
                                     std::span<const std::uint8_t> rowColours, int width,
                                     int oneByOne, bool alternateCodes) {
    const std::span<const std::uint8_t> row =
        needlerow::FirstOrPadded(rowColours, width, m_bedChange.row);
    // The loops are worked on in a separate buffer, because the state before the row is still
    // being read while the state after it is filled in.
    m_bedChange.after.assign(row.size(), 0);
    // This must come before the bed changes: they start from the loops as the row leaves them, not
    // from those of the row before.
    m_loops.Carry(row, needlerow::FirstOrPadded(bedState, width, m_bedChange.before),
                  m_bedChange.after);
    m_bedChange.line.assign(LineAssignment::PackedBytes(width), 0);
    const bool moved = CodeBedChanges(
        m_bedChange.after, needlerow::FirstOrPadded(targetBeds, width, m_bedChange.targets),
        alternateCodes, m_bedChange.line);
    // The state is written back even when no loop moved, since the row itself may have changed it
    // and the next call starts from here. A shorter bedState takes just the needles it has room
    // for.
    std::copy_n(m_bedChange.after.begin(), std::min(m_bedChange.after.size(), bedState.size()),
                bedState.begin());
    // A row whose loops all stay has an empty line, which goes nowhere.
    return !moved ||
           m_assignment.EmitLine(linekind::BedChange, row, width, m_bedChange.line, oneByOne);
}

}  // namespace pellok
