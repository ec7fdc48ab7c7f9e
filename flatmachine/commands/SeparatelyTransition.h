#pragma once

#include <QImage>

// Set Separately Transition: the rows from the bottom of the pattern up to
// its end mark are knitted with at least the first separately-transition
// value.
namespace velmar {

// The function line's separately-transition column, one cell wide and as
// high as the line, with its colours: every row from the bottom row up to
// the lowest row with an end mark (20,1) holds at least 1, every row above
// it as it was. Null without an end mark or without memory for it.
QImage SeparatelyTransitionColumn(const QImage& funcLine);

}  // namespace velmar
