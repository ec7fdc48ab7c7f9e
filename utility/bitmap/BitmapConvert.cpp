/*
 * Converts between 8-bit palette canvases and other pixel formats, in both directions. On the way
 * out, one Bitmap8ToOther overload lets QImage convert to the formats it can hold, while the other
 * packs Argb1555 and Cmyk32 cells itself. On the way back, BitmapOtherTo8 decodes each pixel with
 * colourAt and looks up the nearest palette entry, except for Indexed4, whose indices are taken
 * over as they are. Each conversion checks its input first and builds its picture in a local, so
 * `result` is unchanged when false is returned.
 */
#include "utility/bitmap/BitmapConvert.h"

#include "platform/support/ByteOrder.h"
#include "utility/bitmap/Plane.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace handykit {

using platform::Rect;

namespace {

// Canvas cells are single bytes, so an index reaches 255 at most; NearestIndex relies on this
// limit when it narrows its loop counter.
constexpr qsizetype MaxPaletteSize = 256;

std::optional<QImage::Format> drawableFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::Rgb555:
            return QImage::Format_RGB555;
        case PixelFormat::Rgb565:
            return QImage::Format_RGB16;
        case PixelFormat::Grey16:
            return QImage::Format_Grayscale16;
        // Rgb24 cells store blue first, as colourAt reads them, which is the byte order QImage
        // calls BGR888.
        case PixelFormat::Rgb24:
            return QImage::Format_BGR888;
        case PixelFormat::Rgb32:
            return QImage::Format_RGB32;
        case PixelFormat::Argb32:
            return QImage::Format_ARGB32;
        case PixelFormat::PremultipliedArgb32:
            return QImage::Format_ARGB32_Premultiplied;
        default:
            return std::nullopt;
    }
}

// Indexed8 is refused because its cells are one byte wide, while the default branch of colourAt
// would read four bytes for each.
bool isConvertibleSource(PixelFormat format) {
    return ValidColor(format) && format != PixelFormat::Indexed8;
}

bool isReadable(const RawPicture& picture) {
    return isConvertibleSource(picture.format) && FitsItsBuffer(picture);
}

// The colour of pixel x, its first channel in the lowest byte.
QRgb colourAt(PixelFormat format, const std::uint8_t* row, int x) {
    const auto cell = static_cast<std::size_t>(x);
    switch (format) {
        case PixelFormat::Rgb565: {
            // Shifting back up leaves the low bits zero, so full channels do not reach 255: 0xFFFF
            // becomes 248, 252, 248.
            const int v = platform::loadLe16({row + 2 * cell, 2}, 0);
            return qRgb((v >> 11) << 3, ((v & 0x7E0) >> 5) << 2, (v & 0x1F) << 3);
        }
        case PixelFormat::Rgb555:
        case PixelFormat::Argb1555: {
            // The masks leave out bit 15, so the alpha bit of Argb1555 has no influence on the
            // colour.
            const int v = platform::loadLe16({row + 2 * cell, 2}, 0);
            return qRgb(((v & 0x7C00) >> 10) << 3, ((v & 0x3E0) >> 5) << 3, (v & 0x1F) << 3);
        }
        case PixelFormat::Rgb24:
            return qRgb(row[3 * cell + 2], row[3 * cell + 1], row[3 * cell]);
        case PixelFormat::Cmyk32: {
            const std::uint8_t* bytes = row + 4 * cell;
            // Inks and black are percentages. With black at 50 and no ink, a channel becomes 100 *
            // 255 * 50 / 10000 = 127.
            const int black = 100 - bytes[3];
            const auto channel = [black](std::uint8_t ink) {
                return ((100 - ink) * 255 * black / 10000) & 0xFF;
            };
            return qRgb(channel(bytes[2]), channel(bytes[1]), channel(bytes[0]));
        }
        default: {
            // Copied bytewise because a row need not be aligned for 32-bit access. The mask drops
            // the top byte, so alpha is ignored.
            std::uint32_t value = 0;
            std::memcpy(&value, row + 4 * cell, sizeof value);
            return value & RGB_MASK;
        }
    }
}

// The rectangle of a canvas to copy: normalised, not empty, inside the canvas.
std::optional<QRect> sourceArea(const QImage& source, const Rect& rect) {
    const Rect area = rect.normalized();
    // A rectangle that reaches past the canvas is refused, not clipped: on a canvas 10 wide,
    // columns 5 to 12 intersect to 5 to 10, which differs from the request.
    if (!handykit::isCanvas(source) ||
        area.intersected({0, 0, source.width(), source.height()}) != area || area.isEmpty()) {
        return std::nullopt;
    }
    return area.toQRect();
}

// Keeps the top five bits of each channel and sets bit 15 from alpha 128 upwards: opaque 255, 128,
// 0 becomes 0xFE00.
void writeArgb1555(QRgb colour, std::uint8_t* cell) {
    const int value = (qAlpha(colour) >= 128 ? 0x8000 : 0) | (qRed(colour) >> 3) << 10 |
                      (qGreen(colour) >> 3) << 5 | qBlue(colour) >> 3;
    platform::storeLe16({cell, 2}, 0, static_cast<std::uint16_t>(value));
}

