/*
 * Works on a pattern image as a flat byte buffer whose row 0 is the header, so a pattern of h rows
 * takes h + 1 rows of bytes. ReadPatShape is the gate: it yields a shape only when the buffer
 * really holds the rows its header claims, and TrimPatWidth relies on that to slice rows without
 * further checks. Trimming builds a second buffer and swaps it in at the end.
 */
#include "compiler/convert/stoll/PatImage.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <utility>

namespace compile::stoll {

namespace {

// Rows below this one do not widen the trimmed image.
constexpr int FirstTrimmedRow = 7;

}  // namespace

// Two needles share a byte, so an odd width rounds up: 9 needles take 5 bytes. Widths up to 8,
// zero and negative ones give PatMinRowBytes.
std::size_t PatRowBytes(int width) {
    return std::max(static_cast<std::size_t>(std::max(width, 0) + 1) / 2, PatMinRowBytes);
}

std::optional<PatImageShape> ReadPatShape(std::span<const std::uint8_t> image) {
    if (image.size() < PatMinRowBytes) {
        return std::nullopt;
    }
    PatImageShape shape{.width = platform::loadLe16(image, 0),
                        .height = platform::loadLe16(image, 2),
                        .rowBytes = 0};
    if (shape.width > MaxPatWidth) {
        return std::nullopt;
    }
    shape.rowBytes = PatRowBytes(shape.width);
    // Dividing the size avoids multiplying numbers taken from the header; the + 1 counts the
    // header row.
    if (image.size() / shape.rowBytes < static_cast<std::size_t>(shape.height) + 1) {
        return std::nullopt;
    }
    return shape;
}

void WritePatHeader(std::span<std::uint8_t> image, int width, int height) {
    if (image.size() < PatMinRowBytes) {
        return;
    }
    platform::storeLe16(image, 0, static_cast<std::uint16_t>(width));
    platform::storeLe16(image, 2, static_cast<std::uint16_t>(height));
}

void TrimPatWidth(std::vector<std::uint8_t>& image) {
    const std::optional<PatImageShape> shape = ReadPatShape(image);
    if (!shape) {
        return;
    }
    const auto row = [&](int r) {
        return std::span<const std::uint8_t>(image).subspan(
            static_cast<std::size_t>(r) * shape->rowBytes, shape->rowBytes);
    };
    std::size_t used = PatMinRowBytes;
    for (int r = FirstTrimmedRow; r <= shape->height; ++r) {
        const auto bytes = row(r);
        const auto last =
            std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0; });
        // The distance from the last nonzero byte is its index plus 1, or 0 for a blank row. A
        // last nonzero byte at index 5 gives 6 bytes and so a new width of 12.
        used = std::max(used, static_cast<std::size_t>(bytes.rend() - last));
    }
    std::vector<std::uint8_t> trimmed((static_cast<std::size_t>(shape->height) + 1) * used, 0);
    WritePatHeader(trimmed, static_cast<int>(2 * used), shape->height);
    for (int r = 1; r <= shape->height; ++r) {
        // Rows 1 to 6 are cut to the same length, even where they hold nonzero bytes beyond it.
        const auto bytes = row(r).first(used);
        std::copy(
            bytes.begin(), bytes.end(),
            trimmed.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * used));
    }
    image = std::move(trimmed);
}

}  // namespace compile::stoll
