/*
 * Checks that a palette lookup turns rows of byte indexes into opaque colours, writing one pixel
 * or two for each index. A small indexed picture supplies the colour table, and generated or
 * handwritten rows supply the indexes. Each row goes through both methods with a full and a short
 * table, and the result is compared with a colour worked out separately from the index.
 */
#include "drawing/view/PaletteLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using sketchkit::PaletteLookup;

// A picture whose index n shows a colour of its own in every byte, with
// `entries` entries in its table and a translucent alpha the lookup drops.
QImage pictureWithTable(int entries) {
    QImage picture(1, 1, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int index = 0; index < entries; ++index) {
        table.push_back(qRgba(index, 255 - index, (index * 7) & 0xFF, 0x40));
    }
    picture.setColorTable(table);
    return picture;
}

// An index past the end of the table must give opaque black. With 20 entries, index 19 gives (19,
// 236, 133) and index 20 gives black.
QRgb expectedColour(int entries, std::uint8_t index) {
    return index < entries ? qRgb(index, 255 - index, (index * 7) & 0xFF) : qRgb(0, 0, 0);
}

struct Row {
    std::string name;
    std::vector<std::uint8_t> indexes;
};

// `count` indexes in runs of up to `longestRun`, each drawn from `from` up to `to`.
std::vector<std::uint8_t> runsOf(int count, int from, int to, int longestRun) {
    // Seeding from the arguments gives the same row on each run, so a failure can be repeated.
    std::mt19937 random(static_cast<unsigned>(count + from + to));
    // The distribution includes both its bounds, hence the - 1 that keeps `to` itself out.
    std::uniform_int_distribution<int> index(from, to - 1);
    std::uniform_int_distribution<int> length(1, longestRun);
    std::vector<std::uint8_t> indexes;
    while (static_cast<int>(indexes.size()) < count) {
        indexes.insert(indexes.end(), static_cast<std::size_t>(length(random)),
                       static_cast<std::uint8_t>(index(random)));
    }
    // The last run may overshoot, so the row is cut to the exact length.
    indexes.resize(static_cast<std::size_t>(count));
    return indexes;
}

TEST(PaletteLookup, EveryIndexGetsItsOwnOpaqueColourWhateverItsNeighbours) {
    const std::vector<Row> rows = {
        {"the first sixteen indexes, not a whole number of sixteens", runsOf(1003, 0, 16, 9)},
        {"one group high up", runsOf(640, 0xF0, 0x100, 5)},
        {"groups side by side", runsOf(700, 8, 40, 12)},
        {"every index, one after another",
         [] {
             std::vector<std::uint8_t> all;
             for (int index = 0; index < 256; ++index) {
                 all.push_back(static_cast<std::uint8_t>(index));
             }
             return all;
         }()},
        {"fewer than sixteen", {3, 200, 17}},
        {"none", {}},
    };
    // Each index one pixel, or two side by side.
    const std::vector<
        std::pair<int, void (PaletteLookup::*)(const std::uint8_t*, QRgb*, int) const>>
        ways = {{1, &PaletteLookup::lookUp}, {2, &PaletteLookup::lookUpTwice}};
    // A table of 20 ends inside the second group of sixteen: indexes 16 to 19 have colours, 20 to
    // 31 do not.
    for (const int entries : {256, 20}) {
        const PaletteLookup palette(pictureWithTable(entries));
        for (const auto& [width, lookUp] : ways) {
            for (const Row& row : rows) {
                // The row "none" gives a count of 0, and then only the two border pixels exist and
                // neither may change.
                const auto count = static_cast<int>(row.indexes.size());
                // One pixel either side shows whether the lookup stays within.
                std::vector<QRgb> pixels(row.indexes.size() * static_cast<std::size_t>(width) + 2,
                                         0x12345678);
                (palette.*lookUp)(row.indexes.data(), pixels.data() + 1, count);
                // Dividing by the width leads back to the index: at two pixels a cell, pixels 4
                // and 5 both belong to index 2.
                for (int x = 0; x < count * width; ++x) {
                    ASSERT_EQ(
                        pixels[static_cast<std::size_t>(x) + 1],
                        expectedColour(entries, row.indexes[static_cast<std::size_t>(x / width)]))
                        << row.name << ", table of " << entries << ", " << width
                        << " pixels a cell, pixel " << x;
                }
                EXPECT_EQ(pixels.front(), 0x12345678U) << row.name;
                EXPECT_EQ(pixels.back(), 0x12345678U) << row.name;
            }
        }
    }
}

}  // namespace
