#include "compiler/assist/CompileAssist.h"

#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <vector>

using compile::CCompileAssist;
using compile::tagFuncMap;
using compile::tagUwdTypeOrder;

namespace {

// --- Yarns and colours -------------------------------------------------------

TEST(CompileAssistYarns, ColourOfEachCarrier) {
    struct Case {
        std::uint8_t yarn;
        std::uint8_t colour;
    };
    constexpr std::array<Case, 11> Cases{{
        {0, 0},
        {1, 1},
        {8, 8},
        {9, 11},
        {16, 18},
        {17, 21},
        {25, 31},
        {32, 38},
        {33, 41},  // past the carriers the rule goes on unchecked
        {64, 78},
        {255, 61},  // 255 + 62, in 8 bits
    }};
    for (const Case& c : Cases) {
        EXPECT_EQ(CCompileAssist::Yarn2ColorNo(c.yarn), c.colour) << int{c.yarn};
    }
}

TEST(CompileAssistYarns, CarrierOfEachColour) {
    struct Case {
        std::uint8_t colour;
        std::uint8_t yarn;
    };
    constexpr std::array<Case, 17> Cases{{
        {0, 0},
        {1, 1},
        {8, 8},
        {9, 255},
        {10, 255},
        {11, 9},
        {18, 16},
        {19, 255},
        {20, 255},
        {21, 17},
        {29, 255},
        {30, 255},
        {31, 25},
        {38, 32},
        {39, 255},
        {40, 255},
        {41, 255},
    }};
    for (const Case& c : Cases) {
        EXPECT_EQ(CCompileAssist::Color2YarnNo(c.colour), c.yarn) << int{c.colour};
    }
}

TEST(CompileAssistYarns, CarriersAndYarnColoursMatchOneToOne) {
    std::set<int> yarnColours;
    for (int colour = 1; colour < 256; ++colour) {
        const std::uint8_t yarn = CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(colour));
        if (yarn != 255) {
            yarnColours.insert(colour);
            EXPECT_EQ(CCompileAssist::Yarn2ColorNo(yarn), colour);
        }
    }
    EXPECT_EQ(yarnColours.size(), 32U);
}

TEST(CompileAssistYarns, LeftOrRightByCarrierGroupsOfEight) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        bool left;
    };
    constexpr std::array<Case, 14> Cases{{
        {8, 0, false},  // groups (1, 0)
        {15, 7, false},
        {8, 16, false},   // (1, 2)
        {9, 31, false},   // (1, 3)
        {16, 0, false},   // (2, 0)
        {24, 7, false},   // (3, 0)
        {31, 16, false},  // (3, 2)
        {7, 8, true},     // (0, 1)
        {0, 24, true},    // (0, 3)
        {8, 8, true},     // (1, 1)
        {16, 8, true},    // (2, 1)
        {16, 24, true},   // (2, 3)
        {24, 8, true},    // (3, 1)
        {32, 0, true},    // (4, 0)
    }};
    for (const Case& c : Cases) {
        EXPECT_EQ(CCompileAssist::IsYarnLeft(c.a, c.b), c.left) << int{c.a} << ", " << int{c.b};
        EXPECT_EQ(CCompileAssist::IsYarnRight(c.a, c.b), !c.left) << int{c.a} << ", " << int{c.b};
    }
}

TEST(CompileAssistColours, OneByOneConversionGoesOneWay) {
    // Colour, partner.
    constexpr std::array<std::uint8_t, 80> Partners{
        21,  22,  22,  24,  23,  26,  31,  32,  32,  34,  33,  36,  41,  42,  42,  44,
        43,  46,  51,  52,  52,  54,  53,  56,  61,  62,  62,  64,  63,  66,  71,  72,
        72,  74,  73,  76,  81,  82,  82,  84,  83,  86,  88,  89,  89,  99,  91,  92,
        92,  94,  93,  96,  98,  232, 101, 102, 102, 104, 103, 229, 105, 106, 106, 108,
        107, 238, 109, 113, 113, 115, 114, 235, 191, 192, 192, 194, 195, 196, 196, 198};
    std::set<int> converted;
    for (std::size_t i = 0; i < Partners.size(); i += 2) {
        EXPECT_EQ(CCompileAssist::Get1x1ConversionColor(Partners[i]), Partners[i + 1])
            << int{Partners[i]};
        converted.insert(Partners[i]);
    }
    for (int colour = 0; colour < 256; ++colour) {
        if (!converted.contains(colour)) {
            EXPECT_EQ(CCompileAssist::Get1x1ConversionColor(static_cast<std::uint8_t>(colour)),
                      colour);
        }
    }
}

