#pragma once

#include "flatmachine/commands/NarrowingSplit.h"

#include <array>
#include <optional>
#include <span>

// What both modes of the narrowing split share: the canvases' checks, the
// chosen colours, the rebuilt area and the marks of inserted rows.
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

// True when every canvas is 8-bit indexed and they agree in size.
bool CanvasesReadable(const SplitCanvases& canvases);

// True when `canvas` has a non-zero cell in `cells`.
bool HasCells(const QImage& canvas, platform::Rect cells);

// Function-line row `y` as an inserted row: the inserted-row mark set, the
// carrier, weave-mode and knit-setting items cleared, and with
// `clearSeparately` the separately-transition item too.
void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately);

// The new bitmaps of the rebuilt area: the knit, intarsia and jacquard
// canvases over the area's cells (the latter two only when they take part),
// the function line over its whole width and the area's rows. Their cells
// start unwritten: the split copies or clears every row before it adds to it.
class RebuiltArea {
public:
    // Empty when a bitmap cannot be made.
    static std::optional<RebuiltArea> Create(const SplitCanvases& canvases, platform::Rect area,
                                             bool intarsia, bool jacquard);

    int Height() const { return m_knit.height(); }
    int Width() const { return m_knit.width(); }
    QImage& Knit() { return m_knit; }
    QImage& FuncLine() { return m_funcLine; }

    // Copies source row `sourceY` of every canvas that takes part into row
    // `y` of the area.
    void CopyRow(const SplitCanvases& canvases, int sourceY, int y);
    // Copies function-line row `fromY` of the area to its row `y`.
    void CopyFuncRow(int fromY, int y);
    // Sets every cell of row `y` of the area to 0, or of every row from 0 to
    // `y`.
    void ClearRow(int y);
    void ClearRowsUpTo(int y);

    // The records of the area, in the order the main window takes them.
    void AppendTo(BitmapList& result) &&;

private:
    RebuiltArea(platform::Rect area, QImage knit, std::optional<QImage> intarsia,
                std::optional<QImage> jacquard, QImage funcLine);

    platform::Rect m_area;
    QImage m_knit;
    std::optional<QImage> m_intarsia;
    std::optional<QImage> m_jacquard;
    QImage m_funcLine;
};

}  // namespace velmar::narrowing
