#include "compiler/compression/LzoWrapper.h"
#include "compiler/compression/ZlibWrapper.h"
#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

struct Codec {
    std::string name;
    std::size_t (*bound)(std::size_t);
    bool (*compress)(std::span<std::uint8_t>, std::size_t&, std::span<const std::uint8_t>);
    bool (*uncompress)(std::span<std::uint8_t>, std::size_t&, std::span<const std::uint8_t>);
};

const Codec Zlib{"zlib", compile::Z_CompressLen, compile::Z_Compress, compile::Z_UnCompress};
const Codec Lzo{"lzo", compile::LZO_CompressLen, compile::LZO_Compress, compile::LZO_UnCompress};

Bytes repetitiveBytes(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i / 7) % 5);
    }
    return bytes;
}

// Slices of a deflated stream repeat one another in it: a pattern of 1 KiB
// that divides the slice length, but with the 32 KiB before the fourth
// megabyte one byte out of step, so that the fourth and fifth slices are the
// same bytes after different windows.
Bytes repeatsAfterAnotherWindow(std::size_t length) {
    const Bytes motif = RandomBytes(1024, 6);
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = motif[i % motif.size()];
    }
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    for (std::size_t i = 3 * kMegabyte - 32768; i < 3 * kMegabyte; ++i) {
        bytes[i] = motif[(i + 1) % motif.size()];
    }
    return bytes;
}

// Compressed into a destination of exactly the codec's bound, so that
// AddressSanitizer sees any write beyond it.
Bytes compressed(const Codec& codec, const Bytes& source) {
    Bytes destination(codec.bound(source.size()));
    std::size_t written = 0;
    EXPECT_TRUE(codec.compress(destination, written, source));
    EXPECT_LE(written, destination.size());
    destination.resize(written);
    return destination;
}

class CompressionWrapper : public testing::TestWithParam<Codec> {};

}  // namespace

// Incompressible input is the worst case of both bounds; sizes around the
// 64 KiB stored-block length of deflate are where a short bound shows.
TEST_P(CompressionWrapper, RoundTripsWithinItsBound) {
    const Codec& codec = GetParam();
    const std::vector<Bytes> inputs = {
        Bytes{}, Bytes{42}, RandomBytes(1000, 1), RandomBytes(65535, 2), RandomBytes(65536, 3),
        RandomBytes(1 << 20, 4), repetitiveBytes(300000),
        // Large enough to be deflated in slices.
        RandomBytes((5 << 20) + 3, 5), repetitiveBytes((9 << 20) + 1),
        // Slices that repeat the one before them, the last one too.
        Bytes(6 << 20, 1), repeatsAfterAnotherWindow((6 << 20) + 1)};
    for (const Bytes& input : inputs) {
        SCOPED_TRACE(input.size());
        const Bytes packed = compressed(codec, input);
        Bytes unpacked(input.size());
        std::size_t written = 0;
        ASSERT_TRUE(codec.uncompress(unpacked, written, packed));
        EXPECT_EQ(written, input.size());
        EXPECT_EQ(unpacked, input);
    }
}

TEST_P(CompressionWrapper, RefusesADestinationTooSmall) {
    const Codec& codec = GetParam();
    const Bytes input = repetitiveBytes(5000);
    const Bytes packed = compressed(codec, input);

    Bytes shortCompressed(packed.size() - 1);
    std::size_t written = 0;
    EXPECT_FALSE(codec.compress(shortCompressed, written, input));

    Bytes exactCompressed(packed.size());
    EXPECT_TRUE(codec.compress(exactCompressed, written, input));
    EXPECT_EQ(exactCompressed, packed);

    Bytes shortResult(input.size() - 1);
    EXPECT_FALSE(codec.uncompress(shortResult, written, packed));
}

TEST_P(CompressionWrapper, RefusesTruncatedOrDamagedStreams) {
    const Codec& codec = GetParam();
    const Bytes input = repetitiveBytes(5000);
    const Bytes packed = compressed(codec, input);

    Bytes truncated(packed.begin(), packed.end() - 1);
    Bytes damagedEnd = packed;
    for (std::size_t i = damagedEnd.size() - 3; i < damagedEnd.size(); ++i) {
        damagedEnd[i] ^= 0xFF;
    }
    for (const Bytes& stream : {truncated, damagedEnd, Bytes{}}) {
        Bytes unpacked(input.size());
        std::size_t written = 0;
        EXPECT_FALSE(codec.uncompress(unpacked, written, stream));
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, CompressionWrapper, testing::Values(Zlib, Lzo),
                         [](const auto& codec) { return codec.param.name; });

TEST(LzoWrapper, RefusesTrailingBytes) {
    const Bytes input = repetitiveBytes(5000);
    Bytes packed = compressed(Lzo, input);
    packed.push_back(0);
    Bytes unpacked(input.size());
    std::size_t written = 0;
    EXPECT_FALSE(compile::LZO_UnCompress(unpacked, written, packed));
}

TEST(ZlibWrapper, UnpacksAGzipMember) {
    // gzip of "knit rows knit rows knit rows" with no name and time 0.
    const Bytes member = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                          0xce, 0xcb, 0x2c, 0x51, 0x28, 0xca, 0x2f, 0x2f, 0x56, 0xc8, 0xc6,
                          0x64, 0x01, 0x00, 0x33, 0x3a, 0x51, 0x79, 0x1d, 0x00, 0x00, 0x00};
    const std::string text = "knit rows knit rows knit rows";

    Bytes unpacked(text.size());
    std::size_t written = 0;
    ASSERT_TRUE(compile::Z_UnGzip(unpacked, written, member));
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
    EXPECT_EQ(written, text.size());

    Bytes tooSmall(text.size() - 1);
    EXPECT_FALSE(compile::Z_UnGzip(tooSmall, written, member));
    const Bytes truncated(member.begin(), member.end() - 4);
    EXPECT_FALSE(compile::Z_UnGzip(unpacked, written, truncated));
    // A zlib stream is not a gzip member.
    EXPECT_FALSE(
        compile::Z_UnGzip(unpacked, written, compressed(Zlib, Bytes(text.begin(), text.end()))));
}
