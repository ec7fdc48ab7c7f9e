#pragma once

// The records that carry machine-file parts between the compiler's stages and
// across its boundary. The flat-machine plug-in includes this same header, so
// both sides share one set of operations.

#include "platform/support/ByteOrder.h"
#include "platform/support/HugePages.h"
#include "platform/support/Prefetch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace compile {

// Values of the `method` word: how `data` is compressed.
inline constexpr std::uint16_t MethodPlain = 0;
inline constexpr std::uint16_t MethodZlib = 1;
inline constexpr std::uint16_t MethodLzo = 2;

// Values of the `kind` word.
inline constexpr std::uint16_t KindFlat = 0;
inline constexpr std::uint16_t KindGrid = 1;

// How the pages of a new block come into memory: as huge pages, a fault for
// each 2 MiB, for a block that one thread fills front to back; or as small
// pages for a block that several threads fill side by side, whose faults then
// go on at once, where faults of huge pages would queue for the memory they
// gather.
enum class BlockPages { Huge, Small };

// `length` and `size` are 32-bit, so no block can be larger than this.
inline constexpr std::uint64_t MaxBlockBytes = std::numeric_limits<std::uint32_t>::max();

// The cells of one grid row as the grid's reads see them: 0 past the cells
// it holds. A row read once serves a scan along it without the grid's checks
// at every cell.
class HeldRow {
public:
    HeldRow() = default;
    explicit HeldRow(std::span<const std::uint8_t> cells) : m_cells(cells) {}

    std::uint8_t operator[](std::size_t column) const {
        return column < m_cells.size() ? m_cells[column] : 0;
    }
    // The cells held; every column past them reads 0.
    std::span<const std::uint8_t> Held() const { return m_cells; }

private:
    std::span<const std::uint8_t> m_cells;
};

// One owned block of part bytes, flat or a grid of `width` x `height` byte
// cells. When `method` is not 0 the block holds `length` compressed bytes and
// `size` is the uncompressed size; otherwise both are the data length.
//
// A grid keeps its rows in memory from top to bottom, but pattern rows count
// from the bottom: pattern row r is memory row height - 1 - r. Accessors take
// pattern rows unless their argument says memory row. Out-of-range reads give
// 0 and out-of-range writes do nothing; the held bytes are the bound, whatever
// the public size fields say.
//
// The operations that allocate answer false when they cannot honour the sizes
// asked for or the allocation fails, and leave the record empty (AddRows
// leaves it unchanged instead), so `data` is never null while `length` is set.
struct tagDataBufferInfo {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t length = 0;
    std::uint32_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t method = 0;
    std::uint16_t kind = 0;

    tagDataBufferInfo() = default;
    ~tagDataBufferInfo() = default;
    tagDataBufferInfo(const tagDataBufferInfo&) = delete;
    tagDataBufferInfo& operator=(const tagDataBufferInfo&) = delete;
    tagDataBufferInfo(tagDataBufferInfo&& other) noexcept { Take(other); }
    tagDataBufferInfo& operator=(tagDataBufferInfo&& other) noexcept {
        if (this != &other) {
            Take(other);
        }
        return *this;
    }

    // Zeroes every field. The record owns its block, so the block is freed
    // with it rather than left behind.
    void Init() noexcept {
        data.reset();
        length = 0;
        size = 0;
        width = 0;
        height = 0;
        method = MethodPlain;
        kind = KindFlat;
    }

    void Release() noexcept { Init(); }

    // A flat block of `byteCount` bytes, copied from `source` when it is
    // given, zero-filled otherwise.
    bool Alloc(std::uint32_t byteCount, const std::uint8_t* source = nullptr) {
        if (!AllocUnfilled(byteCount)) {
            return false;
        }
        if (byteCount == 0) {
            return true;
        }
        if (source != nullptr) {
            std::memcpy(data.get(), source, byteCount);
        } else {
            std::memset(data.get(), 0, byteCount);
        }
        return true;
    }

    // The same block with its bytes as the allocation leaves them, for a
    // writer that sets every one itself.
    bool AllocUnfilled(std::uint32_t byteCount, BlockPages pages = BlockPages::Huge) {
        Release();
        if (byteCount == 0) {
            return true;
        }
        data = NewBlock(byteCount, pages);
        if (!data) {
            return false;
        }
        length = byteCount;
        size = byteCount;
        return true;
    }

