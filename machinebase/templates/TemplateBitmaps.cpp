/*
 * Creates 8-bit indexed template bitmaps and copies cells between such images and packed byte
 * blocks, one byte to a cell. The packed rows have no padding, whereas QImage pads its rows to a
 * multiple of four bytes, so both copies go row by row.
 */
#include "machinebase/templates/TemplateBitmaps.h"

#include "machinebase/templates/TemplateFile.h"

#include <cstring>

namespace stitchbed {

std::shared_ptr<QImage> newTemplateBitmap(int width, int height, const CanvasPalette& palette) {
    // The signs are tested before the casts, since a negative int would become a huge unsigned
    // value.
    if (width <= 0 || height <= 0 ||
        !templateCellCount(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return nullptr;
    }
    auto bitmap = std::make_shared<QImage>(width, height, QImage::Format_Indexed8);
    if (bitmap->isNull()) {
        return nullptr;
    }
    // QImage leaves the pixels of a new image uninitialised.
    bitmap->fill(0);
    bitmap->setColorTable(palette.colorTable());
    return bitmap;
}

bool putTemplateCells(QImage& bitmap, std::span<const std::uint8_t> cells) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    if (bitmap.format() != QImage::Format_Indexed8 ||
        cells.size() < width * static_cast<std::size_t>(bitmap.height())) {
        return false;
    }
    // With a width of 5, row 2 starts at byte 10 of the cells but at byte 16 of the image.
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(bitmap.scanLine(y), cells.data() + width * static_cast<std::size_t>(y), width);
    }
    return true;
}

std::optional<QByteArray> takeTemplateCells(const QImage& canvas, const platform::Rect& rect) {
    // The right and bottom edges are exclusive: on a canvas 10 cells wide, right may be 10.
    if (canvas.format() != QImage::Format_Indexed8 || rect.isEmpty() || rect.left < 0 ||
        rect.top < 0 || rect.right > canvas.width() || rect.bottom > canvas.height()) {
        return std::nullopt;
    }
    const int width = rect.toQRect().width();
    QByteArray cells(qsizetype{width} * rect.height(), Qt::Uninitialized);
    char* out = cells.data();
    for (int y = rect.top; y < rect.bottom; ++y, out += width) {
        std::memcpy(out, canvas.constScanLine(y) + rect.left, static_cast<std::size_t>(width));
    }
    return cells;
}

}  // namespace stitchbed
