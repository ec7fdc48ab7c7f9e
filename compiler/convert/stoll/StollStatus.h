#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// How a Stoll conversion ends, and what it says on the way.
namespace compile::stoll {

// The result codes of a conversion, as the converter message table names
// them.
enum class StollStatus : int {
    Converted = 0,
    // The jacquard file cannot be read, or a carrier is brought in on both
    // odd and even pages.
    OpenFileError = -1,
    // The program cannot be read, or it does not run to its END.
    UnknownData = -2,
    // The jacquard lines make no PAT image.
    CompressData = -3,
    // A page has no room for a needle position, the pages are too many, or
    // the carriers cannot be placed.
    CntNum = -4,
};

inline int CodeOf(StollStatus status) {
    return static_cast<int>(status);
}

// Where a conversion says what it does: the echo of every program line and
// the reason of every failure go to `printLine` (nothing is said without
// one); the log of carriers that end a row inside the fabric is written to
// `carrierLogPath` when it is set.
struct StollDiagnostics {
    std::function<void(const QString& line)> printLine;
    QString carrierLogPath;

    bool Wanted() const { return static_cast<bool>(printLine); }
    void Print(const QString& line) const {
        if (printLine) {
            printLine(line);
        }
    }
};

// Diagnostics that go to standard output, one line each.
VEK_EXPORT StollDiagnostics StandardOutputDiagnostics();

// A failure deep inside a conversion: its result code, and the reason that
// goes to the diagnostic output.
class StollConversionError : public std::exception {
public:
    StollConversionError(StollStatus status, QString reason)
        : m_status(status), m_reason(std::move(reason)) {}

    StollStatus Status() const { return m_status; }
    const QString& Reason() const { return m_reason; }
    const char* what() const noexcept override { return "Stoll conversion failed"; }

private:
    StollStatus m_status;
    QString m_reason;
};

}  // namespace compile::stoll
