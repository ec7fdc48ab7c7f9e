#include "compiler/hcd/HcdThumbnail.h"

#include "platform/support/ByteOrder.h"
#include "utility/bitmap/BitmapBounds.h"
#include "utility/bitmap/BitmapConvert.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace compile {
namespace {

std::uint32_t fittedSide(std::uint32_t requested) {
    return requested < HcdThumbnailMinSide || requested > HcdThumbnailMaxSide ? HcdThumbnailMaxSide
                                                                              : requested;
}

QList<QRgb> colourTableOf(const tagDataBufferInfo& palette) {
    const std::span<const std::uint8_t> bytes = palette.bytes();
    QList<QRgb> colours;
    for (std::size_t at = 0; at + 4 <= bytes.size() && colours.size() < 256; at += 4) {
        colours.append(platform::loadLe32(bytes, at));
    }
    return colours;
}

// The knit image as a picture: a grid becomes an 8-bit picture of its rows in
// memory order, anything else is read as a BMP file.
QImage pictureOf(const tagDataBufferInfo& knitImage, const tagDataBufferInfo& palette) {
    const std::span<const std::uint8_t> bytes = knitImage.bytes();
    if (knitImage.kind != KindGrid) {
        return QImage::fromData(bytes, "BMP");
    }
    if (knitImage.width == 0 || knitImage.height == 0 || knitImage.width > 0x7FFFFFFF ||
        knitImage.height > 0x7FFFFFFF ||
        std::uint64_t{knitImage.width} * knitImage.height > bytes.size()) {
        return {};
    }
    QImage picture(static_cast<int>(knitImage.width), static_cast<int>(knitImage.height),
                   QImage::Format_Indexed8);
    if (picture.isNull()) {
        return {};
    }
    QList<QRgb> colours = colourTableOf(palette);
    while (colours.size() < 256) {
        const int level = static_cast<int>(colours.size());
        colours.append(qRgb(level, level, level));
    }
    picture.setColorTable(colours);
    for (std::uint32_t y = 0; y < knitImage.height; ++y) {
        std::memcpy(picture.scanLine(static_cast<int>(y)),
                    bytes.data() + knitImage.GetLineOffset(y), knitImage.width);
    }
    return picture;
}

}  // namespace

void BuildThumbnail(const tagDataBufferInfo& knitImage, const tagDataBufferInfo& palette,
                    std::uint32_t requestedWidth, std::uint32_t requestedHeight,
                    tagDataBufferInfo& thumbnail) {
    if (knitImage.IsEmpty() || knitImage.method != MethodPlain) {
        return;
    }
    thumbnail.Release();
    const QImage picture = pictureOf(knitImage, palette);
    if (picture.isNull() || picture.colorTable().isEmpty()) {
        return;
    }
    platform::Rect content{0, 0, picture.width(), picture.height()};
    GetBitmapRect(picture, content);
    std::uint32_t width = fittedSide(requestedWidth);
    std::uint32_t height = fittedSide(requestedHeight);
    const auto contentWidth = static_cast<std::uint32_t>(content.width());
    const auto contentHeight = static_cast<std::uint32_t>(content.height());
    if (contentWidth > contentHeight) {
        height = std::max(1u, width * contentHeight / contentWidth);
    } else {
        width = std::max(1u, height * contentWidth / contentHeight);
    }
    const QImage drawn = picture.copy(content.left, content.top, content.width(), content.height())
                             .convertToFormat(QImage::Format_ARGB32)
                             .scaled(static_cast<int>(width), static_cast<int>(height),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage indices;
    if (drawn.isNull() || !BitmapOtherTo8(drawn, picture.colorTable(), indices) ||
        !thumbnail.Create(width, height, 0)) {
        thumbnail.Release();
        return;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        std::memcpy(thumbnail.data.get() + thumbnail.GetLineOffset(y),
                    indices.constScanLine(static_cast<int>(y)), width);
    }
}

void CopyTextToArray(std::span<char16_t> array, std::size_t count, const QString& text) {
    const std::size_t copied =
        std::min({count, array.size(), static_cast<std::size_t>(text.size())});
    std::copy_n(text.utf16(), copied, array.begin());
}

}  // namespace compile
