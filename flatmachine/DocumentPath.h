#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace velmar {

// A pattern document's path: a name before ".VEK", in any case.
inline bool IsPatternDocumentPath(const QString& path) {
    return path.size() >= 5 && path.endsWith(u".VEK", Qt::CaseInsensitive);
}

// The files a compile and an expansion write beside a pattern document share
// its path without ".VEK": "a/b.VEK" has "a/b.BMP", "a/b.CNT", "a/b_EXP.BMP".
// Any of these paths gives the same base, as each ends in a three-letter suffix.
inline QString CompileFileBase(const QString& path) {
    return path.chopped(4);
}

// The file beside `path` with `suffix` (".CNT", "_EXP.BMP") in place of its own.
inline QString CompileFile(const QString& path, QStringView suffix) {
    return CompileFileBase(path).append(suffix);
}

// Where the row directions of a pattern's last successful compile are kept,
// beside its machine files, so that each pattern finds its own in any run.
inline QString RowDirectionsFile(const QString& path) {
    return CompileFile(path, u".YND");
}

// The row directions in `file`, one byte a compiled row; none when there
// are none or they do not read.
std::vector<std::uint8_t> ReadRowDirections(const QString& file);

// Saves the active document through the main window and answers its path
// afterwards; empty when it was not saved (a failed save has told the user).
QString SaveActiveDocument(QWidget* mainWindow);

}  // namespace velmar
