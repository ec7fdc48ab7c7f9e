/*
 * Checks how carriers are read from a carrier file and from a row, and how their movements are
 * packed into a PositionList. The caller owns the entry count: Add and Separate write at that
 * index and advance it, and AddCarrierRuns appends through the same pair of list and count.
 */
#include "cntcompiler/routine/IntarsiaCarriers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pellok::intarsia {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A carrier file of 16 carrier sides and one record.
Bytes IntarsiaCarriersCarrierFile(const Bytes& record) {
    // Record 1 starts right after these 16 bytes. The record is not padded, so a short one also
    // tests reading past the file's end.
    Bytes file(16, 0);
    for (const std::uint8_t byte : record) {
        file.push_back(byte);
    }
    return file;
}

// The high digit is the carrier and the low digit its doubler: 0x35 puts 5 in the place of carrier
// 3, and the later 0x36 is ignored. A rejected byte does not use up its carrier, so 0x45 still
// counts after 0x40 and 0x49.
TEST(IntarsiaCarriers, TheFirstByteNamingACarrierGivesItsDoubler) {
    struct Case {
        const char* name;
        Bytes record;
        DoublingTable table;
    };
    const Case cases[] = {
        {"the first byte wins", {0x35, 0x36, 0x12}, {2, 0, 5, 0, 0, 0, 0, 0}},
        {"0x99, doubler 0 or 9 and carriers past 8 give nothing",
         {0x99, 0x40, 0x49, 0x93, 0x45},
         {0, 0, 0, 5, 0, 0, 0, 0}},
        {"a record beyond the file reads 0", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoublingCarriers(IntarsiaCarriersCarrierFile(c.record), 1), c.table);
    }
    EXPECT_EQ(DoublingCarriers(IntarsiaCarriersCarrierFile({0x35}), 0),
              DoublingTable{});  // record 0 is empty
}

// Zeros and repeats are skipped, and true scans from the right end.
TEST(IntarsiaCarriers, RowCarriersComeInTheOrderOfTheirFirstNeedle) {
    const Bytes row{3, 3, 0, 5, 3, 7};
    EXPECT_EQ(RowCarriers(row, false), (Bytes{3, 5, 7}));
    EXPECT_EQ(RowCarriers(row, true), (Bytes{7, 3, 5}));
    const Bytes nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(RowCarriers(nine, false).size(), MaxRowCarriers);
}

// The needle's upper two bits share the first byte with the carrier: entering with carrier 3 at
// needle 300 gives 0xC0 + 3 * 4 + 1 = 0xCD, then 300 - 256 = 0x2C. A separator is two zero bytes.
TEST(IntarsiaCarriers, EntriesHoldTheirCarrierAndTenNeedleBits) {
    PositionList list;
    int count = 0;
    ASSERT_EQ(list.Add(count, true, 3, 300), PositionList::Fault::None);
    ASSERT_EQ(list.Separate(count), PositionList::Fault::None);
    ASSERT_EQ(list.Add(count, false, 15, 1023), PositionList::Fault::None);
    EXPECT_EQ(count, 3);
    const auto& bytes = list.Bytes();
    EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 6)), (Bytes{0xCD, 0x2C, 0, 0, 0xBF, 0xFF}));

    EXPECT_EQ(list.Add(count, true, 3, 1024), PositionList::Fault::NeedleTooFar);
    // Moving the count to the limit makes the list full without filling it.
    count = PositionList::Entries;
    EXPECT_EQ(list.Add(count, true, 3, 0), PositionList::Fault::Full);
    EXPECT_EQ(list.Separate(count), PositionList::Fault::Full);
}

// Entries follow the order of the carrier list, and entering at the right swaps the ends of each
// run. In the last case carrier 4 splits carrier 2's needles into two runs but gets no entries, as
// it is not listed.
TEST(IntarsiaCarriers, EachRunOfACarrierEntersAndLeavesOnce) {
    struct Case {
        const char* name;
        Bytes row;
        Bytes carriers;
        bool enterAtLeft;
        std::vector<std::pair<int, int>> entries;  // first byte, needle
    };
    const Case cases[] = {
        {"two areas from the left",
         {2, 2, 2, 2, 4, 4, 4, 4},
         {2, 4},
         true,
         {{0xC8, 0}, {0x88, 3}, {0xD0, 4}, {0x90, 7}}},
        {"entered at the right end",
         {2, 2, 2, 2, 4, 4, 4, 4},
         {4, 2},
         false,
         {{0xD0, 7}, {0x90, 4}, {0xC8, 3}, {0x88, 0}}},
        {"needles without a carrier do not split a run",
         {2, 0, 2, 4, 2, 2},
         {2},
         true,
         {{0xC8, 0}, {0x88, 2}, {0xC8, 4}, {0x88, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionList list;
        int count = 0;
        ASSERT_EQ(AddCarrierRuns(list, count, c.row, c.carriers, c.enterAtLeft),
                  PositionList::Fault::None);
        ASSERT_EQ(count, static_cast<int>(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(list.Bytes()[2 * i], c.entries[i].first) << i;
            EXPECT_EQ(list.Bytes()[2 * i + 1], c.entries[i].second) << i;
        }
    }
}

}  // namespace
}  // namespace pellok::intarsia
