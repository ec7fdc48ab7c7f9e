#pragma once

#include <QSize>
#include <QString>

// The refusals of the room checks, ready to show: the system's own line,
// "total rows out of range" or "total cols out of range", and under it how
// much room the work needs at least and how large the canvas is, both in
// the interface language.
namespace velmar {

QString RowsOutOfRangeMessage(int rowsNeeded, QSize canvas);
QString ColsOutOfRangeMessage(int columnsNeeded, QSize canvas);

}  // namespace velmar
