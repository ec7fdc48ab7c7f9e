#pragma once

#include <functional>

namespace velmar {

// The compiler library's progress callback: a plain function that takes
// the percentage done and carries no object.
using ProgressCallback = void (*)(int percent);

// Binds a progress sink to a plain function address. It takes one of a
// fixed number of slots, each with a function of its own that forwards to
// the sink of whoever holds the slot, and frees it when destroyed.
class ProgressTrampoline {
public:
    static constexpr int kSlots = 16;

    explicit ProgressTrampoline(std::function<void(int)> sink);
    ~ProgressTrampoline();
    ProgressTrampoline(const ProgressTrampoline&) = delete;
    ProgressTrampoline& operator=(const ProgressTrampoline&) = delete;

    // The function that calls the sink; null when every slot was taken, so
    // that the progress then goes nowhere.
    ProgressCallback Callback() const;

private:
    int m_slot;
};

}  // namespace velmar
