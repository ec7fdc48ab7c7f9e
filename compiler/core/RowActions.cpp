// What a knitting system does to the loops of both beds on the current page,
// and where its yarn carriers travel.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/LoopStates.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace compile {
namespace {

using loops::Bed;
using loops::CodeBit;
using loops::HoldsLoopState;
using loops::SelectedCodes;

// What a needle of either bed holds, for the check of loops that stretch
// too far: a fresh loop over a held one over none.
enum Holding : std::uint8_t { NoLoop = 0, HeldLoop = 1, FreshLoop = 2 };

// One bed's loop states and fresh flags (tagNeedleLoopTable).
struct BedLoops {
    const std::uint8_t* states;
    const std::uint8_t* fresh;
};

// The holding of needles `from` up to `to` (excluded) of both beds, a fresh
// flag counting where the state holds anything. Without branches, so that
// the needles are taken many at a time.
void MarkHolding(BedLoops front, BedLoops back, std::size_t from, std::size_t to,
                 std::uint8_t* holding) {
    for (std::size_t needle = from; needle < to; ++needle) {
        const unsigned frontHolds = HoldsLoopState(front.states[needle]);
        const unsigned backHolds = HoldsLoopState(back.states[needle]);
        const unsigned fresh =
            (front.fresh[needle] & frontHolds) | (back.fresh[needle] & backHolds);
        holding[needle] = static_cast<std::uint8_t>(frontHolds | backHolds | fresh * FreshLoop);
    }
}

// Each of needles `from` up to `to` (excluded, above `from`) of the bed
// holds a fresh loop, which makes each a fresh loop's whatever the other
// bed holds: neither its fresh flags (0 or 1) nor its states hold a 0.
bool HoldsFreshLoops(BedLoops bed, std::size_t from, std::size_t to) {
    return platform::findByte({bed.fresh, to}, from, 0) == to &&
           platform::findByte({bed.states, to}, from, 0) == to;
}

// From the first to the last needle of `from` up to `to` (excluded) that
// holds a loop on either bed, counted from `from`.
std::optional<NeedleSpan> HeldSpan(BedLoops front, BedLoops back, std::size_t from,
                                   std::size_t to) {
    const std::optional<NeedleSpan> onFront = FindColouredSpan({front.states + from, to - from});
    // Most often the front holds loops from end to end.
    if (onFront && onFront->first == 0 && onFront->last + 1 == to - from) {
        return onFront;
    }
    const std::optional<NeedleSpan> onBack = FindColouredSpan({back.states + from, to - from});
    if (!onFront || !onBack) {
        return onFront ? onFront : onBack;
    }
    return NeedleSpan{std::min(onFront->first, onBack->first),
                      std::max(onFront->last, onBack->last)};
}

// The walk of the check from the left: how far the loops held since the last
// fresh one stretch, and the empty needles after the last of them.
class StretchWalk {
public:
    explicit StretchWalk(std::int64_t limit) : m_limit(limit) {}

    // Needles whose holdings `holding` gives. A run taken in pieces walks
    // as it does whole.
    void Walk(std::span<const std::uint8_t> holding) {
        for (std::size_t needle = 0; needle < holding.size();) {
            const std::size_t runEnd = platform::stepOver(holding, needle);
            WalkRun(holding[needle], runEnd - needle);
            needle = runEnd;
        }
    }
    // `needles` needles of one holding.
    void WalkRun(std::uint8_t holding, std::size_t needles) {
        const auto run = static_cast<std::int64_t>(needles);
        if (holding >= FreshLoop) {
            Fresh();
        } else if (holding != NoLoop) {
            Held(run);
        } else {
            Empty(run);
        }
    }
    // `needles` needles without a fresh loop, of which those of `held`
    // hold one or are between two that do.
    void WalkWithoutFresh(std::size_t needles, std::optional<NeedleSpan> held) {
        if (!held) {
            Empty(static_cast<std::int64_t>(needles));
            return;
        }
        Empty(held->first);
        Held(held->Width());
        Empty(static_cast<std::int64_t>(needles - 1 - held->last));
    }
    bool Marked() const { return m_marked && m_stretch <= m_limit; }

private:
    // The first fresh loop of a run closes the stretch; the rest find it
    // closed.
    void Fresh() {
        if (m_stretch != 0) {
            m_stretch += m_pendingEmpty;
        }
        m_marked = Marked();
        m_stretch = 0;
        m_pendingEmpty = 0;
    }
    void Held(std::int64_t run) {
        m_stretch += (m_stretch != 0 ? m_pendingEmpty : 0) + run;
        m_pendingEmpty = 0;
    }
    void Empty(std::int64_t run) { m_pendingEmpty += run; }

