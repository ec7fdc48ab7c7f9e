#include "flatmachine/simulation/TextStamp.h"

#include "flatmachine/simulation/ProcessMemo.h"

#include <QHashFunctions>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace velmar {

namespace {

// Pixels around the run's glyph boxes and the font's extents that its
// pixels are looked for in; a run that reaches them is never copied.
constexpr int kProbeMargin = 4;

// Glyphs of fonts this large are filled as outlines, a run's all at once,
// rather than drawn one after another from the font's glyph pictures.
constexpr qreal kLargestCachedPixelSize = 64;

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

bool InSixtyFourths(qreal value) {
    return value * 64 == std::round(value * 64);
}

QGlyphRun OneGlyph(const QRawFont& font, quint32 glyph) {
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    return run;
}

// Where the glyphs of `run` drawn from its origin can reach: their boxes
// and the font's whole height and widest glyph around each.
QRectF ReachOf(const QGlyphRun& run) {
    const QRawFont font = run.rawFont();
    const qreal width = font.maxCharWidth();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QRectF reach;
    for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k) {
        const QPointF at = positions[k];
        reach |= font.boundingRect(glyphs[k]).translated(at);
        reach |= QRectF(at.x() - width, at.y() - font.ascent(), 3 * width,
                        font.ascent() + font.descent());
    }
    return reach.adjusted(-kProbeMargin, -kProbeMargin, kProbeMargin, kProbeMargin);
}

QImage Drawn(const QGlyphRun& run, QSize size, QImage::Format format, QPointF origin, QRgb ground,
             QRgb pen) {
    QImage picture(size, format);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setPen(QColor::fromRgba(pen));
    painter.drawGlyphRun(origin, run);
    return picture;
}

QRgb PixelAt(const QImage& picture, int x, int y) {
    return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x];
}

// What a stamp is drawn from, the run itself or one glyph of it.
struct RunKey {
    QGlyphRun run;
    QPointF fraction;
    QRgb pen = 0;
    QRgb ground = 0;
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const RunKey& other) const {
        // The fraction exactly: QPointF compares within a tolerance.
        return fraction.x() == other.fraction.x() && fraction.y() == other.fraction.y() &&
               pen == other.pen && ground == other.ground && format == other.format &&
               run == other.run;
    }
};
struct RunKeyHash {
    std::size_t operator()(const RunKey& key) const {
        return qHashMulti(0, key.run.glyphIndexes(), key.fraction.x(), key.fraction.y(), key.pen,
                          key.ground);
    }
};
struct GlyphKey {
    QRawFont font;
    quint32 glyph = 0;
    QPointF fraction;
    QRgb pen = 0;
    QRgb ground = 0;
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const GlyphKey& other) const {
        return glyph == other.glyph && fraction.x() == other.fraction.x() &&
               fraction.y() == other.fraction.y() && pen == other.pen && ground == other.ground &&
               format == other.format && font == other.font;
    }
};
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        return qHashMulti(0, key.glyph, key.fraction.x(), key.fraction.y(), key.pen, key.ground);
    }
};

// The stamps are kept once a process: the labels show a few dozen texts
// and glyphs of each label font.
auto& RunStamps() {
    static ProcessMemo<RunKey, TextStamp, std::unordered_map<RunKey, TextStamp, RunKeyHash>> kept;
    return kept;
}

auto& GlyphStamps() {
    static ProcessMemo<GlyphKey, TextStamp, std::unordered_map<GlyphKey, TextStamp, GlyphKeyHash>>
        kept;
    return kept;
}

}  // namespace

