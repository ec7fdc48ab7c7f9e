#pragma once

#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"

#include <QFrame>
#include <QImage>

#include <optional>

namespace velmar {

// The colour of a pen's lines.
QRgb CraftCxPenColour(CraftCxPen pen);

// The piece's outline over the whole of an RGB32 `image`, black behind it:
// kept at its size when it is smaller than the image both ways, else shrunk
// to fit, and centred. Its lines are a pixel wide.
void PaintCraftCxOutline(QImage& image, const std::optional<CraftCxOutline>& outline);

// The black frame that shows the piece's outline; a click on it is told.
class CCraftCxDiagramFrame final : public QFrame {
    Q_OBJECT

public:
    explicit CCraftCxDiagramFrame(QWidget* parent = nullptr);

    // Nothing keeps the frame black.
    void SetOutline(std::optional<CraftCxOutline> outline);
    const std::optional<CraftCxOutline>& Outline() const { return m_outline; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<CraftCxOutline> m_outline;
    // The frame's inside, drawn anew at each paint.
    QImage m_picture;
};

}  // namespace velmar
