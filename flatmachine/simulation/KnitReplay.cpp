#include "flatmachine/simulation/KnitReplay.h"

#include "flatmachine/import/CntNeedleActions.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <utility>

// The knitting rules of one pass.
namespace velmar {

namespace {

constexpr int OtherBed(int bed) {
    return bed != 0 ? FrontBedIndex : BackBedIndex;
}

int SuspiciousFlag(int bed) {
    return bed != 0 ? FlagSuspiciousBack : FlagSuspiciousFront;
}

int SourceFlag(int bed) {
    return bed != 0 ? FlagTransferSourceBack : FlagTransferSourceFront;
}

// The target flag of a loop that leaves `bed` for the other bed.
int TargetFlag(int bed) {
    return bed != 0 ? FlagTransferToFront : FlagTransferToBack;
}

}  // namespace

// Where one bed's needles read their selection codes in a pass: needle b
// reads selection[b + offset], and only needles from `from` up to (not
// including) `to` can read anything but 0.
struct KnitReplay::BedSweep {
    const std::uint8_t* selection = nullptr;
    int offset = 0;
    int from = 0;
    int to = 0;

    bool Active() const { return from < to; }
};

// What every needle of one pass reads, and the needles its carriers worked.
struct KnitReplay::Pass {
    tagSimulateKnitLine& line;
    std::uint32_t carriers;
    bool descending;
    // By bed and code (modulo 32): what a selected needle does.
    std::array<std::array<std::uint8_t, 32>, 2> actions;
    std::array<BedSweep, 2> beds;
    // No range has both ends: each only takes the first and last needle
    // the carriers work.
    bool rangesOpen = true;
    int firstWorked = -1;
    int lastWorked = -1;  // from the second needle worked on
};

// The action of every code on both beds, decided once for the pass.
std::array<std::array<std::uint8_t, 32>, 2> KnitReplay::PassActions(
    const cntfile::tagPellokSysPage& sys, std::uint32_t carriers, bool frontHoldsKick) {
    std::array<std::array<std::uint8_t, 32>, 2> actions{};
    for (const int bed : {FrontBedIndex, BackBedIndex}) {
        const bool front = bed == FrontBedIndex;
        const std::uint32_t mask1 = front ? sys.frontSelectWord0 : sys.backSelectWord0;
        const std::uint32_t mask2 = front ? sys.frontSelectWord1 : sys.backSelectWord1;
        const std::uint32_t otherMask2 = front ? sys.backSelectWord1 : sys.frontSelectWord1;
        const int cam = front ? sys.frontActionCode : sys.backActionCode;
        const int otherCam = front ? sys.backActionCode : sys.frontActionCode;
        for (std::size_t code = 0; code < 32; ++code) {
            const std::uint32_t bit = 1u << code;
            const bool otherHit = (otherMask2 & bit) != 0;
            int action = 0;
            if ((mask1 & bit) != 0) {
                action = DecideAction(false, cam, otherHit, otherCam, carriers, frontHoldsKick);
            } else if ((mask2 & bit) != 0) {
                action = DecideAction(true, cam, otherHit, otherCam, carriers, frontHoldsKick);
            }
            actions[static_cast<std::size_t>(bed)][code] = static_cast<std::uint8_t>(action);
        }
    }
    return actions;
}

bool KnitReplay::ReplayPass(bool upward, tagSimulateKnitLine& line,
                            const cntfile::tagPellokCntPage& page,
                            const cntfile::tagPellokSysPage& sys, int system) {
    std::fill(m_frontSelection.begin(), m_frontSelection.end(), 0);
    std::fill(m_backSelection.begin(), m_backSelection.end(), 0);
    SelectRow(m_frontSelection, sys.frontPatLine, sys.frontSelectWord0, sys.frontSelectWord1);
    SelectRow(m_backSelection, sys.backPatLine, sys.backSelectWord0, sys.backSelectWord1);

    const std::uint32_t carriers = sys.GetHighByte();
    m_ranges = {};
    m_rangeCount = 0;
    // Machines with one or two systems keep the ranges in the page, the
    // others in the YTX record the page names.
    if (page.intarsia == cntfile::tagPellokCntPage::IntarsiaYtx) {
        if (m_systems <= 2) {
            ReadPageRanges(page, carriers, system);
        } else if (!ReadYtxRanges(page.ytxIndex, carriers, system)) {
            return false;
        }
    }
    if (m_rangeCount == 0) {
        m_ranges[0].Yarns = carriers;
        m_rangeCount = 1;
    } else {
        AdjustRanges(upward);
    }
    DeselectOutsideRanges();

    m_lastLinkPos = m_needleCount;
    m_lastLinkBed = FrontBedIndex;
    const bool frontHoldsKick =
        platform::findByte(m_frontSelection, 0, 15) < m_frontSelection.size();
    Pass pass{line, carriers, !upward, PassActions(sys, carriers, frontHoldsKick), {}};
    pass.beds[FrontBedIndex] = Sweep(m_frontSelection, line.FrontShift);
    pass.beds[BackBedIndex] = Sweep(m_backSelection, -line.BackShift);
    const auto ranges = std::span(m_ranges).first(static_cast<std::size_t>(m_rangeCount));
    pass.rangesOpen = std::none_of(ranges.begin(), ranges.end(),
                                   [](const tagSimulateYarnRange& r) { return r.HasBothEnds(); });
    const int d = line.GetRackDistance();
    const int leftShift = line.IsRackLeft() == 1 ? -d - (line.IsQuarterOne() ? 1 : 0) : d;
    // Front position p faces back position p + leftShift; only the
    // positions where a bed can select something are swept.
    const bool front = pass.beds[FrontBedIndex].Active();
    const bool back = pass.beds[BackBedIndex].Active();
    int from = m_needleCount + d;
    int to = -d;
    if (front) {
        from = std::min(from, pass.beds[FrontBedIndex].from);
        to = std::max(to, pass.beds[FrontBedIndex].to);
    }
    if (back) {
        from = std::min(from, pass.beds[BackBedIndex].from - leftShift);
        to = std::max(to, pass.beds[BackBedIndex].to - leftShift);
    }
    from = std::max(from, -d);
    to = std::min(to, m_needleCount + d);
    if (front != back) {
        // One bed acts: back needle b is swept at position b - leftShift.
        if (front) {
            SweepOneBed<FrontBedIndex>(pass, from, to, leftShift);
        } else {
            SweepOneBed<BackBedIndex>(pass, from + leftShift, to + leftShift, -leftShift);
        }
    } else if (upward) {
        for (int p = from; p < to; ++p) {
            if (front) {
                PassNeedle<FrontBedIndex>(pass, p, p + leftShift);
            }
            if (back) {
                PassNeedle<BackBedIndex>(pass, p + leftShift, p);
            }
        }
    } else {
        for (int p = to - 1; p >= from; --p) {
            if (back) {
                PassNeedle<BackBedIndex>(pass, p + leftShift, p);
            }
            if (front) {
                PassNeedle<FrontBedIndex>(pass, p, p + leftShift);
            }
        }
    }
    NoteRangeEnds(pass);
    if (carriers != 0) {
        MarkRangeEnds();
    }
    return true;
}

// The needles of a bed whose selection entry, `offset` from the needle,
// holds a code: those between the first and the last code.
KnitReplay::BedSweep KnitReplay::Sweep(const std::vector<std::uint8_t>& selection,
                                       int offset) const {
    // Long runs of 0 (the margins, a bed that selects nothing) are passed
    // over sixteen bytes at a time.
    const std::span<const std::uint8_t> codes(selection);
    if (codes.empty()) {
        return {};
    }
    const std::size_t first = codes.front() != 0 ? 0 : platform::runEnd(codes, 0);
    if (first == codes.size()) {
        return {};
    }
    const std::size_t last =
        codes.back() != 0 ? codes.size() - 1 : platform::runStart(codes, codes.size()) - 1;
    const auto firstEntry = static_cast<int>(first);
    const auto lastEntry = static_cast<int>(last);
    return {.selection = selection.data(),
            .offset = offset,
            .from = std::max(firstEntry - offset, 0),
            .to = std::min(lastEntry + 1 - offset, static_cast<int>(m_needleCount))};
}

// The pass over the needles from `from` up to (not including) `to` of the
// only bed that acts, in the pass's direction; needle b faces position
// b + shift of the other bed. Without transfers and picks no loop of the
// other bed can be new, so runs of needles that knit need no facing check.
template <int Bed>
void KnitReplay::SweepOneBed(Pass& pass, int from, int to, int shift) {
    const BedSweep& sweep = pass.beds[Bed];
    from = std::max(from, sweep.from);
    to = std::min(to, sweep.to);
    if (from >= to) {
        return;
    }
    const auto& actions = pass.actions[Bed];
    const bool knitRuns = pass.carriers != 0 && pass.rangesOpen &&
                          std::none_of(actions.begin(), actions.end(),
                                       [](std::uint8_t a) { return a == 3 || a == 4; });
    std::array<bool, 256> knits{};
    for (std::size_t code = 1; code < knits.size(); ++code) {
        const std::uint8_t action = actions[code % 32];
        knits[code] = knitRuns && code != 15 && (action == 1 || action == 5);
    }
    const int step = pass.descending ? -1 : 1;
    const int end = pass.descending ? from - 1 : to;
    const std::uint8_t* codes = sweep.selection + sweep.offset;
    // A long run of one code is passed over at once.
    const std::span<const std::uint8_t> row(codes + from, static_cast<std::size_t>(to - from));
    const auto next = [&row, from, step](int b) {
        const auto place = static_cast<std::size_t>(b - from);
        return from + (step > 0 ? static_cast<int>(platform::stepOver(row, place))
                                : static_cast<int>(platform::stepBack(row, place + 1)) - 1);
    };
    for (int b = pass.descending ? to - 1 : from; b != end;) {
        int runEnd = b;
        while (runEnd != end && knits[codes[runEnd]]) {
            runEnd = next(runEnd);
        }
        if (runEnd == b) {
            PassNeedle<Bed>(pass, b, b + shift);
            b += step;
            continue;
        }
        KnitRun<Bed>(pass, b, runEnd, step);
        b = runEnd;
    }
}

// The needles from b up to (not including) `end` by `step`, which all knit
// with the pass's carriers on no range: each does what MakeLoop does. The
// links go first, in the order of the pass; then each field of the run's
// needles is set in one pass over its array.
template <int Bed>
void KnitReplay::KnitRun(Pass& pass, int b, int end, int step) {
    constexpr int other = OtherBed(Bed);
    constexpr auto kBed = static_cast<std::size_t>(Bed);
    constexpr std::uint32_t kOld = 1u << OldLoopFlag(Bed);
    constexpr std::uint32_t kOtherOld = 1u << OldLoopFlag(other);
    constexpr std::uint32_t kCleared = kOld | 1u << BedFlag(FlagOverlapFront, Bed);
    const auto at = [](int p) { return static_cast<std::size_t>(p); };
    const int lastNeedle = end - step;
    if (pass.firstWorked < 0) {
        pass.firstWorked = b;
        if (lastNeedle != b) {
            pass.lastWorked = lastNeedle;
        }
    } else {
        pass.lastWorked = lastNeedle;
    }
    const int low = std::min(b, lastNeedle);
    const int high = std::max(b, lastNeedle) + 1;
    std::fill(m_needles.yarns.begin() + low, m_needles.yarns.begin() + high, pass.carriers);

    if (m_links.NoneListed()) {
        LinkRun<Bed>(pass, b, end, step);
    } else {
        LinkRunThroughIndex<Bed>(pass, b, end, step);
    }
    m_lastLinkPos = lastNeedle;
    m_lastLinkBed = Bed;

    std::uint32_t* flags = m_needles.flags.data();
    std::uint8_t* loops = m_needles.loops.data();
    std::uint32_t* stitchNos = m_needles.stitchNos[kBed].data();
    const std::uint32_t firstNo = m_stitchCounter + 1;
    // Worked as numbers, not branches, so that several needles go at a time.
    for (int p = low; p < high; ++p) {
        const std::uint32_t f = flags[at(p)];
        const std::uint32_t noOld = (f & (kOld | kOtherOld)) == 0 ? 1u : 0u;
        const std::uint32_t otherEmpty = LoopCode(loops[at(p)], other) == LoopEmpty ? 1u : 0u;
        flags[at(p)] = (f & ~kCleared) | (noOld & otherEmpty) << BedFlag(FlagAddedFront, Bed);
    }
    for (int p = low; p < high; ++p) {
        loops[at(p)] = WithLoopCode(loops[at(p)], Bed, LoopKnit);
    }
    // The numbers count on from b in the order of the pass; written without
    // a product by `step`, which the vector instructions have not.
    if (step > 0) {
        for (int p = low; p < high; ++p) {
            stitchNos[at(p)] = firstNo + static_cast<std::uint32_t>(p - b);
        }
    } else {
        for (int p = low; p < high; ++p) {
            stitchNos[at(p)] = firstNo + static_cast<std::uint32_t>(b - p);
        }
    }
    m_stitchCounter += static_cast<std::uint32_t>(high - low);
}

// The links of a knitting run while no link word is listed: then no word
// but a neighbour's names a needle of the run, and the words of the run's
// own needles are all written here, so only the outer neighbours' words
// can be left to unlink. The first needle unlinks and links as MakeLoop
// does; the last unlinks before the needle before it links to it; then
// every needle but the last links to the next.
template <int Bed>
void KnitReplay::LinkRun(Pass& pass, int b, int end, int step) {
    constexpr auto kBed = static_cast<std::size_t>(Bed);
    const LinkWords links = m_needles.Links();
    const auto at = [](int p) { return static_cast<std::size_t>(p); };
    const int lastNeedle = end - step;
    const auto unlinkOld = [&](int p) {
        if (Needle(p).HasOldLoop(Bed)) {
            links[kBed][at(p)] = 0;
            m_links.Unlink(links, Bed, p);
        }
    };
    unlinkOld(b);
    Link(Bed, b, pass.descending);
    if (lastNeedle == b) {
        return;
    }
    unlinkOld(lastNeedle);
    // Needle q links to q + step: every needle of the run but the last,
    // taken from the low end up, so that the compiler writes several
    // words at a time.
    std::uint16_t* words = links[kBed].data();
    const int low = step > 0 ? b : lastNeedle + 1;
    const int high = step > 0 ? lastNeedle : b + 1;
    for (int q = low; q < high; ++q) {
        words[at(q)] = LinkWord(Bed, q + step, pass.descending);
    }
}

// The same through the index, needle by needle: a needle's neighbours
// inside the run are written here after it, so only the first and the last
// needle unlink their neighbours' words.
template <int Bed>
void KnitReplay::LinkRunThroughIndex(Pass& pass, int b, int end, int step) {
    constexpr auto kBed = static_cast<std::size_t>(Bed);
    const LinkWords links = m_needles.Links();
    const int lastNeedle = end - step;
    for (int p = b; p != end; p += step) {
        if (Needle(p).HasOldLoop(Bed)) {
            links[kBed][static_cast<std::size_t>(p)] = 0;
            if (p == b || p == lastNeedle) {
                m_links.Unlink(links, Bed, p);
            } else {
                m_links.UnlinkListed(links, Bed, p);
            }
        }
        if (p == b) {
            Link(Bed, p, pass.descending);
        } else {
            m_links.Set(links, Bed, p - step, LinkWord(Bed, p, pass.descending));
        }
    }
}

// One needle b of `Bed`, facing position c of the other bed.
template <int Bed>
void KnitReplay::PassNeedle(Pass& pass, int b, int c) {
    const BedSweep& sweep = pass.beds[Bed];
    if (b < sweep.from || b >= sweep.to) {
        return;
    }
    const std::uint8_t code = sweep.selection[static_cast<std::size_t>(b + sweep.offset)];
    if (code == 0) {
        return;
    }
    NoteYarns(pass, b);
    const int action = pass.actions[Bed][code % 32];
    if (action == 0) {
        return;
    }
    Needle(b).SetFlag(BedFlag(FlagOverlapFront, Bed), false);
    switch (action) {
        case 1:
        case 5:
            if (code == 15) {
                Needle(b).SetFlag(BedFlag(FlagKickFront, Bed));
                return;
            }
            MakeLoop<Bed>(pass, b, c, LoopKnit);
            return;
        case 2:
        case 6:
            if (pass.carriers == 0) {
                if (InRange(c)) {
                    Needle(c).SetFlag(BedFlag(FlagTuckNoYarnFront, Bed));
                }
                return;
            }
            MakeLoop<Bed>(pass, b, c, LoopTuck);
            return;
        case 3:
            Transfer(pass, Bed, b, c);
            return;
        case 4:
            Pick(pass, Bed, b, c);
            return;
        default:
            return;
    }
}

// The carriers that work needle b, and the needles each range reaches.
inline void KnitReplay::NoteYarns(Pass& pass, int b) {
    NeedleRef needle = Needle(b);
    needle.SetYarns(pass.carriers);
    if (pass.carriers == 0) {
        return;
    }
    (pass.firstWorked < 0 ? pass.firstWorked : pass.lastWorked) = b;
    if (pass.rangesOpen) {
        return;
    }
    bool cleared = false;
    for (int i = 0; i < m_rangeCount; ++i) {
        tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(i)];
        if (!range.HasBothEnds()) {
            continue;
        }
        if (!cleared) {
            needle.SetYarns(0);
            cleared = true;
        }
        if (b == range.From) {
            range.First = b;
        }
        if (b == range.To) {
            range.Last = b;
        }
        const bool between =
            pass.descending ? range.From >= b && b >= range.To : range.From <= b && b <= range.To;
        if (between) {
            needle.SetYarns(needle.Yarns() | range.Yarns);
        }
    }
}