// The pixels the run changes are those it changes over black in white or
// over white in black: a pixel it covers at all, however little, differs
// from one of the two.
TextStamp::TextStamp(const QGlyphRun& run, QPointF fraction, QRgb pen, QRgb ground,
                     QImage::Format format)
    : m_ground(ground) {
    const QList<QPointF> positions = run.positions();
    if (!std::all_of(positions.begin(), positions.end(),
                     [](QPointF at) { return InSixtyFourths(at.x()) && InSixtyFourths(at.y()); })) {
        return;
    }
    const QRectF reach = ReachOf(run);
    // The probe's top left, from the pixel of the run's origin.
    const QPoint corner(static_cast<int>(std::floor(reach.left())),
                        static_cast<int>(std::floor(reach.top())));
    const QSize size(static_cast<int>(std::ceil(reach.right())) - corner.x() + 1,
                     static_cast<int>(std::ceil(reach.bottom())) - corner.y() + 1);
    const QPointF origin = QPointF(-corner) + fraction;
    const QImage onBlack = Drawn(run, size, format, origin, kBlack, kWhite);
    const QImage onWhite = Drawn(run, size, format, origin, kWhite, kBlack);
    const QImage onGround = Drawn(run, size, format, origin, ground, pen);
    for (int y = 0; y < size.height(); ++y) {
        int left = size.width();
        int right = 0;
        for (int x = 0; x < size.width(); ++x) {
            const bool changed =
                PixelAt(onBlack, x, y) != kBlack || PixelAt(onWhite, x, y) != kWhite;
            if (!changed && PixelAt(onGround, x, y) != ground) {
                return;
            }
            if (changed) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        if (left >= right) {
            continue;
        }
        if (y == 0 || y + 1 == size.height() || left == 0 || right == size.width()) {
            return;
        }
        // The pixels between a row's first and last changed one go with
        // it: they are the ground where the run leaves them.
        const Span span{.y = y + corner.y(),
                        .x = left + corner.x(),
                        .length = right - left,
                        .first = m_pixels.size()};
        m_spans.push_back(span);
        for (int x = left; x < right; ++x) {
            m_pixels.push_back(PixelAt(onGround, x, y));
        }
    }
    m_known = true;
}

bool TextStamp::Fits(const StampTarget& target, QPoint at) const {
    for (const Span& span : m_spans) {
        const int y = at.y() + span.y;
        if (y < 0 || y >= target.height) {
            continue;
        }
        const int left = std::max(0, at.x() + span.x);
        const int right = std::min(target.width, at.x() + span.x + span.length);
        const auto* row = reinterpret_cast<const QRgb*>(target.bits + y * target.stride);
        // Every pixel is compared, without a way out, so that the loop
        // compares several at a time.
        QRgb differs = 0;
        for (int x = left; x < right; ++x) {
            differs |= row[x] ^ m_ground;
        }
        if (differs != 0) {
            return false;
        }
    }
    return true;
}

bool TextStamp::CopyInto(const StampTarget& target, QPoint at) const {
    if (!m_known || !Fits(target, at)) {
        return false;
    }
    for (const Span& span : m_spans) {
        const int y = at.y() + span.y;
        const int left = std::max(0, at.x() + span.x);
        const int right = std::min(target.width, at.x() + span.x + span.length);
        if (y < 0 || y >= target.height || left >= right) {
            continue;
        }
        const QRgb* from = m_pixels.data() + span.first + (left - (at.x() + span.x));
        std::copy(from, from + (right - left),
                  reinterpret_cast<QRgb*>(target.bits + y * target.stride) + left);
    }
    return true;
}

StampedText::StampedText(QImage& picture, QPoint origin, QRgb ground,
                         std::function<QPainter&()> painter)
    : m_picture(picture),
      m_origin(origin),
      m_ground(ground),
      m_painter(std::move(painter)),
      m_plainPicture(picture.depth() == 32 && picture.devicePixelRatio() == 1) {
    if (m_plainPicture) {
        m_target = {.bits = picture.bits(),
                    .stride = picture.bytesPerLine(),
                    .width = picture.width(),
                    .height = picture.height()};
    }
}

// A pen of one colour draws a glyph as its colour alone says.
bool StampedText::Stamps(const QGlyphRun& run, const QPen& pen) const {
    return m_plainPicture && run.flags() == QGlyphRun::GlyphRunFlags() &&
           pen.brush().style() == Qt::SolidPattern &&
           run.rawFont().pixelSize() < kLargestCachedPixelSize;
}

std::optional<QPoint> StampedText::PixelOf(QPointF at, QPointF& fraction) const {
    const QPointF placed = at + QPointF(m_origin);
    const QPointF whole(std::floor(placed.x()), std::floor(placed.y()));
    fraction = placed - whole;
    if (!InSixtyFourths(fraction.x()) || !InSixtyFourths(fraction.y())) {
        return std::nullopt;
    }
    return QPoint(static_cast<int>(whole.x()), static_cast<int>(whole.y()));
}

void StampedText::Paint(QPointF at, const QGlyphRun& run, const QPen& pen) {
    QPainter& painter = m_painter();
    painter.setPen(pen);
    painter.drawGlyphRun(at, run);
}

void StampedText::DrawRun(QPointF at, const QGlyphRun& run, const QPen& pen) {
    if (Stamps(run, pen)) {
        RunKey key{.run = run,
                   .fraction = {},
                   .pen = pen.color().rgba(),
                   .ground = m_ground,
                   .format = m_picture.format()};
        if (const std::optional<QPoint> pixel = PixelOf(at, key.fraction)) {
            const TextStamp& stamp = RunStamps().Get(
                key, [&] { return TextStamp(run, key.fraction, key.pen, key.ground, key.format); });
            if (stamp.CopyInto(m_target, *pixel)) {
                return;
            }
        }
    }
    Paint(at, run, pen);
}

// A painter draws a run's glyphs one after another, each over what the ones
// before it left, so that drawing them one at a time gives its pixels.
void StampedText::DrawGlyphs(QPointF at, const QGlyphRun& run, const QPen& pen) {
    if (!Stamps(run, pen)) {
        Paint(at, run, pen);
        return;
    }
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    GlyphKey key{.font = font,
                 .glyph = 0,
                 .fraction = {},
                 .pen = pen.color().rgba(),
                 .ground = m_ground,
                 .format = m_picture.format()};
    for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k) {
        key.glyph = glyphs[k];
        if (const std::optional<QPoint> pixel = PixelOf(at + positions[k], key.fraction)) {
            const TextStamp& stamp = GlyphStamps().Get(key, [&] {
                return TextStamp(OneGlyph(font, key.glyph), key.fraction, key.pen, key.ground,
                                 key.format);
            });
            if (stamp.CopyInto(m_target, *pixel)) {
                continue;
            }
        }
        QGlyphRun glyph = OneGlyph(font, glyphs[k]);
        glyph.setPositions({positions[k]});
        Paint(at, glyph, pen);
    }
}

}  // namespace velmar
