/*
 * Exercises a move-only record that owns a block of bytes, read either as a flat run or as a grid,
 * and a set holding one such record per slot. Helper builders make small known buffers, a test
 * changes or moves them, and a by-value snapshot taken before or after shows which fields changed.
 * Memory holds the top line first while pattern rows count from the bottom, so many expected
 * numbers come from that flip. Refused calls matter as much as successful ones: a refused Create
 * or Copy empties its target, whereas a refused AddRows leaves it as it was.
 */
#include "compiler/records/PartBuffers.h"

#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using compile::tagDataBufferInfo;
using compile::tagHcdBufferInfo;

namespace {

// Copying is barred at compile time, so a second block comes only from Copy, whose bool result can
// report a refusal.
static_assert(!std::is_copy_constructible_v<tagDataBufferInfo> &&
              !std::is_copy_assignable_v<tagDataBufferInfo>);
static_assert(!std::is_copy_constructible_v<tagHcdBufferInfo> &&
              !std::is_copy_assignable_v<tagHcdBufferInfo>);
static_assert(std::is_nothrow_move_constructible_v<tagDataBufferInfo> &&
              std::is_nothrow_move_assignable_v<tagHcdBufferInfo>);

// Holds the bytes and the scalar fields by value, so a state can still be compared after its
// buffer was changed or moved from.
struct PartBuffersSnapshot {
    Bytes bytes;
    std::uint32_t length, size, width, height;
    std::uint16_t method, kind;
    bool operator==(const PartBuffersSnapshot&) const = default;
};

// The order must follow the struct's declaration: four neighbours are all 32-bit, so two of them
// swapped would still compile.
PartBuffersSnapshot partBuffersSnapshot(const tagDataBufferInfo& buffer) {
    return {HeldBytes(buffer), buffer.length, buffer.size, buffer.width,
            buffer.height,     buffer.method, buffer.kind};
}

// Stricter than IsEmpty: a 5 x 0 grid counts as empty too, but it keeps its width of 5 and would
// fail here.
void expectAllZero(const tagDataBufferInfo& buffer) {
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(partBuffersSnapshot(buffer), (PartBuffersSnapshot{{}, 0, 0, 0, 0, 0, 0}));
}

// A grid of 4 columns and 3 rows whose memory bytes are 1 to 12, top row first:
// pattern row 0 is the bottom row in memory, 9 10 11 12.
tagDataBufferInfo smallGrid() {
    tagDataBufferInfo grid;
    EXPECT_TRUE(grid.Create(4, 3, 0));
    for (std::uint32_t i = 0; i < 12; ++i) {
        // Starting at 1 leaves no cell at 0, so a real cell can't be mistaken for the 0 that an
        // out-of-range read gives.
        grid.data[i] = static_cast<std::uint8_t>(i + 1);
    }
    return grid;
}

// The block has no width or height; tests that want a grid with misleading fields set those by
// hand afterwards.
tagDataBufferInfo flatBlock(const Bytes& bytes) {
    tagDataBufferInfo block;
    EXPECT_TRUE(block.Alloc(static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    return block;
}

}  // namespace

TEST(PartBuffers, CreateMakesAGridOfTheFillByte) {
    // Starting from a filled flat block shows that Create replaces the old bytes and fields.
    tagDataBufferInfo grid = flatBlock({1, 2, 3});
    ASSERT_TRUE(grid.Create(5, 3, 0xAB));
    EXPECT_EQ(partBuffersSnapshot(grid),
              (PartBuffersSnapshot{Bytes(15, 0xAB), 15, 15, 5, 3, 0, compile::KindGrid}));

    // A grid without cells holds no block, keeps its shape and counts as empty.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cellless{{0, 5}, {5, 0}, {0, 0}};
    for (const auto& [columns, rows] : cellless) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        ASSERT_TRUE(grid.Create(columns, rows, 7));
        EXPECT_TRUE(grid.IsEmpty());
        EXPECT_EQ(partBuffersSnapshot(grid),
                  (PartBuffersSnapshot{{}, 0, 0, columns, rows, 0, compile::KindGrid}));
    }
}

TEST(PartBuffers, CreateRefusesGridsLargerThanABlockCanHold) {
    // 65536 x 65536 is 2^32 cells, which a 32-bit product wraps to 0, and the grid would then pass
    // for one without cells.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> oversized{
        {65536, 65536}, {MaxU32, 2}, {2, MaxU32}, {MaxU32, MaxU32}};
    for (const auto& [columns, rows] : oversized) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        // Filled first, so the check below proves that a refusal drops the old content.
        tagDataBufferInfo grid = smallGrid();
        EXPECT_FALSE(grid.Create(columns, rows, 1));
        expectAllZero(grid);
    }
}

