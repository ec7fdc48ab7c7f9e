/*
 * Paints a ruler that follows a pattern view and turns mouse input on it into column or row
 * selections. Update stores the geometry of each notice; Axis joins it with the view's offset, and
 * that one axis serves both the painting and the hit tests, so a click lands on the cell whose
 * ticks are drawn there. Painting lays a picture of the ticks down first and the cursor line over
 * it. A press sets the anchor, and drags and Shift clicks select from there.
 */
#include "app/window/RulerView.h"

#include "app/views/PicView.h"
#include "app/window/RulerSplitterWnd.h"
#include "settings/groups/MainSettings.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>

namespace tarvex {
namespace {

constexpr int kHorizontalFontPixels = 12;
constexpr int kVerticalFontPixels = 10;

// The font at `pixels`, or smaller where its digits would not fit in the
// label band.
QFont RulerFont(int pixels) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif, QFont::PreferOutline);
    // Tries sizes downwards and keeps the first whose digits are less than the band's 10 pixels
    // high. If none is, the font stays at 2 pixels, the last size tried.
    for (; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).tightBoundingRect(QStringLiteral("0123456789")).height() <
            kRulerLabelBand) {
            break;
        }
    }
    return font;
}

}  // namespace

// The big grid setting is read once here, so a later change of it does not reach a ruler that
// already exists.
CRulerView::CRulerView(CRulerSplitterWnd& splitter)
    : QWidget(&splitter),
      m_splitter(splitter),
      m_bigGrid(GetMainParameters(MainBigGrid)),
      m_horizontalFont(RulerFont(kHorizontalFontPixels)),
      m_verticalFont(RulerFont(kVerticalFontPixels)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    // It paints every pixel: a zoom, which repaints it, need not repaint the
    // window beneath it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRulerView::Update(const RulerNotice& notice) {
    // Stored before the kind is looked at: a notice that returns early below still leaves the
    // geometry current for the next paint or click.
    m_canvas = {notice.canvasWidth, notice.canvasHeight};
    m_zoom = notice.zoom;
    m_scroll = {notice.scrollX, notice.scrollY};
    m_originAtTop = notice.originAtTop;
    if (notice.kind == RulerNotice::kCursor) {
        const int cursor = IsHorizontal() ? notice.cursorX : notice.cursorY;
        // The cursor is held in the view's own pixels, so this axis leaves out ViewOffset, which
        // paintEvent adds when it draws the line. The direction of the rows does not matter for a
        // mere test of being on the page.
        const RulerAxis axis{.cells = IsHorizontal() ? m_canvas.width() : m_canvas.height(),
                             .zoom = m_zoom,
                             .scroll = AlongAxis(m_scroll)};
        // A cursor beyond the page's end leaves the line where it was.
        if (GetMainParameters(MainDisplayCross) != 0 && RulerCellAt(axis, cursor)) {
            m_mark = cursor;
            update();
        }
        return;
    }
    const RulerNotice::Kind own =
        IsHorizontal() ? RulerNotice::kHorizontalScroll : RulerNotice::kVerticalScroll;
    if (notice.kind != own) {
        return;
    }
    // Painted with the view, in the same pass, rather than on every notice.
    const CPicView* view = m_splitter.GetTargetView();
    // An empty m_paintedAxis differs from every axis, so a ruler last painted without a view, or
    // not painted yet, is repainted here.
    if (view == nullptr || m_paintedAxis != Axis(*view)) {
        update();
    }
}

int CRulerView::ViewOffset(const CPicView& view) const {
    // Both origins are taken to the common top-level window, since neither widget is the other's
    // parent. A viewport that starts 25 pixels below the left ruler's top gives 25.
    return AlongAxis(view.viewport()->mapTo(window(), QPoint()) - mapTo(window(), QPoint()));
}

// Taking the offset off the scroll position gives the canvas pixel at the ruler's pixel 0: a
// scroll of 40 with an offset of 25 gives 15. It is negative where the canvas starts further along
// the ruler.
RulerAxis CRulerView::Axis(const CPicView& view) const {
    return {.cells = IsHorizontal() ? m_canvas.width() : m_canvas.height(),
            .zoom = m_zoom,
            .scroll = AlongAxis(m_scroll) - ViewOffset(view),
            .fromBottom = !IsHorizontal() && !m_originAtTop};
}

void CRulerView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const CPicView* view = m_splitter.GetTargetView();
    if (view == nullptr) {
        painter.fillRect(rect(), Qt::white);
        m_paintedAxis.reset();
        return;
    }
    const RulerAxis axis = Axis(*view);
    m_paintedAxis = axis;
    // The key names neither the font nor the ruler's direction, which is why SetType has to clear
    // the pictures.
    painter.drawImage(0, 0,
                      m_pictures.PictureOf({axis, size(), devicePixelRatioF()},
                                           [&](QPainter& ticks) { PaintTicks(ticks, axis); }));
    // The line is not part of the tick picture, so moving the cursor leaves the picture's key as
    // it is. White combined by exclusive or inverts what lies below, which keeps the line visible
    // over black ticks and white ground alike.
    if (m_mark) {
        const int mark = *m_mark + ViewOffset(*view);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(IsHorizontal() ? QRect(mark, 0, 1, height()) : QRect(0, mark, width(), 1),
                         Qt::white);
    }
}

