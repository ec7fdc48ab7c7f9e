#pragma once

namespace velmar {

class CraftCxRun;

// Marks of a finished piece read from and written to whole rows: the rows
// that hold adjacent transfers, the display centre, and a row's carrier.
class CraftCxPieceMarks {
public:
    explicit CraftCxPieceMarks(const CraftCxRun& run) : m_run(run) {}

    // Function-line (22, 1) = 1 on each of rows 0 to rows - 1 whose cells,
    // from column 0 to width - 1, hold two transfers side by side.
    void MarkTransferRows(int rows, int width) const;
    // The CenterColor mark on the middle start needle, or the two middle
    // ones, on four rows from `row`.
    void DrawDisplayCenter(int row) const;
    // The carrier (15, 1) of a row as the function line holds it; 0 when the
    // machine has no such item or the row is off the canvas.
    int GetYarnAtRow(int row) const;

private:
    const CraftCxRun& m_run;
};

}  // namespace velmar
