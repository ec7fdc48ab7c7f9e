#pragma once

#include <cstdint>
#include <future>
#include <span>
#include <vector>

class QIODevice;

// Bytes appended to a device on a thread of their own, a chunk at a time,
// so that the compile goes on while the system copies them. The chunks reach
// their devices whole and in the order they were started. While a chunk is
// under way nothing else may use its device or change its bytes: Settle()
// waits for it, and so does the destructor.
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

    // Waits for the chunk under way, then starts writing `chunk` to
    // `device`. False, with nothing started, when a chunk was refused.
    bool Start(QIODevice& device, Runs chunk);
    // Waits for the chunk under way; false when a chunk was refused.
    bool Settle();

private:
    std::future<bool> m_written;  // whether the device took the chunk under way whole
    bool m_refused = false;
};

}  // namespace pellok