TEST(PartBuffers, AllocMakesAFlatBlockCopiedOrZeroed) {
    // Starts as a grid, so the width and height of 0 expected below show that Alloc clears the old
    // shape.
    tagDataBufferInfo block = smallGrid();
    const Bytes source{5, 6, 7};
    ASSERT_TRUE(block.Alloc(3, source.data()));
    EXPECT_EQ(partBuffersSnapshot(block),
              (PartBuffersSnapshot{source, 3, 3, 0, 0, 0, compile::KindFlat}));

    ASSERT_TRUE(block.Alloc(4));
    EXPECT_EQ(HeldBytes(block), Bytes(4, 0));

    // A length of 0 wins over a source that isn't null, and even the kind goes back to 0, unlike a
    // grid without cells.
    ASSERT_TRUE(block.Alloc(0, source.data()));
    expectAllZero(block);
}

TEST(PartBuffers, PatternRowsCountFromTheBottom) {
    tagDataBufferInfo grid = smallGrid();

    EXPECT_EQ(grid.GetAt(0, 0), 9);
    EXPECT_EQ(grid.GetAt(0, 3), 12);
    EXPECT_EQ(grid.GetAt(2, 1), 2);
    EXPECT_EQ(grid.GetCell(0, 1), 2);
    EXPECT_EQ(grid.GetCell(2, 0), 9);
    EXPECT_EQ(grid.GetLineOffset(2), 8u);

    const std::vector<std::pair<std::uint32_t, std::size_t>> rowOffsets{{0, 8}, {1, 4}, {2, 0}};
    for (const auto& [row, offset] : rowOffsets) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.GetRowOffset(row), offset);
        const auto cells = grid.GetRowPtr(row);
        EXPECT_EQ(cells.data(), grid.data.get() + offset);
        EXPECT_EQ(cells.size(), 4u);
    }

    grid.SetAt(0, 1, 99);
    EXPECT_EQ(grid.data[9], 99);
    grid.SetCell(0, 3, 77);
    EXPECT_EQ(grid.GetAt(2, 3), 77);
    const std::span<std::uint8_t> middle = grid.GetRowPtr(1);
    ASSERT_EQ(middle.size(), 4u);
    middle[0] = 55;
    EXPECT_EQ(grid.data[4], 55);
}