void CRulerView::PaintTicks(QPainter& painter, const RulerAxis& axis) {
    painter.setFont(IsHorizontal() ? m_horizontalFont : m_verticalFont);
    const int length = IsHorizontal() ? width() : height();
    const int depth = IsHorizontal() ? height() : width();
    const QFontMetrics metrics = painter.fontMetrics();
    const auto labelWidth = [&](int label) { return LabelOf(label, metrics).width; };
    // Ticks go out together, each batch before the next label, so that the
    // painting keeps their order at a fraction of the calls. A tick is a
    // one-pixel line across the ruler, filled as a rectangle: the raster
    // engine fills those on its fast path, where a line goes through its
    // line drawing.
    QVarLengthArray<QRect, 512> ticks;
    const auto drawTicks = [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(ticks.constData(), static_cast<int>(ticks.size()));
        ticks.clear();
    };
    // The digits stand on the band's last pixel, clear of the finer ticks.
    const int baseline = kRulerLabelBand - 1;
    RulerLabelRoom room;
    for (const RulerTick& tick : RulerTicks(axis, 0, length, m_bigGrid, labelWidth)) {
        // Queued before the label is considered, so a tick is drawn even when its label finds no
        // room.
        ticks.append(IsHorizontal() ? QRect(tick.position, tick.start, 1, depth - tick.start)
                                    : QRect(tick.start, tick.position, depth - tick.start, 1));
        if (!tick.labelled) {
            continue;
        }
        // Both kinds of label end at their tick.
        const Label& label = LabelOf(tick.label, metrics);
        // A label 12 pixels wide at tick 100 asks for pixels 88 to 100.
        if (!room.Take(tick.position - label.width, tick.position)) {
            continue;
        }
        drawTicks();
        // Set after drawTicks, which leaves the painter without a pen; the glyphs are drawn in the
        // pen's colour.
        painter.setPen(tick.bigGrid ? Qt::red : Qt::black);
        if (IsHorizontal()) {
            painter.drawGlyphRun(QPointF(tick.position - label.width, baseline), label.glyphs);
            continue;
        }
        // Reads upwards from the tick, its top towards the left edge.
        painter.save();
        // After the turn, x runs up the ruler and y runs to the right, so the point (0, baseline)
        // falls 9 pixels from the left edge at the tick. The label thus takes the pixels above its
        // tick, the same stretch that room.Take was asked for.
        painter.translate(0, tick.position);
        painter.rotate(-90);
        painter.drawGlyphRun(QPointF(0, baseline), label.glyphs);
        painter.restore();
    }
    // The ticks queued since the last drawn label are still waiting here.
    drawTicks();
}

QGlyphRun BaselineGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) {
        return {};
    }
    // Only the first run is kept, so the text has to shape into a single one. The layout counts y
    // from the line's top; taking off the ascent makes the baseline y 0.
    QGlyphRun glyphs = runs.front();
    QList<QPointF> positions = glyphs.positions();
    for (QPointF& position : positions) {
        position.ry() -= line.ascent();
    }
    glyphs.setPositions(positions);
    return glyphs;
}

const CRulerView::Label& CRulerView::LabelOf(int label, const QFontMetrics& metrics) {
    // The flag is true only for a label not met before. References into an unordered_map survive
    // later insertions, so the one returned holds until SetType clears the map.
    const auto [entry, unshaped] = m_labels.try_emplace(label);
    if (unshaped) {
        const QString digits = QString::number(label);
        entry->second = {
            metrics.horizontalAdvance(digits),
            BaselineGlyphs(digits, IsHorizontal() ? m_horizontalFont : m_verticalFont)};
    }
    return entry->second;
}

void CRulerView::Select(CPicView& view, RulerSpan span) {
    if (IsHorizontal()) {
        view.SelectCol(span.first, span.end);
    } else {
        view.SelectRow(span.first, span.end);
    }
    view.viewport()->update();
}

void CRulerView::mousePressEvent(QMouseEvent* event) {
    CPicView* view = m_splitter.GetTargetView();
    if (event->button() != Qt::LeftButton || view == nullptr) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const RulerAxis axis = Axis(*view);
    const std::optional<int> cell = RulerCellAt(axis, AlongAxis(point));
    if (!cell) {
        return;
    }
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // The anchor may date from a larger page: 80 on a page of 60 cells becomes 60. It is
        // otherwise kept, so that repeated Shift clicks all extend from the same place.
        Anchor() = std::min(Anchor(), axis.cells);
        Select(*view, RulerSpanBetween(Anchor(), *cell));
    } else {
        Anchor() = *cell;
        // Anchor and cell coincide, so a plain click passes a span such as 5 to 5, which holds no
        // whole cell. Dragging on to 8 makes it 5 to 8, that is cells 5, 6 and 7.
        Select(*view, RulerSpanBetween(*cell, *cell));
    }
    m_press = point;
}

void CRulerView::DragTo(QPoint point) {
    CPicView* view = m_splitter.GetTargetView();
    if (!m_press || view == nullptr) {
        return;
    }
    const RulerAxis axis = Axis(*view);
    if (InSameRulerCell(axis, AlongAxis(*m_press), AlongAxis(point))) {
        return;
    }
    // Beyond the canvas there is no cell, and the span selected last stays.
    if (const std::optional<int> cell = RulerCellAt(axis, AlongAxis(point))) {
        Select(*view, RulerSpanBetween(Anchor(), *cell));
    }
}

void CRulerView::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking delivers moves without a button too; DragTo drops them because m_press is
    // empty then.
    DragTo(event->position().toPoint());
}

void CRulerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // With Shift held, the span from the press or the last move stands as it is.
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        DragTo(event->position().toPoint());
    }
    m_press.reset();
}

void CRulerView::leaveEvent(QEvent* event) {
    // Ends the drag: moves after the pointer returns select nothing until the next press.
    m_press.reset();
    QWidget::leaveEvent(event);
}

CRulerCornerView::CRulerCornerView(QWidget* parent) : QWidget(parent) {
    // Without a cursor of its own the corner would show the splitter's forbidden sign.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

}  // namespace tarvex
