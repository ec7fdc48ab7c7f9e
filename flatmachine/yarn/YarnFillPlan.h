#pragma once

#include <QImage>

#include <vector>

// A planned sequence of yarn carriers: records of revolutions knitted with
// up to three carriers, each repeated in place and in two nested groups.
namespace velmar {

struct tagYarnFillData {
    // One revolution is two rows.
    double revolution = 0;
    int yarn1 = 0;
    int yarn2 = 0;
    int wildYarn = 0;
    // Repeats of the record in place.
    int times = 0;
    // Repeats of the inner group (equal cycle1 and cycle2) and of the outer
    // group (equal cycle2) that the record belongs to.
    int cycle1 = 0;
    int cycle2 = 0;
    // Working counters of the expansion.
    int cycle1Left = 0;
    int cycle2Left = 0;
};

using YarnFillTable = std::vector<tagYarnFillData>;

// A carrier of a plan: 0, or a colour of carrier 1 to 8; any other value
// gives 0.
int FillCarrier(int value);
// A revolution other than a whole or a half one is cut to a whole one.
double WholeOrHalfRevolution(double revolution);
// The record that a row of the plan's grid gives: carriers kept by
// FillCarrier, counts below 1 taken as 1, and the counters armed.
tagYarnFillData ArmedRecord(const tagYarnFillData& cells);

// The record that closes the last group; it writes no row.
tagYarnFillData YarnFillEndRecord();

// The rows a table fills: each record's revolutions × 2 × times × cycle1 ×
// cycle2, cut on its own. Saturates instead of overflowing.
int YarnFillHeight(const YarnFillTable& table);

// Writes the expanded table into `block` upward from its bottom row: yarn1
// into column 0, yarn2 into column 1 and wildYarn into the last column; the
// columns between keep their cells. Stops at the block's top row.
void WriteYarnFill(YarnFillTable table, QImage& block);

// The function-line block a fill pastes: the columns of `firstColumn` up to
// `endColumn` (not included) of the rows from `startRow` (counted from 1 at
// the bottom row; below 1 counts as 1) up by the table's height, filled.
// Null when the table fills nothing or the rows do not fit below the top row.
struct YarnFillBlock {
    QImage cells;
    // The block's top row in the function line.
    int top = 0;
};
YarnFillBlock FillYarnPlan(const QImage& funcLine, int firstColumn, int endColumn,
                           const YarnFillTable& table, int startRow);

}  // namespace velmar
