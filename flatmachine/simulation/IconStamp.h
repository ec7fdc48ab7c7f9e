#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace velmar {

// A small picture made ready to be written straight into the rows of an
// opaque 32-bit picture. A picture of opaque and clear pixels alone (a plain
// one) draws over another as QPainter::drawImage draws it: its opaque pixels
// replace what lies under them and its clear ones leave it. Each row keeps
// the span from its first to its last pixel that is not clear, so that the
// clear ends of a row cost nothing.
class IconStamp {
public:
    // The picture must outlive the stamp and stay as it is.
    explicit IconStamp(const QImage& image);

    const QImage& Image() const { return *m_image; }
    // True when the picture is 32-bit and holds only opaque and clear pixels.
    bool IsPlain() const { return m_plain; }
    // Writes the pixels of a plain picture with its top left at `at` into
    // `rows` (the first row's pixels, `stride` bytes apart), leaving out
    // whatever falls outside `clip`.
    void Draw(std::uint8_t* rows, qsizetype stride, QPoint at, const QRect& clip) const;

private:
    struct Span {
        std::int16_t begin = 0;
        std::int16_t end = 0;
    };

    const QImage* m_image;
    const std::uint8_t* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    std::vector<Span> m_spans;  // one a row
    // The rows from the first to the last that are not all clear.
    int m_top = 0;
    int m_bottom = 0;
    bool m_plain = false;
    bool m_opaque = false;  // of an opaque format: every pixel is copied as it is
};

}  // namespace velmar
