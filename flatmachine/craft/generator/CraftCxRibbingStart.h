#pragma once

#include "flatmachine/craft/generator/CraftCxBottom.h"

#include <cstdint>
#include <functional>
#include <span>

namespace velmar {

class CraftCxRun;
struct CraftCxStartBeds;

// The rows between the waste base and the ribbing that move the knitting
// from the waste yarn onto the ribbing's needles, in the way the setting
// RubbishStart chooses.
class CraftCxRibbingStart {
public:
    CraftCxRibbingStart(CraftCxRun& run, CraftCxBottomState& bottom)
        : m_run(run), m_bottom(bottom) {}

    // False when a row found no room. A way the setting does not list draws
    // nothing.
    bool Draw();

private:
    bool DrawFullNeedle(bool oneByOne);
    // Way 3, "Wide Needle Knit" (its own file).
    bool DrawWideNeedle();
    bool DrawWideTransfers(const RibbingTriple& working, const RibbingTriple& codes,
                           std::uint8_t pairFirst);
    // A transfer row: `left` thinned to its `count`-th move codes, and the
    // runs recoded when the ribbing side matches the fall.
    bool WideTransferRow(const RibbingTriple& codes, std::span<const std::uint8_t> cycle,
                         std::span<const std::uint8_t> right, int count, int first, int runs,
                         int moves);
    bool SideMatchesFall() const;
    // Way 1, or with the beds exchanged way 4.
    bool DrawCommonKnit(const CraftCxStartBeds& beds);
    bool DrawCommonKnitTransfers(const CraftCxStartBeds& beds, RibbingTriple& triple);
    // One full row drawn by `fill`, with G(section; yarn).
    bool Row(const std::function<void(const platform::Rect&)>& fill, int section, int yarn);
    bool EdgeRow(const RibbingTriple& triple, int section, int yarn);
    bool EdgeRow(const EdgePattern& edges, int section, int yarn);
    bool ColorRow(std::uint8_t colour, int section, int yarn);
    // The last row of the fall: the colour where the codes leave a needle.
    bool FallCodesRow(std::uint8_t colour, const RibbingTriple& codes, int section, int yarn);
    bool FallRows(bool secondOnOneSystem, bool split);
    void MarkEnd(int yarn);
    // The first (or `last`) start needle of a row takes `to` where it holds
    // `from`.
    void Recode(int row, bool last, std::uint8_t from, std::uint8_t to) const;
    int Setting(int key) const;
    RibbingTriple Triple() const;

    CraftCxRun& m_run;
    CraftCxBottomState& m_bottom;
};

}  // namespace velmar