// A range without both ends reaches from the first needle the carriers
// worked in the pass to the last.
void KnitReplay::NoteRangeEnds(const Pass& pass) {
    for (int i = 0; i < m_rangeCount; ++i) {
        tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(i)];
        if (!range.HasBothEnds()) {
            range.First = pass.firstWorked;
            range.Last = pass.lastWorked;
        }
    }
}

// What a selected needle does: 0 nothing, 1 knit, 2 tuck, 3 transfer, 4
// pick, 5 knit and 6 tuck by the second mask.
int KnitReplay::DecideAction(bool second, int cam, bool otherHit, int otherCam,
                             std::uint32_t carriers, bool frontHoldsKick) {
    if (second) {
        switch (cam) {
            case 10:
            case 13:
                return 2;
            case 11:
            case 14:
                return 6;
            case 12:
            case 15:
                return 5;
            default:
                return 0;
        }
    }
    // The first mask decides as the machine-file import reads it.
    const auto half = [](int action) {
        return cntneedle::BedHalf{
            .action = static_cast<std::uint8_t>(action), .select0 = 0, .select1 = 0};
    };
    return cntneedle::SelectedType(half(cam), half(otherCam), otherHit, carriers != 0,
                                   frontHoldsKick);
}

// A knit or tuck: an old loop is knocked over first; without carriers the
// knit leaves no loop.
template <int Bed>
void KnitReplay::MakeLoop(Pass& pass, int b, int c, int code) {
    constexpr int other = OtherBed(Bed);
    NeedleRef needle = Needle(b);
    const bool hadOld = needle.HasOldLoop(Bed);
    if (hadOld) {
        ClearLoop(Bed, b);
    }
    if (pass.carriers == 0) {
        needle.SetLoop(Bed, LoopKnitNoYarn);
        return;
    }
    needle.SetLoop(Bed, code);
    needle.SetStitchNo(Bed, NextStitchNo());
    Link(Bed, b, pass.descending);
    if (!hadOld && !needle.HasOldLoop(other) && needle.GetLoop(other) == LoopEmpty) {
        needle.SetFlag(BedFlag(FlagAddedFront, Bed));
    }
    FacingCheck<Bed>(pass, b, c);
}