TEST(CompileAssistColours, FrontAndBackCounterpartsBothWays) {
    // Front, back.
    constexpr std::array<std::uint8_t, 136> Pairs{
        1,   2,   4,   5,   6,   7,   8,   9,   11,  12,  15,  17,  20,  40,  21,  51,  22,
        52,  23,  53,  24,  54,  25,  55,  26,  56,  27,  57,  30,  50,  31,  41,  32,  42,
        33,  43,  34,  44,  35,  45,  36,  46,  37,  47,  60,  80,  70,  90,  61,  91,  62,
        92,  63,  93,  64,  94,  65,  95,  66,  96,  67,  97,  71,  81,  72,  82,  73,  83,
        74,  84,  75,  85,  76,  86,  77,  87,  68,  69,  78,  79,  88,  109, 89,  113, 98,
        114, 99,  115, 231, 234, 232, 235, 233, 236, 101, 105, 102, 106, 103, 107, 104, 108,
        228, 237, 229, 238, 230, 239, 100, 110, 111, 112, 116, 119, 117, 118, 184, 185, 186,
        187, 188, 189, 191, 195, 192, 196, 193, 197, 194, 198, 244, 245, 246, 247, 250, 251};
    std::set<int> paired;
    for (std::size_t i = 0; i < Pairs.size(); i += 2) {
        EXPECT_EQ(CCompileAssist::GetF2BColor(Pairs[i]), Pairs[i + 1]) << int{Pairs[i]};
        EXPECT_EQ(CCompileAssist::GetF2BColor(Pairs[i + 1]), Pairs[i]) << int{Pairs[i + 1]};
        paired.insert({Pairs[i], Pairs[i + 1]});
    }
    for (int colour = 0; colour < 256; ++colour) {
        if (!paired.contains(colour)) {
            EXPECT_EQ(CCompileAssist::GetF2BColor(static_cast<std::uint8_t>(colour)), colour);
        }
    }
}

TEST(CompileAssistColours, ColourClassBounds) {
    EXPECT_FALSE(CCompileAssist::IsUserMicroColor(119));
    EXPECT_TRUE(CCompileAssist::IsUserMicroColor(120));
    EXPECT_TRUE(CCompileAssist::IsUserMicroColor(183));
    EXPECT_FALSE(CCompileAssist::IsUserMicroColor(184));
    EXPECT_FALSE(CCompileAssist::IsFixedPackageColor(190));
    EXPECT_TRUE(CCompileAssist::IsFixedPackageColor(191));
    EXPECT_TRUE(CCompileAssist::IsFixedPackageColor(198));
    EXPECT_FALSE(CCompileAssist::IsFixedPackageColor(199));
}

// --- Function line -----------------------------------------------------------

TEST(CompileAssistFunctionLine, ItemOneOfEachFunction) {
    constexpr std::array<std::uint32_t, 23> Bases{0,  8,  11, 14, 17, 20, 23, 27, 34, 38,  42, 46,
                                                  50, 53, 58, 66, 74, 82, 90, 94, 97, 100, 103};
    for (std::uint32_t function = 1; function <= 23; ++function) {
        EXPECT_EQ(CCompileAssist::GetFuncOffset(function, 1), Bases[function - 1] + 1) << function;
    }
}

TEST(CompileAssistFunctionLine, ColumnsOutsideTheLineAreZero) {
    struct Case {
        std::uint32_t function;
        std::uint32_t item;
        std::uint32_t column;
    };
    constexpr std::array<Case, 10> Cases{{
        {23, 2, 105},
        {23, 3, 0},
        {1, 0, 0},
        {0, 1, 0},
        {24, 1, 0},
        {1, 9, 9},  // past function 1's eight items, into function 2
        {1, 105, 105},
        {1, 106, 0},
        {23, MaxU32, 0},  // would wrap around to column 102
        {MaxU32, 1, 0},
    }};
    for (const Case& c : Cases) {
        EXPECT_EQ(CCompileAssist::GetFuncOffset(c.function, c.item), c.column)
            << c.function << ", " << c.item;
    }
}