    // A flat copy of `source`; false for more bytes than a block can hold.
    bool Alloc(std::span<const std::uint8_t> source) {
        if (source.size() > MaxBlockBytes) {
            Release();
            return false;
        }
        return Alloc(static_cast<std::uint32_t>(source.size()), source.data());
    }

    // A grid of `columns` x `rows` cells, every one set to `fill`. A grid of
    // no cells holds no block and is empty.
    bool Create(std::uint32_t columns, std::uint32_t rows, std::uint8_t fill) {
        if (!CreateUnfilled(columns, rows)) {
            return false;
        }
        if (length != 0) {
            std::memset(data.get(), fill, length);
        }
        return true;
    }

    // The same grid with its cells as the allocation leaves them, for a
    // reader that writes every cell itself.
    bool CreateUnfilled(std::uint32_t columns, std::uint32_t rows,
                        BlockPages pages = BlockPages::Huge) {
        Release();
        const std::uint64_t byteCount = std::uint64_t{columns} * rows;
        if (byteCount > MaxBlockBytes) {
            return false;
        }
        if (byteCount != 0) {
            data = NewBlock(byteCount, pages);
            if (!data) {
                return false;
            }
        }
        width = columns;
        height = rows;
        length = static_cast<std::uint32_t>(byteCount);
        size = length;
        kind = KindGrid;
        return true;
    }

    // A grid of `columns` x `rows` cells that takes over `cells`, which hold
    // that many bytes; false, and the record empty, for more than a block
    // can hold or for no cells given where some are due.
    bool AdoptGrid(std::uint32_t columns, std::uint32_t rows,
                   std::unique_ptr<std::uint8_t[]> cells) {
        Release();
        const std::uint64_t byteCount = std::uint64_t{columns} * rows;
        if (byteCount > MaxBlockBytes || (byteCount != 0 && !cells)) {
            return false;
        }
        data = byteCount != 0 ? std::move(cells) : nullptr;
        width = columns;
        height = rows;
        length = static_cast<std::uint32_t>(byteCount);
        size = length;
        kind = KindGrid;
        return true;
    }

    // Grows an uncompressed grid by `n` zeroed rows on top, so every pattern
    // row keeps its number. Anything but such a grid is left as it is and
    // answers false; so does a grid that cannot grow that far.
    bool AddRows(std::uint32_t n) {
        if (!IsPlainGrid()) {
            return false;
        }
        const std::uint64_t newHeight = std::uint64_t{height} + n;
        if (newHeight > std::numeric_limits<std::uint32_t>::max() ||
            newHeight * width > MaxBlockBytes) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        const std::size_t byteCount = newHeight * width;
        std::unique_ptr<std::uint8_t[]> block = NewBlock(byteCount);
        if (!block) {
            return false;
        }
        const std::size_t added = std::size_t{n} * width;
        std::memset(block.get(), 0, added);
        if (length != 0) {
            std::memcpy(block.get() + added, data.get(), length);
        }
        data = std::move(block);
        height = static_cast<std::uint32_t>(newHeight);
        length = static_cast<std::uint32_t>(byteCount);
        size = length;
        return true;
    }

    std::size_t GetLineOffset(std::uint32_t n) const { return std::size_t{n} * width; }

    // The cells of memory row `n`; empty when the row is not held.
    std::span<std::uint8_t> GetLinePtr(std::uint32_t n) {
        return n < height && Holds(GetLineOffset(n), width)
                   ? bytes().subspan(GetLineOffset(n), width)
                   : std::span<std::uint8_t>();
    }

    // Offset of pattern row `row`; 0 when the row is not in the grid.
    std::size_t GetRowOffset(std::uint32_t row) const {
        return row < height ? GetLineOffset(height - row - 1) : 0;
    }

    // The cells of pattern row `row`; empty when the row is not held.
    std::span<std::uint8_t> GetRowPtr(std::uint32_t row) {
        return HoldsRow(row) ? bytes().subspan(GetRowOffset(row), width)
                             : std::span<std::uint8_t>();
    }
    std::span<const std::uint8_t> GetRowPtr(std::uint32_t row) const {
        return HoldsRow(row) ? bytes().subspan(GetRowOffset(row), width)
                             : std::span<const std::uint8_t>();
    }

