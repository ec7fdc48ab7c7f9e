#include "flatmachine/simulation/ProcessMemo.h"
#include "flatmachine/simulation/SimulatePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <string_view>

// The picture strips of the simulation, drawn in the colour key: red where
// the set's colour goes, black for the background. Big and small cells are
// drawn as paths; the mini and tiny cells are too few pixels for a path to
// stay readable and are laid out pixel by pixel.
namespace velmar {
namespace {

constexpr QRgb kBackground = qRgb(0, 0, 0);
constexpr QRgb kKey = qRgb(0xFF, 0, 0);
constexpr QRgb kEmptyNeedle = qRgb(0x40, 0x40, 0x40);  // stays as it is in every set
constexpr QRgb kDirectionArrow = qRgb(0x00, 0xBF, 0xFF);

enum class StripKind { Loops, Transfers, Marks, Directions };

using PixelRows = std::initializer_list<std::string_view>;

// '.' background, 'r' key red, 'g' the empty-needle grey.
QImage FromPixels(PixelRows rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kBackground);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == 'r') {
                image.setPixel(x, y, kKey);
            } else if (c == 'g') {
                image.setPixel(x, y, kEmptyNeedle);
            }
        }
        ++y;
    }
    return image;
}

QImage Blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kBackground);
    return image;
}

QImage Joined(const std::vector<QImage>& images) {
    if (images.empty()) {
        return {};
    }
    const QSize size = images.front().size();
    QImage strip = Blank(QSize(size.width() * static_cast<int>(images.size()), size.height()));
    QPainter painter(&strip);
    for (std::size_t i = 0; i < images.size(); ++i) {
        painter.drawImage(static_cast<int>(i) * size.width(), 0, images[i]);
    }
    return strip;
}

// Big cells are drawn with a pen two pixels wide.
bool IsBigCell(QSize cell) {
    return cell.width() >= 13;
}
// Mini and tiny cells are laid out pixel by pixel.
bool IsPixelCell(QSize cell) {
    return cell.width() < 9;
}

