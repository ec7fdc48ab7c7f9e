#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <future>
#include <memory_resource>
#include <vector>

namespace platform {

// The blocks of an arena that fills each of them front to back while it
// works, such as the lines and pages a compile keeps to its end. A fresh page
// costs its first writer a fault, several microseconds where the system lends
// its memory from a host; tens of megabytes of them would stall the work by
// tens of milliseconds. Here a thread beside the caller faults each new
// block's pages in as soon as the block is handed out, so that the caller's
// writes, which trail it, meet pages that are already there. The blocks come
// from the heap, so that a later arena reuses pages an earlier one freed;
// every block still held goes back when the source goes. Not for several
// threads at once.
class VEK_EXPORT PrefaultedBlocks final : public std::pmr::memory_resource {
public:
    PrefaultedBlocks();
    ~PrefaultedBlocks() override;
    PrefaultedBlocks(const PrefaultedBlocks&) = delete;
    PrefaultedBlocks& operator=(const PrefaultedBlocks&) = delete;

private:
    class Block;

    // Throws std::bad_alloc when the heap has no such block.
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* start, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

    std::vector<Block> m_blocks;
};

}  // namespace platform
