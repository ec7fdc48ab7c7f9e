/*
 * Cuts a carrier row into blocks, sorts them into two alternating passes and works out what each
 * pass knits and where its carriers enter and leave. FormGroup puts the indices of the blocks from
 * FindBlocks into bit masks. Plan turns a mask into needle colours, which AddLinkMarks and then
 * ShiftLinks change in place before AddRuns reads them as runs. These last three share
 * ScanNeedles, so marks and positions follow the same needles. IntarsiaBlockPlan holds spans and a
 * table reference, so the data behind them must outlive it.
 */
#include "cntcompiler/routine/IntarsiaBlocks.h"
#include "cntcompiler/engine/PatternColours.h"

#include <algorithm>

namespace pellok::intarsia {
namespace {

constexpr std::uint8_t GroupedCarrier = 10;
constexpr std::uint8_t MovedLinkColour = 19;

}  // namespace

// Carrierless needles at both ends are cut off, while those in between form blocks with carrier 0.
// Upwards at step 1, the row 0 3 3 0 5 0 gives carrier 3 on needles 1 to 2, a gap on 3 and carrier
// 5 on 4.
std::vector<tagIntarsiaBlock> FindBlocks(std::span<const std::uint8_t> intarsiaRow, bool upwards,
                                         int step, std::span<const std::uint8_t> grouped) {
    std::vector<tagIntarsiaBlock> blocks;
    const auto coloured = [](std::uint8_t value) { return value != 0; };
    const auto first = std::ranges::find_if(intarsiaRow, coloured);
    if (first == intarsiaRow.end()) {
        return blocks;
    }
    const int a = static_cast<int>(first - intarsiaRow.begin());
    const int b =
        static_cast<int>(intarsiaRow.rend() -
                         std::find_if(intarsiaRow.rbegin(), intarsiaRow.rend(), coloured)) -
        1;
    const int delta = upwards ? step : -step;
    std::optional<std::uint8_t> remembered;
    for (int x = upwards ? a : b; upwards ? x <= b : x >= a; x += delta) {
        const std::uint8_t value = intarsiaRow[static_cast<std::size_t>(x)];
        const bool listed = value != 0 && std::ranges::find(grouped, value) != grouped.end();
        const std::uint8_t compared = listed ? GroupedCarrier : value;
        if (remembered && compared == *remembered) {
            continue;
        }
        // A block's end is known only when the next one starts: it is the needle scanned just
        // before.
        if (!blocks.empty()) {
            blocks.back().endNeedle = x - delta;
        }
        blocks.push_back({.endNeedle = x, .startNeedle = x, .carrier = value});
        remembered = value;
    }
    // At a step above 1 the scan may pass over the far end, so the last block is stretched to it
    // here. The list cannot be empty, as the loop visits at least one needle.
    blocks.back().endNeedle = upwards ? b : a;
    return blocks;
}

// With distance 20 and spans 30, 5, 30, the middle block is narrower than 19, so the first call
// takes block 0 alone and the second takes blocks 1 and 2. With spans 30, 25, 30 one call takes
// all three: a holds blocks 0 and 2 (mask 5), b holds block 1 (mask 2).
GroupMasks FormGroup(std::span<const tagIntarsiaBlock> blocks, std::size_t& next, int distance) {
    GroupMasks masks;
    const std::size_t count = blocks.size();
    const auto bit = [](std::size_t block) { return static_cast<std::uint8_t>(1U << block); };
    // The block before `next` keeps two blocks of one pass far enough apart.
    const auto wideGap = [&] { return blocks[next - 1].Span() >= distance - 1; };
    while (next < count) {
        std::uint8_t& mask = next % 2 == 0 ? masks.a : masks.b;
        if (mask == 0) {
            mask |= bit(next++);
            // The block after the next could not join this pass across so narrow a gap, so the
            // group closes before pass B opens.
            if (&mask == &masks.a && next + 1 < count && blocks[next].Span() < distance - 1) {
                break;
            }
        } else if (wideGap()) {
            mask |= bit(next++);
        } else {
            break;
        }
    }
    // Parity alone would put the last block into b when the count is even. The swap makes the
    // row's last block belong to pass A in either case.
    if (count % 2 == 0) {
        std::swap(masks.a, masks.b);
    }
    return masks;
}

IntarsiaBlockPlan::IntarsiaBlockPlan(const ColourActionTable& table,
                                     std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> intarsiaRow, bool oddPage,
                                     int step, std::uint8_t link)
    : m_table(table),
      m_colours(colours),
      m_intarsiaRow(intarsiaRow),
      m_oddPage(oddPage),
      m_step(step),
      m_link(link) {}

std::vector<std::uint8_t> IntarsiaBlockPlan::Plan(std::span<const tagIntarsiaBlock> blocks,
                                                  std::uint8_t mask,
                                                  std::vector<std::uint8_t>& carriers) const {
    std::vector<std::uint8_t> plan(m_colours.size());
    for (std::size_t b = 0; b < blocks.size() && b < MaxBlocks; ++b) {
        const tagIntarsiaBlock& block = blocks[b];
        // Gaps contribute neither needles nor a carrier. A carrier with two blocks in the mask is
        // listed twice, since AddRuns expects an entry per run.
        if ((mask & (1U << b)) == 0 || block.carrier == 0) {
            continue;
        }
        carriers.push_back(block.carrier);
        const int low = std::min(block.startNeedle, block.endNeedle);
        const int high = std::max(block.startNeedle, block.endNeedle);
        for (int x = low; x <= high; ++x) {
            const auto needle = static_cast<std::size_t>(x);
            // A block's range can include needles of other carriers, for instance those skipped at
            // step 2; they stay 0 in the plan.
            if (m_intarsiaRow[needle] == block.carrier) {
                plan[needle] = m_colours[needle] != 0 ? m_colours[needle] : CarrierAreaColour;
            }
        }
    }
    return plan;
}

// Starts at the first needle with a colour on the page's starting side. A row without colours
// gives an empty list; m_step must be positive, or the loops would not end.
std::vector<int> IntarsiaBlockPlan::ScanNeedles() const {
    std::vector<int> needles;
    const auto coloured = [&](int x) { return m_colours[static_cast<std::size_t>(x)] != 0; };
    if (m_oddPage) {
        int x = 0;
        while (x < Width() && !coloured(x)) {
            ++x;
        }
        for (; x < Width(); x += m_step) {
            needles.push_back(x);
        }
        return needles;
    }
    int x = Width() - 1;
    while (x > 0 && !coloured(x)) {
        --x;
    }
    for (x = std::max(x, 0); x >= m_step; x -= m_step) {
        needles.push_back(x);
    }
    return needles;
}

std::uint8_t IntarsiaBlockPlan::LinkColour(std::uint8_t neighbourColour) const {
    return m_table[neighbourColour].frontAction != 0 ? m_link
                                                     : static_cast<std::uint8_t>(m_link + 1);
}

// Marks the needle scanned just before a run, provided it has a colour and a carrier. On an odd
// page at step 1, colours 3 3 7 7 with carriers 1 1 2 2 and plan 0 0 7 7 become plan 0 L 7 7, L
// being the link colour for 3. A run that opens the scan gets no mark.
void IntarsiaBlockPlan::AddLinkMarks(std::span<std::uint8_t> plan) const {
    bool comingIn = false;
    for (const int x : ScanNeedles()) {
        if (plan[static_cast<std::size_t>(x)] == 0) {
            comingIn = true;
            continue;
        }
        const int n = Neighbour(x);
        if (!Inside(n)) {
            continue;
        }
        const auto neighbour = static_cast<std::size_t>(n);
        if (m_colours[neighbour] == 0) {
            comingIn = false;
        }
        if (comingIn && m_intarsiaRow[neighbour] != 0) {
            plan[neighbour] = LinkColour(m_colours[neighbour]);
            comingIn = false;
        }
    }
}

void IntarsiaBlockPlan::ShiftLinks(std::span<std::uint8_t> plan, const ShiftRule& rule) const {
    for (const int x : ScanNeedles()) {
        const std::uint8_t value = plan[static_cast<std::size_t>(x)];
        if (value != m_link && value != m_link + 1) {
            continue;
        }
        const int n = Neighbour(x);
        if (!Inside(n)) {
            continue;
        }
        // The neighbour lies behind the scan, so a moved mark is not met again and moves one step
        // at most: on an odd page 0 0 L 7 becomes 0 L 19 7.
        if (const auto colour = rule(x, n)) {
            plan[static_cast<std::size_t>(x)] = MovedLinkColour;
            plan[static_cast<std::size_t>(n)] = LinkColour(*colour);
        }
    }
}

IntarsiaBlockPlan::RunFault IntarsiaBlockPlan::AddRuns(std::span<const std::uint8_t> plan,
                                                       std::span<const std::uint8_t> carriers,
                                                       PositionList& list, int& count,
                                                       PositionList::Fault& positionFault) const {
    const std::vector<int> needles = ScanNeedles();
    const int w = Width();
    const int t = m_step;
    int runs = 0;
    bool open = false;
    const auto add = [&](bool enter, int needle) {
        if (runs >= static_cast<int>(carriers.size())) {
            return RunFault::MoreRunsThanCarriers;
        }
        // The blocks were listed against this scan, so the first run belongs to the last carrier:
        // with carriers 5, 3 the first run is 3's. runs grows only when a run closes, which gives
        // its enter and leave entries the same carrier.
        const std::uint8_t carrier = carriers[carriers.size() - 1 - static_cast<std::size_t>(runs)];
        positionFault = list.Add(count, enter, carrier, needle);
        return positionFault == PositionList::Fault::None ? RunFault::None : RunFault::Positions;
    };
    for (const int x : needles) {
        const bool planned = plan[static_cast<std::size_t>(x)] != 0;
        if (!open && planned) {
            if (const RunFault fault = add(true, x); fault != RunFault::None) {
                return fault;
            }
            open = true;
        } else if (open && !planned) {
            // x is the first needle outside the run. At step 1 on an odd page, a run on needles 2
            // to 4 closes at x = 5 and leaves at 6; at step 2 it leaves at x itself. Near the
            // row's edge x is used unchanged.
            const int end = m_oddPage ? (x >= w - t ? x : x - t + 2) : (x <= t ? x : x + t - 2);
            if (const RunFault fault = add(false, end); fault != RunFault::None) {
                return fault;
            }
            open = false;
            ++runs;
        }
    }
    if (!open) {
        return RunFault::None;
    }
    // The scan left the row at its first needle past the end.
    const int exit = needles.back() + (m_oddPage ? t : -t);
    const RunFault fault = add(false, m_oddPage ? exit - 1 : exit + 1);
    ++runs;
    return fault;
}

}  // namespace pellok::intarsia