// Drawing paths into a cell, without antialiasing so that every pixel is
// exactly the key colour.
class CellPainter {
public:
    explicit CellPainter(QSize cell) : m_image(Blank(cell)), m_painter(&m_image) {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_pen = QPen(QColor(kKey), PenWidth(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }

    int PenWidth() const { return IsBigCell(m_image.size()) ? 2 : 1; }
    // The box that a line of the pen's width stays inside.
    QRectF Box() const {
        const qreal inset = PenWidth() / 2.0;
        return QRectF(inset, inset, m_image.width() - 2 * inset - 1,
                      m_image.height() - 2 * inset - 1);
    }

    void Stroke(const QPainterPath& path) { m_painter.strokePath(path, m_pen); }
    void Fill(const QPolygonF& polygon) {
        m_painter.setPen(QPen(QColor(kKey), 1));
        m_painter.setBrush(QColor(kKey));
        m_painter.drawPolygon(polygon);
    }
    void FillRect(const QRect& rect, QRgb colour) { m_painter.fillRect(rect, QColor(colour)); }

    // Breaks the drawing above row `end` into dashes: of every `period`
    // rows the last `gap` are cleared.
    void Break(int end, int period, int gap) {
        for (int y = 0; y < end; ++y) {
            if (y % period >= period - gap) {
                FillRect(QRect(0, y, m_image.width(), 1), kBackground);
            }
        }
    }

    QImage Done() {
        m_painter.end();
        return m_image;
    }
    // The left half mirrored onto the right, so that rounding leaves a
    // symmetric shape symmetric.
    QImage DoneSymmetric() {
        m_painter.end();
        const int w = m_image.width();
        for (int y = 0; y < m_image.height(); ++y) {
            for (int x = 0; x < w / 2; ++x) {
                m_image.setPixel(w - 1 - x, y, m_image.pixel(x, y));
            }
        }
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
    QPen m_pen;
};

constexpr qreal kNeck = 0.62;  // where the legs of a loop cross, from the top

// A knitted loop: the head at the top, the legs crossing below it.
QPainterPath KnitLoopPath(const QRectF& box) {
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal cx = box.center().x();
    const qreal neck = box.top() + kNeck * h;
    QPainterPath path;
    path.moveTo(box.left() + 0.1 * w, box.bottom());
    path.lineTo(cx + 0.28 * w, neck);
    path.cubicTo(box.right() + 0.05 * w, neck - 0.12 * h, box.right(), box.top(), cx, box.top());
    path.cubicTo(box.left(), box.top(), box.left() - 0.05 * w, neck - 0.12 * h, cx - 0.28 * w,
                 neck);
    path.lineTo(box.right() - 0.1 * w, box.bottom());
    return path;
}

// A tuck: an open loop hanging from the top, without legs.
QPainterPath TuckPath(const QRectF& box) {
    const qreal h = box.height();
    QPainterPath path;
    path.moveTo(box.left(), box.top() + 0.08 * h);
    path.cubicTo(box.left(), box.top() + 0.85 * h, box.right(), box.top() + 0.85 * h, box.right(),
                 box.top() + 0.08 * h);
    return path;
}

// The empty needle's mark and the pick's dot: 3 pixels square in big
// cells, else one pixel wide and `smallHeight` high.
QRect CentredDot(QSize cell, int centreY, int smallHeight) {
    const bool big = IsBigCell(cell);
    const int width = big ? 3 : 1;
    const int height = big ? 3 : smallHeight;
    return QRect((cell.width() - width) / 2, centreY - height / 2, width, height);
}

QImage DrawnLoop(QSize cell, int code) {
    CellPainter painter(cell);
    const QRectF box = painter.Box();
    switch (code) {
        case LoopEmpty:
            painter.FillRect(CentredDot(cell, cell.height() / 2, 1), kEmptyNeedle);
            break;
        case LoopKnit:
            painter.Stroke(KnitLoopPath(box));
            break;
        case LoopTuck:
            painter.Stroke(TuckPath(box));
            break;
        case LoopKnitNoYarn: {  // the head broken, the legs whole
            painter.Stroke(KnitLoopPath(box));
            const bool wide = painter.PenWidth() == 2;
            painter.Break(static_cast<int>(box.top() + kNeck * box.height()) - 1, wide ? 5 : 3,
                          wide ? 2 : 1);
            break;
        }
        default:  // picks: a loop with a dot in its head
            painter.Stroke(KnitLoopPath(box));
            painter.FillRect(CentredDot(cell, static_cast<int>(box.top() + 0.3 * box.height()), 2),
                             kKey);
            break;
    }
    return painter.DoneSymmetric();
}

// An arrow from `from` to `to` with a filled head at `to`.
QImage DrawnArrow(QSize cell, bool slanted) {
    CellPainter painter(cell);
    const QRectF box = painter.Box();
    const QPointF to = slanted ? box.topRight() : QPointF(box.center().x(), box.top());
    const QPointF from = slanted ? box.bottomLeft() : QPointF(box.center().x(), box.bottom());
    const QPointF along = to - from;
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    const qreal headLength = 0.7 * cell.width();
    const qreal headHalf = 0.4 * cell.width();
    const QPointF base = to - unit * headLength;
    QPainterPath shaft;
    shaft.moveTo(from);
    shaft.lineTo(base);
    painter.Stroke(shaft);
    painter.Fill(QPolygonF({to, base + across * headHalf, base - across * headHalf}));
    return slanted ? painter.Done() : painter.DoneSymmetric();
}

// The loops of the mini (5 x 9) and tiny (3 x 5) cells, codes 0 to 5.
std::vector<QImage> PixelLoops(QSize cell) {
    if (cell.width() >= 5) {
        const QImage knit = FromPixels(
            {".rrr.", "r...r", "r...r", "r...r", ".r.r.", "..r..", ".r.r.", ".r.r.", "r...r"});
        const QImage pick = FromPixels(
            {".rrr.", "r...r", "r.r.r", "r...r", ".r.r.", "..r..", ".r.r.", ".r.r.", "r...r"});
        return {FromPixels({".....", ".....", ".....", ".....", "..g..", ".....", ".....", ".....",
                            "....."}),
                knit,
                FromPixels({"r...r", "r...r", "r...r", "r...r", ".r.r.", ".r.r.", "..r..", ".....",
                            "....."}),
                pick,
                pick,
                FromPixels({".r.r.", ".....", "r...r", ".....", ".r.r.", ".....", ".r.r.", ".....",
                            "r...r"})};
    }
    const QImage pick = FromPixels({".r.", "r.r", "rrr", ".r.", "r.r"});
    return {FromPixels({"...", "...", ".g.", "...", "..."}),
            FromPixels({".r.", "r.r", "r.r", ".r.", "r.r"}),
            FromPixels({"r.r", "r.r", ".r.", "...", "..."}),
            pick,
            pick,
            FromPixels({".r.", "...", "r.r", "...", "r.r"})};
}

// The straight and the slanted arrow to the back of the mini and tiny cells.
std::pair<QImage, QImage> PixelArrows(QSize cell) {
    if (cell.width() >= 5) {
        return {FromPixels({"..r..", ".rrr.", "r.r.r", "..r..", "..r..", "..r..", "..r..", "..r..",
                            "..r.."}),
                FromPixels({"..rrr", "...rr", "...rr", "..r..", "..r..", ".r...", ".r...", "r....",
                            "r...."})};
    }
    return {FromPixels({".r.", "rrr", ".r.", ".r.", ".r."}),
            FromPixels({".rr", ".rr", ".r.", "r..", "r.."})};
}

QImage LoopStrip(QSize cell) {
    if (IsPixelCell(cell)) {
        return Joined(PixelLoops(cell));
    }
    std::vector<QImage> loops;
    for (int code = 0; code < static_cast<int>(SimulatePictureSets::LoopCodes); ++code) {
        loops.push_back(DrawnLoop(cell, code));
    }
    return Joined(loops);
}

// To the back (upward), to the front (downward), slanted to the back and to the front.
QImage TransferStrip(QSize cell) {
    const auto [straight, slanted] =
        IsPixelCell(cell) ? PixelArrows(cell)
                          : std::pair{DrawnArrow(cell, false), DrawnArrow(cell, true)};
    return Joined(
        {straight, straight.mirrored(false, true), slanted, slanted.mirrored(false, true)});
}

// A bold cross.
QImage MarkStrip(int size) {
    if (size >= 8) {
        return FromPixels({"rr....rr", "rrr..rrr", ".rrrrrr.", "..rrrr..", "..rrrr..", ".rrrrrr.",
                           "rrr..rrr", "rr....rr"});
    }
    if (size >= 4) {
        return FromPixels({"r..r", ".rr.", ".rr.", "r..r"});
    }
    return FromPixels({"r.r", ".r.", "r.r"});
}

// An arrow pointing right: a shaft two rows thick and a head as high as
// three quarters of the picture.
QImage RightArrow(int size) {
    QImage arrow = Blank(QSize(size, size));
    const int margin = size / 12;
    const int headHalf = size * 3 / 8;
    const int headBase = size - 1 - margin - headHalf;
    const int shaftStart = margin;
    const int upper = (size - 1) / 2;
    const int lower = size / 2;
    for (int y = 0; y < size; ++y) {
        const int d = y < upper ? upper - y : (y > lower ? y - lower : 0);
        if (d == 0) {
            for (int x = shaftStart; x < headBase; ++x) {
                arrow.setPixel(x, y, kDirectionArrow);
            }
        }
        for (int x = headBase; d <= headHalf && x <= headBase + headHalf - d; ++x) {
            arrow.setPixel(x, y, kDirectionArrow);
        }
    }
    return arrow;
}

QImage DirectionStrip(int size) {
    const QImage right = RightArrow(size);
    return Joined({right.mirrored(true, false), right});
}

struct StripOf {
    StripKind kind;
    const SimulateMetrics* metrics = nullptr;
};

StripOf FindStrip(int resourceId) {
    for (int iconSize = 0; iconSize < 4; ++iconSize) {
        const SimulateMetrics& m = MetricsOf(iconSize);
        if (resourceId == m.LoopIconsId) {
            return {StripKind::Loops, &m};
        }
        if (resourceId == m.TransferIconsId) {
            return {StripKind::Transfers, &m};
        }
        if (resourceId == m.MarkIconsId) {
            return {StripKind::Marks, &m};
        }
        if (resourceId == m.YarnIconsId) {
            return {StripKind::Directions, &m};
        }
    }
    return {};
}

QImage DrawnStrip(int resourceId) {
    const StripOf strip = FindStrip(resourceId);
    if (strip.metrics == nullptr) {
        return {};
    }
    const SimulateMetrics& m = *strip.metrics;
    const QSize cell(m.NeedleWidth - 1, m.BedHeight - 1);
    switch (strip.kind) {
        case StripKind::Loops:
            return LoopStrip(cell);
        case StripKind::Transfers:
            return TransferStrip(cell);
        case StripKind::Marks:
            return MarkStrip(m.MarkSize);
        case StripKind::Directions:
            return DirectionStrip(m.YarnIconSize);
    }
    return {};
}

}  // namespace

// Each strip is drawn once: it stands for a bitmap resource, which never
// changes, and every set of pictures made for the window starts from it.
QImage SimulateStrip(int resourceId) {
    static ProcessMemo<int, QImage> drawn;
    return drawn.Get(resourceId, [resourceId] { return DrawnStrip(resourceId); });
}

}  // namespace velmar
