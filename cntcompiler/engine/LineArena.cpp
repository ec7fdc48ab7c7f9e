#include "cntcompiler/engine/LineArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace pellok {

std::span<std::uint8_t> LineArena::Add(std::span<const std::uint8_t> line) {
    if (m_blocks.empty() || m_size - m_used < line.size()) {
        StartBlock(std::max(BlockBytes, line.size()));
    }
    std::uint8_t* copy = m_blocks.back().get() + m_used;
    std::copy(line.begin(), line.end(), copy);
    m_used += line.size();
    return {copy, line.size()};
}

// A block of whole huge pages, aligned to them. Huge pages are a hint that
// the system may refuse: the block works the same on small pages.
void LineArena::StartBlock(std::size_t bytes) {
    const std::size_t size = (bytes + BlockBytes - 1) / BlockBytes * BlockBytes;
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(BlockBytes, size));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ::madvise(block, size, MADV_HUGEPAGE);
    m_blocks.emplace_back(block);
    m_used = 0;
    m_size = size;
}

}  // namespace pellok
