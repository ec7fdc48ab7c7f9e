#pragma once

#include <QString>

#include <optional>

namespace velmar {

// The percentage (0 to 100) that a progress line of the compile program
// tells; no value for any other line, which is then one of its messages.
std::optional<int> CompileProgressPercent(const QString& line);

}  // namespace velmar
