#include "cntcompiler/routine/PackedBitmap.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace pellok {

namespace {

constexpr std::size_t PixelOffsetField = 10;  // of the file header
// The information header and the later headers that extend it (with bit
// masks, colour spaces and profiles): all keep its fields where it has them.
constexpr std::uint32_t InfoHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr std::size_t WidthField = 4;
constexpr std::size_t HeightField = 8;
constexpr std::size_t InfoBitCountField = 14;
constexpr std::size_t CoreBitCountField = 10;
constexpr std::size_t ColoursUsedField = 32;

}  // namespace

PackedBitmap::PackedBitmap(QByteArray file) : m_file(std::move(file)) {
    const std::uint32_t pixelOffset = platform::loadLe32(
        std::span(reinterpret_cast<const std::uint8_t*>(m_file.constData()), FileHeaderBytes),
        PixelOffsetField);
    const std::int32_t width = SignedField(WidthField);
    const std::int32_t height = SignedField(HeightField);
    m_width = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    // A negative height stores the rows top-down.
    const bool topDown = height < 0 && height != std::numeric_limits<std::int32_t>::min();
    m_height = height > 0 ? static_cast<std::uint32_t>(height)
               : topDown  ? static_cast<std::uint32_t>(-height)
                          : 0;
    m_fault = FaultOfRowsAt(pixelOffset);
    if (!m_fault) {
        const auto stride = static_cast<std::ptrdiff_t>((std::size_t{m_width} + 3) / 4 * 4);
        const std::uint32_t bottomStored = topDown ? m_height - 1 : 0;
        m_bottomRow = Block().subspan(pixelOffset - FileHeaderBytes).data() +
                      static_cast<std::ptrdiff_t>(bottomStored) * stride;
        m_rowStep = topDown ? -stride : stride;
    }
}

std::optional<PackedBitmap> PackedBitmap::FromFile(QByteArray file) {
    if (static_cast<std::size_t>(file.size()) < FileHeaderBytes || !file.startsWith("BM")) {
        return std::nullopt;
    }
    return PackedBitmap(std::move(file));
}

std::optional<PackedBitmap> PackedBitmap::FromFile(std::span<const std::uint8_t> file) {
    return FromFile(QByteArray(reinterpret_cast<const char*>(file.data()),
                               static_cast<qsizetype>(file.size())));
}

// A field that the block does not hold whole reads as 0.
std::uint16_t PackedBitmap::Field16(std::size_t at) const {
    return at + 2 <= Block().size() ? platform::loadLe16(Block(), at) : 0;
}

std::uint32_t PackedBitmap::Field32(std::size_t at) const {
    return at + 4 <= Block().size() ? platform::loadLe32(Block(), at) : 0;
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

bool PackedBitmap::HasInfoHeader() const {
    return std::ranges::find(InfoHeaderSizes, HeaderSize()) != std::end(InfoHeaderSizes);
}

std::uint16_t PackedBitmap::BitCount() const {
    return Field16(HasInfoHeader() ? InfoBitCountField : CoreBitCountField);
}

std::uint32_t PackedBitmap::ColourCount() const {
    if (HasInfoHeader() && Field32(ColoursUsedField) != 0) {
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

// The rows of an 8-bit bitmap with an information header start at `pixelOffset`
// (counted from the start of the file, as the file header counts it), at or
// after the end of the colour table of four bytes an entry; every row must
// lie in the block. The products stay far inside 64 bits.
std::optional<PackedBitmap::PixelFault> PackedBitmap::FaultOfRowsAt(
    std::uint64_t pixelOffset) const {
    if (!HasInfoHeader() || BitCount() != 8) {
        return PixelFault::NotEightBit;
    }
    if (Width() == 0 || Height() == 0) {
        return PixelFault::NoRows;
    }
    if (ColourCount() > 256) {
        return PixelFault::ColourTable;
    }
    const std::uint64_t tableEnd = FileHeaderBytes + HeaderSize() + 4ull * ColourCount();
    if (pixelOffset < tableEnd) {
        return PixelFault::RowsInHeaders;
    }
    const std::uint64_t stride = (std::uint64_t{Width()} + 3) / 4 * 4;
    if (pixelOffset - FileHeaderBytes + stride * Height() > Block().size()) {
        return PixelFault::RowsOutside;
    }
    return std::nullopt;
}

std::uint32_t PackedBitmap::UsedWidth() const {
    std::uint32_t used = 0;
    for (std::uint32_t y = 0; y < Height() && m_bottomRow != nullptr; ++y) {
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