TEST(PartBuffers, OutOfRangeReadsGiveZeroAndWritesChangeNothing) {
    tagDataBufferInfo grid = smallGrid();
    const Bytes before = HeldBytes(grid);
    // Column 4 needs a check of its own: cell (0, 4) counted from the top would land on byte 4,
    // the start of the next line, still inside the block.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> outside{
        {3, 0}, {0, 4}, {MaxU32, 0}, {0, MaxU32}, {MaxU32, MaxU32}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(testing::Message() << row << ", " << column);
        EXPECT_EQ(grid.GetAt(row, column), 0);
        EXPECT_EQ(grid.GetCell(row, column), 0);
        grid.SetAt(row, column, 0xEE);
        grid.SetCell(row, column, 0xEE);
    }
    for (const std::uint32_t index : {12u, MaxU32}) {
        EXPECT_EQ(grid.GetByte(index), 0);
        grid.SetByte(index, 0xEE);
    }
    // An offset of 0 is also the answer for the valid row 2, so it can't signal a bad row; the
    // empty span from GetRowPtr can.
    EXPECT_EQ(grid.GetRowOffset(3), 0u);
    EXPECT_TRUE(grid.GetRowPtr(3).empty());
    EXPECT_TRUE(grid.GetRowPtr(MaxU32).empty());
    EXPECT_EQ(HeldBytes(grid), before);
    EXPECT_EQ(grid.GetByte(11), 12);

    // A record whose fields claim more rows than its block holds: only the
    // held bytes are reached.
    tagDataBufferInfo claimed = flatBlock({1, 2, 3, 4});
    // Four rows of 4 claim 16 bytes, but 4 are held. Row 3 starts at byte 0 and is whole, while
    // row 0 would start at byte 12.
    claimed.width = 4;
    claimed.height = 4;
    claimed.kind = compile::KindGrid;
    EXPECT_EQ(claimed.GetAt(0, 0), 0);
    EXPECT_EQ(claimed.GetAt(3, 2), 3);
    EXPECT_TRUE(claimed.GetRowPtr(0).empty());
    EXPECT_EQ(claimed.GetRowPtr(3).size(), 4u);
    claimed.SetAt(0, 0, 0xEE);
    EXPECT_EQ(HeldBytes(claimed), (Bytes{1, 2, 3, 4}));

    const tagDataBufferInfo empty;
    EXPECT_EQ(empty.GetByte(0), 0);
    EXPECT_EQ(empty.GetAt(0, 0), 0);
    EXPECT_TRUE(empty.GetRowPtr(0).empty());
}

// A row read once must give every cell as GetAt does, in grids whose fields
// claim more than their block holds as well.
TEST(PartBuffers, ARowsCellsReadAsTheGridDoes) {
    const auto claiming = [](const Bytes& bytes) {
        tagDataBufferInfo grid = flatBlock(bytes);
        grid.width = 4;
        grid.height = 3;
        grid.kind = compile::KindGrid;
        return grid;
    };
    // Filled with emplace_back because an initializer list would have to copy its elements, which
    // these records forbid.
    std::vector<std::pair<const char*, tagDataBufferInfo>> grids;
    grids.emplace_back("whole", smallGrid());
    // With 6 bytes, row 2 is whole, row 1 starts at byte 4 and has two cells, and row 0 has none.
    grids.emplace_back("ends inside a row", claiming({1, 2, 3, 4, 5, 6}));
    grids.emplace_back("ends after a row", claiming({1, 2, 3, 4}));
    grids.emplace_back("empty", tagDataBufferInfo());
    for (const auto& [what, grid] : grids) {
        SCOPED_TRACE(what);
        for (const std::uint32_t row : {0u, 1u, 2u, 3u, MaxU32}) {
            const compile::HeldRow cells = grid.CellsOfRow(row);
            for (const std::uint32_t column : {0u, 1u, 3u, 4u, MaxU32}) {
                EXPECT_EQ(cells[column], grid.GetAt(row, column)) << row << ", " << column;
            }
        }
    }
}

TEST(PartBuffers, AddRowsPutsZeroedRowsOnTopAndKeepsRowNumbers) {
    tagDataBufferInfo grid = smallGrid();
    ASSERT_TRUE(grid.AddRows(2));
    EXPECT_EQ(grid.height, 5u);
    EXPECT_EQ(grid.length, 20u);
    EXPECT_EQ(grid.size, 20u);
    // New rows come first in memory, as the top does. Row 0 thereby moves from byte 8 to byte 16
    // and still reads 9.
    Bytes expected(8, 0);
    for (std::uint8_t value = 1; value <= 12; ++value) {
        expected.push_back(value);
    }
    EXPECT_EQ(HeldBytes(grid), expected);
    EXPECT_EQ(grid.GetAt(0, 0), 9);
    EXPECT_EQ(grid.GetAt(2, 3), 4);
    EXPECT_EQ(grid.GetAt(4, 0), 0);

    // A grid of no rows grows from nothing.
    tagDataBufferInfo rowless;
    ASSERT_TRUE(rowless.Create(3, 0, 0));
    ASSERT_TRUE(rowless.AddRows(2));
    EXPECT_EQ(partBuffersSnapshot(rowless),
              (PartBuffersSnapshot{Bytes(6, 0), 6, 6, 3, 2, 0, compile::KindGrid}));
}

