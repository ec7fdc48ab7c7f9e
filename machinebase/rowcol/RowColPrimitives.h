#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"
#include "utility/bitmap/Plane.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>

// The cell work of row and column edits, on planes of one byte per cell. Every
// operation keeps to its plane, whatever positions and counts it is given.
namespace stitchbed::rowcol {

// The cells of an 8-bit bitmap, or of a rectangle of one. Row work counts
// rows from the machine's origin: position 0 is the top row when the origin is
// at the top, else the bottom row. Column work counts columns from the left
// and rows from the top.
template <typename Cell>
struct BasicPlane : handykit::Plane<Cell> {
    bool originAtTop = true;

    bool isEmpty() const { return !this->bits || this->width <= 0 || this->height <= 0; }
    // The row at `position` counted from the origin.
    Cell* line(int position) const {
        return this->row(originAtTop ? position : this->height - 1 - position);
    }
};

using CellPlane = BasicPlane<std::uint8_t>;
using ConstCellPlane = BasicPlane<const std::uint8_t>;

inline ConstCellPlane readOnly(const CellPlane& plane) {
    return {{plane.bits, plane.stride, plane.width, plane.height}, plane.originAtTop};
}

// `count` lines inserted or deleted at `position`, counted in the plane as it
// stands when the step is taken. A run of steps is taken in order; each step
// lies at or past the lines the steps before it inserted.
struct LineStep {
    int position = 0;
    int count = 0;
};

// What inserted cells become.
enum class FillMode {
    Keep,           // what the shift left there: the lines at the insertion point
    Blank,          // 0
    Clip,           // the clip pattern
    ClipWhereData,  // the clip pattern where the insertion line holds data, else 0
};

// The fill mode that `clip` allows: without a clip pattern, clip fills are blank.
VEK_EXPORT FillMode usableFillMode(FillMode mode, const ConstCellPlane& clip);

// Rows, in columns x0 to x1 - 1. Each insert shifts the rows from its position
// on away from the origin (rows pushed past the plane are lost) and leaves the
// rows it opens as they were; each delete pulls the rows after it towards the
// origin, and the rows left open at the far end become 0. A run of steps is
// shifted in one pass.
VEK_EXPORT void insertRows(const CellPlane& plane, int x0, int x1, std::span<const LineStep> steps);
VEK_EXPORT void deleteRows(const CellPlane& plane, int x0, int x1, std::span<const LineStep> steps);
// The same steps taken on the rows of `source` and written into `target`, a
// plane of the same size: a copy and a shift in one pass. Rows of `target`
// that no row of `source` reaches are left as they are.
VEK_EXPORT void insertRowsInto(const ConstCellPlane& source, const CellPlane& target,
                               std::span<const LineStep> steps);
VEK_EXPORT void deleteRowsInto(const ConstCellPlane& source, const CellPlane& target,
                               std::span<const LineStep> steps);
// Fills rows pos to pos + n - 1 (inside the plane). Clip row (n - 1 - k) mod
// clip height fills the row at pos + k; clip column (x - x0) mod clip width
// fills column x. ClipWhereData reads the row at pos as it was before the fill.
VEK_EXPORT void fillRows(const CellPlane& plane, const ConstCellPlane& clip, int pos, int x0,
                         int x1, int n, FillMode mode);
// Rows pos + 1 to pos + n - 1 (inside the plane) become copies of row pos.
VEK_EXPORT void repeatRow(const CellPlane& plane, int pos, int x0, int x1, int n);
// Whether every cell of row pos in columns x0 to x1 - 1 is `colour`.
VEK_EXPORT bool isRowOf(const ConstCellPlane& plane, int pos, int x0, int x1, int colour);

// Columns, in rows y0 to y1 - 1, the same way.
VEK_EXPORT void insertCols(const CellPlane& plane, int y0, int y1, std::span<const LineStep> steps);
VEK_EXPORT void deleteCols(const CellPlane& plane, int y0, int y1, std::span<const LineStep> steps);
// Fills columns x to x + n - 1 (inside the plane): clip row (y - y0) mod clip
// height, clip column k mod clip width for column x + k. ClipWhereData reads
// column x as it was before the fill.
VEK_EXPORT void fillCols(const CellPlane& plane, const ConstCellPlane& clip, int x, int y0, int y1,
                         int n, FillMode mode);
VEK_EXPORT void repeatCol(const CellPlane& plane, int x, int y0, int y1, int n);
VEK_EXPORT bool isColOf(const ConstCellPlane& plane, int x, int y0, int y1, int colour);

// The smallest rectangle of the plane (in its own rows and columns, row 0 at
// the top) that holds every cell with data: non-zero, and on the function-line
// canvas also below 201. None when no cell holds data.
VEK_EXPORT std::optional<platform::Rect> dataBounds(const ConstCellPlane& plane, bool funcLine);

}  // namespace stitchbed::rowcol