    std::uint8_t GetCell(std::uint32_t memoryRow, std::uint32_t column) const {
        const std::optional<std::size_t> index = CellIndex(memoryRow, column);
        return index ? data[*index] : 0;
    }
    void SetCell(std::uint32_t memoryRow, std::uint32_t column, std::uint8_t value) {
        if (const std::optional<std::size_t> index = CellIndex(memoryRow, column)) {
            data[*index] = value;
        }
    }

    // The first `cellCount` cells of pattern row `row` into `out`, as many
    // as the row holds, then 0 for the rest of `out`.
    void CopyRowCells(std::uint32_t row, std::uint32_t cellCount,
                      std::span<std::uint8_t> out) const {
        const std::span<const std::uint8_t> cells = GetRowPtr(row);
        const std::size_t held = std::min({cells.size(), std::size_t{cellCount}, out.size()});
        const auto end = std::copy_n(cells.begin(), held, out.begin());
        std::fill(end, out.end(), std::uint8_t{0});
    }

    // Asks the processor for pattern row `row` ahead of its use: a grid
    // holds its rows top down, so that the rows read one after another run
    // backwards through memory, which the processor does not fetch ahead
    // by itself.
    void PrefetchRow(std::uint32_t row) const {
        const std::span<const std::uint8_t> cells = GetRowPtr(row);
        platform::prefetchForReading(cells.data(), cells.size());
    }

    // Pattern row `row` as GetAt reads it.
    HeldRow CellsOfRow(std::uint32_t row) const {
        if (!data || row >= height) {
            return HeldRow();
        }
        const std::size_t offset = GetLineOffset(height - row - 1);
        if (offset >= length) {
            return HeldRow();
        }
        return HeldRow({data.get() + offset, std::min<std::size_t>(width, length - offset)});
    }

    // GetCell of the memory row that holds pattern row `row`, with the
    // checks a held row needs once: the compile reads function-line items so.
    std::uint8_t GetAt(std::uint32_t row, std::uint32_t column) const {
        if (row >= height || column >= width) {
            return 0;
        }
        // `data` is set wherever `length` is.
        const std::size_t index = GetLineOffset(height - row - 1) + column;
        return index < length ? data[index] : 0;
    }
    void SetAt(std::uint32_t row, std::uint32_t column, std::uint8_t value) {
        if (row < height) {
            SetCell(height - row - 1, column, value);
        }
    }

    std::uint8_t GetByte(std::uint32_t index) const { return Holds(index, 1) ? data[index] : 0; }
    // Little-endian 16-bit word `index` of the block; 0 where it is not held.
    std::uint16_t GetWord(std::uint32_t index) const {
        const std::array<std::uint8_t, 2> word{GetByte(2 * index), GetByte(2 * index + 1)};
        return platform::loadLe16(word, 0);
    }
    void SetByte(std::uint32_t index, std::uint8_t value) {
        if (Holds(index, 1)) {
            data[index] = value;
        }
    }

    // Makes this record an independent copy of `other`, fields and bytes.
    // A record that claims bytes it does not hold cannot be copied.
    bool Copy(const tagDataBufferInfo& other) {
        if (&other == this) {
            return true;
        }
        Release();
        if (other.bytes().size() != other.length) {
            return false;
        }
        if (other.length != 0) {
            data = NewBlock(other.length);
            if (!data) {
                return false;
            }
            std::memcpy(data.get(), other.data.get(), other.length);
        }
        length = other.length;
        size = other.size;
        width = other.width;
        height = other.height;
        method = other.method;
        kind = other.kind;
        return true;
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

private:
    static std::unique_ptr<std::uint8_t[]> NewBlock(std::size_t byteCount,
                                                    BlockPages pages = BlockPages::Huge) {
        std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[byteCount]);
        // Before the first touch: a canvas or a machine part of megabytes
        // then comes into memory in large pages.
        if (pages == BlockPages::Huge) {
            platform::adviseHugePagesWithin(block.get(), byteCount);
        }
        return block;
    }

    void Take(tagDataBufferInfo& other) noexcept {
        data = std::move(other.data);
        length = other.length;
        size = other.size;
        width = other.width;
        height = other.height;
        method = other.method;
        kind = other.kind;
        other.Init();
    }

