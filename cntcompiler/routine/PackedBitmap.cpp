#include "cntcompiler/routine/PackedBitmap.h"

#include "platform/support/ByteOrder.h"

#include <limits>
#include <utility>

namespace pellok {

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::size_t WidthField = 4;
constexpr std::size_t HeightField = 8;
constexpr std::size_t InfoBitCountField = 14;
constexpr std::size_t CoreBitCountField = 10;
constexpr std::size_t ColoursUsedField = 32;

}  // namespace

PackedBitmap::PackedBitmap(std::vector<std::uint8_t> block) : m_block(std::move(block)) {
    const std::int32_t width = SignedField(WidthField);
    const std::int32_t height = SignedField(HeightField);
    m_width = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    m_height = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    m_pixels = PixelOffset();
    if (m_pixels) {
        m_stride = (std::size_t{m_width} + 3) / 4 * 4;
    }
}

std::optional<PackedBitmap> PackedBitmap::FromFile(std::span<const std::uint8_t> file) {
    if (file.size() < FileHeaderBytes || file[0] != 'B' || file[1] != 'M') {
        return std::nullopt;
    }
    return PackedBitmap(std::vector<std::uint8_t>(file.begin() + FileHeaderBytes, file.end()));
}

// A field that the block does not hold whole reads as 0.
std::uint16_t PackedBitmap::Field16(std::size_t at) const {
    return at + 2 <= m_block.size() ? platform::loadLe16(m_block, at) : 0;
}

std::uint32_t PackedBitmap::Field32(std::size_t at) const {
    return at + 4 <= m_block.size() ? platform::loadLe32(m_block, at) : 0;
}

std::int32_t PackedBitmap::SignedField(std::size_t at) const {
    const std::uint32_t value = Field32(at);
    return value > std::uint32_t{std::numeric_limits<std::int32_t>::max()}
               ? -static_cast<std::int32_t>(~value) - 1
               : static_cast<std::int32_t>(value);
}

std::uint32_t PackedBitmap::HeaderSize() const {
    return Field32(0);
}

std::uint16_t PackedBitmap::BitCount() const {
    return Field16(HeaderSize() == InfoHeaderBytes ? InfoBitCountField : CoreBitCountField);
}

std::uint32_t PackedBitmap::ColourCount() const {
    if (HeaderSize() == InfoHeaderBytes && Field32(ColoursUsedField) != 0) {
        return Field32(ColoursUsedField);
    }
    switch (BitCount()) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// The pixels of an 8-bit bitmap with the usual header follow the header and
// a colour table of four bytes an entry; every row must lie in the block.
std::optional<std::size_t> PackedBitmap::PixelOffset() const {
    if (HeaderSize() != InfoHeaderBytes || BitCount() != 8 || Width() == 0 || Height() == 0 ||
        ColourCount() > 256) {
        return std::nullopt;
    }
    const std::uint64_t offset = std::uint64_t{InfoHeaderBytes} + 4ull * ColourCount();
    const std::uint64_t stride = (std::uint64_t{Width()} + 3) / 4 * 4;
    const std::uint64_t end = offset + stride * Height();
    if (end > m_block.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(offset);
}

bool PackedBitmap::HasEightBitPixels() const {
    return m_pixels.has_value();
}

std::uint32_t PackedBitmap::UsedWidth() const {
    std::uint32_t used = 0;
    for (std::uint32_t y = 0; y < Height() && m_pixels; ++y) {
        for (std::uint32_t x = Width(); x > used; --x) {
            if (Pixel(x - 1, y) != 0) {
                used = x;
                break;
            }
        }
    }
    return used;
}

}  // namespace pellok
