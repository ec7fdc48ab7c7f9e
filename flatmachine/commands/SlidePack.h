#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Slide and Draw: the cells of a rectangle that pass a colour test are
// packed, in their order, against one side of each line (or against a
// middle column from both sides); the user draws over the packed picture;
// the spread puts the packed places' cells back where the packed cells came
// from.
namespace velmar {

enum class SlideDirection { Up = 0, Left = 1, Right = 2, Down = 3, Middle = 4 };

// Which cells a slide packs: with `except` the listed colours, else every
// colour not listed.
class SlideColourTest {
public:
    SlideColourTest(const std::vector<std::uint8_t>& listed, bool except);
    bool Passes(std::uint8_t colour) const { return m_listed[colour] == m_except; }
    // The listed colours, each once, in the order first listed.
    std::span<const std::uint8_t> Listed() const { return std::span(m_colours).first(m_count); }
    bool Except() const { return m_except; }

private:
    std::array<bool, 256> m_listed{};
    std::array<std::uint8_t, 256> m_colours{};
    std::size_t m_count = 0;
    bool m_except;
};

// How a rectangle was packed: the direction, the middle column (for Middle,
// counted from the rectangle's left edge) and the cells packed per line:
// per column from the left for Up and Down, per row from the top for Left,
// Right and the left parts of Middle; `rightParts` holds the right parts of
// Middle.
struct SlideCounts {
    explicit SlideCounts(SlideDirection along, int middleColumn = 0)
        : direction(along), middle(middleColumn) {}

    SlideDirection direction;
    int middle;
    std::vector<std::uint32_t> lines;
    std::vector<std::uint32_t> rightParts;
};

// The packed picture of `saved` (8-bit, with `colours`): the cells that
// fail the test dropped and the freed end of each line 0; `counts` (whose
// direction and middle say how to pack) takes how many cells each line
// packed. Null when there is no memory for it.
QImage SlidePacked(const QImage& saved, const QList<QRgb>& colours, const SlideColourTest& test,
                   SlideCounts& counts);

// The rectangle spread back: every cell of `saved` that passed the test
// takes, in packing order, the next cell of the packing places of its line
// in `current` (the packed picture as the user left it), as far as that
// line packed cells; every other cell keeps its saved value. `current` is
// as large as `saved`. Null when there is no memory for it.
QImage SlideSpread(const QImage& saved, const QImage& current, const QList<QRgb>& colours,
                   const SlideColourTest& test, const SlideCounts& counts);

}  // namespace velmar
