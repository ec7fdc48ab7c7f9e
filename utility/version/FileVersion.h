#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace handykit {

// Every library, plug-in and program of the suite carries a version table in
// its ELF section ".vek_version" (built by cmake/VekOutput.cmake): names and
// values as NUL-terminated UTF-8 texts in turn.

// The value of `name` in such a table; empty when the table has none.
VEK_EXPORT std::optional<QString> versionTableEntry(QByteArrayView table, QByteArrayView name);

// The FileVersion of a file's version table. False, `version` unchanged, when
// the file cannot be read, is no ELF file or has no FileVersion.
VEK_EXPORT bool GetDllExeVersion(const QString& file, QString& version);

}  // namespace handykit
