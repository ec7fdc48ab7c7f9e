#pragma once

#include <QString>

namespace velmar {

// A pattern document's path: a name before ".VEK", in any case.
inline bool IsPatternDocumentPath(const QString& path) {
    return path.size() >= 5 && path.endsWith(u".VEK", Qt::CaseInsensitive);
}

}  // namespace velmar
