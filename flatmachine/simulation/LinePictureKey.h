#pragma once

#include "flatmachine/simulation/PixelWindow.h"
#include "flatmachine/simulation/SimulateKnitLine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmar {

// Everything that goes into the pixels of one line's needle picture in one
// window, for one line painter and pattern width: two lines with equal keys
// draw the same pixels, so the picture of one serves the other. A knit's
// plain body repeats a few pictures over many lines. Stitch numbers and
// the yarns that stopped at a needle are left out: no needle picture shows them.
class LinePictureKey {
public:
    // The parts of a needle that a needle picture shows.
    struct Needle {
        std::uint32_t yarns = 0;
        std::uint32_t flags = 0;
        std::uint16_t frontLink = 0;
        std::uint16_t backLink = 0;
        std::uint8_t loops = 0;

        bool operator==(const Needle&) const = default;
    };
    // What a line shows besides its needles; an empty row for no line.
    struct Line {
        bool shown = false;
        std::uint8_t racking = 0;
        std::uint16_t flags = 0;
        bool odd = false;  // the direction of the pass
        std::array<std::int16_t, SimulateCarriers> endStop{};
        int linkReach = 0;

        bool operator==(const Line&) const = default;
    };

    // The key of a line that shows `line` and `needles`, the needles its
    // drawing reads, in `window` with pattern width `patWidth`.
    LinePictureKey(PixelWindow window, int patWidth, const Line& line, const LineNeedles& needles)
        : m_window(window),
          m_patWidth(patWidth),
          m_line(line),
          m_first(needles.first),
          m_count(needles.count) {
        m_needles.reserve(needles.needles.size());
        for (const tagSimulateNeedle& n : needles.needles) {
            m_needles.push_back({.yarns = n.Yarns,
                                 .flags = n.Flags,
                                 .frontLink = n.FrontLink,
                                 .backLink = n.BackLink,
                                 .loops = n.Loops});
        }
        m_hash = Hash();
    }

    // The hash only turns most unequal keys away early; equal keys are
    // equal in every part.
    bool operator==(const LinePictureKey&) const = default;

private:
    std::size_t Hash() const {
        std::size_t hash = std::hash<int>{}(m_window.first) ^ std::hash<int>{}(m_count);
        const auto mix = [&hash](std::size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        };
        mix(m_line.racking);
        mix(m_line.flags);
        mix(m_line.odd ? 1 : 0);
        for (const Needle& n : m_needles) {
            mix(n.yarns);
            mix(n.flags);
            mix(std::size_t{n.frontLink} << 16 | n.backLink);
            mix(n.loops);
        }
        return hash;
    }

    std::size_t m_hash = 0;  // first, so that unequal keys part at once
    PixelWindow m_window;
    int m_patWidth = 0;
    Line m_line;
    int m_first = 0;
    int m_count = 0;
    std::vector<Needle> m_needles;
};

}  // namespace velmar