    bool Holds(std::size_t offset, std::size_t count) const {
        return data && offset <= length && count <= length - offset;
    }

    bool HoldsRow(std::uint32_t row) const {
        return row < height && Holds(GetRowOffset(row), width);
    }

    std::optional<std::size_t> CellIndex(std::uint32_t memoryRow, std::uint32_t column) const {
        if (memoryRow >= height || column >= width) {
            return std::nullopt;
        }
        const std::size_t index = GetLineOffset(memoryRow) + column;
        return Holds(index, 1) ? std::optional<std::size_t>(index) : std::nullopt;
    }

    bool IsPlainGrid() const {
        return kind == KindGrid && method == MethodPlain && width != 0 &&
               std::uint64_t{width} * height == length && (data || length == 0);
    }
};

inline constexpr std::size_t HcdBufferSlots = 23;

// The slots the stages name.
inline constexpr std::size_t CntSlot = 0;
inline constexpr std::size_t PatSlot = 1;
inline constexpr std::size_t WorkPartSlot = 2;
inline constexpr std::size_t PrmSlot = 3;
inline constexpr std::size_t SetPartSlot = 5;
inline constexpr std::size_t KnitImageSlot = 6;
inline constexpr std::size_t IntarsiaImageSlot = 7;
inline constexpr std::size_t JacquardImageSlot = 8;
inline constexpr std::size_t FuncLineImageSlot = 9;
inline constexpr std::size_t YsySlot = 10;
inline constexpr std::size_t UwdSlot = 11;
inline constexpr std::size_t OneByOneSlot = 12;
inline constexpr std::size_t PaletteSlot = 13;
inline constexpr std::size_t RowMapSlot = 14;
inline constexpr std::size_t ThumbnailSlot = 16;
inline constexpr std::size_t SectionedSlot = 17;
inline constexpr std::size_t ScopeRecordSlot = 18;
inline constexpr std::size_t GlovesChainSlot = 19;
inline constexpr std::size_t MarkedRowPagesSlot = 20;
inline constexpr std::size_t SavSlot = 21;
// The knit canvas as the document holds it, before the conversion expands
// it; never stored.
inline constexpr std::size_t OriginalKnitSlot = 22;

// HCD part type carried by buffer slots 0 to 21; slot 22 belongs to no part.
inline constexpr std::array<std::uint16_t, HcdBufferSlots - 1> SlotPartTypes{
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 50};

constexpr std::optional<std::uint16_t> PartTypeOfSlot(std::size_t slot) {
    return slot < SlotPartTypes.size() ? std::optional<std::uint16_t>(SlotPartTypes[slot])
                                       : std::nullopt;
}

constexpr std::optional<std::size_t> SlotOfPartType(std::uint16_t partType) {
    for (std::size_t slot = 0; slot < SlotPartTypes.size(); ++slot) {
        if (SlotPartTypes[slot] == partType) {
            return slot;
        }
    }
    return std::nullopt;
}

// The part buffers of one machine file set, one per slot.
struct tagHcdBufferInfo {
    std::array<tagDataBufferInfo, HcdBufferSlots> parts;

    tagHcdBufferInfo() = default;
    ~tagHcdBufferInfo() = default;
    tagHcdBufferInfo(const tagHcdBufferInfo&) = delete;
    tagHcdBufferInfo& operator=(const tagHcdBufferInfo&) = delete;
    tagHcdBufferInfo(tagHcdBufferInfo&&) noexcept = default;
    tagHcdBufferInfo& operator=(tagHcdBufferInfo&&) noexcept = default;

    void Init() noexcept {
        for (tagDataBufferInfo& part : parts) {
            part.Init();
        }
    }

    void Release() noexcept {
        for (tagDataBufferInfo& part : parts) {
            part.Release();
        }
    }

    // Copies every slot of `other`. A failed slot releases the whole set, so
    // no half-copied set is left behind.
    bool Copy(const tagHcdBufferInfo& other) {
        if (&other == this) {
            return true;
        }
        Init();
        for (std::size_t slot = 0; slot < HcdBufferSlots; ++slot) {
            if (!parts[slot].Copy(other.parts[slot])) {
                Release();
                return false;
            }
        }
        return true;
    }
};

}  // namespace compile
