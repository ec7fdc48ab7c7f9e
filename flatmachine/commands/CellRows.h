#pragma once

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "platform/support/StreamingStores.h"

#include <QImage>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Rows of the 8-bit bitmaps that the pattern commands read and build, with
// every access kept inside its bitmap.
namespace velmar {

// How rows are written: through the caches, or streamed past them, for a
// new bitmap too large to stay in them that is only written and handed on
// (platform::endStreaming before it is).
enum class RowStores { Cached, Streamed };

inline RowStores StoresFor(const QImage& bitmap) {
    return bitmap.sizeInBytes() >= static_cast<qsizetype>(platform::kStreamedBlockBytes)
               ? RowStores::Streamed
               : RowStores::Cached;
}

inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes,
                      RowStores stores) {
    if (stores == RowStores::Streamed) {
        platform::streamCopy(to, from, bytes);
    } else {
        std::memcpy(to, from, bytes);
    }
}

inline void ClearBytes(std::uint8_t* to, std::size_t bytes, RowStores stores) {
    if (stores == RowStores::Streamed) {
        platform::streamClear(to, bytes);
    } else {
        std::memset(to, 0, bytes);
    }
}

// The cells of row `y`; null for a row the bitmap does not have.
inline std::uint8_t* WritableRow(QImage& bitmap, int y) {
    return y >= 0 && y < bitmap.height() ? bitmap.scanLine(y) : nullptr;
}
inline const std::uint8_t* ReadableRow(const QImage& bitmap, int y) {
    return y >= 0 && y < bitmap.height() ? bitmap.constScanLine(y) : nullptr;
}

// Sets every cell of row `y` to 0; nothing for a row the bitmap does not
// have.
inline void ClearCells(QImage& bitmap, int y, RowStores stores = RowStores::Cached) {
    if (std::uint8_t* cells = WritableRow(bitmap, y)) {
        ClearBytes(cells, static_cast<std::size_t>(bitmap.width()), stores);
    }
}

// True when none of the `count` cells from `cells` is set; a word of cells
// at a time, so that empty rows are quick to pass.
inline bool NoCellSet(const std::uint8_t* cells, int count) {
    using Word = std::uint64_t;
    int x = 0;
    for (; x + static_cast<int>(sizeof(Word)) <= count; x += static_cast<int>(sizeof(Word))) {
        Word word = 0;
        std::memcpy(&word, cells + x, sizeof word);
        if (word != 0) {
            return false;
        }
    }
    for (; x < count; ++x) {
        if (cells[x] != 0) {
            return false;
        }
    }
    return true;
}

#if defined(__SSE2__)
// The 16 cells of `cells` in the reverse order.
inline __m128i ReversedBlock(__m128i cells) {
    // The two cells of each pair exchanged, then the pairs reversed.
    cells = _mm_or_si128(_mm_slli_epi16(cells, 8), _mm_srli_epi16(cells, 8));
    constexpr int kReverse = 0x1B;  // lanes 3, 2, 1, 0
    cells = _mm_shufflelo_epi16(cells, kReverse);
    cells = _mm_shufflehi_epi16(cells, kReverse);
    constexpr int kSwapHalves = 0x4E;  // lanes 2, 3, 0, 1
    return _mm_shuffle_epi32(cells, kSwapHalves);
}
#endif

// Writes the `count` cells from `from` to `to` in the reverse order; 16
// cells at a time where the machine can, else a word of cells at a time.
inline void ReverseCells(const std::uint8_t* from, int count, std::uint8_t* to) {
    using Word = std::uint64_t;
    constexpr int kWordCells = sizeof(Word);
    int x = 0;
#if defined(__SSE2__)
    constexpr int kBlockCells = 16;
    for (; x + kBlockCells <= count; x += kBlockCells) {
        const __m128i cells =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - x - kBlockCells));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), ReversedBlock(cells));
    }
#endif
    for (; x + kWordCells <= count; x += kWordCells) {
        Word word = 0;
        std::memcpy(&word, from + count - x - kWordCells, sizeof word);
        word = __builtin_bswap64(word);
        std::memcpy(to + x, &word, sizeof word);
    }
    for (; x < count; ++x) {
        to[x] = from[count - 1 - x];
    }
}

