#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPen;

namespace velmar {

// The rows of an opaque 32-bit picture, as stamps write into them.
struct StampTarget {
    std::uint8_t* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

// The pixels a glyph run changes when a painter draws it over a plain
// colour, and what it leaves in them. Copied wherever every one of those
// pixels is that colour, they are the painter's drawing to the pixel.
class TextStamp {
public:
    // Draws `run` in `pen` with its origin at `fraction` of a pixel, over
    // `ground` in pictures of `format`, to learn its pixels.
    TextStamp(const QGlyphRun& run, QPointF fraction, QRgb pen, QRgb ground, QImage::Format format);

    // Writes the run's pixels, the pixel of its origin at `at`, when every
    // one of them that lies in the target is the ground; false, writing
    // nothing, when one is not or the run's pixels could not be learnt.
    bool CopyInto(const StampTarget& target, QPoint at) const;

private:
    // Pixels [x, x + length) of row y, from the pixel of the run's origin:
    // a row's pixels from the first the run changes to the last.
    struct Span {
        int y = 0;
        int x = 0;
        int length = 0;
        std::size_t first = 0;  // in m_pixels
    };

    bool Fits(const StampTarget& target, QPoint at) const;

    std::vector<Span> m_spans;
    std::vector<QRgb> m_pixels;
    QRgb m_ground = 0;
    bool m_known = false;
};

// Glyph runs drawn into a picture as a painter on it draws them, the
// painter translated by whole pixels alone and in its default state but for
// its pen. Runs in a pen of one colour are copied from stamps kept once a
// process where the pixels they change are the picture's plain ground, and
// drawn by the painter where they are not: the labels of the simulation
// show a few texts on every line, and drawing a text costs many times what
// copying its pixels does.
class StampedText {
public:
    // `painter()` opens the painter the first time it is asked for.
    StampedText(QImage& picture, QPoint origin, QRgb ground, std::function<QPainter&()> painter);

    // A text that many pictures show, kept whole.
    void DrawRun(QPointF at, const QGlyphRun& run, const QPen& pen);
    // A text of its own, kept glyph by glyph.
    void DrawGlyphs(QPointF at, const QGlyphRun& run, const QPen& pen);

private:
    bool Stamps(const QGlyphRun& run, const QPen& pen) const;
    // The pixel of `at` in the picture, and the fraction of it where `at`
    // lies; none for a fraction finer than a painter keeps.
    std::optional<QPoint> PixelOf(QPointF at, QPointF& fraction) const;
    void Paint(QPointF at, const QGlyphRun& run, const QPen& pen);

    QImage& m_picture;
    QPoint m_origin;
    QRgb m_ground;
    std::function<QPainter&()> m_painter;
    StampTarget m_target;
    bool m_plainPicture;  // opaque 32-bit pixels, one to a unit
};

}  // namespace velmar
