#include "drawing/pickers/LineStyles.h"

#include <QPainter>
#include <QPen>
#include <QVector>

#include <array>

namespace sketchkit {
namespace {

struct LineStyle {
    const char16_t* name;
    // Dashes and gaps in line widths; empty for a solid line.
    std::initializer_list<qreal> dashes;
    bool round;
};

// A round cap adds half a width to each end of a dash, so the round styles'
// dots are dashes of length 0 and their gaps are a width longer.
const std::array<LineStyle, kLineStyleCount> kLineStyles = {{
    {u"Solid Line", {}, false},
    {u"Dash Line", {3, 1}, false},
    {u"Dot Line", {1, 1}, false},
    {u"Dash Dot Line", {3, 1, 1, 1}, false},
    {u"Dash Dot Dot Line", {3, 1, 1, 1, 1, 1}, false},
    {u"Dash Dot Dot Dot Line", {3, 1, 1, 1, 1, 1, 1, 1}, false},
    {u"Round Dot Line", {0, 2}, true},
    {u"Round Dash Dot Line", {2, 2, 0, 2}, true},
    {u"Round Dash Dot Dot Line", {2, 2, 0, 2, 0, 2}, true},
}};

constexpr qreal kSampleWidth = 3;

}  // namespace

QString LineStyleName(int style) {
    if (style < 0 || style >= kLineStyleCount) {
        return {};
    }
    return QString::fromUtf16(kLineStyles[static_cast<std::size_t>(style)].name);
}

void PaintLineSample(QPainter& painter, const QRect& area, int style) {
    QPen pen(Qt::black, kSampleWidth, Qt::SolidLine, Qt::FlatCap);
    if (style > 0 && style < kLineStyleCount) {
        const LineStyle& chosen = kLineStyles[static_cast<std::size_t>(style)];
        pen.setDashPattern(QVector<qreal>(chosen.dashes));
        pen.setCapStyle(chosen.round ? Qt::RoundCap : Qt::FlatCap);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    const qreal middle = area.top() + area.height() / 2.0;
    painter.drawLine(QPointF(area.left(), middle), QPointF(area.right() + 1, middle));
    painter.restore();
}

}  // namespace sketchkit
