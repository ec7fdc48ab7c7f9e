#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace stitchbed {
class CStitchbedType;
}

// What the pattern commands share about the canvases they read and the
// bitmaps they build from them.
namespace velmar {

// The canvases a pattern command reads: 8-bit indexed, all of one height,
// the intarsia and jacquard canvases as wide as the knit canvas.
struct PatternCanvases {
    const QImage& knit;
    const QImage& intarsia;
    const QImage& jacquard;
    const QImage& funcLine;
};

// The data rectangles of the knit, intarsia and jacquard canvases, in cells.
struct PatternDataRects {
    platform::Rect knit;
    platform::Rect intarsia;
    platform::Rect jacquard;
};

// The machine's four pattern canvases with the data rectangles of the
// first three.
struct FoundCanvases {
    PatternCanvases cells;
    PatternDataRects data;
};
// None when the machine lacks one of them or one cannot be read.
std::optional<FoundCanvases> FindPatternCanvases(stitchbed::CStitchbedType& machine);

// True when every canvas is 8-bit indexed and they agree in size.
bool CanvasesReadable(const PatternCanvases& canvases);

// True when `canvas` has a non-zero cell in `cells`.
bool HasCells(const QImage& canvas, platform::Rect cells);

// The smallest rectangle that holds the corners of both.
platform::Rect United(const platform::Rect& a, const platform::Rect& b);

// Where the pattern canvases have cells in use.
struct UsedCells {
    // The used area of the knit canvas within its data rectangle, united
    // with those of the intarsia and jacquard canvases within theirs.
    platform::Rect area;
    // The data rectangles, clipped to their canvases.
    PatternDataRects data;
    // Whether the intarsia and jacquard canvases have cells there.
    bool intarsia = false;
    bool jacquard = false;
};
// None when the knit canvas has no cell in use within its data rectangle.
std::optional<UsedCells> FindUsedCells(const PatternCanvases& canvases,
                                       const PatternDataRects& data);

// Every colour code's image under `map`, looked up once so that a command
// need not search a table per cell.
using ColourMap = std::array<std::uint8_t, 256>;
template <typename Map>
ColourMap MapOfColours(Map map) {
    ColourMap colours{};
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        colours[colour] = map(static_cast<std::uint8_t>(colour));
    }
    return colours;
}

// An 8-bit bitmap with the colours of `like`, its cells not yet written;
// null when there is no memory for it.
QImage UnwrittenLike(const QImage& like, int width, int height);

// Rows `top` to the last of `canvas` over its whole width, with its colours;
// null when there is no memory for it.
QImage RowsFrom(const QImage& canvas, int top);

// The record that hands `bitmap` to the main window for `place` of the
// canvas of `viewType`.
stitchbed::BitmapInfoTag CellsRecord(QImage bitmap, QStringView viewType, platform::Rect place);

}  // namespace velmar
