#pragma once

#include <QString>

class QWidget;

namespace velmar {

// A pattern document's path: a name before ".VEK", in any case.
inline bool IsPatternDocumentPath(const QString& path) {
    return path.size() >= 5 && path.endsWith(u".VEK", Qt::CaseInsensitive);
}

// Saves the active document through the main window and answers its path
// afterwards; empty when it was not saved (a failed save has told the user).
QString SaveActiveDocument(QWidget* mainWindow);

}  // namespace velmar
