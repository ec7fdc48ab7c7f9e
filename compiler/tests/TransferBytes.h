#pragma once

#include "compiler/compression/ZlibWrapper.h"
#include "compiler/tests/TestBytes.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

// The transfer payload as the service side sees it, worked out apart from
// the client's own code: bytes from 16 on XORed with byte (offset mod 16).

inline Bytes Unmasked(std::span<const std::uint8_t> masked) {
    Bytes plain(masked.begin(), masked.end());
    for (std::size_t i = 16; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>(plain[i] ^ plain[i % 16]);
    }
    return plain;
}

inline Bytes Compressed(std::span<const std::uint8_t> bytes) {
    Bytes packed(compile::Z_CompressLen(bytes.size()));
    std::size_t written = 0;
    EXPECT_TRUE(compile::Z_Compress(packed, written, bytes));
    packed.resize(written);
    return packed;
}

inline Bytes Inflated(std::span<const std::uint8_t> compressed, std::size_t size) {
    Bytes plain(size);
    std::size_t written = 0;
    EXPECT_TRUE(compile::Z_UnCompress(plain, written, compressed));
    EXPECT_EQ(written, size);
    return plain;
}

struct ReplyContent {
    std::uint32_t version = 1;
    Bytes cnt = {};  // sent compressed; none when empty
    Bytes pat = {};
    std::uint32_t rowsToDrop = 0;
    std::uint32_t prmShift = 0;
};

// The masked reply payload of `reply` under a fixed key.
inline Bytes ReplyPayload(const ReplyContent& reply) {
    const Bytes cnt = reply.cnt.empty() ? Bytes() : Compressed(reply.cnt);
    const Bytes pat = reply.pat.empty() ? Bytes() : Compressed(reply.pat);
    Bytes payload(88);
    for (std::uint8_t k = 0; k < 16; ++k) {
        payload[k] = static_cast<std::uint8_t>(0xA5 + 7 * k);
    }
    const std::uint32_t fields[] = {reply.version,
                                    static_cast<std::uint32_t>(cnt.size()),
                                    static_cast<std::uint32_t>(reply.cnt.size()),
                                    reply.rowsToDrop,
                                    reply.prmShift,
                                    static_cast<std::uint32_t>(pat.size()),
                                    static_cast<std::uint32_t>(reply.pat.size())};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        platform::storeLe32(payload, 16 + 4 * k, fields[k]);
    }
    payload.insert(payload.end(), cnt.begin(), cnt.end());
    payload.insert(payload.end(), pat.begin(), pat.end());
    return Unmasked(payload);
}

// Replaces the 32-bit field at `at` of a masked payload.
inline void PatchMasked(Bytes& masked, std::size_t at, std::uint32_t value) {
    Bytes plain = Unmasked(masked);
    platform::storeLe32(plain, at, value);
    masked = Unmasked(plain);
}
