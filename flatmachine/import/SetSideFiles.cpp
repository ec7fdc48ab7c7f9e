// The side files of an exported file set, read by their forms.

#include "flatmachine/import/SetSideFiles.h"

#include "flatmachine/import/OlderForms.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace velmar {
namespace {

constexpr std::size_t kTagBytes = 4;
// The tags are compared as little-endian words, so the lowest byte, 0x5A or "Z", is the first one
// in the file.
constexpr std::uint32_t kYsyTag = 0x3159445A;  // "ZDY1"
constexpr std::uint32_t kUwdTag = 0x3155445A;  // "ZDU1"

constexpr std::size_t kOlderHeaderBytes = 16;
constexpr std::size_t kOlderChunkBytes = 512;
constexpr std::size_t kPlainChunkBytes = 256;
constexpr std::size_t kYarnModeChunksAt = 240;

constexpr std::size_t kOlderUwdRowBytes = 110;
constexpr std::size_t kOlderUwdRows = 4096;

bool HasTag(std::span<const std::uint8_t> file, std::uint32_t tag) {
    return file.size() >= kTagBytes && platform::loadLe32(file, 0) == tag;
}

// Copies as much of `file` from `at` as `target` takes; the rest of
// `target` stays.
void CopyFrom(std::span<const std::uint8_t> file, std::size_t at, std::span<std::uint8_t> target) {
    // Without this test the subtraction below would wrap round for an offset past the end.
    if (at >= file.size()) {
        return;
    }
    const std::size_t count = std::min(target.size(), file.size() - at);
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), count, target.begin());
}

// The older packed forms: chunks of 512 bytes, one a block, cleared first;
// each record of `recordBytes` gives four block bytes, each value made of the
// low nibbles of two record bytes. A chunk cut short reads as zeros.
void ReadNibbleChunks(std::span<const std::uint8_t> file, std::size_t at, std::size_t recordBytes,
                      YsyBlocks& blocks) {
    // All blocks are cleared before the first chunk is read, because the loop below returns at the
    // end of the file and the blocks it has not reached must not keep old data.
    for (auto& block : blocks) {
        block.fill(0);
    }
    // The distance between two value pairs is 2 * step bytes. Records of 8 bytes have their pairs
    // at 0, 2, 4 and 6; records of 16 bytes have them at 0, 4, 8 and 12, and the bytes between are
    // skipped.
    const std::size_t step = recordBytes / 8;
    for (auto& block : blocks) {
        if (at >= file.size()) {
            return;
        }
        std::array<std::uint8_t, kOlderChunkBytes> chunk{};
        CopyFrom(file, at, chunk);
        at += kOlderChunkBytes;
        // A chunk holds 64 records of 8 bytes or 32 of 16, which fill the first 256 or 128 bytes
        // of the block; the rest stays zero.
        for (std::size_t k = 0; k < kOlderChunkBytes / recordBytes; ++k) {
            const std::uint8_t* record = chunk.data() + k * recordBytes;
            for (std::size_t i = 0; i < 4; ++i) {
                const std::uint8_t high = record[2 * step * i] & 0x0F;
                const std::uint8_t low = record[2 * step * i + 1] & 0x0F;
                // The record bytes 0x03 and 0x0A give 0x3A.
                block[4 * k + i] = static_cast<std::uint8_t>(high << 4 | low);
            }
        }
    }
}

std::vector<std::uint8_t> ReadOlderUwdRows(std::span<const std::uint8_t> file) {
    // Rounds up so that a last row cut short still counts: 250 bytes give 3 rows, the third with
    // 30 bytes from the file and zeros after them.
    const std::size_t rows =
        std::min((file.size() + kOlderUwdRowBytes - 1) / kOlderUwdRowBytes, kOlderUwdRows);
    std::vector<std::uint8_t> data(rows * compile::UwdRowBytes, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        std::array<std::uint8_t, kOlderUwdRowBytes> older{};
        CopyFrom(file, i * kOlderUwdRowBytes, older);
        const std::span<std::uint8_t> row =
            std::span(data).subspan(i * compile::UwdRowBytes, compile::UwdRowBytes);
        // The flags are copied first because ConvertBmp506 is handed only the new row, while
        // ConvertUwd506 takes the values from the older row and puts them behind the flags.
        std::copy_n(older.begin(), compile::UwdFlagBytes, row.begin());
        ConvertBmp506(row.first(compile::UwdFlagBytes));
        ConvertUwd506(row.subspan<compile::UwdFlagBytes, compile::UwdValueBytes>(),
                      std::span(older).subspan<compile::UwdFlagBytes, kOlderUwdValueBytes>());
    }
    return data;
}

// An uncompressed 1-bit BMP file read as its stored bits: Qt's reader
// reorders a two-colour palette, and with it the bits, so that index 0 is
// the lighter colour.
class OneBitBmp {
public:
    // Accepts a file only when its header and all its rows are present, so that Table can index
    // the bits without checks. Anything else gives nothing, and ReadOneByOne then tries Qt's
    // reader.
    static std::optional<OneBitBmp> Of(std::span<const std::uint8_t> file) {
        constexpr std::size_t kInfoAt = 14;
        constexpr std::size_t kInfoBytes = 40;
        constexpr std::int64_t kLargestSide = 1 << 16;
        // The size test comes first: the 54 bytes it asks for cover every header field read in
        // this method.
        if (file.size() < kInfoAt + kInfoBytes || file[0] != 'B' || file[1] != 'M' ||
            platform::loadLe16(file, 28) != 1 || platform::loadLe32(file, 30) != 0) {
            return std::nullopt;
        }
        const auto width = static_cast<std::int32_t>(platform::loadLe32(file, 18));
        const auto height = static_cast<std::int32_t>(platform::loadLe32(file, 22));
        // A negative height marks a BMP stored from the top row down. It is widened before the
        // sign changes, since the smallest 32-bit value has no positive counterpart in 32 bits.
        const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
        if (width < 1 || width > kLargestSide || rows < 1 || rows > kLargestSide) {
            return std::nullopt;
        }
        // BMP rows are padded to 4 bytes: 32 cells take 4 bytes, 33 take 8.
        const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        const std::size_t first = platform::loadLe32(file, 10);
        // The offset is tested first so that the subtraction cannot wrap, and dividing by the
        // stride counts the whole rows present without a product that could overflow.
        if (first > file.size() ||
            (file.size() - first) / stride < static_cast<std::size_t>(rows)) {
            return std::nullopt;
        }
        return OneBitBmp(file.subspan(first), width, static_cast<int>(rows), stride, height < 0);
    }