void KnitReplay::Transfer(Pass& pass, int bed, int b, int c) {
    const int other = OtherBed(bed);
    Needle(b).SetFlag(SourceFlag(bed));
    if (InRange(c)) {
        Needle(c).SetFlag(TargetFlag(bed));
    } else {
        Needle(b).SetFlag(SuspiciousFlag(bed));
        m_errorFound = true;
    }
    pass.line.SetLineFlag(LineTransferred);
    TransferConflictCheck(pass, bed, b);
    if (!Needle(b).HasOldLoop(bed) || !Needle(b).HoldsLoop(bed)) {
        ClearLoop(bed, b);
        Needle(b).SetFlag(SuspiciousFlag(bed));
        m_errorFound = true;
        return;
    }
    if (InRange(c)) {
        if (Needle(c).HasOldLoop(other)) {
            ClearLoop(other, c);
            Needle(c).SetFlag(BedFlag(FlagOverlapFront, other));
        }
        MoveLoop(bed, b, c);
    }
    ClearLoop(bed, b);
}

// The old loop moves to the facing needle and a new loop is knitted in its place.
void KnitReplay::Pick(Pass& pass, int bed, int b, int c) {
    const int other = OtherBed(bed);
    if (InRange(c)) {
        Needle(c).SetFlag(BedFlag(FlagOverlapFront, other), false);
        if (Needle(c).HasOldLoop(other)) {
            ClearLoop(other, c);
        }
        if (Needle(b).GetLoop(bed) == LoopEmpty) {
            Needle(b).SetFlag(SuspiciousFlag(bed));
            m_errorFound = true;
        } else {
            MoveLoop(bed, b, c);
        }
        Needle(b).SetFlag(SourceFlag(bed));
        Needle(c).SetFlag(TargetFlag(bed));
    }
    ClearLoop(bed, b);
    pass.line.SetLineFlag(LineTransferred);
    TransferConflictCheck(pass, bed, b);
    Needle(b).SetLoop(bed, LoopPick);
    Needle(b).SetStitchNo(bed, NextStitchNo());
    Link(bed, b, pass.descending);
}

