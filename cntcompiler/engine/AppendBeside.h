#pragma once

#include "platform/support/Beside.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <span>
#include <vector>

class QIODevice;

// Bytes appended to a device on a thread of their own, a chunk at a time,
// so that the compile goes on while the system copies them. A chunk queues
// behind the one under way, and the chunks reach their devices whole and in
// the order they were started. While chunks are under way nothing else may
// use their devices or change their bytes: Settle() waits for them, and so
// does the destructor.
//
// Once a device has refused a chunk, every later chunk is refused unwritten:
// a file that misses a chunk must not take the ones after it. A refusal is
// answered by the second Start after the refused chunk's, or by Settle().
namespace pellok {

class AppendBeside {
public:
    // A chunk: runs of bytes, written one after another.
    using Runs = std::vector<std::span<const std::uint8_t>>;

    AppendBeside() = default;
    AppendBeside(const AppendBeside&) = delete;
    AppendBeside& operator=(const AppendBeside&) = delete;

    // Waits for the chunk before the one under way, then starts writing
    // `chunk` to `device`. False, with nothing started, when a chunk was
    // refused.
    bool Start(QIODevice& device, Runs chunk);
    // Waits for every chunk under way; false when a chunk was refused.
    bool Settle();

private:
    static constexpr std::size_t MostUnderWay = 2;

    // Waits for the oldest chunk under way and takes its answer.
    void SettleOldest();

    std::deque<std::future<bool>> m_underWay;  // whether each chunk went whole, oldest first
    bool m_refused = false;
    std::atomic<bool> m_skipping{false};  // chunks queued behind a refused one are not written
    // Last, so that it ends first: its end waits for the chunks, which use
    // the members above.
    platform::BesideThread m_thread;
};

}  // namespace pellok
