#pragma once

#include "flatmachine/craft/rows/CraftCxRows.h"

#include <initializer_list>

namespace velmartest {

// One craft row as the tests write it: revolutions, needle change, times
// and special kind.
struct CraftRow {
    double revolutions;
    int needle = 0;
    int times = 1;
    int other = velmar::OtherNone;
};

// Replaces every row of `grid` by `rows`.
inline void FillCraftRows(velmar::CraftCxRows& grid, std::initializer_list<CraftRow> rows) {
    grid.ResetRows(0);
    for (const CraftRow& r : rows) {
        velmar::tagCraftCx10DataRow record;
        record.revolutions = r.revolutions;
        record.Needle = r.needle;
        record.Times = r.times;
        record.Other = r.other;
        grid.SetRowData(record, -1);
    }
}

}  // namespace velmartest