// The loop of needle b on `bed` onto position c of the other bed, with its
// stitch number and the links to and from it.
void KnitReplay::MoveLoop(int bed, int b, int c) {
    const int other = OtherBed(bed);
    Needle(c).SetLoop(other, LoopKnit);
    Needle(c).SetStitchNo(other, Needle(b).GetStitchNo(bed));
    m_links.Relink(m_needles.Links(), bed, b, other, c);
    m_links.Set(m_needles.Links(), other, c, Needle(b).GetLink(bed));
}

// A loop made on both beds at facing needles in one line.
template <int Bed>
inline void KnitReplay::FacingCheck(Pass& pass, int b, int c) {
    constexpr int other = OtherBed(Bed);
    if (!InRange(c) || Needle(c).HasOldLoop(other) || !Needle(c).HoldsLoop(other)) {
        return;
    }
    pass.line.SetLineFlag(LineFacingKnit);
    if (pass.line.TestLineFlag(LineTransferred) && !pass.line.IsTransferExempt()) {
        Needle(b).SetFlag(BedFlag(FlagTransferConflictFront, Bed));
        m_conflictFound = true;
    } else if (pass.line.IsQuarterOne()) {
        Needle(b).SetFlag(BedFlag(FlagAllKnitConflictFront, Bed));
        m_conflictFound = true;
    }
}