    std::int64_t m_limit;
    bool m_marked = true;
    std::int64_t m_stretch = 0;
    std::int64_t m_pendingEmpty = 0;
};

// Walks needles `from` up to `to` (excluded) of both beds, marking their
// holdings in `holding` first. Where one bed holds fresh loops over all of
// them, as a plain row's knitting or a jacquard's backing leaves them, none
// is marked; where the states and fresh flags of both beds each hold one
// value over all of them, one needle stands for them all.
void WalkHoldings(StretchWalk& walk, BedLoops front, BedLoops back, std::size_t from,
                  std::size_t to, std::uint8_t* holding) {
    if (from >= to) {
        return;
    }
    if (HoldsFreshLoops(back, from, to) || HoldsFreshLoops(front, from, to)) {
        walk.WalkRun(HeldLoop | FreshLoop, to - from);
        return;
    }
    // The rows that vary most often first: a colour pattern knits its
    // backing and its colours' fresh loops in stripes.
    const bool uniform =
        std::ranges::all_of(std::array{back.states, front.fresh, back.fresh, front.states},
                            [&](const std::uint8_t* row) {
                                return platform::stepOver({row, to}, from) == to;
                            });
    MarkHolding(front, back, from, uniform ? from + 1 : to, holding);
    if (uniform) {
        walk.WalkRun(holding[from], to - from);
    } else {
        walk.Walk({holding + from, to - from});
    }
}

std::uint16_t SelectedBits(const tagCntDataPage& page, int system, bool front) {
    return static_cast<std::uint16_t>(page.GetSelectWord(system, front, 1) |
                                      page.GetSelectWord(system, front, 0));
}

}  // namespace

// The racking of a page as the row-action assembly maps the beds: function
// line 8 of `row` plus the racking base.
RowActionTracker::PageRacking RowActionTracker::RackingOfPage(const tagCntDataPage& page,
                                                              std::uint32_t row) const {
    PageRacking racking;
    const std::int32_t amount = m_state.GetRackingNeedlesAt(row);
    racking.total = m_state.GetFuncLineAt(funcline::kRackingDirection, row) == 1 ? -amount : amount;
    racking.mode = m_state.GetFuncLineAt(funcline::kRackingFraction, row);
    racking.baseToLeft = page.GetWord(CntWord::FollowUpCode) % 2 != 0;
    racking.total += RackingBaseOffset(page);
    return racking;
}

// The racking base is (16 - base) / 2 needles, to the left for an odd
// base; without one, the amount the generators left counts to the right.
std::int32_t RowActionTracker::RackingBaseOffset(const tagCntDataPage& page) {
    const std::int32_t base = page.GetWord(CntWord::FollowUpCode);
    if (base == 0) {
        return page.GetWord(CntWord::RackingAmount);
    }
    const std::int32_t offset = (16 - base) / 2;
    return base % 2 != 0 ? -offset : offset;
}

// A line the page names but the compile does not hold selects nothing.
std::span<const std::uint8_t> RowActionTracker::PatLineWithinWidth(std::uint16_t line) const {
    if (line == 0 || line > m_pages.m_PatLines.size()) {
        return {};
    }
    const std::span<const std::uint8_t> packed(m_pages.m_PatLines[line - 1]);
    return packed.first(std::min(packed.size(), (std::size_t{m_state.m_nWidth} + 1) / 2));
}

