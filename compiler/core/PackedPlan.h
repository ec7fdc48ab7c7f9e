#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A PAT line packs two needles a byte, the even needle in the high nibble;
// each nibble is the needle's code, 0 for no selection.
namespace compile {

// The code of `needle`; 0 for a needle past the line.
inline std::uint8_t GetNeedleCode(std::span<const std::uint8_t> line, std::size_t needle) {
    if (needle / 2 >= line.size()) {
        return 0;
    }
    const std::uint8_t pair = line[needle / 2];
    return static_cast<std::uint8_t>(needle % 2 == 0 ? pair >> 4 : pair & 0x0F);
}

// The caller keeps `needle` on the line.
inline void SetNeedleCode(std::span<std::uint8_t> line, std::size_t needle, std::uint8_t code) {
    std::uint8_t& pair = line[needle / 2];
    pair = static_cast<std::uint8_t>(needle % 2 == 0 ? (pair & 0x0F) | (code << 4)
                                                     : (pair & 0xF0) | (code & 0x0F));
}

}  // namespace compile
