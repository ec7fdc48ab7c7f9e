#pragma once

#include "cntcompiler/routine/PackedBitmap.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// An 8-bit BMP file built in memory for the compile program's tests.
namespace pellok::test {

class TestBitmap {
public:
    using Bytes = std::vector<std::uint8_t>;

    TestBitmap(std::uint32_t width, std::uint32_t height)
        : m_width(width), m_height(height), m_pixels(std::size_t{width} * height) {}

    TestBitmap& Set(std::uint32_t x, std::uint32_t y, std::uint8_t value) {
        m_pixels.at(std::size_t{y} * m_width + x) = value;
        return *this;
    }
    TestBitmap& FillRow(std::uint32_t y, std::uint8_t value) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            Set(x, y, value);
        }
        return *this;
    }
    // The header's colour-used field and bit count, for the palette checks.
    TestBitmap& Header(std::uint32_t coloursUsed, std::uint16_t bitCount) {
        m_coloursUsed = coloursUsed;
        m_bitCount = bitCount;
        return *this;
    }
    // Puts `bytes` of filler between the palette and the rows, as some
    // programs write them; the file header's pixel offset points past it.
    TestBitmap& PixelGap(std::size_t bytes) {
        m_pixelGap = bytes;
        return *this;
    }

    // Stores the rows top-down under a negative height, as some programs do.
    TestBitmap& TopDown() {
        m_topDown = true;
        return *this;
    }
    // An information header of `bytes` (40, or a later one that extends it).
    TestBitmap& HeaderBytes(std::uint32_t bytes) {
        m_headerBytes = bytes;
        return *this;
    }

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

    // Stored rows bottom-up (or top-down), each padded to 4 bytes, after a
    // 256-entry palette and the pixel gap.
    Bytes File() const {
        const std::uint32_t stride = (m_width + 3) / 4 * 4;
        const std::size_t paletteEnd = 14 + std::size_t{m_headerBytes} + 4 * 256;
        const std::size_t pixelsAt = paletteEnd + m_pixelGap;
        Bytes file(pixelsAt + std::size_t{stride} * m_height);
        std::fill(file.data() + paletteEnd, file.data() + pixelsAt, GapFiller);
        file[0] = 'B';
        file[1] = 'M';
        platform::storeLe32(file, 2, static_cast<std::uint32_t>(file.size()));
        platform::storeLe32(file, 10, static_cast<std::uint32_t>(pixelsAt));
        platform::storeLe32(file, 14, m_headerBytes);
        platform::storeLe32(file, 18, m_width);
        platform::storeLe32(file, 22, m_topDown ? 0U - m_height : m_height);
        platform::storeLe16(file, 26, 1);
        platform::storeLe16(file, 28, m_bitCount);
        platform::storeLe32(file, 46, m_coloursUsed);
        for (std::uint32_t y = 0; y < m_height; ++y) {
            const std::uint32_t stored = m_topDown ? m_height - 1 - y : y;
            for (std::uint32_t x = 0; x < m_width; ++x) {
                file[pixelsAt + std::size_t{stored} * stride + x] =
                    m_pixels[std::size_t{y} * m_width + x];
            }
        }
        return file;
    }

    PackedBitmap Packed() const { return *PackedBitmap::FromFile(File()); }

private:
    // A value no row of the tests holds, so that rows read from the gap show.
    static constexpr std::uint8_t GapFiller = 0xEE;

    std::uint32_t m_width;
    std::uint32_t m_height;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_coloursUsed = 0;
    std::uint16_t m_bitCount = 8;
    std::size_t m_pixelGap = 0;
    bool m_topDown = false;
    std::uint32_t m_headerBytes = 40;
};

}  // namespace pellok::test
