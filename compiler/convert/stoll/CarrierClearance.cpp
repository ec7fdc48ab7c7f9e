/*
 * Works out in advance how far each idle carrier has to move before the pages ahead. The
 * constructor goes through the pages from last to first and builds each page's reach from the rows
 * of that page and the reach of the page behind it. GetCarrierClearance then only looks up one
 * entry and turns it into a signed distance.
 */
#include "compiler/convert/stoll/CarrierClearance.h"

#include "compiler/convert/stoll/StollTicks.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace compile::stoll {

namespace {

// The needles the pattern rows of a page reach on systems 1 and 2.
struct RowReach {
    // Start values that any needle replaces. A page without pattern rows keeps them, and they then
    // leave the reach ahead unchanged under min and max.
    int leftmost = std::numeric_limits<int>::max();
    int rightmost = std::numeric_limits<int>::min();
};

// Holds the row ends by 1-based row number, so that the map is asked once for each row. Entry 0
// stays at -1 as a filler.
class RowNeedles {
public:
    explicit RowNeedles(const JacquardMap& map)
        : m_first(static_cast<std::size_t>(map.Height()) + 1, -1),
          m_last(static_cast<std::size_t>(map.Height()) + 1, -1) {
        for (int row = 1; row <= map.Height(); ++row) {
            m_first[static_cast<std::size_t>(row)] = map.GetJacquardRowFirstNeedle(row);
            m_last[static_cast<std::size_t>(row)] = map.GetJacquardRowLastNeedle(row);
        }
    }

    RowReach ReachOf(const tagCntDataPage2& page) const {
        RowReach reach;
        for (const int system : {1, 2}) {
            for (const bool front : {true, false}) {
                const std::size_t row = page.GetPatLine(system, front);
                // Row 0, a row beyond the map and a row with a negative first needle add nothing.
                // The bounds are tested before the vector is read.
                if (row == 0 || row >= m_first.size() || m_first[row] < 0) {
                    continue;
                }
                reach.leftmost = std::min(reach.leftmost, m_first[row]);
                reach.rightmost = std::max(reach.rightmost, m_last[row]);
            }
        }
        return reach;
    }

private:
    std::vector<int> m_first;
    std::vector<int> m_last;
};

// The first start position of each carrier on a page.
std::array<std::optional<int>, StollCarrierCount> startsOf(const tagCntDataPage2& page) {
    std::array<std::optional<int>, StollCarrierCount> starts{};
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        if (tick.EndsList()) {
            break;
        }
        auto& start = starts[static_cast<std::size_t>(tick.CarrierIndex())];
        // Later starts of the same carrier are ignored, because the clearance aims at the place
        // where it is first picked up.
        if (tick.IsValid() && tick.Flag() == TickFlag::Start && !start) {
            start = tick.Value;
        }
    }
    return starts;
}

}  // namespace

CarrierClearance::CarrierClearance(std::span<const tagCntDataPage2> pages, const JacquardMap& map) {
    const RowNeedles rows(map);
    for (std::vector<Reach>& reach : m_reach) {
        // The extra entry behind the last page stays unused, so the last page can read page + 1
        // like the others.
        reach.assign(pages.size() + 1, Reach{});
    }
    for (std::size_t page = pages.size(); page-- > 0;) {
        const RowReach rowReach = rows.ReachOf(pages[page]);
        const auto starts = startsOf(pages[page]);
        for (std::size_t c = 0; c < m_reach.size(); ++c) {
            Reach& here = m_reach[c][page];
            const Reach& ahead = m_reach[c][page + 1];
            // A start ends the stretch that matters, so the page's own rows no longer count. If a
            // carrier starts at 30 on page 3 and the rows of page 2 reach from 10 to 50, page 3
            // holds 30 to 30 and page 2 holds 10 to 50.
            if (starts[c]) {
                here = {.leftmost = *starts[c], .rightmost = *starts[c], .used = true};
            } else if (ahead.used) {
                here = {.leftmost = std::min(rowReach.leftmost, ahead.leftmost),
                        .rightmost = std::max(rowReach.rightmost, ahead.rightmost),
                        .used = true};
            }
        }
    }
}

int CarrierClearance::GetCarrierClearance(int firstPage, const tagYarnPos& carrier) const {
    const std::optional<int> index = CarrierIndexOf(carrier.CarrierNo);
    if (!index || firstPage < 1) {
        return 0;
    }
    const std::vector<Reach>& reach = m_reach[static_cast<std::size_t>(*index)];
    const auto page = static_cast<std::size_t>(firstPage - 1);
    // Asking for the page after the last one finds the unused extra entry and gives 0.
    if (page >= reach.size() || !reach[page].used) {
        return 0;
    }
    if (carrier.Side == RestingLeft) {
        // A carrier at 40 with a leftmost needle of 25 ahead gets -15 and has to go further left;
        // with 60 ahead it gets 20.
        return std::min(reach[page].leftmost, BeyondRightEnd) - carrier.Position;
    }
    if (carrier.Side == RestingRight) {
        return std::max(reach[page].rightmost, LeftEnd) - carrier.Position;
    }
    return 0;
}

}  // namespace compile::stoll