void KnitReplay::TransferConflictCheck(Pass& pass, int bed, int b) {
    if (pass.line.TestLineFlag(LineFacingKnit) && !pass.line.IsTransferExempt()) {
        Needle(b).SetFlag(BedFlag(FlagTransferConflictFront, bed));
        m_conflictFound = true;
    } else if (pass.line.IsQuarterOne() && CheckQuarterOnTransfer) {
        Needle(b).SetFlag(BedFlag(FlagAllKnitConflictFront, bed));
        m_conflictFound = true;
    }
}

// The previous stitch of the pass links to this one when the same yarns made both.
inline void KnitReplay::Link(int bed, int b, bool descending) {
    const int last = m_lastLinkPos;
    m_lastLinkPos = b;
    const int lastBed = std::exchange(m_lastLinkBed, bed);
    if (last == m_needleCount) {
        return;
    }
    const std::uint32_t yarns = Needle(b).Yarns();
    if (yarns != 0 && yarns == Needle(last).Yarns()) {
        m_links.Set(m_needles.Links(), lastBed, last, LinkWord(bed, b, descending));
    }
}

int KnitReplay::StopDistance(int carrier, int grade, bool upward) const {
    int distance = m_machine.yarnStopFix;
    if (m_machine.yarnStopMode != 0) {
        // Grade 0 has no row of its own: it reads the first, as grade 1 does.
        const int row = std::clamp(grade, 1, 8) - 1;
        distance = m_machine.yarnStopTable[static_cast<std::size_t>(row * 16 + (carrier & 7) * 2 +
                                                                    (upward ? 1 : 0))];
    }
    return std::max(distance, 2);
}

}  // namespace velmar
