#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace compile {

// One owned block of part bytes. When `method` is not 0 the block holds
// `length` compressed bytes and `size` is the uncompressed size; otherwise
// both are the data length.
struct tagDataBufferInfo {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t length = 0;
    std::uint32_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t method = 0;
    std::uint16_t kind = 0;

    void Release() { *this = tagDataBufferInfo{}; }

    // A flat block of `byteCount` bytes, copied from `source` when it is
    // given, zero-filled otherwise. A failed allocation leaves `data` null
    // with `length` set, which the caller tests.
    void Alloc(std::uint32_t byteCount, const std::uint8_t* source = nullptr) {
        Release();
        length = byteCount;
        size = byteCount;
        if (byteCount == 0) {
            return;
        }
        data.reset(new (std::nothrow) std::uint8_t[byteCount]());
        if (data && source != nullptr) {
            std::memcpy(data.get(), source, byteCount);
        }
    }

    bool IsEmpty() const { return length == 0 && !data; }

    // The held bytes; empty when nothing is allocated.
    std::span<std::uint8_t> bytes() {
        return data ? std::span<std::uint8_t>(data.get(), length) : std::span<std::uint8_t>();
    }
    std::span<const std::uint8_t> bytes() const {
        return data ? std::span<const std::uint8_t>(data.get(), length)
                    : std::span<const std::uint8_t>();
    }
};

}  // namespace compile
