/*
 * Follows the yarn carriers through the pages and inserts pages that move idle ones out of the way
 * or closer to their next use. Placement keeps the position, side and stop flag of each carrier,
 * takes distances from CarrierClearance, and uses the needle loops knitted so far to tell which
 * carriers stopped inside the fabric. Once the pages are placed, the racking is filled in for
 * pages without their own, the inserted ones included.
 */
#include "compiler/convert/stoll/CarrierPlacement.h"

#include "compiler/convert/stoll/CarrierClearance.h"
#include "compiler/convert/stoll/CarrierEntries.h"
#include "compiler/convert/stoll/CarrierMovePages.h"
#include "compiler/convert/stoll/NeedleLoops.h"
#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollPages.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <QFile>

#include <array>
#include <span>
#include <utility>

namespace compile::stoll {

namespace {

// A carrier closer than this to where it should be is left alone.
constexpr int MoveSlack = 4;

// Words 63 to 67: the racking and the three words behind its pitches.
constexpr std::size_t RackingWords = 5;
// A racking word with nothing set above its lowest four bits counts as not racking.
constexpr std::uint16_t RackingDirectionBits = 0xFFF0;

bool isOdd(int pageNo) {
    return pageNo % 2 == 1;
}

// A system that carries yarn or acts on a bed changes the loops.
bool entersLoopModel(const tagCntDataPage2& page, int system) {
    for (const bool front : {true, false}) {
        if (page.GetActionKind(system, front) != 0 || page.GetCamCode(system, front) != 0) {
            return true;
        }
    }
    return page.GetYarnMask(system) != 0;
}

// The carriers that stopped inside the fabric, one line each, in the file
// it is given; nothing without one, or when it cannot be written.
class CarrierLog {
public:
    explicit CarrierLog(const QString& path) {
        if (!path.isEmpty()) {
            m_file.setFileName(path);
            m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
    }

    void Write(const QString& line) {
        if (m_file.isOpen()) {
            m_file.write(line.toLatin1());
        }
    }

private:
    QFile m_file;
};

// Good for one Run, which moves the placed pages out. It only views the caller's pages and refers
// to the map, so both must outlive it and stay unchanged meanwhile.
class Placement {
public:
    Placement(std::span<const tagCntDataPage2> pages, const JacquardMap& map,
              const CarrierEntries& entries, const QString& logPath);

    std::vector<tagCntDataPage2> Run();

private:
    // Moves the idle carriers that lie in the way of the pages from
    // `firstPage` on (before a page), or far from their next use (after it).
    void MoveIdleCarriers(int firstPage, bool beforePage);
    bool WantsMove(const tagYarnPos& carrier, int clearance, bool beforePage) const;
    void FollowCarriers(const tagCntDataPage2& page, int pageNo);
    void UpdateNeedleLoops(const SystemPass& pass, int offset);
    void MarkStop(const tagRange& range, int pageNo, const LoopSpan& loops);