// Inks for blue, green and red, then black, in percent; black takes the
// brightest channel so that the inks stay within 0 to 100.
void writeCmyk(QRgb colour, std::uint8_t* cell) {
    const int brightest = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
    const int black = 100 - (brightest * 100 + 127) / 255;
    const int light = 255 * (100 - black);
    const auto ink = [light](int channel) {
        // Rounding can push a ratio past 100, hence the clamp. For 200, 100, 0, black is 22 and
        // `light` 19890; red gives 101 and is clamped to ink 0, green gets ink 50 and blue 100.
        // `light` is 0 when the brightest channel is 0 or 1, and the test avoids dividing by it.
        return light == 0 ? 0 : std::clamp(100 - (channel * 10000 + light / 2) / light, 0, 100);
    };
    cell[0] = static_cast<std::uint8_t>(ink(qBlue(colour)));
    cell[1] = static_cast<std::uint8_t>(ink(qGreen(colour)));
    cell[2] = static_cast<std::uint8_t>(ink(qRed(colour)));
    cell[3] = static_cast<std::uint8_t>(black);
}

// The first palette entry nearest to a colour (squared distance in RGB),
// remembered per colour.
class NearestIndex {
public:
    explicit NearestIndex(const QList<QRgb>& palette) : m_palette(palette) {}

    std::uint8_t operator()(QRgb colour) {
        const auto known = m_found.find(colour);
        if (known != m_found.end()) {
            return known->second;
        }
        std::uint8_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (qsizetype i = 0; i < m_palette.size(); ++i) {
            const QRgb entry = m_palette[i];
            const int dr = qRed(entry) - qRed(colour);
            const int dg = qGreen(entry) - qGreen(colour);
            const int db = qBlue(entry) - qBlue(colour);
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index when entries are equally near,
            // duplicates included. Distances stay below 195076, well within int.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<std::uint8_t>(i);
            }
        }
        m_found.emplace(colour, best);
        return best;
    }

private:
    // Held by reference: the palette must outlive this object and stay unchanged, or remembered
    // indices no longer match it.
    const QList<QRgb>& m_palette;
    std::unordered_map<QRgb, std::uint8_t> m_found;
};

}  // namespace

bool Bitmap8ToOther(const QImage& source, const Rect& rect, QImage& result, PixelFormat format) {
    const std::optional<QImage::Format> target = drawableFormat(format);
    const std::optional<QRect> area = sourceArea(source, rect);
    if (!target || !area) {
        return false;
    }
    QImage picture = source.copy(*area).convertToFormat(*target);
    if (picture.isNull()) {
        return false;
    }
    result = std::move(picture);
    return true;
}

bool Bitmap8ToOther(const QImage& source, const Rect& rect, RawBitmap& result, PixelFormat format) {
    const std::optional<QRect> area = sourceArea(source, rect);
    if ((format != PixelFormat::Argb1555 && format != PixelFormat::Cmyk32) || !area) {
        return false;
    }
    const int cellBytes = format == PixelFormat::Argb1555 ? 2 : 4;
    // Rows are packed without padding: three Argb1555 pixels give a stride of 6 bytes.
    RawBitmap picture{
        format, area->width(), area->height(), qsizetype{area->width()} * cellBytes, {}};
    picture.bytes.resize(static_cast<std::size_t>(picture.stride * picture.height));
    const QList<QRgb> colours = source.colorTable();
    for (int y = 0; y < picture.height; ++y) {
        const uchar* from = source.constScanLine(area->top() + y) + area->left();
        std::uint8_t* to = picture.bytes.data() + picture.stride * y;
        for (int x = 0; x < picture.width; ++x, to += cellBytes) {
            // An index beyond the colour table becomes 0, which is transparent black in Argb1555
            // and full black in Cmyk32.
            const QRgb colour = from[x] < colours.size() ? colours[from[x]] : 0;
            if (format == PixelFormat::Argb1555) {
                writeArgb1555(colour, to);
            } else {
                writeCmyk(colour, to);
            }
        }
    }
    result = std::move(picture);
    return true;
}

bool BitmapOtherTo8(const RawPicture& source, const QList<QRgb>& palette, QImage& result) {
    // The loops below read rows without further bounds checks, so the buffer must be known to fit
    // here. An empty palette would leave no entry to match.
    if (!isReadable(source) || palette.isEmpty() || palette.size() > MaxPaletteSize) {
        return false;
    }
    QImage canvas(source.width, source.height, QImage::Format_Indexed8);
    if (canvas.isNull()) {
        return false;
    }
    NearestIndex nearest(palette);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* from = source.bytes.data() + source.stride * y;
        uchar* to = canvas.scanLine(y);
        for (int x = 0; x < source.width; ++x) {
            if (source.format == PixelFormat::Indexed4) {
                // Two pixels share a byte, the left one in the high half: 0x3A gives 3, then 10.
                // The indices are not matched by colour, so they refer directly to the given
                // palette.
                const std::uint8_t pair = from[x / 2];
                to[x] = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            } else {
                to[x] = nearest(colourAt(source.format, from, x));
            }
        }
    }
    SetPalette(canvas, palette);
    result = std::move(canvas);
    return true;
}

bool BitmapOtherTo8(const QImage& source, const QList<QRgb>& palette, QImage& result) {
    const std::optional<RawPicture> raw = RawPictureOf(source);
    return raw && BitmapOtherTo8(*raw, palette, result);
}

void SetPalette(QImage& canvas, const QList<QRgb>& palette) {
    if (!handykit::isCanvas(canvas)) {
        return;
    }
    QList<QRgb> opaque;
    opaque.reserve(palette.size());
    for (const QRgb colour : palette) {
        // Entries may come with a zero top byte, which QImage would treat as fully transparent, so
        // alpha is forced to 255.
        opaque.append(colour | 0xFF000000u);
    }
    canvas.setColorTable(opaque);
}

}  // namespace handykit
