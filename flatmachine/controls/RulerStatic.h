#pragma once

#include "flatmachine/controls/DragStatic.h"
#include "flatmachine/controls/RackingScale.h"

#include <QRect>

#include <cstdint>

namespace velmar {

// The racking ruler: a fixed scale of quarter-needle steps with racking 0 in
// red at its centre, a moving scale below it that follows the marker, and a
// label such as "L 3+". Dragging with the left button moves the marker and
// tells the parent (WM_CONTROL_CHANGED) at every move.
class CRulerStatic : public CDragStatic {
    Q_OBJECT

public:
    explicit CRulerStatic(QWidget* parent = nullptr);

    // The racking bytes of a CNT row page; both 0 is racking 0.
    void SetRacking(std::uint8_t kind, std::uint8_t pitches);
    void GetRacking(std::uint8_t& kind, std::uint8_t& pitches) const;
    // The label is red while the owner marks it.
    void SetRedLabel(bool red);

    int Position() const { return m_nPosition; }
    QString LabelText() const { return rackingLabel(m_nPosition); }
    // Empty until the ruler is painted at its present size.
    const QRect& ScaleRect() const { return m_rcScale; }

    QSize sizeHint() const override;
    // Two pixels a step and room for the label.
    QSize minimumSizeHint() const override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawFixedScale(QPainter& painter, const QRect& scale) const;
    void DrawMovingScale(QPainter& painter, const QRect& scale) const;

    int m_nPosition = kRackingCentre;
    QRect m_rcScale;
    bool m_bRedLabel = false;
};

}  // namespace velmar
