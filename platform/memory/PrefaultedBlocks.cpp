#include "platform/memory/PrefaultedBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

namespace platform {
namespace {

std::size_t pageBytes() {
    static const auto bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// Faults in the whole pages of the block on a thread of its own: pages the
// heap already had in memory stay as they are, and nothing is written. None
// when the system gives no thread; the caller's writes then fault the pages
// in as they would anyway.
std::future<void> startFaultingIn(void* start, std::size_t bytes) {
    const std::size_t page = pageBytes();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
    if (end <= first) {
        return {};
    }
    try {
        return std::async(std::launch::async, [first, end] {
            madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

// A block of the heap, given back only once the thread faulting it in is
// done.
class PrefaultedBlocks::Block {
public:
    Block(void* start, std::size_t bytes, std::size_t alignment)
        : m_start(start),
          m_bytes(bytes),
          m_alignment(alignment),
          m_faultedIn(startFaultingIn(start, bytes)) {}
    ~Block() {
        if (m_start == nullptr) {
            return;
        }
        if (m_faultedIn.valid()) {
            m_faultedIn.wait();
        }
        ::operator delete (m_start, m_bytes, std::align_val_t{m_alignment});
    }
    Block(Block&& other) noexcept
        : m_start(std::exchange(other.m_start, nullptr)),
          m_bytes(other.m_bytes),
          m_alignment(other.m_alignment),
          m_faultedIn(std::move(other.m_faultedIn)) {}
    Block& operator=(Block&& other) noexcept {
        std::swap(m_start, other.m_start);
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_alignment, other.m_alignment);
        std::swap(m_faultedIn, other.m_faultedIn);
        return *this;
    }

    void* start() const { return m_start; }

private:
    void* m_start;
    std::size_t m_bytes;
    std::size_t m_alignment;
    std::future<void> m_faultedIn;
};

PrefaultedBlocks::PrefaultedBlocks() = default;
PrefaultedBlocks::~PrefaultedBlocks() = default;

void* PrefaultedBlocks::do_allocate(std::size_t bytes, std::size_t alignment) {
    void* start = ::operator new (bytes, std::align_val_t{alignment});
    try {
        m_blocks.emplace_back(start, bytes, alignment);
    } catch (...) {
        ::operator delete (start, bytes, std::align_val_t{alignment});
        throw;
    }
    return start;
}

void PrefaultedBlocks::do_deallocate(void* start, std::size_t /*bytes*/,
                                     std::size_t /*alignment*/) {
    const auto block = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [start](const Block& held) { return held.start() == start; });
    if (block != m_blocks.end()) {
        m_blocks.erase(block);
    }
}

bool PrefaultedBlocks::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}

}  // namespace platform
