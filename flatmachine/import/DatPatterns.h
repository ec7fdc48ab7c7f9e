#pragma once

#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

// The patterns of a DAT picture: each framed by a left and a right marker
// column on its rows, with option columns beside them that carry the rows'
// control values, and the conversion of one such pattern's rows into knit
// and function-line rows.
namespace velmar {

// The columns of a selection: the markers' code-2 columns are 37 from its
// left edge and 38 from its right edge; pattern cells start at column 40.
inline constexpr int kMarkerReach = 36;
inline constexpr int kSelectionMargin = 37;
inline constexpr int kFirstPatternColumn = 40;
inline constexpr int kNarrowestFrame = 6;

// True when row `y` holds the left marker 2, 3, ..., 20 at columns x, x - 2,
// ..., x - 36 (code 19 may be missing), or the right marker at x, x + 2, ...,
// x + 36 (all of it).
bool IsLeftMarker(const QImage& dat, int x, int y);
bool IsRightMarker(const QImage& dat, int x, int y);

// The selection of the pattern whose frame holds the cell (x, y): columns
// L - 37 up to R + 38 of its markers, rows where column L holds 2; none when
// no frame at least 6 columns wide is found or the cell lies beyond it.
std::optional<platform::Rect> FindPatternAt(const QImage& dat, QPoint cell);

// The pattern cells of the selection's bottom or top row that are neither 0
// nor 13: the first one's column from the pattern's left edge and how many
// columns to the last one.
struct NeedleRange {
    int first = 0;
    int count = 0;
};
std::optional<NeedleRange> GetNeedlsFromDatFile(const QImage& dat, const platform::Rect& selection,
                                                bool bottomRow);

// DAT codes and the canvas codes they became during one import.
struct tagDat2VekColor {
    std::uint8_t datCode = 0;  // 0: the pair is free
    std::uint8_t vekCode = 0;
};
struct DatColourPairs {
    std::array<tagDat2VekColor, 256> pairs{};
    std::bitset<256> unassigned;  // DAT codes that found no user-micro colour
};

// The canvas code of a DAT code: fixed pairs, else a user-micro colour
// assigned on first sight (the lowest free one of 120 to 183); 0 when none
// is left.
std::uint8_t ConvertDat2VekColor(std::uint8_t datCode, DatColourPairs& pairs);

struct DatRowOptions {
    bool convertColour = true;  // ShimaConvert "Color"
    bool brandMode = false;     // Velmar "Brevane"
};

// One selected DAT row as knit cells and function-line values. `knit` is as
// wide as the pattern (selection width - 80) or wider, `funcLine` 106
// columns; both are written, not cleared. Cells of the selection beyond the
// picture read as 0.
class DatRowConverter {
public:
    DatRowConverter(const QImage& dat, const platform::Rect& selection,
                    const DatRowOptions& options, DatColourPairs& pairs);

    int PatternWidth() const {
        return static_cast<int>(m_selection.width()) - 2 * kFirstPatternColumn;
    }
    // Converts selection row `y` (a row of the picture).
    void Convert(int y, std::span<std::uint8_t> knit, std::span<std::uint8_t> funcLine);
    // Row `y` names its yarn carrier rather than being a fall row.
    bool NamesCarrier(int y) const;

private:
    std::uint8_t Col(int y, int column) const;
    void ConvertLeftOptions(int y, std::span<std::uint8_t> funcLine);
    void ConvertRightOptions(int y, std::span<std::uint8_t> knit, std::span<std::uint8_t> funcLine);
    void ConvertFallRow(int y, std::span<std::uint8_t> knit, std::span<std::uint8_t> funcLine);

    const QImage& m_dat;
    platform::Rect m_selection;
    DatRowOptions m_options;
    DatColourPairs& m_pairs;
};

}  // namespace velmar