// Writes the image under `colours` of each of the `count` cells from `from`
// to `to` in the reverse order; a word of cells at a time, put together in
// a register (written cell by cell to memory and read back as a word, it
// would wait for the cells to reach memory).
template <typename ColourMap>
void ReverseMappedCells(const std::uint8_t* from, int count, std::uint8_t* to,
                        const ColourMap& colours) {
    using Word = std::uint64_t;
    constexpr int kWordCells = sizeof(Word);
    int x = 0;
    for (; x + kWordCells <= count; x += kWordCells) {
        const std::uint8_t* source = from + count - x - kWordCells;
        Word word = 0;
        for (int k = 0; k < kWordCells; ++k) {
            word |= Word{colours[source[kWordCells - 1 - k]]} << (8 * k);
        }
        // The cells in memory order are the word's bytes from the lowest.
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);
        }
        std::memcpy(to + x, &word, sizeof word);
    }
    for (; x < count; ++x) {
        to[x] = colours[from[count - 1 - x]];
    }
}

// The column of a function-line item; -1 when the line has none.
inline int FuncColumn(const QImage& funcLine, funcline::ItemId item) {
    const auto column = static_cast<int>(compile::CCompileAssist::GetFuncOffset(item));
    return column > 0 && column < funcLine.width() ? column : -1;
}

// The item's value on function-line row `y`; 0 beyond the line.
inline std::uint8_t FuncItem(const QImage& funcLine, int y, funcline::ItemId item) {
    const std::uint8_t* cells = ReadableRow(funcLine, y);
    const int column = FuncColumn(funcLine, item);
    return cells != nullptr && column >= 0 ? cells[column] : 0;
}

inline void SetFuncItem(QImage& funcLine, int y, funcline::ItemId item, std::uint8_t value) {
    std::uint8_t* cells = WritableRow(funcLine, y);
    const int column = FuncColumn(funcLine, item);
    if (cells != nullptr && column >= 0) {
        cells[column] = value;
    }
}

// A function-line item with its column looked up once, for a command that
// reads or writes it on every row.
class FuncItemAt {
public:
    FuncItemAt(const QImage& funcLine, funcline::ItemId item)
        : m_column(FuncColumn(funcLine, item)) {}

    // The item's value on the function-line row `cells`; 0 when the line
    // lacks the item.
    std::uint8_t In(const std::uint8_t* cells) const { return m_column >= 0 ? cells[m_column] : 0; }
    void SetIn(std::uint8_t* cells, std::uint8_t value) const {
        if (m_column >= 0) {
            cells[m_column] = value;
        }
    }

private:
    int m_column;
};

// The lowest function-line row whose `item` is set; none when no row sets
// it.
inline std::optional<int> LowestRowWith(const QImage& funcLine, funcline::ItemId item) {
    const int column = FuncColumn(funcLine, item);
    if (column < 0 || funcLine.format() != QImage::Format_Indexed8) {
        return std::nullopt;
    }
    const std::uint8_t* rows = funcLine.constBits();
    for (int y = funcLine.height() - 1; y >= 0; --y) {
        if (rows[y * funcLine.bytesPerLine() + column] != 0) {
            return y;
        }
    }
    return std::nullopt;
}

// Copies `width` cells from column `fromX` of row `fromY` of `from` to
// column 0 of row `toY` of `to`; the caller keeps the columns inside both.
inline void CopyCells(const QImage& from, int fromY, int fromX, QImage& to, int toY, int width,
                      RowStores stores = RowStores::Cached) {
    const std::uint8_t* source = ReadableRow(from, fromY);
    std::uint8_t* target = WritableRow(to, toY);
    if (source != nullptr && target != nullptr && width > 0) {
        CopyBytes(target, source + fromX, static_cast<std::size_t>(width), stores);
    }
}

// Copies `count` rows from row `fromY` to those from row `toY` as CopyCells
// copies one; in one piece when the rows lie back to back in both bitmaps
// (from column 0 and the target's whole width), as a few rows copied at
// once go much faster than each row on its own.
inline void CopyCellRows(const QImage& from, int fromY, int fromX, QImage& to, int toY, int width,
                         int count, RowStores stores = RowStores::Cached) {
    const qsizetype stride = from.bytesPerLine();
    const bool backToBack = fromX == 0 && width == to.width() && stride == to.bytesPerLine();
    if (count > 1 && backToBack && ReadableRow(from, fromY + count - 1) != nullptr &&
        WritableRow(to, toY + count - 1) != nullptr) {
        const std::uint8_t* source = ReadableRow(from, fromY);
        std::uint8_t* target = WritableRow(to, toY);
        if (source != nullptr && target != nullptr && width > 0) {
            CopyBytes(target, source, static_cast<std::size_t>((count - 1) * stride + width),
                      stores);
        }
        return;
    }
    for (int row = 0; row < count; ++row) {
        CopyCells(from, fromY + row, fromX, to, toY + row, width, stores);
    }
}

}  // namespace velmar
