#include "cntcompiler/engine/LineArena.h"

#include "platform/support/Beside.h"
#include "platform/support/Prefetch.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace pellok {

std::span<std::uint8_t> LineArena::Add(std::span<const std::uint8_t> line) {
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < line.size()) {
        StartBlock(line.size());
    }
    Block& block = m_blocks.back();
    std::uint8_t* copy = block.bytes.get() + block.used;
    std::copy(line.begin(), line.end(), copy);
    block.used += line.size();
    // The next line, of about this size, goes right behind: into memory that
    // the thread which made the block touched last, fetched meanwhile.
    platform::prefetchForWriting(block.bytes.get() + block.used,
                                 std::min(line.size(), block.size - block.used));
    m_addedBytes += line.size();
    if (!m_nextBlock.valid() && 2 * block.used >= block.size) {
        m_nextBlock = platform::startBeside([] { return MadeBlock(BlockBytes, true); });
    }
    return {copy, line.size()};
}

LineArena::Runs LineArena::TakeAdded() {
    Runs runs;
    for (std::size_t index = m_takenBlock; index < m_blocks.size(); ++index) {
        const Block& block = m_blocks[index];
        const std::size_t from = index == m_takenBlock ? m_takenUsed : 0;
        if (block.used > from) {
            runs.emplace_back(block.bytes.get() + from, block.used - from);
        }
    }
    if (!m_blocks.empty()) {
        m_takenBlock = m_blocks.size() - 1;
        m_takenUsed = m_blocks.back().used;
    }
    m_addedBytes = 0;
    return runs;
}

// A block of whole huge pages, aligned to them. Huge pages are a hint that
// the system may refuse: the block works the same on small pages.
LineArena::Block LineArena::MadeBlock(std::size_t bytes, bool touched) {
    const std::size_t size = (bytes + BlockBytes - 1) / BlockBytes * BlockBytes;
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(BlockBytes, size));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ::madvise(block, size, MADV_HUGEPAGE);
    if (touched) {
        constexpr std::size_t SmallPage = 4096;
        for (std::size_t at = 0; at < size; at += SmallPage) {
            block[at] = 0;
        }
    }
    return {.bytes = Memory(block), .size = size};
}

void LineArena::StartBlock(std::size_t bytes) {
    if (bytes <= BlockBytes && m_nextBlock.valid()) {
        m_blocks.push_back(m_nextBlock.get());
    } else {
        m_blocks.push_back(MadeBlock(bytes, false));
    }
}

}  // namespace pellok