TEST(CompileAssistFunctionLine, OldLineMapDropsAndSkipsItsFixedColumns) {
    const std::span<const tagFuncMap> map = CCompileAssist::GetFuncMap();
    ASSERT_EQ(map.size(), 4U);
    EXPECT_EQ(map.back(), (tagFuncMap{0, 0, 0, 0, 0}));

    std::set<std::uint32_t> kept;
    std::set<std::uint32_t> written;
    for (const tagFuncMap& range : map.first(3)) {
        EXPECT_EQ(range.sourceWidth, 119U);
        EXPECT_EQ(range.targetWidth, 106U);
        for (std::uint32_t column = range.sourceStart; column < range.sourceEnd; ++column) {
            kept.insert(column);
            written.insert(range.targetStart + column - range.sourceStart);
        }
    }
    std::set<std::uint32_t> dropped;
    for (std::uint32_t column = 0; column < 119; ++column) {
        if (!kept.contains(column)) {
            dropped.insert(column);
        }
    }
    std::set<std::uint32_t> untouched;
    for (std::uint32_t column = 0; column < 106; ++column) {
        if (!written.contains(column)) {
            untouched.insert(column);
        }
    }
    EXPECT_EQ(dropped, (std::set<std::uint32_t>{25, 26, 27, 28, 29, 54, 55, 56, 57, 58, 59, 60, 61,
                                                62, 63, 118}));
    EXPECT_EQ(untouched, (std::set<std::uint32_t>{49, 50, 105}));
}

TEST(CompileAssistFunctionLine, SixteenColumnMapHoldsOnlyItsEnd) {
    const std::span<const tagFuncMap> map = CCompileAssist::GetFunc16Map();
    ASSERT_EQ(map.size(), 1U);
    EXPECT_EQ(map.front(), (tagFuncMap{0, 0, 0, 0, 0}));
}

TEST(CompileAssistFunctionLine, NoOptionHasAValue) {
    EXPECT_EQ(CCompileAssist::GetOptionValue(0, 0, 0), 0);
    EXPECT_EQ(CCompileAssist::GetOptionValue(3, 1, 2), 0);
    EXPECT_EQ(CCompileAssist::GetOptionValue(MaxU32, MaxU32, MaxU32), 0);
}

// A type or function with the number of its indices, in the order's order.
struct OrderGroup {
    std::uint32_t type;
    std::uint32_t count;
};

std::vector<tagUwdTypeOrder> Expand(std::span<const OrderGroup> groups) {
    std::vector<tagUwdTypeOrder> pairs;
    for (const OrderGroup& group : groups) {
        for (std::uint32_t index = 1; index <= group.count; ++index) {
            pairs.push_back({group.type, index});
        }
    }
    pairs.push_back({0, 0});
    return pairs;
}

TEST(CompileAssistFunctionLine, PackageOrderNamesItemsOfItsFunctions) {
    constexpr std::array<OrderGroup, 21> Groups{{
        {1, 2},  {3, 1},  {4, 1},  {5, 1},  {6, 2},  {7, 3},  {8, 5},
        {9, 2},  {10, 2}, {11, 2}, {12, 2}, {13, 1}, {14, 4}, {15, 7},
        {16, 6}, {17, 6}, {18, 6}, {19, 2}, {21, 1}, {22, 2}, {23, 2},
    }};
    const std::span<const tagUwdTypeOrder> order = CCompileAssist::GetPackageTypeOrder();
    EXPECT_EQ(std::vector(order.begin(), order.end()), Expand(Groups));
    ASSERT_EQ(order.size(), 61U);

    // Each item lies within its own function: before item 1 of the next one.
    for (const tagUwdTypeOrder& pair : order.first(60)) {
        const std::uint32_t column = CCompileAssist::GetFuncOffset(pair.type, pair.index);
        EXPECT_NE(column, 0U) << pair.type << ", " << pair.index;
        if (pair.type < 23) {
            EXPECT_LT(column, CCompileAssist::GetFuncOffset(pair.type + 1, 1));
        }
    }
}

// --- UWD layout ----------------------------------------------------------------