std::optional<NeedleSpan> RowActionTracker::TakeSelectedPlan(int system, bool front,
                                                             const tagBedSummary& bed) {
    KeptPlan& kept = m_keptPlans[static_cast<std::size_t>(system - 1)][front ? 0 : 1];
    const std::optional<NeedleSpan> coded =
        kept.Take(PatLineWithinWidth(bed.patLine), SelectedCodes(bed), m_state.m_nWidth);
    (front ? m_frontPlan : m_backPlan) = kept.Codes();
    return coded;
}

void RowActionTracker::GetPlanRangeOfSystem(const tagCntDataPage& page, int system, bool front,
                                            std::int32_t& first, std::int32_t& last) const {
    const tagBedSummary bed = Bed(page.GetSystemSummary(system), front);
    KeptPlan plan;
    if (const std::optional<NeedleSpan> span =
            plan.Take(PatLineWithinWidth(bed.patLine), SelectedCodes(bed), m_state.m_nWidth)) {
        first = std::min(first, static_cast<std::int32_t>(span->first));
        last = std::max(last, static_cast<std::int32_t>(span->last));
    }
}

void RowActionTracker::AssembleRowActions(int system) {
    if (system < 1 || system > CntMaxSystems) {
        return;
    }
    m_pages.CompleteNeedlePositions();
    const tagSystemSummary summary = m_pages.m_CurPage.GetSystemSummary(system);
    const BedSpans coded{.front = TakeSelectedPlan(system, true, summary.front),
                         .back = TakeSelectedPlan(system, false, summary.back)};
    std::int32_t first = std::numeric_limits<std::int32_t>::max();
    std::int32_t last = -1;
    for (const std::optional<NeedleSpan>& bed : {coded.front, coded.back}) {
        if (bed) {
            first = std::min(first, static_cast<std::int32_t>(bed->first));
            last = std::max(last, static_cast<std::int32_t>(bed->last));
        }
    }
    if (first <= last) {
        m_pages.m_CurPage.SetSystemAuxG(system, static_cast<std::uint16_t>(first + 1));
        m_pages.m_CurPage.SetSystemAuxH(system, static_cast<std::uint16_t>(last + 1));
    }

    UpdateReferencePage(system);
    MarkLongSpans(system, TrackLoops(system, summary, coded));
    if (summary.yarnMask != 0) {
        RecordCarrierTravel(system, summary.yarnMask, first, last);
    }
}

// The page whose PAT lines this system continues, and how far a line that
// passes to the other bed was racked there.
void RowActionTracker::UpdateReferencePage(int system) {
    m_nFrontShift = 0;
    m_nBackShift = 0;
    const auto largerLine = [this](int s) {
        return std::max(m_pages.m_CurPage.GetPatLine(s, true),
                        m_pages.m_CurPage.GetPatLine(s, false));
    };
    const std::uint16_t ownLine = largerLine(system);
    for (int lower = 1; lower < system; ++lower) {
        const std::uint16_t line = largerLine(lower);
        if (line != 0 && line != ownLine) {
            m_nReferencePage = 0;
            return;
        }
    }

    const auto currentPage = static_cast<std::uint32_t>(m_pages.m_Pages.size() + 1);
    if (m_nReferencePage == 0 || m_nReferencePage == currentPage ||
        m_nReferencePage > m_pages.m_Pages.size()) {
        m_nReferencePage = currentPage;
        return;
    }
    const tagCntDataPage& reference = m_pages.m_Pages[m_nReferencePage - 1];
    const std::uint16_t ownFront = m_pages.m_CurPage.GetPatLine(system, true);
    const std::uint16_t ownBack = m_pages.m_CurPage.GetPatLine(system, false);
    auto racking = static_cast<std::int32_t>(reference.GetWord(CntWord::RackingAmount));
    if (reference.GetRackingDirection() == 1) {
        racking = -racking;
    }
    bool continues = false;
    for (int other = 1; other <= CntMaxSystems; ++other) {
        const std::uint16_t otherFront = reference.GetPatLine(other, true);
        const std::uint16_t otherBack = reference.GetPatLine(other, false);
        if (ownBack != 0 && ownBack == otherFront &&
            (SelectedBits(m_pages.m_CurPage, system, false) &
             SelectedBits(reference, other, true)) != 0) {
            m_nBackShift = racking;
        }
        if (ownFront != 0 && ownFront == otherBack &&
            (SelectedBits(m_pages.m_CurPage, system, true) &
             SelectedBits(reference, other, false)) != 0) {
            m_nFrontShift = racking;
        }
        const auto usesLine = [&](std::uint16_t line) {
            return line != 0 && (line == otherFront || line == otherBack);
        };
        continues = continues || usesLine(ownFront) || usesLine(ownBack);
    }
    if (!continues) {
        m_nReferencePage = currentPage;
    }
}

