#pragma once

#include "platform/support/Export.h"
#include "settings/controls/GridTravel.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

// The look of the shared list's cells and the travel of its in-place
// editors, apart from any window.
namespace prefsmith {

struct ListLookOptions {
    bool zebraRows = false;
    bool boldBlock = false;
};

// Colours as 0x00BBGGRR; none leaves the list's own.
struct ListCellLook {
    std::optional<std::uint32_t> text;
    std::optional<std::uint32_t> back;
    bool bold = false;
};

// `sorted`: the cell lies in the column the list marks as sorted.
VEK_EXPORT ListCellLook listCellLook(const ListLookOptions& options, int row, int column,
                                     bool sorted);

// The next cell with an editor after `start`, along the rows and on to the
// following row (backwards: to the end of the previous row); none past the
// last cell (backwards: before the first).
VEK_EXPORT std::optional<GridCell> nextEditorCell(GridCell start, bool backwards, int rows,
                                                  int columns,
                                                  const std::function<bool(int column)>& hasEditor);

// Where a drop-down editor goes over a cell of `cell` (in the list's
// coordinates): two pixels higher, but not above the list's top.
VEK_EXPORT QRect dropDownField(const QRect& cell);
// How many lines the open drop-down shows: together with the field it
// spans twelve field heights, at least one line.
VEK_EXPORT int dropDownLines(int fieldHeight, int lineHeight);

// The row above or below, wrapping around the list.
VEK_EXPORT int rowAbove(int row, int rows);
VEK_EXPORT int rowBelow(int row, int rows);

}  // namespace prefsmith
