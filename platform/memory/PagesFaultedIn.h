#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <span>
#include <vector>

namespace platform {

// The whole pages of a block faulted in on threads beside the caller, in
// bands side by side, while the caller goes on to fill the block front to
// back. A fresh page costs its first writer a fault, several microseconds
// where the system lends its memory from a host; the caller's writes then
// meet pages already there. Nothing in the block is written, and pages
// already in memory stay as they are. A block too small to be worth a
// thread, or a system that gives no thread, leaves the faults to the
// caller's writes, as without it. Waits for its threads when it goes.
class VEK_EXPORT PagesFaultedIn {
public:
    // At most `bands` threads, each with a band of a megabyte or more.
    PagesFaultedIn(std::span<std::uint8_t> block, std::size_t bands);

private:
    // A future of std::async waits for its work when it goes.
    std::vector<std::future<void>> m_bands;
};

}  // namespace platform
