#pragma once

#include <QString>

// Keeps a second compile off a pattern while this one runs: two compiles
// writing one file set at once would mix their files. The lock is advisory,
// taken on the pattern bitmap, which it never changes, and goes with the
// process however that ends.
namespace pellok {

class PatternLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Tries once and never waits.
    explicit PatternLock(const QString& pattern);
    PatternLock(const PatternLock&) = delete;
    PatternLock& operator=(const PatternLock&) = delete;
    ~PatternLock();

    State Status() const { return m_state; }

private:
    int m_handle = -1;
    State m_state = State::Unavailable;
};

}  // namespace pellok
