#pragma once

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/routine/IntarsiaCarriers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The blocks of an intarsia row knitted pass by pass (kind 181): runs of
// needles of one carrier, gathered into groups whose every second block
// belongs to pass A and the blocks between them to pass B, each pass with
// its needle plan, the link marks where its areas meet their neighbours,
// and its carrier positions.
namespace pellok::intarsia {

struct tagIntarsiaBlock {
    int endNeedle = 0;         // its last needle in scan order
    int startNeedle = 0;       // its first needle in scan order
    std::uint8_t carrier = 0;  // 0: a gap without carrier

    int Span() const {
        return startNeedle > endNeedle ? startNeedle - endNeedle : endNeedle - startNeedle;
    }
    bool operator==(const tagIntarsiaBlock&) const = default;
};

inline constexpr std::size_t MaxBlocks = 8;

// The blocks of the row from its first to its last carrier needle, upwards
// or downwards in steps of `step`. A needle whose carrier is one of
// `grouped` compares as 10, so that it starts a block of its own unless the
// needle before it holds 10.
std::vector<tagIntarsiaBlock> FindBlocks(std::span<const std::uint8_t> intarsiaRow, bool upwards,
                                         int step, std::span<const std::uint8_t> grouped);

// Bit b: block b belongs to the pass.
struct GroupMasks {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    bool operator==(const GroupMasks&) const = default;
};

// The next group from block `next` on, which then names the first block
// after it: a group grows while the blocks between two blocks of one pass
// span at least `distance` - 1 needles.
GroupMasks FormGroup(std::span<const tagIntarsiaBlock> blocks, std::size_t& next, int distance);

// One pass's needle plan over a row scanned from the left on an odd page,
// from the right on an even one.
class IntarsiaBlockPlan {
public:
    // Link colour `link` marks a neighbour with a front stitch, `link` + 1
    // one without.
    IntarsiaBlockPlan(const ColourActionTable& table, std::span<const std::uint8_t> colours,
                      std::span<const std::uint8_t> intarsiaRow, bool oddPage, int step,
                      std::uint8_t link);

    // The colours of the mask's blocks (254 for a needle without one) and
    // the blocks' carriers in block order.
    std::vector<std::uint8_t> Plan(std::span<const tagIntarsiaBlock> blocks, std::uint8_t mask,
                                   std::vector<std::uint8_t>& carriers) const;

    // Each run of the plan reaches one needle into the area it comes from.
    void AddLinkMarks(std::span<std::uint8_t> plan) const;

    // Answers, for a link mark at `needle` with its outer neighbour, the
    // colour whose stitch chooses the moved mark, or nothing to keep it.
    using ShiftRule = std::function<std::optional<std::uint8_t>(int needle, int neighbour)>;
    // Moves link marks one needle outwards, colour 19 taking their place.
    void ShiftLinks(std::span<std::uint8_t> plan, const ShiftRule& rule) const;

    // The plan's runs as start and end positions, the m-th run knitted by
    // the carrier m places from the end of `carriers`.
    enum class RunFault { None, Positions, MoreRunsThanCarriers };
    RunFault AddRuns(std::span<const std::uint8_t> plan, std::span<const std::uint8_t> carriers,
                     PositionList& list, int& count, PositionList::Fault& positionFault) const;

    std::uint8_t LinkColour(std::uint8_t neighbourColour) const;
    int Step() const { return m_step; }
    bool OddPage() const { return m_oddPage; }

private:
    // The needles of the link scan in their order.
    std::vector<int> ScanNeedles() const;
    int Neighbour(int needle) const { return m_oddPage ? needle - m_step : needle + m_step; }
    bool Inside(int needle) const { return needle >= 0 && needle < Width(); }
    int Width() const { return static_cast<int>(m_colours.size()); }

    const ColourActionTable& m_table;
    std::span<const std::uint8_t> m_colours;
    std::span<const std::uint8_t> m_intarsiaRow;
    bool m_oddPage;
    int m_step;
    std::uint8_t m_link;
};

}  // namespace pellok::intarsia