    OneByOneTable Table() const {
        OneByOneTable table;
        table.rows = std::min(m_rows, kOneByOneSide);
        table.columns = std::min(m_width, kOneByOneSide);
        for (int y = 0; y < table.rows; ++y) {
            // In a bottom-up file of 10 rows, table row 0 is stored row 9. A picture higher than
            // the table therefore loses its lower rows in either order.
            const int stored = m_topDown ? y : m_rows - 1 - y;
            const std::uint8_t* line = m_bits.data() + static_cast<std::size_t>(stored) * m_stride;
            auto& cells = table.cells[static_cast<std::size_t>(y)];
            for (int x = 0; x < table.columns; ++x) {
                // Cell 10 lies in byte 1, shifted right by 5.
                cells[static_cast<std::size_t>(x)] = line[x >> 3] >> (7 - (x & 7)) & 1;
            }
        }
        return table;
    }

private:
    OneBitBmp(std::span<const std::uint8_t> bits, int width, int rows, std::size_t stride,
              bool topDown)
        : m_bits(bits), m_width(width), m_rows(rows), m_stride(stride), m_topDown(topDown) {}

    // A view into the caller's file bytes, not a copy, so the object must not outlive them.
    std::span<const std::uint8_t> m_bits;
    int m_width;
    int m_rows;
    std::size_t m_stride;
    bool m_topDown;
};

}  // namespace

// The tagged form counts with its tag; a plain file has the same limit without those 4 bytes.
std::size_t LargestSetUwdFile() {
    return std::max(kTagBytes + compile::UwdBlockBytes, kOlderUwdRows * kOlderUwdRowBytes);
}

void ReadYsyFile(std::span<const std::uint8_t> file, const SetForm& form, YsyHeader& header,
                 YsyBlocks& blocks) {
    // The tag decides before the set's form does, so a tagged file reads the same beside an OPT of
    // any width.
    if (HasTag(file, kYsyTag)) {
        CopyFrom(file, kTagBytes, header);
        for (std::size_t j = 0; j < kYsyBlocks; ++j) {
            // Block 1 starts at 4 + 128 + 1024 = 1156. A block wholly past the end of the file is
            // left alone by CopyFrom.
            CopyFrom(file, kTagBytes + kYsyHeaderBytes + j * kYsyBlockBytes, blocks[j]);
        }
        return;
    }
    CopyFrom(file, 0, std::span(header).first(kOlderHeaderBytes));
    if (form.optWidth == 109) {
        // In this form bytes 16 to 239 are not read.
        ReadNibbleChunks(file, kYarnModeChunksAt, 16, blocks);
    } else if (form.optWidth == 130 && !form.pxpPresent) {
        ReadNibbleChunks(file, kOlderHeaderBytes, 8, blocks);
    } else {
        // Also taken for width 130 when a PXP file is present. Unlike the packed forms this clears
        // nothing: bytes 256 and up of each block keep their value.
        for (std::size_t j = 0; j < kYsyBlocks; ++j) {
            CopyFrom(file, kOlderHeaderBytes + j * kPlainChunkBytes,
                     std::span(blocks[j]).first(kPlainChunkBytes));
        }
    }
}

std::vector<std::uint8_t> ReadSetUwdFile(std::span<const std::uint8_t> file, const SetForm& form) {
    if (HasTag(file, kUwdTag)) {
        // The tag is dropped before the cut below, so that the limit counts data bytes only.
        file = file.subspan(kTagBytes);
    } else if (form.optWidth == 109) {
        return ReadOlderUwdRows(file);
    }
    file = file.first(std::min(file.size(), compile::UwdBlockBytes));
    return {file.begin(), file.end()};
}

std::optional<OneByOneTable> ReadOneByOne(std::span<const std::uint8_t> file) {
    if (const std::optional<OneBitBmp> bits = OneBitBmp::Of(file)) {
        return bits->Table();
    }
    const QImage bitmap =
        QImage::fromData(QByteArrayView(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())),
                         "BMP");
    // A file that Qt cannot read gives a null image, whose format is invalid, so this test turns
    // it away as well.
    if (bitmap.format() != QImage::Format_Indexed8) {
        return std::nullopt;
    }
    OneByOneTable table;
    table.rows = std::min(bitmap.height(), kOneByOneSide);
    table.columns = std::min(bitmap.width(), kOneByOneSide);
    // QImage has its top row first whatever the file's row order was, so no flip is needed here.
    for (int y = 0; y < table.rows; ++y) {
        const uchar* line = bitmap.constScanLine(y);
        auto& cells = table.cells[static_cast<std::size_t>(y)];
        for (int x = 0; x < table.columns; ++x) {
            cells[static_cast<std::size_t>(x)] = line[x] != 0;
        }
    }
    return table;
}

}  // namespace velmar
