/*
 * Turns the raw bytes of a PAT file into an indexed bitmap in one pass: the size checks come
 * first, then the lines are decoded one by one and written from the last scan line upwards.
 */
#include "flatmachine/import/PatCanvas.h"

#include "cntformat/PatFile.h"
#include "machinebase/CanvasLimits.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace velmar {

std::optional<QImage> DecodePatCanvas(std::span<const std::uint8_t> file) {
    if (file.size() < 4) {
        return std::nullopt;
    }
    const std::size_t width = platform::loadLe16(file, 0);
    const std::size_t lineBytes = cntfile::PatLineBytes(width);
    if (lineBytes == 0) {
        return std::nullopt;
    }
    // The first line slot holds the size words; line r starts at r line slots.
    const std::size_t lineSlots = file.size() / lineBytes;
    if (lineSlots < 2) {
        return std::nullopt;
    }
    // With a width of 40 a line takes 20 bytes, so a file of 100 bytes has 5 slots, and a height
    // word of 10 is cut to 4.
    const std::size_t height = std::min<std::size_t>(platform::loadLe16(file, 2), lineSlots - 1);
    if (height == 0 || static_cast<std::int64_t>(width * height) > stitchbed::kMaxCanvasCells) {
        return std::nullopt;
    }
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    bitmap.setColorCount(256);
    for (std::size_t line = 1; line <= height; ++line) {
        const cntfile::PatLine codes =
            cntfile::DecodePatLine(file.subspan(line * lineBytes, lineBytes), width);
        // QImage pads its scan lines to 32 bits, so each line goes to its own scan line rather
        // than into one run of bytes.
        std::ranges::copy(codes, bitmap.scanLine(static_cast<int>(height - line)));
    }
    return bitmap;
}

}  // namespace velmar
