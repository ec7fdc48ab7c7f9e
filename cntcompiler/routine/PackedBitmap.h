#pragma once

#include "platform/support/Prefetch.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// A BMP file as the compile works on it: behind its 14-byte file header, the
// information header, the colour table and the pixel rows. The rows lie where
// the file header's pixel offset puts them, which may be after a gap behind
// the colour table. The bitmap shares the file's bytes as read, never copying
// them.
namespace pellok {

class PackedBitmap {
public:
    // Why a bitmap gives no pixels.
    enum class PixelFault {
        NotEightBit,    // not an information header (40 bytes or one extending it), or
                        // not 8 bits a pixel
        NoRows,         // no columns or no rows
        ColourTable,    // more than the 256 colours an 8-bit pixel can name
        RowsInHeaders,  // the pixel offset lies before the end of the colour table
        RowsOutside,    // the rows from the pixel offset run past the end of the file
    };

    // The rest of a BMP file whose file header begins with "BM"; nothing for
    // a shorter file or another header.
    static std::optional<PackedBitmap> FromFile(QByteArray file);
    static std::optional<PackedBitmap> FromFile(std::span<const std::uint8_t> file);

    // Entries of the colour table: the header's colour-used field for an
    // information header when it is set, else 2, 16 or 256 by the bit count, and 0
    // for other depths.
    std::uint32_t ColourCount() const;

    // Whether the block is an 8-bit bitmap whose every pixel row lies inside
    // it. Only such a bitmap gives pixels.
    bool HasEightBitPixels() const { return !m_fault; }

    // Why the bitmap gives no pixels; nothing when it gives them.
    std::optional<PixelFault> Fault() const { return m_fault; }

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

    // The byte of column x in row y, counted from the bottom of the picture
    // whichever way the file stores its rows; 0 outside the bitmap or for a
    // bitmap without 8-bit pixels.
    std::uint8_t Pixel(std::uint32_t x, std::uint32_t y) const {
        if (m_bottomRow == nullptr || x >= m_width || y >= m_height) {
            return 0;
        }
        return RowStart(y)[x];
    }

    // The Width() pixels of row y, counted from the bottom; empty outside the
    // bitmap or for a bitmap without 8-bit pixels.
    std::span<const std::uint8_t> Row(std::uint32_t y) const {
        if (m_bottomRow == nullptr || y >= m_height) {
            return {};
        }
        return {RowStart(y), m_width};
    }

    // Asks the processor for row y ahead of its reading. A compile reads a
    // row of each bitmap for each row it knits, too little for the processor
    // to see the stream and fetch ahead by itself.
    void PrefetchRow(std::uint32_t y) const {
        const std::span<const std::uint8_t> row = Row(y);
        platform::prefetchForReading(row.data(), row.size());
    }

    // One more than the highest column that holds a non-zero pixel in any row.
    std::uint32_t UsedWidth() const;

private:
    explicit PackedBitmap(QByteArray file);

    static constexpr std::size_t FileHeaderBytes = 14;

    // The file behind its file header.
    std::span<const std::uint8_t> Block() const {
        return std::span(reinterpret_cast<const std::uint8_t*>(m_file.constData()),
                         static_cast<std::size_t>(m_file.size()))
            .subspan(FileHeaderBytes);
    }

    // Inline: every pixel read takes it.
    const std::uint8_t* RowStart(std::uint32_t y) const {
        return m_bottomRow + static_cast<std::ptrdiff_t>(y) * m_rowStep;
    }
    std::uint32_t HeaderSize() const;
    bool HasInfoHeader() const;
    std::uint16_t BitCount() const;
    std::int32_t SignedField(std::size_t at) const;
    std::uint32_t Field32(std::size_t at) const;
    std::uint16_t Field16(std::size_t at) const;
    std::optional<PixelFault> FaultOfRowsAt(std::uint64_t pixelOffset) const;

    // Never written to: its bytes stay where they are for every copy of the
    // bitmap that shares them, and the row pointer stays valid with them.
    QByteArray m_file;
    std::uint32_t m_width = 0;  // 0 for a width field that is not positive
    std::uint32_t m_height = 0;
    std::optional<PixelFault> m_fault;
    // The first pixel of the bottom row in m_file, when 8-bit and whole;
    // null otherwise.
    const std::uint8_t* m_bottomRow = nullptr;
    // From the start of a row to the start of the row above it: the stride,
    // negative for rows stored top-down.
    std::ptrdiff_t m_rowStep = 0;
};

}  // namespace pellok
