#pragma once

#include "flatmachine/commands/NarrowingSplit.h"
#include "flatmachine/commands/RebuiltArea.h"

#include <array>
#include <span>
#include <vector>

// What both modes of the narrowing split share: the chosen colours and the
// marks of inserted rows.
namespace velmar::narrowing {

// One flag per colour code.
using ColourSet = std::array<bool, 256>;
ColourSet ChosenColours(const std::vector<std::uint8_t>& colours);

// A quick test that a row holds none of a set of colours. Most rows of a
// pattern hold no narrowing colour, and a memchr pass for each of a few
// colours costs far less than a look-up per cell.
class ColourPrefilter {
public:
    explicit ColourPrefilter(const ColourSet& colours);

    // False only when no cell of `cells` has one of the colours.
    bool MayHold(std::span<const std::uint8_t> cells) const;

private:
    // Beyond this many colours the passes cost more than they save.
    static constexpr std::size_t kMostPasses = 16;

    std::vector<std::uint8_t> m_colours;
    bool m_tooMany = false;
};

// Function-line row `y` as an inserted row: the inserted-row mark set, the
// carrier, weave-mode and knit-setting items cleared, and with
// `clearSeparately` the separately-transition item too.
void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately);

}  // namespace velmar::narrowing
