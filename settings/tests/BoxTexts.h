#pragma once

#include "tests/support/TestEnvironment.h"

#include <QString>

#include <vector>

// Whether `text` tells that the file at `path` could not be written, with
// a reason behind it; `reason`, when given, must be that reason.
inline bool tellsFileNotCreated(const QString& text, const QString& path,
                                const QString& reason = {}) {
    const QString told = u"can not create file\n"_qs + path + u": "_qs;
    return text.startsWith(told) && text.size() > told.size() &&
           (reason.isEmpty() || text == told + reason);
}
