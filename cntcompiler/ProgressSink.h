#pragma once

#include "cntformat/ProgressLine.h"

#include <QString>

#include <iosfwd>
#include <optional>
#include <utility>

namespace pellok {

// Where the compile reports how far it has come.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // Makes the progress visible; nothing happens when it already is.
    virtual void Create() = 0;
    // `percent` of the work done; `checking` 0 while rows compile (`value`
    // is the 1-based row), any other value during the needle-clash check.
    virtual void SetProgress(int value, int percent, int checking) = 0;
};

// The progress line in Chinese or in English.
inline QString ProgressText(int value, int percent, int checking, bool chinese) {
    const cntfile::ProgressPrefixes& prefixes = cntfile::ProgressIn(chinese);
    if (checking == 0) {
        return QString::asprintf("%s%d,%d", prefixes.compiling, percent, value);
    }
    return QString::asprintf("%s%d", prefixes.needleCheck, percent);
}

// Progress for a run without windows: one line on the stream each time the
// percentage (or the phase) changes, so that a long compile does not flood it.
class StreamProgress final : public ProgressSink {
public:
    StreamProgress(std::ostream& out, bool chinese);

    void Create() override {}
    void SetProgress(int value, int percent, int checking) override;

private:
    std::ostream& m_out;
    bool m_chinese;
    std::optional<std::pair<bool, int>> m_shown;  // checking phase and percentage of the last line
};

}  // namespace pellok
