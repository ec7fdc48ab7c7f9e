#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Writing a block too large to stay in the caches: a store that misses the
// cache first reads the line it writes, which doubles the memory traffic of
// a large fill. Streaming stores write past the caches without that read.
namespace platform {

// Blocks from this size are streamed: larger than a core's share of the
// last-level cache, so that nothing written stays there anyway.
inline constexpr std::size_t kStreamedBlockBytes = std::size_t{4} << 20;

// `bytes` of `source` over `target`, the aligned middle streamed; call
// `endStreaming` before the written bytes are read or handed on.
inline void streamCopy(std::uint8_t* target, const std::uint8_t* source, std::size_t bytes) {
    constexpr std::size_t kVector = sizeof(__m128i);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(target) % kVector;
    const std::size_t head = std::min(bytes, (kVector - misalignment) % kVector);
    std::memcpy(target, source, head);
    std::size_t at = head;
    for (; at + kVector <= bytes; at += kVector) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at)));
    }
    std::memcpy(target + at, source + at, bytes - at);
}

// Orders the streamed stores before every store after it.
inline void endStreaming() {
    _mm_sfence();
}

}  // namespace platform
