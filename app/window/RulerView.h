#pragma once

#include "app/views/RulerNotice.h"
#include "app/window/RulerPictures.h"
#include "app/window/RulerScale.h"

#include <QFont>
#include <QGlyphRun>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QFontMetrics;

#include <optional>
#include <unordered_map>

namespace tarvex {

class CPicView;
class CRulerSplitterWnd;

// The glyphs of `text` in `font` as drawText shapes and places them, from
// the start of their baseline: drawn there with drawGlyphRun they paint the
// pixels drawText paints, without shaping the text again.
QGlyphRun BaselineGlyphs(const QString& text, const QFont& font);

// A ruler beside a pattern view: the page's cells numbered as the view
// scrolls and zooms, the cursor's column or row as an inverted line, and a
// click or drag on it selects whole columns or rows of the view. It never
// takes the keyboard focus from the view.
class CRulerView : public QWidget {
    Q_OBJECT

public:
    enum Type : int { kVertical = 1, kHorizontal = 2 };

    explicit CRulerView(CRulerSplitterWnd& splitter);

    // The type chooses the font, and with it every label's digits.
    void SetType(Type type) {
        m_type = type;
        m_labels.clear();
        m_pictures.Clear();
    }
    Type GetType() const { return m_type; }
    // Takes the page, zoom and scroll position, and repaints only when they
    // move its ticks; a cursor notice moves the cursor line while the Main
    // setting DisplayCross is on.
    void Update(const RulerNotice& notice);
    // The cursor line's pixel along the ruler; none before the first cursor.
    std::optional<int> GetMark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool IsHorizontal() const { return m_type == kHorizontal; }
    int AlongAxis(QPoint point) const { return IsHorizontal() ? point.x() : point.y(); }
    // Where the framed view's cells start, in the ruler's pixels.
    int ViewOffset(const CPicView& view) const;
    RulerAxis Axis(const CPicView& view) const;
    int& Anchor() { return IsHorizontal() ? m_anchorColumn : m_anchorRow; }
    // Whole columns or rows of `span` selected in `view`, which repaints.
    void Select(CPicView& view, RulerSpan span);
    // The press's drag to `point`: from the anchor to the cell there, once
    // the pointer left the pressed cell.
    void DragTo(QPoint point);
    void PaintTicks(QPainter& painter, const RulerAxis& axis);

    // A label's digits in the ruler's font: its width, and its glyphs placed
    // from the start of its baseline.
    struct Label {
        int width = 0;
        QGlyphRun glyphs;
    };
    const Label& LabelOf(int label, const QFontMetrics& metrics);

    CRulerSplitterWnd& m_splitter;
    Type m_type = kHorizontal;
    QPoint m_scroll;
    QSize m_canvas{0, 0};
    float m_zoom = 1.0f;
    bool m_originAtTop = true;
    std::optional<int> m_mark;
    // The axis of the ticks painted last: a view redraws far more often than
    // it scrolls or zooms, and the ruler's labels cost more than the view.
    std::optional<RulerAxis> m_paintedAxis;
    int m_anchorRow = 0;
    int m_anchorColumn = 0;
    std::optional<QPoint> m_press;
    int m_bigGrid;
    // Kept, so that the font is looked up once, not at every paint.
    QFont m_horizontalFont;
    QFont m_verticalFont;
    // Each label shaped once: shaping a label's digits costs more than the
    // rest of a ruler's paint.
    std::unordered_map<int, Label> m_labels;
    RulerPictures m_pictures;
};

// The empty corner between two rulers.
class CRulerCornerView : public QWidget {
    Q_OBJECT

public:
    explicit CRulerCornerView(QWidget* parent);
};

}  // namespace tarvex
