#pragma once

#include <cstddef>

// Asking the processor for memory ahead of its use. A loop over rows that
// reads or writes only part of each row, or reads a row backwards, leaves
// stretches that the processor does not fetch ahead by itself; asked for a
// few rows ahead, they are in the cache when the loop reaches them.
namespace platform {

inline constexpr std::size_t CacheLineBytes = 64;

inline void prefetchForReading(const void* data, std::size_t bytes) {
    const auto* first = static_cast<const unsigned char*>(data);
    for (std::size_t offset = 0; offset < bytes; offset += CacheLineBytes) {
        __builtin_prefetch(first + offset, 0);
    }
}

inline void prefetchForWriting(void* data, std::size_t bytes) {
    auto* first = static_cast<unsigned char*>(data);
    for (std::size_t offset = 0; offset < bytes; offset += CacheLineBytes) {
        __builtin_prefetch(first + offset, 1);
    }
}

}  // namespace platform
