#pragma once

#include "cntcompiler/engine/PatLineList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The first needles of the last few lines asked for, each kept beside a
// copy of the bytes its scan read. A compile asks about the same few lines
// again and again: a row of plain knitting repeats the row before it, and
// a jacquard's colour passes repeat their lines for rows on end. Comparing
// a line with a copy costs a fraction of scanning it.
namespace pellok {

class FirstNeedleMemo {
public:
    // PatLineList::FirstNeedles(line, width), taken from a line kept when
    // one holds the same bytes for the same width.
    PatLineList::FirstNeedleList Of(std::span<const std::uint8_t> line, int width);

private:
    // A jacquard pass pair asks about two lines, a row of them about a few more.
    static constexpr std::size_t Kept = 4;

    struct Entry {
        std::vector<std::uint8_t> bytes;
        int width = 0;
        bool used = false;
        PatLineList::FirstNeedleList firsts;
    };

    std::array<Entry, Kept> m_entries;
    std::size_t m_oldest = 0;  // the entry a line not kept replaces
};

}  // namespace pellok
