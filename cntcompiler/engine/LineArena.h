#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

// Copies of byte lines kept for the whole compile, packed one after another
// into large blocks rather than allocated one by one: a jacquard compile
// keeps tens of thousands of PAT lines. The blocks ask the system for huge
// pages, so that filling them takes few page faults.
namespace pellok {

class LineArena {
public:
    // A copy of `line` that lives as long as the arena.
    std::span<std::uint8_t> Add(std::span<const std::uint8_t> line);

private:
    static constexpr std::size_t BlockBytes = std::size_t{2} << 20;

    struct FreeBlock {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<std::uint8_t[], FreeBlock>;

    void StartBlock(std::size_t bytes);

    std::vector<Block> m_blocks;
    std::size_t m_used = 0;  // bytes of the last block given out
    std::size_t m_size = 0;  // bytes of the last block
};

}  // namespace pellok
