/*
 * Reads the frame size from the start of an uncompressed Flash file. The loader checks the
 * signature and hands the next bytes to the parser, which unpacks the bit fields; input that does
 * not fit gives the default size.
 */
#include "app/about/SwfFrameSize.h"

#include <QFile>

#include <cstdint>

namespace tarvex {
namespace {

constexpr int kHeaderBytes = 8;
// More than enough: the widest fields, 31 bits, take 5 + 4 * 31 = 129 bits, or 17 bytes.
constexpr int kRectangleBytes = 100;
constexpr int kFieldWidthBits = 5;
constexpr int kTwipsPerPixel = 20;

// `count` bits of `bytes` from bit `first` on, most significant bit first.
std::uint32_t readBits(const QByteArray& bytes, int first, int count) {
    std::uint32_t value = 0;
    for (int bit = first; bit < first + count; ++bit) {
        // Bit 5, for example, is in byte 0 and is shifted down by 2.
        const auto byte = static_cast<std::uint8_t>(bytes[bit / 8]);
        value = (value << 1) | ((byte >> (7 - bit % 8)) & 1U);
    }
    return value;
}

}  // namespace

QSize ReadSwfFrameSize(const QByteArray& rectangle) {
    if (rectangle.isEmpty()) {
        return kDefaultMovieSize;
    }
    const int n = static_cast<std::uint8_t>(rectangle[0]) >> (8 - kFieldWidthBits);
    // Fields of 15 bits need 65 bits, so at least 9 bytes.
    if (kFieldWidthBits + 4 * n > rectangle.size() * 8) {
        return kDefaultMovieSize;
    }
    // The maxima are the second and fourth fields. An Xmax of 11000 gives 550 pixels; a remainder
    // is dropped.
    const std::uint32_t xMax = readBits(rectangle, kFieldWidthBits + n, n);
    const std::uint32_t yMax = readBits(rectangle, kFieldWidthBits + 3 * n, n);
    return {static_cast<int>(xMax / kTwipsPerPixel), static_cast<int>(yMax / kTwipsPerPixel)};
}

QSize LoadSwfFrameSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return kDefaultMovieSize;
    }
    const QByteArray header = file.read(kHeaderBytes);
    if (header.size() < kHeaderBytes || !header.startsWith("FWS")) {
        // "CWS" (compressed) and damaged headers alike.
        return kDefaultMovieSize;
    }
    return ReadSwfFrameSize(file.read(kRectangleBytes));
}

}  // namespace tarvex
