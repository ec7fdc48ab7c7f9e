/*
 * Checks the exported compression calls: the size bound, round trips within that bound, and the 0
 * answered on failure. The size argument works both ways: the caller puts in the room of the
 * output buffer and reads back the bytes written, so it has to be set again before each call.
 */
#include "cntcompiler/ZlibExports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Seeded with the size, so a given size yields the same bytes on every run and a failure can be
// repeated.
Bytes RandomBytes(std::size_t size) {
    std::mt19937 generator(static_cast<std::uint32_t>(size));
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

Bytes Compress(const Bytes& source) {
    // Gives the packed data exactly the promised bound, so a bound that is too small fails the
    // check below.
    Bytes packed(Z_CompressLen(static_cast<std::uint32_t>(source.size())));
    auto size = static_cast<std::uint32_t>(packed.size());
    EXPECT_EQ(
        Z_Compress(packed.data(), &size, source.data(), static_cast<std::uint32_t>(source.size())),
        1)
        << source.size();
    packed.resize(size);
    return packed;
}

TEST(ZlibExports, CompressLen) {
    EXPECT_EQ(Z_CompressLen(0), 11u);
    // The values fit n + (n >> 12) + (n >> 14) + 11: here 4096 + 1 + 0 + 11 = 4108.
    EXPECT_EQ(Z_CompressLen(4096), 4108u);
    EXPECT_EQ(Z_CompressLen(16384), 16384u + 4 + 1 + 11);
    // 32-bit arithmetic wraps.
    EXPECT_EQ(Z_CompressLen(0xFFFFFFFFu), 0xFFFFFu + 0x3FFFFu + 10);
}

TEST(ZlibExports, BoundIsEnoughAndRoundTrips) {
    for (const std::size_t size : {0u, 1u, 100u, 4096u, 16383u, 70000u, 1u << 20}) {
        // Random bytes hardly shrink and so strain the bound; one repeated byte covers the
        // opposite case.
        for (const Bytes& source : {RandomBytes(size), Bytes(size, 0x5A)}) {
            const Bytes packed = Compress(source);
            Bytes unpacked(source.size());
            auto unpackedSize = static_cast<std::uint32_t>(unpacked.size());
            ASSERT_EQ(Z_UnCompress(unpacked.data(), &unpackedSize, packed.data(),
                                   static_cast<std::uint32_t>(packed.size())),
                      1)
                << size;
            EXPECT_EQ(unpackedSize, source.size());
            EXPECT_EQ(unpacked, source);
        }
    }
}

TEST(ZlibExports, FailuresAnswerFalse) {
    const Bytes source = RandomBytes(1000);
    const Bytes packed = Compress(source);
    ASSERT_FALSE(packed.empty());
    const auto packedSize = static_cast<std::uint32_t>(packed.size());

    // One byte less than the unpacked data needs.
    Bytes small(source.size() - 1);
    auto size = static_cast<std::uint32_t>(small.size());
    EXPECT_EQ(Z_UnCompress(small.data(), &size, packed.data(), packedSize), 0);

    Bytes damaged = packed;
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged.back() ^= 0xFF;  // the checksum too, so the damage cannot pass unseen
    Bytes out(source.size());
    size = static_cast<std::uint32_t>(out.size());
    EXPECT_EQ(Z_UnCompress(out.data(), &size, damaged.data(), packedSize), 0);

    size = static_cast<std::uint32_t>(out.size());
    // The data is intact but its last byte is withheld, so the stream ends too early.
    EXPECT_EQ(Z_UnCompress(out.data(), &size, packed.data(), packedSize - 1), 0);

    // Ten bytes cannot hold 1000 random ones.
    Bytes tiny(10);
    size = static_cast<std::uint32_t>(tiny.size());
    EXPECT_EQ(Z_Compress(tiny.data(), &size, source.data(), 1000), 0);
}

}  // namespace