// A system whose loops stretch too far without a fresh loop between them
// loses its mark.
void RowActionTracker::MarkLongSpans(int system, const BedSpans& walked) {
    const auto limit = static_cast<std::int64_t>(m_state.m_pMachineInfo->inch) *
                       (*m_state.m_pParameter)[OptionKnitWhole] / 10;
    const std::size_t width = m_state.m_nWidth;
    // Both beds are sized together, to the width.
    const std::size_t bedNeedles =
        std::min({width, m_pages.m_FrontNeedles.Count(), m_pages.m_BackNeedles.Count()});
    m_holding.resize(width);
    // Only the needles the loop tracking walked can hold a fresh loop.
    std::size_t freshFrom = width;
    std::size_t freshTo = 0;
    for (const std::optional<NeedleSpan>& bed : {walked.front, walked.back}) {
        if (bed) {
            freshFrom = std::min<std::size_t>(freshFrom, bed->first);
            freshTo = std::max<std::size_t>(freshTo, std::size_t{bed->last} + 1);
        }
    }
    freshTo = std::min(freshTo, width);
    const tagNeedleLoopTable& frontTable = m_pages.m_FrontNeedles;
    const tagNeedleLoopTable& backTable = m_pages.m_BackNeedles;
    const BedLoops front{frontTable.States().data(), frontTable.FreshFlags().data()};
    const BedLoops back{backTable.States().data(), backTable.FreshFlags().data()};
    const std::size_t walkFrom = std::min(freshFrom, bedNeedles);
    const std::size_t walkTo = std::clamp(freshTo, walkFrom, bedNeedles);

    StretchWalk walk(limit);
    // Either side of the walked needles only held loops count, so that
    // their first and last is all the walk needs of them.
    walk.WalkWithoutFresh(walkFrom, HeldSpan(front, back, 0, walkFrom));
    WalkHoldings(walk, front, back, walkFrom, walkTo, m_holding.data());
    walk.WalkWithoutFresh(bedNeedles - walkTo, HeldSpan(front, back, walkTo, bedNeedles));
    // Past the needles of both beds nothing is held, but a fresh loop of
    // the longer table still counts.
    std::fill(m_holding.begin() + static_cast<std::ptrdiff_t>(bedNeedles), m_holding.end(), NoLoop);
    for (std::size_t needle = std::max(freshFrom, bedNeedles); needle < freshTo; ++needle) {
        if (frontTable.HoldsFreshLoop(needle) || backTable.HoldsFreshLoop(needle)) {
            m_holding[needle] |= FreshLoop;
        }
    }
    walk.Walk(std::span<const std::uint8_t>(m_holding).subspan(bedNeedles));
    m_pages.m_CurPage.SetSystemAuxF(system, walk.Marked() ? 1 : 0);
}

std::int32_t RowActionTracker::GetLoopOriginNeedle(int system, std::int32_t needle,
                                                   bool right) const {
    const auto index = static_cast<std::size_t>(std::max(needle, 0));
    const std::int32_t front = needle < 0 ? -1 : m_pages.m_FrontNeedles.GetResult(system, index);
    const std::int32_t back = needle < 0 ? -1 : m_pages.m_BackNeedles.GetResult(system, index);
    if (front >= 0 && back >= 0) {
        return right ? std::max(front, back) : std::min(front, back);
    }
    if (front >= 0 || back >= 0) {
        return std::max(front, back);
    }
    return right ? static_cast<std::int32_t>(m_state.m_nWidth) - 1 : 0;
}

