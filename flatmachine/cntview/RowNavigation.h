#pragma once

#include "cntformat/CntRecords.h"
#include "flatmachine/cntview/CntRows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// How the machine-file page places the systems of a row and finds rows: all
// of it plain arithmetic on the rows, apart from the windows that show them.
namespace velmar {

// The argument of message 3038: which row to find and what to mark there.
struct tagCntRowLocate {
    enum Kind : std::int32_t { PatLine = 0, KnitRow = 1, RowIndex = 2 };

    std::int32_t kind = PatLine;
    std::int32_t value = 0;  // the PAT line or knit row (from 1), or the row index (from 0)
    std::int32_t markPat = 0;
    std::int32_t markKnit = 0;
    std::int32_t syncSimulation = 0;
};

// The carriage meets the systems of an even row index (left to right) in
// the order n..1 and those of an odd one in the order 1..n: the system
// (1 to n) that editor `editor` (0 from the left) shows, and back.
int SystemOfEditor(int editor, std::size_t rowIndex, int systems);
int EditorOfSystem(int system, std::size_t rowIndex, int systems);

// The first row that `locate` asks for: kind 0 a row with that PAT line in
// any bed half of its four systems, kind 1 a row whose system 1 or 2 knits
// that knit row, kind 2 the row of that index. None when no row matches.
std::optional<std::size_t> LocateRow(const CntRows& rows, const tagCntRowLocate& locate);

// The highest PAT line (without its mode bits) that the front or back of
// systems 1..`systems` of any row uses; 0 when none uses one.
int HighestPatLine(const CntRows& rows, int systems);

// The canvas rows (from 0) that a row uses, to mark them in the pattern
// views: its PAT lines of systems n..1, front then back, and its knit rows
// of systems 3 (on machines of three or more systems), 2 and 1. Every
// non-zero value counts, taken whole with its mode bits.
std::vector<int> PatRowList(const cntfile::tagPellokCntPage& row, int systems);
std::vector<int> KnitRowList(const cntfile::tagPellokCntPage& row, int systems);

// The row index that the scroll bar's position `position` shows out of
// `rows` (top: the last row); rows must not be 0.
std::size_t RowOfScrollPosition(int position, std::size_t rows);

}  // namespace velmar