TEST(PartBuffers, AddRowsLeavesEverythingButAGrowableGridAlone) {
    // Each case carries a function that makes its buffer, since a move-only record can't be listed
    // in the table itself.
    struct Case {
        std::string name;
        std::function<tagDataBufferInfo()> make;
        std::uint32_t rows;
    };
    const std::vector<Case> cases{
        {"compressed grid",
         [] {
             tagDataBufferInfo grid = smallGrid();
             grid.method = compile::MethodZlib;
             return grid;
         },
         1},
        {"flat block",
         [] {
             return flatBlock({1, 2, 3, 4});
         },
         1},
        {"grid of width 0",
         [] {
             tagDataBufferInfo grid;
             EXPECT_TRUE(grid.Create(0, 3, 0));
             return grid;
         },
         1},
        {"grid whose fields disagree with its block",
         [] {
             tagDataBufferInfo grid = smallGrid();
             // 4 x 4 asks for 16 bytes where the block has 12.
             grid.height = 4;
             return grid;
         },
         1},
        {"more bytes than a block holds",
         [] {
             tagDataBufferInfo grid;
             // 65535 more rows make 65536 x 65536, or 2^32 bytes, one more than a 32-bit length
             // can state.
             EXPECT_TRUE(grid.Create(65536, 1, 7));
             return grid;
         },
         65535},
        {"more rows than the height holds",
         [] {
             tagDataBufferInfo grid;
             // The byte count and the height would both wrap: 1 + MaxU32 is 0 in 32 bits.
             EXPECT_TRUE(grid.Create(1, 1, 7));
             return grid;
         },
         MaxU32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagDataBufferInfo buffer = c.make();
        const PartBuffersSnapshot before = partBuffersSnapshot(buffer);
        EXPECT_FALSE(buffer.AddRows(c.rows));
        EXPECT_EQ(partBuffersSnapshot(buffer), before);
    }
}

TEST(PartBuffers, CopyIsIndependentAndKeepsEveryField) {
    tagDataBufferInfo source = smallGrid();
    source.method = compile::MethodLzo;
    // Differs from the length of 12, so a copy that derived one field from the other would be
    // noticed.
    source.size = 40;
    tagDataBufferInfo copy = flatBlock({9, 9});
    ASSERT_TRUE(copy.Copy(source));
    EXPECT_EQ(partBuffersSnapshot(copy), partBuffersSnapshot(source));
    EXPECT_NE(copy.data.get(), source.data.get());
    source.data[0] = 0xEE;
    EXPECT_EQ(copy.data[0], 1);

    // Copying onto itself must not release the block before reading it.
    ASSERT_TRUE(copy.Copy(copy));
    EXPECT_EQ(copy.data[0], 1);
    EXPECT_EQ(copy.length, 12u);

    // An empty grid copies as an empty record with its shape.
    tagDataBufferInfo emptyGrid;
    ASSERT_TRUE(emptyGrid.Create(7, 0, 0));
    ASSERT_TRUE(copy.Copy(emptyGrid));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(partBuffersSnapshot(copy),
              (PartBuffersSnapshot{{}, 0, 0, 7, 0, 0, compile::KindGrid}));

    // A record that claims bytes it does not hold is refused.
    tagDataBufferInfo hollow = flatBlock({1, 2, 3});
    // The length still says 3, but no block stands behind it.
    hollow.data.reset();
    copy = smallGrid();
    EXPECT_FALSE(copy.Copy(hollow));
    expectAllZero(copy);
}

TEST(PartBuffers, MovesLeaveTheSourceEmpty) {
    tagDataBufferInfo source = smallGrid();
    const PartBuffersSnapshot before = partBuffersSnapshot(source);

    tagDataBufferInfo constructed(std::move(source));
    EXPECT_EQ(partBuffersSnapshot(constructed), before);
    // The source is read after the move on purpose: its length and shape must be zeroed too, or it
    // would claim bytes it no longer owns.
    expectAllZero(source);

    tagDataBufferInfo assigned = flatBlock({1, 2});
    assigned = std::move(constructed);
    EXPECT_EQ(partBuffersSnapshot(assigned), before);
    expectAllZero(constructed);

    tagHcdBufferInfo set;
    set.parts[22] = std::move(assigned);
    tagHcdBufferInfo movedSet(std::move(set));
    EXPECT_EQ(partBuffersSnapshot(movedSet.parts[22]), before);
    expectAllZero(set.parts[22]);
}

namespace {

// Every slot holds slot + 1 bytes of the value slot.
tagHcdBufferInfo filledSet() {
    tagHcdBufferInfo set;
    for (std::size_t slot = 0; slot < compile::HcdBufferSlots; ++slot) {
        // Each slot gets its own length and value, so slots that were mixed up or skipped would
        // show.
        const Bytes bytes(slot + 1, static_cast<std::uint8_t>(slot));
        EXPECT_TRUE(set.parts[slot].Alloc(static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    }
    return set;
}

}  // namespace

TEST(PartBufferSet, CopyAndReleaseCoverEverySlot) {
    const tagHcdBufferInfo source = filledSet();
    tagHcdBufferInfo copy;
    // Leaves an old grid in slot 3, whose 2 x 2 shape must not survive the copy.
    ASSERT_TRUE(copy.parts[3].Create(2, 2, 1));
    ASSERT_TRUE(copy.Copy(source));
    for (std::size_t slot = 0; slot < compile::HcdBufferSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(partBuffersSnapshot(copy.parts[slot]), partBuffersSnapshot(source.parts[slot]));
        EXPECT_NE(copy.parts[slot].data.get(), source.parts[slot].data.get());
    }

    copy.Release();
    for (const tagDataBufferInfo& part : copy.parts) {
        expectAllZero(part);
    }
}

TEST(PartBufferSet, AFailedCopyLeavesNoHalfFilledSet) {
    tagHcdBufferInfo source = filledSet();
    // Slot 20 now claims 21 bytes without a block. The target starts full, so every slot has
    // something to lose when the copy is refused.
    source.parts[20].data.reset();
    tagHcdBufferInfo copy = filledSet();
    EXPECT_FALSE(copy.Copy(source));
    for (const tagDataBufferInfo& part : copy.parts) {
        expectAllZero(part);
    }
}

TEST(PartBufferSet, SlotsMapToPartTypes) {
    // The pairs sit around the jumps in the numbering: slot 17 is type 18, but slot 18 is type 21
    // and slot 21 is type 50.
    const std::vector<std::pair<std::size_t, std::uint16_t>> mapped{
        {0, 1}, {2, 3}, {14, 15}, {17, 18}, {18, 21}, {19, 22}, {20, 23}, {21, 50}};
    for (const auto& [slot, type] : mapped) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(compile::PartTypeOfSlot(slot), type);
        EXPECT_EQ(compile::SlotOfPartType(type), slot);
    }
    for (std::size_t slot = 0; slot < 22; ++slot) {
        EXPECT_EQ(compile::SlotOfPartType(compile::PartTypeOfSlot(slot).value()), slot);
    }
    EXPECT_EQ(compile::PartTypeOfSlot(22), std::nullopt);
    EXPECT_EQ(compile::PartTypeOfSlot(23), std::nullopt);
    // These types lie just outside the mapped runs, where plain arithmetic on the slot would give
    // a wrong answer.
    for (const std::uint16_t type : std::initializer_list<std::uint16_t>{0, 19, 20, 24, 49, 51}) {
        EXPECT_EQ(compile::SlotOfPartType(type), std::nullopt);
    }
}
