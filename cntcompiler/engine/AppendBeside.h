#pragma once

#include "platform/support/Beside.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <span>
#include <vector>

class QIODevice;

// Bytes appended to a device on a thread of their own, a chunk at a time,
// so that the compile goes on while the system copies them. Chunks queue
// behind the one under way and reach their devices whole and in the order
// they were started. While chunks are under way nothing else may use their
// devices or change their bytes: Settle() waits for them, and so does the
// destructor.
//
// Once a device has refused a chunk, every later chunk is refused unwritten:
// a file that misses a chunk must not take the ones after it.
namespace pellok {

class AppendBeside {
public:
    // A chunk: runs of bytes, written one after another.
    using Runs = std::vector<std::span<const std::uint8_t>>;

    AppendBeside() = default;
    AppendBeside(const AppendBeside&) = delete;
    AppendBeside& operator=(const AppendBeside&) = delete;
    ~AppendBeside();

    // Starts writing `chunk` to `device` after the chunks under way. False,
    // with nothing started, when a chunk was refused.
    bool Start(QIODevice& device, Runs chunk);
    // Waits for the chunks under way; false when a chunk was refused.
    bool Settle();

private:
    std::atomic<bool> m_refused{false};
    std::future<void> m_last;  // the chunk started last
    platform::BesideThread m_thread;
};

}  // namespace pellok
