// The DAT file: its two forms, the LZSS unpacking and the run decoding.

#include "flatmachine/import/DatFile.h"

#include "machinebase/CanvasLimits.h"
#include "platform/support/ByteOrder.h"
#include "utility/bytes/Lzss.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace velmar {
namespace {

constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kUnpackedSizeAt = 64;
constexpr std::size_t kPackedStreamAt = 68;
constexpr std::size_t kRunsAt = 1536;

// A flag byte and eight references of 18 bytes: 144 bytes out of 17 in.
constexpr std::uint64_t kLargestExpansion = 9;

constexpr std::array<std::uint32_t, 256> kDatColours{
    0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x4A8999,
    0x6C2490, 0xB4B4D8, 0xFF67BD, 0x906CB4, 0x999999, 0xCF90C0, 0x8080FF, 0x51FFDE, 0x5291DB,
    0x007C91, 0xEBEB24, 0xB276B2, 0xFCB46C, 0xFC9463, 0xFC6C48, 0xFCD8FC, 0xFCB4FC, 0xD890FC,
    0x64C8C8, 0xA06600, 0xEBACEB, 0x7373B2, 0x90D848, 0x73B273, 0x9D7F01, 0xEBEBAC, 0xD8D848,
    0xB4B46C, 0xFF00A0, 0xD7C3E1, 0xACACEB, 0x7F007F, 0xD84890, 0x906CD8, 0xD8D8FC, 0xD8B4D8,
    0xCAA7E1, 0xBC9A46, 0xAE8DF5, 0x9F7FFF, 0x8060FF, 0xDC7675, 0xFF9090, 0xC0FF90, 0xFCFCB4,
    0xFCFC90, 0xD8FC48, 0xFF90CF, 0x90FFC0, 0xB49090, 0xFDEBC7, 0xA0FFFF, 0x00FFFF, 0x32E9E9,
    0x32CAE9, 0x35AFED, 0x00D500, 0xD86CD8, 0xD86CB4, 0xC060B4, 0xA854B4, 0x9966FF, 0xFFFFFF,
    0x00A0A0, 0xB7BCBC, 0xC5AEB7, 0xE2C5B2, 0xC0FFCF, 0x90CFC0, 0x90D8FC, 0x90B4FC, 0x007099,
    0x4A8999, 0x6DA5B4, 0x90C0CF, 0x0066FF, 0x0099FF, 0x33ADFF, 0x66C1FF, 0x99D6FF, 0x857A03,
    0xCA2891, 0x78309C, 0x9048B4, 0xB46CD8, 0xFF008F, 0x7D8FA5, 0xFF66BB, 0xFF99D2, 0x693F24,
    0x7F0000, 0x81640C, 0xFAA3B9, 0xACEBAC, 0xFCD86C, 0xB2B273, 0x7F7F00, 0xB49048, 0xB46C6C,
    0xD49595, 0xB4D8D8, 0x906C6C, 0xFFBFBF, 0xC0CF90, 0xFFCF90, 0x73B2B2, 0xC090CF, 0xA9E5E7,
    0xD8D8B4, 0xB4D890, 0xBF6A69, 0x90D8FC, 0xFFDDAD, 0xB27373, 0xD8B46C, 0x00007F, 0x960000,
    0x009600, 0xD89D49, 0x9065FD, 0xFBFDFE, 0x9D5A6F, 0x81DFA5, 0xACACFF, 0x379D7F, 0xBFDFBE,
    0xDDF37B, 0x3F6E11, 0xB9F7AB, 0xD7DBFF, 0xEFFF67, 0xFDFB55, 0xDEFFB9, 0x73AB7F, 0xFEFB9D,
    0x8DC7DE, 0x2F31FB, 0xFFAF7F, 0xFBFA7F, 0xEDAFFB, 0xFE6A7F, 0xF59D93, 0x0603F0, 0xEDEAFB,
    0xEAFEFE, 0x3D9FBF, 0xAD0CEB, 0xFAA75D, 0xFCDEEF, 0xFD7DFC, 0xEFF5F7, 0x8DC7DE, 0x66008A,
    0x7A6796, 0x7FFFFF, 0x797FBD, 0x5FBF3A, 0x7187BB, 0x9B7FDF, 0xEECE3D, 0xFFFCF8, 0xFF2FCF,
    0xA8BFB0, 0xDBBEFE, 0x9F6F9E, 0xFFFDFD, 0xF5BA5F, 0xF35FD9, 0xCDF2F3, 0xFEDF93, 0xE02DFF,
    0x797FBD, 0xC8C8C8, 0x1FB537, 0x735BED, 0xFFDCF1, 0xBF77FD, 0xF6DBBE, 0xF38F7F, 0xDE7E7F,
    0xE092FF, 0xCC5F91, 0xF0F0F0, 0x649D4C, 0x4BFF4B, 0x4BFF4B, 0x4BFF4B, 0x1AECCE, 0xF7F767,
    0x67FBA9, 0xE06DFF, 0x6464FF, 0xFF647D, 0x3FE3D3, 0xF59664, 0xEFF7F7, 0x97C76F, 0x96FFF7,
    0x14D3B4, 0x677FCF, 0xD7AFAD, 0xEEF6E9, 0xB7F5FC, 0xEAF77F, 0xBA73CD, 0xBD5AAF, 0x6CB281,
    0x4E88F7, 0x265F64, 0x2FB7F5, 0x648951, 0x9FFD7D, 0xBFBCA4, 0xF3E93F, 0x7F7FDF, 0xFF7EF7,
    0xAA7FCF, 0xBFFAF9, 0xE62FFD, 0xEBF7DF, 0x577C7F, 0xFEA54D, 0x0603F0, 0xEDEAFB, 0x4FC75F,
    0xEF8DFB, 0x6AFBFF, 0xB7FFDF, 0x62FF4F, 0xCF5BF0, 0xDD79A9, 0x6BE745, 0x66008A, 0x7A6796,
    0xB28DBA, 0xF7ECBD, 0x5AB9FC, 0x4CF7B7, 0x9C5909, 0x9DBDF2, 0x960000, 0x009600, 0x009600,
    0xC80000, 0x960000, 0x646464, 0x007D00,
};

// The header read as text up to its first zero byte names the packed form.
bool IsPackedForm(std::span<const std::uint8_t> file) {
    const std::span<const std::uint8_t> header = file.first(kHeaderBytes);
    const auto end = std::find(header.begin(), header.end(), std::uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(header.data()),
                                static_cast<std::size_t>(end - header.begin()));
    return text.find("SDS") != std::string_view::npos ||
           text.find("COMPRESS") != std::string_view::npos;
}

// The picture's corners and the grid they make.
struct DatGrid {
    std::size_t width = 0;    // W = x1 + 1
    std::size_t height = 0;   // H = y1 + 1
    std::size_t columns = 0;  // w = x1 - x0 + 1, the cells of a picture row
    std::size_t rows = 0;     // h = y1 - y0 + 1
};

std::optional<DatGrid> ReadCorners(std::span<const std::uint8_t> block) {
    const std::size_t x0 = platform::loadLe16(block, 0);
    const std::size_t y0 = platform::loadLe16(block, 2);
    const std::size_t x1 = platform::loadLe16(block, 4);
    const std::size_t y1 = platform::loadLe16(block, 6);
    if (x1 == 0 || y1 == 0 || x1 < x0 || y1 < y0) {
        return std::nullopt;
    }
    const DatGrid grid{x1 + 1, y1 + 1, x1 - x0 + 1, y1 - y0 + 1};
    if (static_cast<std::int64_t>(grid.width * grid.height) > stitchbed::kMaxCanvasCells) {
        return std::nullopt;
    }
    return grid;
}

// The columns [left, right) of a grid row that hold its non-zero cells; none
// when left >= right.
struct NonZeroColumns {
    std::size_t left = SIZE_MAX;
    std::size_t right = 0;
};

// The bounding box of the non-zero cells in grid rows and columns.
struct Box {
    std::size_t left, top, right, bottom;

