#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

namespace platform {

// The code that every error line of the suite's journal carries.
inline constexpr std::uint32_t kJournalError = 65557;

// The suite's log: one line per call (local time, source, line, code, text)
// appended to journal.log in the user's state folder. Logging never fails the
// caller: a log that cannot be written is skipped.
VEK_EXPORT void String_Print(const QString& source, int line, std::uint32_t code,
                             const QString& text);

// Where String_Print writes.
VEK_EXPORT QString journalFilePath();

}  // namespace platform
