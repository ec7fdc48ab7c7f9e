#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <span>
#include <vector>

// Copies of byte lines kept for the whole compile, packed one after another
// into large blocks rather than allocated one by one: a jacquard compile
// keeps tens of thousands of PAT lines. The blocks ask the system for huge
// pages, so that filling them takes few page faults.
//
// The system clears every page it gives, which took a tenth of a jacquard
// compile: once a block is half full, the next one comes into memory on a
// thread of its own.
namespace pellok {

class LineArena {
public:
    using Runs = std::vector<std::span<const std::uint8_t>>;

    // A copy of `line` that lives as long as the arena.
    std::span<std::uint8_t> Add(std::span<const std::uint8_t> line);

    // The copies added since the last call, as runs of bytes that follow one
    // another in memory, oldest first.
    Runs TakeAdded();
    // The bytes of the copies TakeAdded() would give.
    std::size_t AddedBytes() const { return m_addedBytes; }

private:
    static constexpr std::size_t BlockBytes = std::size_t{2} << 20;

    struct FreeBlock {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };
    using Memory = std::unique_ptr<std::uint8_t[], FreeBlock>;
    struct Block {
        Memory bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    // A block of at least `bytes`, its pages in memory when `touched`.
    static Block MadeBlock(std::size_t bytes, bool touched);
    // A new last block for a line of `bytes`: the one made beside when the
    // line fits it.
    void StartBlock(std::size_t bytes);

    std::vector<Block> m_blocks;
    std::future<Block> m_nextBlock;  // of BlockBytes, made beside
    std::size_t m_takenBlock = 0;  // the block and offset TakeAdded() goes on from
    std::size_t m_takenUsed = 0;
    std::size_t m_addedBytes = 0;
};

}  // namespace pellok