    bool Empty() const { return left >= right; }
    void AddRow(std::size_t row, const NonZeroColumns& columns) {
        if (columns.left >= columns.right) {
            return;
        }
        left = std::min(left, columns.left);
        right = std::max(right, columns.right);
        top = std::min(top, row);
        bottom = std::max(bottom, row + 1);
    }
};

// Runs are short: a block of this many cells is one vector store, where a
// call of memset costs more than the stores of a run.
constexpr std::size_t kFillBlock = 16;

// Writes `count` cells of `code` from `at` in whole blocks when the last
// block still ends before `rowEnd`, so that up to kFillBlock - 1 cells past
// the run get `code` too: the row's later runs and its zero tail write those
// cells again.
void FillRun(uchar* at, const uchar* rowEnd, std::uint8_t code, std::size_t count) {
    if (count + kFillBlock - 1 > static_cast<std::size_t>(rowEnd - at)) {
        std::memset(at, code, count);
        return;
    }
    for (uchar* const end = at + count; at < end; at += kFillBlock) {
        std::memset(at, code, kFillBlock);
    }
}

// Paints the grid row whose run pairs start at `at` into `line`: its runs
// until they reach w cells, then zeros up to W. Moves `at` past the row's
// pairs. Nothing when the pairs end first or a run would pass W.
std::optional<NonZeroColumns> PaintRow(std::span<const std::uint8_t> runs, std::size_t& at,
                                       const DatGrid& grid, uchar* line) {
    // Kept in locals: a store into the row may alias whatever a reference
    // reaches, and the compiler would load it again after each run.
    const std::size_t width = grid.width;
    const std::size_t columns = grid.columns;
    std::size_t next = at;
    std::size_t column = 0;
    NonZeroColumns nonZero;
    while (column < columns) {
        if (next + 1 >= runs.size()) {
            return std::nullopt;
        }
        const std::uint8_t code = runs[next];
        const std::size_t count = runs[next + 1];
        next += 2;
        if (count > width - column) {
            return std::nullopt;
        }
        FillRun(line + column, line + width, code, count);
        if (code != 0 && count != 0) {
            nonZero.left = std::min(nonZero.left, column);
            nonZero.right = column + count;
        }
        column += count;
    }
    std::memset(line + column, 0, width - column);
    at = next;
    return nonZero;
}

// The pairs after the h rows may only be empty runs: any cell of theirs
// would lie beyond the picture.
bool OnlyEmptyRunsFrom(std::span<const std::uint8_t> runs, std::size_t at) {
    for (; at + 1 < runs.size(); at += 2) {
        if (runs[at + 1] != 0) {
            return false;
        }
    }
    return true;
}

QImage BlankBitmap(std::size_t width, std::size_t height) {
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    bitmap.fill(0);
    return bitmap;
}

// The h picture rows of the grid painted upside down, so that the grid's
// first row is the bitmap's bottom row, then cut to the bounding box of the
// non-zero cells; a grid without such a cell gives the whole W x H grid of
// zeros. Every cell of a row is written by its runs or the zeros past them,
// so the bitmap is painted without being cleared first.
DatPicture PaintGrid(std::span<const std::uint8_t> runs, const DatGrid& grid) {
    QImage rows(static_cast<int>(grid.width), static_cast<int>(grid.rows), QImage::Format_Indexed8);
    if (rows.isNull()) {
        return {DatReadStatus::OutOfMemory, {}};
    }
    uchar* const bits = rows.bits();
    const auto stride = static_cast<std::size_t>(rows.bytesPerLine());
    Box box{grid.width, grid.height, 0, 0};
    std::size_t at = 0;
    for (std::size_t row = 0; row < grid.rows; ++row) {
        const std::optional<NonZeroColumns> nonZero =
            PaintRow(runs, at, grid, bits + (grid.rows - 1 - row) * stride);
        if (!nonZero) {
            return {};
        }
        box.AddRow(row, *nonZero);
    }
    if (!OnlyEmptyRunsFrom(runs, at)) {
        return {};
    }
    QImage bitmap =
        box.Empty() ? BlankBitmap(grid.width, grid.height)
        : box.left == 0 && box.top == 0 && box.right == grid.width && box.bottom == grid.rows
            ? std::move(rows)
            : rows.copy(static_cast<int>(box.left), static_cast<int>(grid.rows - box.bottom),
                        static_cast<int>(box.right - box.left),
                        static_cast<int>(box.bottom - box.top));
    if (bitmap.isNull()) {
        return {DatReadStatus::OutOfMemory, {}};
    }
    bitmap.setColorTable(DatPalette());
    return {DatReadStatus::Read, std::move(bitmap)};
}

DatPicture DecodeBlock(std::span<const std::uint8_t> block) {
    if (block.size() < kRunsAt) {
        return {};
    }
    const std::optional<DatGrid> grid = ReadCorners(block);
    if (!grid) {
        return {};
    }
    return PaintGrid(block.subspan(kRunsAt), *grid);
}

}  // namespace