// Each carrier the system carries travels over the system's needles, or
// between its needle positions, in the page's direction; a carrier serves
// only one system of a page.
void RowActionTracker::RecordCarrierTravel(int system, std::uint32_t yarnMask, std::int32_t first,
                                           std::int32_t last) {
    const bool byNeedlePositions = m_pages.m_CurPage.GetWord(CntWord::TickFlag) == 2;
    if (!byNeedlePositions && first > last) {
        return;
    }
    const bool oddPage = m_pages.m_nPageNo % 2 != 0;
    for (int carrier = 1; carrier <= CntCarriers; ++carrier) {
        if ((yarnMask & (1U << (carrier - 1))) == 0) {
            continue;
        }
        tagCarrierPair& record = m_pages.m_carrierRecords[static_cast<std::size_t>(carrier - 1)];
        std::optional<std::pair<std::int32_t, std::int32_t>> ends{{first, last}};
        if (byNeedlePositions) {
            ends = CarrierTicks(system, carrier);
        }
        if (!ends || record.system != 0) {
            throw CCompileException(
                37, {m_pages.m_CurPage.GetRowNo(system, true) + 1,
                     CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(carrier))});
        }
        const auto low = static_cast<std::uint16_t>(std::min(ends->first, ends->second));
        const auto high = static_cast<std::uint16_t>(std::max(ends->first, ends->second));
        record.system = static_cast<std::uint16_t>(system);
        record.direction = oddPage ? 2 : 1;
        record.startNeedle = oddPage ? low : high;
        record.endNeedle = oddPage ? high : low;
    }
}

// The needles of the first two used needle-position entries of a system's
// carrier, in list order.
std::optional<std::pair<std::int32_t, std::int32_t>> RowActionTracker::CarrierTicks(
    int system, int carrier) const {
    std::vector<std::int32_t> needles;
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        for (std::size_t i = 0; i < tagCntDataPage::TickCount(table) && needles.size() < 2; ++i) {
            const tagIntarsiaTick tick = m_pages.m_CurPage.GetTick(table, i);
            if (tick.IsEndMark()) {
                break;
            }
            if ((tick.Code & 0x8000) == 0) {
                continue;
            }
            const int tickSystem = ((tick.Code >> 8) & 0x3) + 1;
            const int tickCarrier = (tick.Code & 0xFF) + 1;
            if (tickSystem == system && tickCarrier == carrier) {
                needles.push_back(tick.Needle);
            }
        }
    }
    if (needles.size() < 2) {
        return std::nullopt;
    }
    return std::pair{needles[0], needles[1]};
}

bool RowActionTracker::CheckCarrierPair(
    int a, int b, const std::array<tagCarrierPair, CntCarriers>& records) const {
    if (a == b || !CheckCarrierSpacing(a) || !CheckCarrierSpacing(b)) {
        return true;
    }
    const tagCarrierPair& first = records[static_cast<std::size_t>(a - 1)];
    const tagCarrierPair& second = records[static_cast<std::size_t>(b - 1)];
    if (first.direction == 0 || second.direction == 0 ||
        (first.system == 0 && second.system == 0)) {
        return true;
    }
    const std::int32_t safety = (*m_state.m_pParameter)[OptionWaySafeNeedle];
    const auto carrierA = static_cast<std::uint8_t>(a);
    const auto carrierB = static_cast<std::uint8_t>(b);
    if (CCompileAssist::IsYarnLeft(carrierA, carrierB)) {
        return second.endNeedle - first.endNeedle >= safety;
    }
    return first.endNeedle - second.endNeedle >= safety;
}

bool RowActionTracker::CheckCarrierSpacing(int carrier) {
    return carrier >= 1 && carrier <= CntCarriers;
}

}  // namespace compile
