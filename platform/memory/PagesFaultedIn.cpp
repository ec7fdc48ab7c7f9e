/*
 * Narrows a block to its whole pages, splits them into bands and has one task per band ask the
 * kernel to populate them for writing.
 */
#include "platform/memory/PagesFaultedIn.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kLeastBandBytes = std::size_t{1} << 20;

std::size_t pageBytes() {
    static const auto bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

}  // namespace

PagesFaultedIn::PagesFaultedIn(std::span<std::uint8_t> block, std::size_t bands) {
    const std::size_t page = pageBytes();
    const auto start = reinterpret_cast<std::uintptr_t>(block.data());
    // Rounded inwards: with 4096-byte pages, addresses 5 to 10000 give first 4096 and end 8192.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + block.size()) / page * page;
    if (end <= first) {
        return;
    }
    const std::size_t pages = (end - first) / page;
    const std::size_t count = std::min(bands, (end - first) / kLeastBandBytes);
    for (std::size_t band = 0; band < count; ++band) {
        // Multiplying before dividing leaves no gap: 2305 pages in 4 bands start at pages 0, 576,
        // 1152 and 1728, and the last band ends at 2305.
        const std::uintptr_t from = first + pages * band / count * page;
        const std::uintptr_t to = first + pages * (band + 1) / count * page;
        try {
            m_bands.push_back(std::async(std::launch::async, [from, to] {
                madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
            }));
        } catch (const std::system_error&) {
            return;
        }
    }
}

}  // namespace platform
