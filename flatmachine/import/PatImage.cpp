/*
 * Builds a PAT file in memory from part of a bitmap: FitsPat settles the preconditions first, so
 * that BuildPatImage can read scan lines, narrow the sizes to 16 bits and append the rows in file
 * order without further checks.
 */
#include "flatmachine/import/PatImage.h"

#include "cntformat/PatFile.h"
#include "platform/support/ByteOrder.h"

#include <array>
#include <limits>
#include <span>

namespace velmar {
namespace {

constexpr std::size_t kHeadSizeBytes = 4;
constexpr std::int64_t kLargestSide = std::numeric_limits<std::uint16_t>::max();

bool FitsPat(const QImage& bitmap, const platform::Rect& rect) {
    if (bitmap.format() != QImage::Format_Indexed8 || rect.isEmpty()) {
        return false;
    }
    if (rect.intersected({0, 0, bitmap.width(), bitmap.height()}) != rect) {
        return false;
    }
    // Six cells give a row of 3 bytes, too short for the 4 size bytes; seven cells give 4.
    return cntfile::PatLineBytes(static_cast<std::size_t>(rect.width())) >= kHeadSizeBytes &&
           rect.width() <= kLargestSide && rect.height() <= kLargestSide;
}

}  // namespace

std::optional<PatImage> BuildPatImage(const QImage& bitmap, const platform::Rect& rect) {
    if (!FitsPat(bitmap, rect)) {
        return std::nullopt;
    }
    const auto width = static_cast<std::size_t>(rect.width());
    const auto height = static_cast<std::size_t>(rect.height());
    const std::size_t rowBytes = cntfile::PatLineBytes(width);

    // The sizes go into an array of fixed length, not into the vector, whose
    // length the optimiser cannot prove to hold them.
    std::array<std::uint8_t, kHeadSizeBytes> sizes{};
    platform::storeLe16(sizes, 0, static_cast<std::uint16_t>(width));
    platform::storeLe16(sizes, 2, static_cast<std::uint16_t>(height));
    PatImage image;
    // A picture of 40 x 32 cells takes 33 rows of 20 bytes, 660 in all.
    image.reserve((height + 1) * rowBytes);
    image.insert(image.end(), sizes.begin(), sizes.end());
    // Pads the head to a full row. FitsPat has made sure of at least 4 bytes a row, so this never
    // cuts the sizes off.
    image.resize(rowBytes, 0);
    // The bottom edge is exclusive, so the first row written is bottom - 1.
    for (int y = rect.bottom - 1; y >= rect.top; --y) {
        const std::span<const std::uint8_t> cells(bitmap.constScanLine(y) + rect.left, width);
        const cntfile::Bytes row = cntfile::EncodePatLine(cells);
        image.insert(image.end(), row.begin(), row.end());
    }
    return image;
}

}  // namespace velmar