TEST(CompileAssistUwd, ValueBytesOfTypes) {
    struct Case {
        std::uint32_t type;
        std::uint32_t index;
        std::uint32_t valueByte;
    };
    constexpr std::array<Case, 13> Cases{{
        {1, 1, 0},  // types without values
        {2, 1, 0},
        {19, 1, 0},
        {22, 1, 0},
        {23, 1, 0},
        {15, 1, 22},  // the row's yarn number
        {8, 5, 10},
        {21, 1, 47},
        {21, 2, 0},  // past the last value byte
        {15, 0, 0},
        {0, 1, 0},
        {24, 1, 0},
        {21, MaxU32, 0},  // would wrap around to value byte 45
    }};
    for (const Case& c : Cases) {
        EXPECT_EQ(CCompileAssist::GetUwdOffset(c.type, c.index), c.valueByte)
            << c.type << ", " << c.index;
    }
}

TEST(CompileAssistUwd, ValueOrderIsTheStorageOrder) {
    constexpr std::array<OrderGroup, 18> Groups{{
        {3, 1},
        {4, 1},
        {5, 1},
        {6, 1},
        {7, 2},
        {8, 5},
        {9, 2},
        {10, 2},
        {11, 2},
        {12, 2},
        {13, 1},
        {14, 2},
        {15, 6},
        {16, 6},
        {17, 6},
        {18, 6},
        {20, 1},
        {21, 1},
    }};
    const std::span<const tagUwdTypeOrder> order = CCompileAssist::GetUwdTypeOrder();
    EXPECT_EQ(std::vector(order.begin(), order.end()), Expand(Groups));
    ASSERT_EQ(order.size(), 49U);
    for (std::uint32_t k = 0; k < 48; ++k) {
        EXPECT_EQ(CCompileAssist::GetUwdOffset(order[k].type, order[k].index), k);
    }
}

// A whole UWD block; bytes are set through item, row and byte in the row.
class CompileAssistUwdBlock : public ::testing::Test {
protected:
    Bytes block = Bytes(compile::UwdBlockBytes);

    static std::size_t At(int item, int row, std::size_t byteInRow) {
        return static_cast<std::size_t>(item - 1) * compile::UwdItemBytes +
               static_cast<std::size_t>(row) * compile::UwdRowBytes + byteInRow;
    }
    void SetFlag(int item, int row, std::uint8_t colour, std::uint8_t flag) {
        block[At(item, row, colour - std::size_t{120})] = flag;
    }
    void SetValue(int item, int row, std::size_t valueByte, std::uint8_t value) {
        block[At(item, row, 64 + valueByte)] = value;
    }
    // The first `size` bytes. The block goes on after them, so a read past
    // their end shows as the byte the test put there.
    std::span<const std::uint8_t> Cut(std::size_t size) const {
        return std::span(block).first(size);
    }
};

