#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Header only, so that the compile program uses it without linking a
// library of ours.
namespace platform {

inline constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

// The first address from `address` on where a huge page can start.
inline std::uintptr_t alignedToHugePage(const void* address) noexcept {
    return (reinterpret_cast<std::uintptr_t>(address) + HugePageBytes - 1) & ~(HugePageBytes - 1);
}

// A hint that the whole 2 MiB pages inside the block may be huge pages:
// filling fresh memory then faults once per 2 MiB instead of once per 4 KiB.
// Only a hint: memory that cannot be huge simply stays as it is.
inline void adviseHugePagesWithin(const void* block, std::size_t size) noexcept {
    const std::uintptr_t first = alignedToHugePage(block);
    const std::uintptr_t last =
        (reinterpret_cast<std::uintptr_t>(block) + size) & ~(HugePageBytes - 1);
    if (block != nullptr && last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

}  // namespace platform
