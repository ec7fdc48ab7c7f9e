#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace prefsmith {

// Tells the user that a damaged per-user database was moved aside to
// `movedAside` and replaced by a fresh copy of the shipped one; shows nothing
// when `movedAside` is empty.
VEK_EXPORT void ReportReplacedDatabase(const QString& movedAside);

}  // namespace prefsmith
