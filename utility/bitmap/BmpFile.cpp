#include "utility/bitmap/BmpFile.h"

#include "platform/archive/ArchiveFile.h"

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

}  // namespace

bool WriteBmp(const QImage& image, QIODevice& device, QString* problem) {
    QImageWriter writer(&device, "bmp");
    if (writer.write(WithClearedPadding(image))) {
        return true;
    }
    if (problem) {
        *problem = writer.error() == QImageWriter::DeviceError ? device.errorString()
                                                               : writer.errorString();
    }
    return false;
}

bool SaveBmpFile(const QImage& image, const QString& path, QString* problem) {
    return platform::writeFileAtomicallyWith(
        path,
        [&image](QFileDevice& file, QString& reason) { return WriteBmp(image, file, &reason); },
        problem);
}

}  // namespace handykit
