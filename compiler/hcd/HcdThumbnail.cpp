#include "compiler/hcd/HcdThumbnail.h"

#include "utility/bitmap/BitmapBounds.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace compile {
namespace {

std::uint32_t fittedSide(std::uint32_t requested) {
    return requested < HcdThumbnailMinSide || requested > HcdThumbnailMaxSide ? HcdThumbnailMaxSide
                                                                              : requested;
}

// The knit image as an 8-bit canvas of its own indices: a grid is read in
// place, rows in memory order; anything else is read as a BMP file, which
// needs a palette to give indices.
QImage canvasOf(const tagDataBufferInfo& knitImage) {
    const std::span<const std::uint8_t> bytes = knitImage.bytes();
    if (knitImage.kind != KindGrid) {
        const QImage picture = QImage::fromData(bytes, "BMP");
        return picture.colorCount() == 0 ? QImage()
                                         : picture.convertToFormat(QImage::Format_Indexed8);
    }
    if (knitImage.width == 0 || knitImage.height == 0 || knitImage.width > 0x7FFFFFFF ||
        knitImage.height > 0x7FFFFFFF ||
        std::uint64_t{knitImage.width} * knitImage.height > bytes.size()) {
        return {};
    }
    return QImage(bytes.data(), static_cast<int>(knitImage.width),
                  static_cast<int>(knitImage.height), static_cast<qsizetype>(knitImage.width),
                  QImage::Format_Indexed8);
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
void sampleInto(const QImage& canvas, const platform::Rect& content, tagDataBufferInfo& thumbnail) {
    for (std::uint32_t y = 0; y < thumbnail.height; ++y) {
        const uchar* row =
            canvas.constScanLine(content.top + sampledCell(y, thumbnail.height, content.height()));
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
    const QImage canvas = canvasOf(knitImage);
    if (canvas.isNull()) {
        return;
    }
    platform::Rect content{0, 0, canvas.width(), canvas.height()};
    GetBitmapRect(canvas, content);
    const auto [width, height] = fittedSize(requestedWidth, requestedHeight, content);
    if (!thumbnail.Create(width, height, 0)) {
        return;
    }
    sampleInto(canvas, content, thumbnail);
}

void CopyTextToArray(std::span<char16_t> array, std::size_t count, const QString& text) {
    const std::size_t copied =
        std::min({count, array.size(), static_cast<std::size_t>(text.size())});
    std::copy_n(text.utf16(), copied, array.begin());
}

}  // namespace compile
