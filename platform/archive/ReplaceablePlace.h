#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <optional>

namespace platform {

// Why the file at `path` cannot be replaced as writeFileAtomically replaces
// it, through a temporary file in its folder: the system's reason when the
// file or its folder may not be written (a read-only mount, a read-only file
// or folder); nothing when both may.
VEK_EXPORT std::optional<QString> whyNotReplaceable(const QString& path);

}  // namespace platform
