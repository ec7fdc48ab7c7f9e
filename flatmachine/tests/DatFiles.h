#pragma once

#include "tests/support/LzssPacking.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// DAT files made for tests: a data block from rows of colour codes, plain or
// packed with LZSS.
namespace velmartest {

using DatBytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kDatRunsAt = 1536;

// A data block with the corners (x0, y0, x1, y1) and the run pairs as given.
inline DatBytes DatBlock(int x0, int y0, int x1, int y1, const DatBytes& runs) {
    DatBytes block(kDatRunsAt + runs.size(), 0);
    std::size_t at = 0;
    for (const int corner : {x0, y0, x1, y1}) {
        block[at++] = static_cast<std::uint8_t>(corner & 0xFF);
        block[at++] = static_cast<std::uint8_t>(corner >> 8 & 0xFF);
    }
    std::copy(runs.begin(), runs.end(), block.begin() + kDatRunsAt);
    return block;
}

// The run pairs of rows of codes, each row its own runs of at most 255.
inline DatBytes DatRuns(const std::vector<DatBytes>& rows) {
    DatBytes runs;
    for (const DatBytes& row : rows) {
        for (std::size_t x = 0; x < row.size();) {
            std::size_t count = 1;
            while (x + count < row.size() && row[x + count] == row[x] && count < 255) {
                ++count;
            }
            runs.push_back(row[x]);
            runs.push_back(static_cast<std::uint8_t>(count));
            x += count;
        }
    }
    return runs;
}

// The block of a picture whose rows (from the file's first row) start at
// column 0 and row 0.
inline DatBytes DatPictureBlock(const std::vector<DatBytes>& rows) {
    return DatBlock(0, 0, static_cast<int>(rows.front().size()) - 1,
                    static_cast<int>(rows.size()) - 1, DatRuns(rows));
}

// A packed DAT file: the header text, the unpacked size, the stream.
inline DatBytes PackedDat(const DatBytes& block, std::string_view header = "COMPRESS",
                          std::size_t statedSize = SIZE_MAX) {
    DatBytes file(68, 0);
    std::copy(header.begin(), header.end(), file.begin());
    const std::size_t size = statedSize == SIZE_MAX ? block.size() : statedSize;
    for (std::size_t k = 0; k < 4; ++k) {
        file[64 + k] = static_cast<std::uint8_t>(size >> (8 * k) & 0xFF);
    }
    const DatBytes stream = vektest::PackLzss(block);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// A 1-bit BMP file of `rows` (top row first, one string of '0' and '1' a
// row), stored bottom-up with black as colour 0 and white as colour 1.
inline DatBytes OneBitBmp(const std::vector<std::string_view>& rows) {
    const std::size_t width = rows.front().size();
    const std::size_t stride = (width + 31) / 32 * 4;
    const std::size_t offset = 14 + 40 + 8;
    DatBytes file(offset + stride * rows.size(), 0);
    const auto put = [&file](std::size_t at, std::size_t value, std::size_t bytes) {
        for (std::size_t k = 0; k < bytes; ++k) {
            file[at + k] = static_cast<std::uint8_t>(value >> (8 * k) & 0xFF);
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, file.size(), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, rows.size(), 4);
    put(26, 1, 2);
    put(28, 1, 2);
    put(46, 2, 4);
    put(58, 0xFFFFFF, 4);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::size_t line = offset + (rows.size() - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            if (rows[y][x] == '1') {
                file[line + x / 8] =
                    static_cast<std::uint8_t>(file[line + x / 8] | 0x80u >> (x % 8));
            }
        }
    }
    return file;
}

}  // namespace velmartest
