#pragma once

#include <QString>

namespace prefsmith {
class CustomList;
}
class QWidget;

// The lists of row numbers that the CNT tool dialogs show: "#" and one
// column more, whole lines selected, grid lines drawn, and a line's row
// number (from 1) kept as its item data.
namespace velmar {

// `second` is the base text of the second column's heading.
prefsmith::CustomList* CreateRowList(const QString& second, QWidget* parent);

// Appends a line: its position from 1 under "#" unless `first` is given,
// `second` beside it, and `rowNumber` as its data (0 for none).
void AppendRowLine(prefsmith::CustomList& list, const QString& second, int rowNumber,
                   const QString& first = {});

// A double click on a line with a row number sends message 3045 with it to
// `page`.
void GoToRowOnDoubleClick(prefsmith::CustomList& list, QWidget* page);

}  // namespace velmar
