#include "compiler/hcd/HcdThumbnail.h"

#include "platform/support/ByteOrder.h"
#include "utility/bitmap/BitmapBounds.h"

#include <QImage>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace compile {
namespace {

std::uint32_t fittedSide(std::uint32_t requested) {
    return requested < HcdThumbnailMinSide || requested > HcdThumbnailMaxSide ? HcdThumbnailMaxSide
                                                                              : requested;
}

// Fields of a BMP file whose information header is 40 bytes or longer.
constexpr std::size_t BmpPixelsAtField = 10;
constexpr std::size_t BmpHeaderSizeField = 14;
constexpr std::size_t BmpWidthField = 18;
constexpr std::size_t BmpHeightField = 22;
constexpr std::size_t BmpBitCountField = 28;
constexpr std::size_t BmpCompressionField = 30;
constexpr std::uint32_t BmpInfoHeaderBytes = 40;
constexpr std::size_t BmpHeadersEnd = 14 + BmpInfoHeaderBytes;

// The knit image's cells as an 8-bit canvas of its own indices, its rows in
// the order they are held.
struct Canvas {
    QImage cells;
    bool bottomUp = false;  // the first row held is the picture's last
};

// The pixel rows of an uncompressed 8-bit BMP file, read in place; nothing
// for any other file.
std::optional<Canvas> eightBitRowsOf(std::span<const std::uint8_t> file) {
    if (file.size() < BmpHeadersEnd || file[0] != 'B' || file[1] != 'M' ||
        platform::loadLe32(file, BmpHeaderSizeField) < BmpInfoHeaderBytes ||
        platform::loadLe16(file, BmpBitCountField) != 8 ||
        platform::loadLe32(file, BmpCompressionField) != 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(platform::loadLe32(file, BmpWidthField));
    const auto height = static_cast<std::int32_t>(platform::loadLe32(file, BmpHeightField));
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (width <= 0 || rows == 0 || rows > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} + 3) / 4 * 4;
    const std::uint64_t pixelsAt = platform::loadLe32(file, BmpPixelsAtField);
    if (pixelsAt < BmpHeadersEnd ||
        pixelsAt + stride * static_cast<std::uint64_t>(rows) > file.size()) {
        return std::nullopt;
    }
    return Canvas{QImage(file.data() + pixelsAt, width, static_cast<int>(rows),
                         static_cast<qsizetype>(stride), QImage::Format_Indexed8),
                  height > 0};
}

// A grid is read in place, rows in memory order, and so is an 8-bit BMP file;
// any other BMP file is decoded, and needs a palette to give indices.
std::optional<Canvas> canvasOf(const tagDataBufferInfo& knitImage) {
    const std::span<const std::uint8_t> bytes = knitImage.bytes();
    if (knitImage.kind != KindGrid) {
        if (std::optional<Canvas> rows = eightBitRowsOf(bytes)) {
            return rows;
        }
        const QImage picture = QImage::fromData(bytes, "BMP");
        if (picture.colorCount() == 0) {
            return std::nullopt;
        }
        return Canvas{picture.convertToFormat(QImage::Format_Indexed8)};
    }
    if (knitImage.width == 0 || knitImage.height == 0 || knitImage.width > 0x7FFFFFFF ||
        knitImage.height > 0x7FFFFFFF ||
        std::uint64_t{knitImage.width} * knitImage.height > bytes.size()) {
        return std::nullopt;
    }
    return Canvas{QImage(bytes.data(), static_cast<int>(knitImage.width),
                         static_cast<int>(knitImage.height),
                         static_cast<qsizetype>(knitImage.width), QImage::Format_Indexed8)};
}

// The requested box narrowed to the proportions of the content.
std::pair<std::uint32_t, std::uint32_t> fittedSize(std::uint32_t requestedWidth,
                                                   std::uint32_t requestedHeight,
                                                   const platform::Rect& content) {
    std::uint32_t width = fittedSide(requestedWidth);
    std::uint32_t height = fittedSide(requestedHeight);
    const auto contentWidth = static_cast<std::uint32_t>(content.width());
    const auto contentHeight = static_cast<std::uint32_t>(content.height());
    if (contentWidth > contentHeight) {
        height = std::max(1u, width * contentHeight / contentWidth);
    } else {
        width = std::max(1u, height * contentWidth / contentHeight);
    }
    return {width, height};
}

// The one of `extent` cells under the centre of cell `at` of `count` cells
// laid over them.
int sampledCell(std::uint32_t at, std::uint32_t count, std::int64_t extent) {
    return static_cast<int>((2 * std::int64_t{at} + 1) * extent / (2 * std::int64_t{count}));
}

// Each thumbnail cell takes the index of the content cell under its centre.
void sampleInto(const Canvas& canvas, const platform::Rect& content, tagDataBufferInfo& thumbnail) {
    for (std::uint32_t y = 0; y < thumbnail.height; ++y) {
        const int down = sampledCell(y, thumbnail.height, content.height());
        const uchar* row = canvas.cells.constScanLine(canvas.bottomUp ? content.bottom - 1 - down
                                                                      : content.top + down);
        std::uint8_t* cells = thumbnail.data.get() + thumbnail.GetLineOffset(y);
        for (std::uint32_t x = 0; x < thumbnail.width; ++x) {
            cells[x] = row[content.left + sampledCell(x, thumbnail.width, content.width())];
        }
    }
}

}  // namespace

void BuildThumbnail(const tagDataBufferInfo& knitImage, std::uint32_t requestedWidth,
                    std::uint32_t requestedHeight, tagDataBufferInfo& thumbnail) {
    if (knitImage.IsEmpty() || knitImage.method != MethodPlain) {
        return;
    }
    thumbnail.Release();
    const std::optional<Canvas> canvas = canvasOf(knitImage);
    if (!canvas || canvas->cells.isNull()) {
        return;
    }
    platform::Rect content{0, 0, canvas->cells.width(), canvas->cells.height()};
    handykit::GetBitmapRect(canvas->cells, content);
    const auto [width, height] = fittedSize(requestedWidth, requestedHeight, content);
    if (!thumbnail.Create(width, height, 0)) {
        return;
    }
    sampleInto(*canvas, content, thumbnail);
}

void CopyTextToArray(std::span<char16_t> array, std::size_t count, const QString& text) {
    const std::size_t copied =
        std::min({count, array.size(), static_cast<std::size_t>(text.size())});
    std::copy_n(text.utf16(), copied, array.begin());
}

}  // namespace compile