    std::span<const tagCntDataPage2> m_pages;
    const JacquardMap& m_map;
    CarrierClearance m_clearance;
    NeedleLoopModel m_loops;
    CarrierLog m_log;
    std::array<tagYarnPos, StollCarrierCount> m_carriers{};
    std::vector<tagCntDataPage2> m_placed;
};

Placement::Placement(std::span<const tagCntDataPage2> pages, const JacquardMap& map,
                     const CarrierEntries& entries, const QString& logPath)
    : m_pages(pages), m_map(map), m_clearance(pages, map), m_loops(map.Width()), m_log(logPath) {
    for (int c = 0; c < StollCarrierCount; ++c) {
        tagYarnPos& carrier = m_carriers[static_cast<std::size_t>(c)];
        carrier.CarrierNo = CarrierNumberOf(c);
        // A carrier that comes in only on even pages waits at the right end; the others, including
        // those not brought in at all, wait at the left. They stay out of work until a page uses
        // them.
        const bool evenOnly =
            (entries.oddPages & (1U << c)) == 0 && (entries.evenPages & (1U << c)) != 0;
        carrier.Position = evenOnly ? BeyondRightEnd : LeftEnd;
    }
}

// The order within a page matters. Idle carriers first clear the way, then the page's own carriers
// are followed, and only then can carriers move towards their next use. The stop flags are renewed
// last, so they first affect the moves before the next page.
std::vector<tagCntDataPage2> Placement::Run() {
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        const tagCntDataPage2& page = m_pages[index];
        // Counts the input pages, not the placed ones. Carrier moves add an even number of pages,
        // so odd and even still tell the direction.
        const int pageNo = static_cast<int>(index) + 1;
        MoveIdleCarriers(pageNo, true);
        FollowCarriers(page, pageNo);
        m_placed.push_back(page);
        MoveIdleCarriers(pageNo + 1, false);
        for (const int system : {1, 2}) {
            if (entersLoopModel(page, system)) {
                UpdateNeedleLoops(BuildSystemPass(page, system, pageNo), RackingOffsetOf(page));
            }
        }
        if (m_placed.size() > MaxStollPages) {
            throw StollConversionError(
                StollStatus::CntNum,
                u"the carrier moves make more than %1 pages"_qs.arg(MaxStollPages));
        }
    }
    return std::move(m_placed);
}

void Placement::MoveIdleCarriers(int firstPage, bool beforePage) {
    std::vector<tagYarnPos> moves;
    for (tagYarnPos& carrier : m_carriers) {
        if (carrier.Side == OutOfWork || carrier.StoppedInside) {
            continue;
        }
        const int clearance = m_clearance.GetCarrierClearance(firstPage, carrier);
        if (WantsMove(carrier, clearance, beforePage)) {
            // The copy is taken before the carrier's position changes, so the move keeps where it
            // starts while the carrier already stands at the target for later questions.
            tagYarnPos& move = moves.emplace_back(carrier);
            move.TargetPosition = carrier.Position + clearance;
            carrier.Position = move.TargetPosition;
        }
    }
    if (!moves.empty()) {
        // Before a page the carriers move on the second page of the pair; after a page they move
        // on the first.
        InsertCarrierMoves(m_placed, moves, m_placed.size() % 2 == 1,
                           beforePage ? MoveOrder::StayFirst : MoveOrder::MoveFirst);
    }
}

// For a carrier at the left, a clearance of -15 means rows ahead reach past it, so it moves before
// the page. A clearance of 20 lets it come closer after the page. From -4 to 4 it stays, which
// also covers the 0 of a carrier with no further use.
bool Placement::WantsMove(const tagYarnPos& carrier, int clearance, bool beforePage) const {
    // Before a page a carrier moves out of the way, further to its side;
    // after it, back towards its next use.
    const bool outwards = (carrier.Side == RestingRight && clearance > MoveSlack) ||
                          (carrier.Side == RestingLeft && clearance < -MoveSlack);
    const bool inwards = (carrier.Side == RestingRight && clearance < -MoveSlack) ||
                         (carrier.Side == RestingLeft && clearance > MoveSlack);
    return beforePage ? outwards : inwards;
}

// A carrier taken out is done with even if the page also knits with it, and stands at the end the
// page runs to. A carrier that knits rests where its end tick lies. The others keep their state.
void Placement::FollowCarriers(const tagCntDataPage2& page, int pageNo) {
    const bool odd = isOdd(pageNo);
    for (int c = 0; c < StollCarrierCount; ++c) {
        tagYarnPos& carrier = m_carriers[static_cast<std::size_t>(c)];
        const std::uint32_t bit = 1U << c;
        if ((page.GetDword(StollWord::YarnOutDword) & bit) != 0) {
            carrier.Side = OutOfWork;
            carrier.Position = odd ? BeyondRightEnd : LeftEnd;
        } else if ((page.YarnCarriers() & bit) != 0) {
            std::uint16_t end = 0;
            if (FindTickAnySystem(page, carrier.CarrierNo, TickFlag::End, &end) < 0) {
                throw StollConversionError(
                    StollStatus::CntNum,
                    u"carrier %1 knits page %2 without a needle where it ends"_qs
                        .arg(carrier.CarrierNo)
                        .arg(pageNo));
            }
            carrier.Position = end;
            carrier.Side = odd ? RestingRight : RestingLeft;
        }
    }
}

// The loops are applied before the span is read, so the edges already include this pass. A pass
// without ticks changes the loops but leaves the stop flags as they were.
void Placement::UpdateNeedleLoops(const SystemPass& pass, int offset) {
    const std::vector<tagRange> ranges = RangesOf(pass, m_loops.Width());
    m_loops.ApplyPass(pass, ranges, offset, m_map);
    if (pass.Ticks.empty()) {
        return;
    }
    const LoopSpan loops = m_loops.Span();
    for (const tagRange& range : ranges) {
        MarkStop(range, pass.PageNo, loops);
    }
}

// On an odd page a range ending at 40 with loops up to 60 stopped inside; ending at 60 or beyond
// did not. MoveIdleCarriers passes over a flagged carrier until a later range of the same carrier
// clears the flag.
void Placement::MarkStop(const tagRange& range, int pageNo, const LoopSpan& loops) {
    const bool odd = isOdd(pageNo);
    const int stop = odd ? range.LastNeedle : range.FirstNeedle;
    const int edge = odd ? loops.last : loops.first;
    const bool inside = odd ? stop < edge : stop > edge;
    if (inside) {
        m_log.Write(
            u"%1Page:%2, YarnNo=%3, rightside = %4, YarnUpPos= %5\n"_qs.arg(odd ? u">>" : u"<<")
                .arg(pageNo)
                .arg(range.CarrierNo)
                .arg(edge)
                .arg(stop));
    }
    const std::optional<int> index = CarrierIndexOf(range.CarrierNo);
    m_carriers[static_cast<std::size_t>(*index)].StoppedInside = inside;
}

// A page that does not rack takes the racking of the page before it.
void inheritRacking(std::vector<tagCntDataPage2>& pages) {
    for (std::size_t index = 0; index < pages.size(); ++index) {
        tagCntDataPage2& page = pages[index];
        if ((page.GetWord(StollWord::Racking) & RackingDirectionBits) != 0) {
            continue;
        }
        // Works from front to back, so the page before already has its racking filled in and a
        // value passes through a whole row of pages. A first page that does not rack gets zeros.
        for (std::size_t k = 0; k < RackingWords; ++k) {
            const std::size_t word = StollWord::Racking + k;
            page.SetWord(word, index == 0 ? 0 : pages[index - 1].GetWord(word));
        }
    }
}

}  // namespace

void PlaceYarnCarriers(std::vector<tagCntDataPage2>& pages, const JacquardMap& map,
                       const StollDiagnostics& diagnostics) {
    const CarrierEntries entries = CarrierEntriesOf(pages);
    // Has to come before Placement, whose constructor picks one starting end for each carrier from
    // these masks.
    RequireOneEntrySide(entries, StollStatus::CntNum);
    std::vector<tagCntDataPage2> placed =
        Placement(pages, map, entries, diagnostics.carrierLogPath).Run();
    inheritRacking(placed);
    // The caller's pages are replaced only at the end, because Placement still reads them while it
    // runs. An exception on the way leaves them as they were.
    pages = std::move(placed);
}

}  // namespace compile::stoll
