/*
 * Checks the binary side of a transfer: building a request from CNT bytes, splitting a reply
 * payload into CNT and PAT parts, inflating those parts, and correcting PAT and PRM data. Payload
 * headers are masked, so the tests unmask a request before reading fields at fixed little-endian
 * offsets. A refusal shows as an empty optional, while the PRM correction changes its buffer in
 * place.
 */
#include "compiler/compression/ZlibWrapper.h"
#include "compiler/tests/TestBytes.h"
#include "compiler/tests/TransferBytes.h"
#include "compiler/transfer/TransferCorrections.h"
#include "compiler/transfer/TransferPayload.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

using namespace compile;

namespace {

// Copies the inflated bytes out while part is alive, so a test can compare the result directly
// with the expected Bytes. A refused part stays an empty optional, distinct from a part of no
// bytes.
std::optional<Bytes> InflatedPart(std::span<const std::uint8_t> compressed, std::uint32_t size) {
    const std::optional<tagDataBufferInfo> part = InflateTransferPart(compressed, size);
    if (!part) {
        return std::nullopt;
    }
    return Bytes(part->bytes().begin(), part->bytes().end());
}

}  // namespace

TEST(TransferPayload, RequestIsTheMaskedHeaderAndTheCompressedCnt) {
    const Bytes cnt = Numbered(600, 7);
    const std::optional<Bytes> request = BuildTransferRequest(cnt, 2);
    ASSERT_TRUE(request);
    const Bytes plain = Unmasked(*request);
    ASSERT_GE(plain.size(), TransferHeaderBytes);
    const std::uint32_t compressed = platform::loadLe32(plain, 20);
    // The length at offset 20 must account for everything after the header, so padding or a second
    // part would fail here.
    EXPECT_EQ(request->size(), TransferHeaderBytes + compressed);
    EXPECT_EQ(platform::loadLe32(plain, 16), 0u);
    EXPECT_EQ(platform::loadLe32(plain, 24), 600u);
    EXPECT_EQ(platform::loadLe32(plain, 44), 2u);
    for (const std::size_t at : {28u, 32u, 36u, 40u, 48u, 84u}) {
        EXPECT_EQ(platform::loadLe32(plain, at), 0u) << at;
    }
    EXPECT_EQ(Inflated(std::span(plain).subspan(TransferHeaderBytes), 600), cnt);
    // A fresh key each time.
    const Bytes another = *BuildTransferRequest(cnt, 2);
    EXPECT_FALSE(std::equal(another.begin(), another.begin() + 16, request->begin()));
}

TEST(TransferPayload, ReplyPartsMustLieWithinThePayload) {
    const Bytes cnt = Numbered(40, 1);
    const Bytes pat = Numbered(30, 100);
    Bytes payload =
        ReplyPayload({.version = 1, .cnt = cnt, .pat = pat, .rowsToDrop = 2, .prmShift = 5});
    std::optional<TransferReply> reply = ReadTransferReply(payload);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.version, 1u);
    EXPECT_EQ(reply->header.patRowsToDrop, 2u);
    EXPECT_EQ(reply->header.prmRowShift, 5u);
    EXPECT_EQ(InflatedPart(reply->cnt, reply->header.cntSize), cnt);
    EXPECT_EQ(InflatedPart(reply->pat, reply->header.patSize), pat);

    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    // 0xFFFFFFF0 is 16 below 2^32, so a 32-bit sum of offset and length could wrap to a small
    // number and seem to fit. The size cases are one byte past the limit.
    const Case damaged[] = {
        {"CNT longer than the payload", 20, 0xFFFFFFF0},
        {"PAT longer than what is left", 36, 0xFFFFFFF0},
        {"CNT size past the cap", 24, MaxTransferPartBytes + 1},
        {"PAT size past the cap", 40, MaxTransferPartBytes + 1},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        // A new payload for each case leaves one damaged field, so the refusal can be put down to
        // it.
        Bytes bad = ReplyPayload({.version = 1, .cnt = cnt, .pat = pat});
        PatchMasked(bad, c.at, c.value);
        EXPECT_FALSE(ReadTransferReply(bad));
    }
    Bytes shortPayload(TransferHeaderBytes - 1);
    EXPECT_FALSE(ReadTransferReply(shortPayload));
}

TEST(TransferPayload, PartsUnpackToExactlyTheirSize) {
    const Bytes part = Numbered(50, 3);
    const Bytes compressed = Compressed(part);
    EXPECT_EQ(InflatedPart(compressed, 50), part);
    // A wrong size is refused both ways: 49 leaves a byte over, 51 leaves one missing.
    EXPECT_FALSE(InflatedPart(compressed, 49));
    EXPECT_FALSE(InflatedPart(compressed, 51));
    EXPECT_FALSE(InflatedPart(std::span(compressed).first(compressed.size() - 2), 50));
    EXPECT_FALSE(InflatedPart(part, 50));
    EXPECT_FALSE(InflatedPart(compressed, MaxTransferPartBytes));
}

TEST(TransferCorrections, DroppingPatRows) {
    // Width 12 needles: lines of 6 bytes; 4 rows, 3 start rows.
    Bytes pat = Numbered(30, 0);
    platform::storeLe16(pat, 0, 12);
    platform::storeLe16(pat, 2, 4);
    platform::storeLe16(pat, 4, 3);
    // Two lines of 6 bytes go, bytes 6 to 17, so the data from 18 on follows the 6-byte head
    // directly.
    const std::optional<Bytes> dropped = DropPatRows(pat, 2);
    ASSERT_TRUE(dropped);
    Bytes expected(pat.begin(), pat.begin() + 6);
    platform::storeLe16(expected, 2, 2);
    platform::storeLe16(expected, 4, 1);
    expected.insert(expected.end(), pat.begin() + 18, pat.end());
    EXPECT_EQ(*dropped, expected);

    EXPECT_EQ(platform::loadLe16(*DropPatRows(pat, 4), 4), 0u) << "start rows stop at 0";
    EXPECT_FALSE(DropPatRows(pat, 5)) << "more rows than word 1 counts";
    // 17 bytes leave 11 after the head, one short of two lines.
    EXPECT_FALSE(DropPatRows(std::span(pat).first(17), 2)) << "more lines than the file holds";
    platform::storeLe16(pat, 0, 1);
    EXPECT_FALSE(DropPatRows(pat, 1)) << "lines of no bytes";
}

TEST(TransferCorrections, ShiftingPrmRows) {
    // Two 8-byte records, each starting with two row words, then three loose bytes. With a shift
    // of 5, row 4 stays because it lies below the shift, 5 becomes 0, 9 becomes 4 and 70 becomes
    // 65; the 0xEE filler must survive.
    Bytes prm(8 * 2 + 3, 0xEE);
    const std::uint16_t rows[] = {4, 5, 9, 70};
    for (std::size_t k = 0; k < 2; ++k) {
        platform::storeLe16(prm, 8 * k, rows[2 * k]);
        platform::storeLe16(prm, 8 * k + 2, rows[2 * k + 1]);
    }
    Bytes expected = prm;
    platform::storeLe16(expected, 2, 0);
    platform::storeLe16(expected, 8, 4);
    platform::storeLe16(expected, 10, 65);
    ShiftPrmRows(prm, 5);
    EXPECT_EQ(prm, expected);
}
