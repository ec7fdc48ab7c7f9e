#include "platform/memory/PrefaultedBlocks.h"

#include "platform/memory/PagesFaultedIn.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace platform {

// A block of the heap, given back only once the threads faulting it in are
// done: the members go in the order opposite to this one.
class PrefaultedBlocks::Block {
public:
    Block(std::size_t bytes, std::size_t alignment)
        : m_start(::operator new (bytes, std::align_val_t{alignment}), HeapDelete{alignment}),
          m_faultedIn({static_cast<std::uint8_t*>(m_start.get()), bytes}, 1) {}

    void* start() const { return m_start.get(); }

private:
    struct HeapDelete {
        std::size_t alignment;
        void operator()(void* start) const {
            ::operator delete (start, std::align_val_t{alignment});
        }
    };

    std::unique_ptr<void, HeapDelete> m_start;
    PagesFaultedIn m_faultedIn;
};

PrefaultedBlocks::PrefaultedBlocks() = default;
PrefaultedBlocks::~PrefaultedBlocks() = default;

void* PrefaultedBlocks::do_allocate(std::size_t bytes, std::size_t alignment) {
    return m_blocks.emplace_back(bytes, alignment).start();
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
