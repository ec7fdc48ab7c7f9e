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

namespace detail {

// Calls `edge(at, count)` for the bytes of `target` before its first aligned
// vector and after its last one, and `vector(at)` for each aligned vector
// between, `at` counted from `target`.
template <typename Edge, typename Vector>
void streamAligned(std::uint8_t* target, std::size_t bytes, Edge edge, Vector vector) {
    constexpr std::size_t kVector = sizeof(__m128i);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(target) % kVector;
    const std::size_t head = std::min(bytes, (kVector - misalignment) % kVector);
    edge(std::size_t{0}, head);
    std::size_t at = head;
    for (; at + kVector <= bytes; at += kVector) {
        vector(at);
    }
    edge(at, bytes - at);
}

}  // namespace detail

// `bytes` of `source` over `target`, the aligned middle streamed; call
// `endStreaming` before the written bytes are read or handed on.
inline void streamCopy(std::uint8_t* target, const std::uint8_t* source, std::size_t bytes) {
    detail::streamAligned(
        target, bytes,
        [&](std::size_t at, std::size_t count) { std::memcpy(target + at, source + at, count); },
        [&](std::size_t at) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(target + at),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at)));
        });
}

// `bytes` of 0 over `target`, streamed as streamCopy streams.
inline void streamClear(std::uint8_t* target, std::size_t bytes) {
    detail::streamAligned(
        target, bytes,
        [&](std::size_t at, std::size_t count) { std::memset(target + at, 0, count); },
        [&](std::size_t at) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(target + at), _mm_setzero_si128());
        });
}

// Orders the streamed stores before every store after it.
inline void endStreaming() {
    _mm_sfence();
}

}  // namespace platform
