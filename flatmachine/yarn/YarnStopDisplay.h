#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

// Where each yarn carrier comes to rest beside the fabric after each row,
// worked out from the knit canvas and the function line.
namespace velmar {

inline constexpr int kYarnStopCarriers = 8;
// The colour the rest marks are drawn in.
inline constexpr std::uint8_t kYarnRestMark = 16;

// One examined row, counted from the bottom of the canvas.
struct tagSingleYarnStop {
    int row = -1;
    // Bit n - 1 for the row's carrier n.
    int carrierMask = 0;
    // The row's first and last knitted column; -1 for an empty row.
    short first = -1;
    short last = -1;
    // Carriers met in this row for the first time from the bottom.
    int newCarrierMask = 0;
    // Carriers, and the widest columns, of this row and the rows below.
    int cumulativeMask = 0;
    short cumulativeFirst = -1;
    short cumulativeLast = -1;
};

// A carrier's rest: its knit column (-1 left of the bed, the knit width right
// of it) and the side it rests on (1 left, 2 right, 0 not used).
struct YarnCarrierPosition {
    short position = -1;
    short side = 0;
};
using YarnCarrierPositions = std::array<YarnCarrierPosition, kYarnStopCarriers>;

// Fills the new-carrier and cumulative fields from the bottom record up.
void BuildSingleYarnStop(std::vector<tagSingleYarnStop>& records, int knitWidth);

// Puts each carrier on its start side (1 left, 2 right); a carrier not used
// keeps its position.
void InitYarnPosition(YarnCarrierPositions& positions,
                      std::span<const std::uint8_t, kYarnStopCarriers> startSides, int knitWidth);

// Marks the carrier's rest on one knit row: from its position towards the
// fabric (right when it rests on the left, else left), every empty cell up
// to the first knitted one.
void DisplayYarnStop(std::span<std::uint8_t> row, const YarnCarrierPosition& carrier);

// What the display pastes: the knit canvas's bottom rows with the rest
// marks, from knit row `top` down, and the one-column direction of each of
// those rows (1 right, 2 left, 0 without carrier).
struct YarnStopMarks {
    QImage knitRows;
    QImage directions;
    int top = 0;
};

enum class YarnStopFault {
    KnitMode,    // a weave mode, or user micros on a row without carrier
    NoEndRow,    // no row carries the end mark: nothing to show
    Unreadable,  // a canvas without cells to read
};
// A row's carrier that has no start side (or is no carrier 1 to 8).
struct YarnPositionFault {
    int carrier;
};
using YarnStopOutcome = std::variant<YarnStopMarks, YarnStopFault, YarnPositionFault>;

// Follows every carrier from the bottom row up to the end row.
YarnStopOutcome TraceYarnStops(const QImage& knit, const QImage& funcLine,
                               std::span<const std::uint8_t, kYarnStopCarriers> startSides);

}  // namespace velmar