bool UnCompressDatFile(std::span<std::uint8_t> out, std::span<const std::uint8_t> packed) {
    return handykit::ExpandLzss(out, packed);
}

DatPicture DecodeDatFile(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderBytes) {
        return {};
    }
    if (!IsPackedForm(file)) {
        return DecodeBlock(file);
    }
    if (file.size() < kPackedStreamAt) {
        return {};
    }
    const std::span<const std::uint8_t> packed = file.subspan(kPackedStreamAt);
    const std::uint64_t unpacked = platform::loadLe32(file, kUnpackedSizeAt);
    if (unpacked > kLargestExpansion * packed.size()) {
        return {};
    }
    // Unfilled: the unpacking writes every byte of it.
    std::unique_ptr<std::uint8_t[]> memory;
    try {
        memory = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(unpacked));
    } catch (const std::bad_alloc&) {
        return {DatReadStatus::OutOfMemory, {}};
    }
    const std::span<std::uint8_t> block(memory.get(), static_cast<std::size_t>(unpacked));
    if (!UnCompressDatFile(block, packed)) {
        return {};
    }
    return DecodeBlock(block);
}

const QList<QRgb>& DatPalette() {
    static const QList<QRgb> palette = [] {
        QList<QRgb> colours;
        colours.reserve(static_cast<qsizetype>(kDatColours.size()));
        for (const std::uint32_t rgb : kDatColours) {
            colours.push_back(qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
        return colours;
    }();
    return palette;
}

// The palette is opaque, so the colours need no background of their own.
QImage DatScreenImage(const QImage& dat) {
    return dat.convertToFormat(QImage::Format_RGB32);
}

}  // namespace velmar
