#pragma once

#include "flatmachine/craft/generator/CraftCxBottom.h"

namespace velmar {

class CraftCxRun;

// The pull board's marks of the final pattern near its top: where each
// carrier leaves (type 17 group 3), where the board takes the piece (groups
// 1 and 6), the expansion marks (group 2) and the clip mark. Marks whose row
// lies off the canvas are left out.
class CraftCxCarrierMarks {
public:
    CraftCxCarrierMarks(const CraftCxRun& run, const CraftCxBottomState& bottom)
        : m_run(run), m_bottom(bottom) {}

    // `topRow` is the row count after the top; `yarn3Row` the later of the
    // two sides' last Yarn3 rows.
    void Mark(int topRow, int yarn3Row) const;

private:
    void MarkCarriers(int topRow, int yarn3Row) const;
    void MarkExpansionAndClip(int topRow) const;
    int MarkDistance() const;
    void CarrierMark(int yarnKey, int row) const;
    // Groups 1 and 6 (6 only when Brevane mode is 0).
    void BoardMark(int value, int row) const;

    const CraftCxRun& m_run;
    const CraftCxBottomState& m_bottom;
};

}  // namespace velmar