TEST_F(CompileAssistUwdBlock, ValueReadsOnlyTheRowsValueBytes) {
    SetValue(2, 3, 5, 0x5A);
    SetValue(2, 2, 47, 0x11);  // the byte before row 3's first flag
    SetFlag(2, 3, 183, 0x22);  // the byte before row 3's first value
    SetFlag(2, 4, 120, 0x33);  // the byte after row 3's last value

    EXPECT_EQ(CCompileAssist::GetUwdValue(2, 5, block, 3), 0x5A);
    EXPECT_EQ(CCompileAssist::GetUwdValue(2, 47, block, 2), 0x11);
    EXPECT_EQ(CCompileAssist::GetUwdValue(1, 5, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(2, -1, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(2, 48, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(2, 5, block, 64), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(2, 5, block, -1), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(0, 5, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(65, 5, block, 3), 0);
}

TEST_F(CompileAssistUwdBlock, ColourReadsOnlyUserMicroColourFlags) {
    SetFlag(2, 3, 120, 4);
    SetFlag(2, 3, 183, 5);
    SetValue(2, 2, 47, 0x11);  // where colour 119 would read
    SetValue(2, 3, 0, 0x22);   // where colour 184 would read

    EXPECT_EQ(CCompileAssist::GetUwdColor(2, 120, block, 3), 4);
    EXPECT_EQ(CCompileAssist::GetUwdColor(2, 183, block, 3), 5);
    EXPECT_EQ(CCompileAssist::GetUwdColor(2, 119, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdColor(2, 184, block, 3), 0);
    EXPECT_EQ(CCompileAssist::GetUwdColor(2, 120, block, 64), 0);
    EXPECT_EQ(CCompileAssist::GetUwdColor(65, 120, block, 3), 0);
}

TEST_F(CompileAssistUwdBlock, ReadersStopAtTheEndOfTheData) {
    SetValue(64, 63, 47, 0x77);  // the block's last byte
    SetFlag(64, 63, 183, 6);
    const std::size_t lastByte = compile::UwdBlockBytes - 1;

    EXPECT_EQ(CCompileAssist::GetUwdValue(64, 47, Cut(lastByte + 1), 63), 0x77);
    EXPECT_EQ(CCompileAssist::GetUwdValue(64, 47, Cut(lastByte), 63), 0);
    EXPECT_EQ(CCompileAssist::GetUwdValue(1, 0, {}, 0), 0);

    const std::size_t flag = At(64, 63, 63);
    EXPECT_EQ(CCompileAssist::GetUwdColor(64, 183, Cut(flag + 1), 63), 6);
    EXPECT_EQ(CCompileAssist::GetUwdColor(64, 183, Cut(flag), 63), 0);
    EXPECT_EQ(CCompileAssist::GetUwdColor(1, 120, {}, 0), 0);
}

TEST_F(CompileAssistUwdBlock, HeightIsOnePastTheLastRowWithAFlag) {
    EXPECT_EQ(CCompileAssist::GetUwdHeight(7, block), 0);

    SetFlag(7, 5, 130, 1);
    SetFlag(7, 9, 140, 2);
    SetValue(7, 20, 22, 3);  // values alone do not count
    SetFlag(8, 30, 130, 1);  // nor flags of the next item
    EXPECT_EQ(CCompileAssist::GetUwdHeight(7, block), 10);

    SetFlag(7, 63, 183, 1);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(7, block), 64);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(0, block), 0);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(65, block), 0);
}

TEST_F(CompileAssistUwdBlock, HeightCountsOnlyFlagsTheDataHolds) {
    SetFlag(64, 5, 120, 1);
    SetFlag(64, 9, 140, 1);
    const std::size_t row9Flag = At(64, 9, 20);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(64, Cut(row9Flag + 1)), 10);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(64, Cut(row9Flag)), 6);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(64, Cut(At(64, 0, 0))), 0);
    EXPECT_EQ(CCompileAssist::GetUwdHeight(64, {}), 0);
}

TEST_F(CompileAssistUwdBlock, YarnNumberOfARowByItsFlag) {
    struct Case {
        std::uint8_t flag;
        std::uint8_t front;
        std::uint8_t back;
    };
    constexpr std::uint8_t Yarn = 17;
    constexpr std::array<Case, 10> Cases{{
        {0, 0, 0},
        {1, Yarn, 0},
        {2, 0, Yarn},
        {3, 0, 0},
        {4, Yarn, 0},
        {5, 0, Yarn},
        {6, Yarn, Yarn},
        {7, Yarn, Yarn},
        {8, Yarn, 0},
        {9, 0, Yarn},
    }};
    SetValue(3, 2, 22, Yarn);
    for (const Case& c : Cases) {
        SetFlag(3, 2, 130, c.flag);
        EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 130, block, true), c.front) << int{c.flag};
        EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 130, block, false), c.back) << int{c.flag};
    }
}

TEST_F(CompileAssistUwdBlock, YarnNumberOfTheFirstRowForTheSide) {
    SetFlag(3, 1, 130, 2);
    SetValue(3, 1, 22, 4);
    SetFlag(3, 4, 130, 1);
    SetValue(3, 4, 22, 5);
    SetFlag(3, 6, 130, 6);
    SetValue(3, 6, 22, 9);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 130, block, true), 5);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 130, block, false), 4);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 131, block, true), 0);
}

TEST_F(CompileAssistUwdBlock, YarnNumberOfNoMicroColourIsTheColour) {
    SetFlag(3, 0, 130, 6);
    SetValue(3, 0, 22, 9);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 119, block, true), 119);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(3, 184, block, true), 184);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(0, 130, block, true), 130);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(65, 130, block, true), 130);
}

TEST_F(CompileAssistUwdBlock, YarnNumberStopsAtTheEndOfTheData) {
    SetFlag(64, 63, 183, 1);
    SetValue(64, 63, 22, 12);
    const std::size_t yarnByte = At(64, 63, 64 + 22);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(64, 183, Cut(yarnByte + 1), true), 12);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(64, 183, Cut(yarnByte), true), 0);
    EXPECT_EQ(CCompileAssist::GetUwdYarnNumber(64, 183, {}, true), 0);
}

}  // namespace
