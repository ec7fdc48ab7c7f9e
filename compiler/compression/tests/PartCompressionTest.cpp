/*
 * Packs a buffer in place, unpacks it again and compares the result with the input, once for each
 * method the suite is instantiated with. The parameterised tests fill a plain buffer from
 * partBytes and pass it to CompressBuffer, then undo that with UncompressBuffer, try to pack again
 * or spoil a field first. Where a call must refuse, a snapshot from just before it is compared
 * with the buffer afterwards, so a half-done change shows as well as a wrong answer.
 */
#include "compiler/compression/PartCompression.h"

#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using compile::CompressBuffer;
using compile::tagDataBufferInfo;
using compile::UncompressBuffer;

namespace {

// Page-like bytes: runs of a few codes, so that both methods shrink them.
Bytes partBytes(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Of each 580 bytes the first 40 cycle through 0 to 12 and the rest form runs of up to
        // nine equal bytes from 0 to 3: byte 45 is (45 / 9) % 4 = 1.
        bytes[i] = static_cast<std::uint8_t>(i % 580 < 40 ? i % 13 : (i / 9) % 4);
    }
    return bytes;
}

tagDataBufferInfo plainBuffer(const Bytes& bytes) {
    tagDataBufferInfo buffer;
    buffer.Alloc(static_cast<std::uint32_t>(bytes.size()), bytes.data());
    return buffer;
}

struct PartCompressionSnapshot {
    Bytes bytes;
    std::uint32_t length;
    std::uint32_t size;
    std::uint16_t method;
    bool operator==(const PartCompressionSnapshot&) const = default;
};

PartCompressionSnapshot partCompressionSnapshot(const tagDataBufferInfo& buffer) {
    return {HeldBytes(buffer), buffer.length, buffer.size, buffer.method};
}

class PartCompression : public testing::TestWithParam<std::uint16_t> {};

}  // namespace

TEST_P(PartCompression, RoundTripsAndKeepsItsFields) {
    const std::uint16_t method = GetParam();
    // One byte cannot shrink, which is why the shrink check below starts above 100 bytes; 581 ends
    // one byte into a second pattern, and 58000 is a hundred whole ones.
    for (const std::size_t length : {std::size_t{1}, std::size_t{581}, std::size_t{58000}}) {
        SCOPED_TRACE(length);
        const Bytes input = partBytes(length);
        tagDataBufferInfo buffer = plainBuffer(input);

        ASSERT_TRUE(CompressBuffer(buffer, method));
        EXPECT_EQ(buffer.method, method);
        EXPECT_EQ(buffer.size, length);
        ASSERT_NE(buffer.length, 0u);
        if (length > 100) {
            EXPECT_LT(buffer.length, length);
        }
        // The block is padded with zeros to a multiple of 4 behind the stream.
        const std::uint32_t padded = (buffer.length + 3) & ~3u;
        // A stream of 5 bytes is padded to (5 + 3) & ~3 = 8, so bytes 5 to 7 must be zero, while
        // `length` still says 5.
        EXPECT_TRUE(std::all_of(buffer.data.get() + buffer.length, buffer.data.get() + padded,
                                [](std::uint8_t byte) { return byte == 0; }));

        ASSERT_TRUE(UncompressBuffer(buffer));
        EXPECT_EQ(buffer.method, compile::MethodPlain);
        EXPECT_EQ(buffer.length, length);
        EXPECT_EQ(buffer.size, length);
        EXPECT_EQ(HeldBytes(buffer), input);
    }
}

TEST_P(PartCompression, RefusesAnAlreadyCompressedBuffer) {
    tagDataBufferInfo buffer = plainBuffer(partBytes(2000));
    ASSERT_TRUE(CompressBuffer(buffer, GetParam()));
    const PartCompressionSnapshot before = partCompressionSnapshot(buffer);
    // Both methods are tried, so the refusal has to come from the buffer being packed already, not
    // from a mismatch of methods.
    EXPECT_FALSE(CompressBuffer(buffer, compile::MethodZlib));
    EXPECT_FALSE(CompressBuffer(buffer, compile::MethodLzo));
    EXPECT_EQ(partCompressionSnapshot(buffer), before);
}

// Every damage leaves the buffer exactly as it was.
TEST_P(PartCompression, RefusesDamagedParts) {
    struct Damage {
        std::string name;
        std::function<void(tagDataBufferInfo&)> apply;
    };
    const std::vector<Damage> damages = {
        {"size larger than the stream gives", [](auto& part) { ++part.size; }},
        {"size smaller than the stream gives", [](auto& part) { --part.size; }},
        {"size no stream of its length reaches", [](auto& part) { part.size = 0xFFFFFFFFu; }},
        {"truncated stream", [](auto& part) { part.length /= 2; }},
        {"damaged stream end",
         [](auto& part) {
             // A zlib stream ends in a four-byte Adler-32, so there the flips hit the checksum and
             // not the packed data.
             for (std::uint32_t i = part.length - 3; i < part.length; ++i) {
                 part.data[i] ^= 0xFF;
             }
         }},
        {"length without data", [](auto& part) { part.data.reset(); }},
        {"unknown method", [](auto& part) { part.method = 3; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A fresh buffer for each damage keeps one from adding to the next.
        tagDataBufferInfo buffer = plainBuffer(partBytes(3000));
        ASSERT_TRUE(CompressBuffer(buffer, GetParam()));
        damage.apply(buffer);
        // Taken after the damage, because a refusal must keep the spoilt fields too.
        const PartCompressionSnapshot before = partCompressionSnapshot(buffer);
        EXPECT_FALSE(UncompressBuffer(buffer));
        EXPECT_EQ(partCompressionSnapshot(buffer), before);
    }
}

// The names must differ within the suite, so a third method needs its own name here or it would
// become a second "lzo".
INSTANTIATE_TEST_SUITE_P(Methods, PartCompression,
                         testing::Values(compile::MethodZlib, compile::MethodLzo),
                         [](const auto& method) { return method.param == 1 ? "zlib" : "lzo"; });

TEST(PartCompression, LeavesPlainAndEmptyBuffersAlone) {
    // Packing nothing succeeds without recording the requested method.
    tagDataBufferInfo empty;
    EXPECT_TRUE(CompressBuffer(empty, compile::MethodZlib));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.method, compile::MethodPlain);

    tagDataBufferInfo plain = plainBuffer(partBytes(100));
    const PartCompressionSnapshot before = partCompressionSnapshot(plain);
    // Unpacking a plain buffer is a successful no-op, but packing it with MethodPlain or an
    // unknown method is refused.
    EXPECT_TRUE(UncompressBuffer(plain));
    EXPECT_FALSE(CompressBuffer(plain, compile::MethodPlain));
    EXPECT_FALSE(CompressBuffer(plain, 3));
    EXPECT_EQ(partCompressionSnapshot(plain), before);
}
