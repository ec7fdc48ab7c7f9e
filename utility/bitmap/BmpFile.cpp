#include "utility/bitmap/BmpFile.h"

#include "platform/archive/ArchiveFile.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

namespace handykit {

namespace {

constexpr int kBitsPerByte = 8;

// Keeps the bits of a row's last byte that belong to pixels; the first pixel
// of a byte sits in its high bit, but in its low bit for Format_MonoLSB.
std::uint8_t PixelBitsOfLastByte(QImage::Format format, int usedBits) {
    const auto padBits = kBitsPerByte - usedBits;
    return format == QImage::Format_MonoLSB ? static_cast<std::uint8_t>(0xFFu >> padBits)
                                            : static_cast<std::uint8_t>(0xFFu << padBits);
}

// `image` with every bit past its last pixel of each row cleared. The BMP
// writer copies 1- and 8-bit rows as they lie in memory, padding included,
// and a new image leaves that padding uninitialised.
QImage WithClearedPadding(QImage image) {
    const qsizetype rowBits = qsizetype{image.width()} * image.depth();
    const qsizetype fullBytes = rowBits / kBitsPerByte;
    const int lastByteBits = static_cast<int>(rowBits % kBitsPerByte);
    const qsizetype pixelBytes = fullBytes + (lastByteBits > 0 ? 1 : 0);
    if (pixelBytes == image.bytesPerLine() && lastByteBits == 0) {
        return image;
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        if (lastByteBits > 0) {
            row[fullBytes] &= PixelBitsOfLastByte(image.format(), lastByteBits);
        }
        std::fill(row + pixelBytes, row + image.bytesPerLine(), uchar{0});
    }
    return image;
}

// The size of the file `image` makes, or near it: the file and bitmap
// headers, the colour table and the rows, each padded to four bytes.
qsizetype BmpFileSize(const QImage& image) {
    constexpr qsizetype kHeaderBytes = 14 + 40;
    constexpr qsizetype kColourBytes = 4;
    const qsizetype rowBytes = (qsizetype{image.width()} * image.depth() + 31) / 32 * 4;
    return kHeaderBytes + kColourBytes * image.colorCount() + rowBytes * image.height();
}

}  // namespace

std::optional<QByteArray> BmpFileBytes(const QImage& image, QString* problem) {
    QByteArray bytes;
    // Large canvases are written at once rather than grown into.
    bytes.reserve(BmpFileSize(image));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(WithClearedPadding(image))) {
        if (problem) {
            *problem = writer.errorString();
        }
        return std::nullopt;
    }
    return bytes;
}

bool SaveBmpFile(const QImage& image, const QString& path, QString* problem) {
    const std::optional<QByteArray> bytes = BmpFileBytes(image, problem);
    return bytes && platform::writeFileAtomically(path, *bytes, problem);
}

}  // namespace handykit
