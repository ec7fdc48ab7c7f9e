#pragma once

#include "flatmachine/yarn/YarnFillPlan.h"

#include <QByteArray>

#include <optional>

namespace velmar {

// A yarn fill plan as its file keeps it: the start row and the records
// without their working counters.
struct YarnFillPlan {
    int startRow = 0;
    YarnFillTable records;
};

// A .YFC file, little-endian: int32 version 514, int32 start row, int32 N,
// then N records of float64 revolution and int32 yarn1, yarn2, wildYarn,
// times, cycle1, cycle2.
QByteArray YfcFileBytes(const YarnFillPlan& plan);

// Reads a version 514 file, or a version 256 one, whose records have no
// yarn2 and no cycle2 (read as 0). Nothing for another version, a file
// shorter than its records, or a revolution that is negative or no number.
std::optional<YarnFillPlan> ReadYfcFile(const QByteArray& file);

}  // namespace velmar
