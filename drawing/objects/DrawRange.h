#pragma once

#include "drawing/document/DrawObj.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QRect>
#include <QRgb>

namespace sketchkit {

// The selection range of a page: a rectangle of cells that stays inside its
// bounds, drawn by no embedding and shown only by its outline. Its archive
// form carries the selected cells as colours, the body of the library's own
// clipboard format.
class VEK_EXPORT CDrawRange : public CDrawObj {
public:
    // How the outline shows at a zoom.
    enum TrackerStyle : int { kMarchingBorder = 0, kCellCircles = 1, kCellSquares = 2 };
    // The marching border's pattern: this many pixels in the selection
    // colour, as many in its complement, one step further each tick.
    static constexpr int kMarchRun = 4;
    static constexpr int kPhases = 2 * kMarchRun;

    // A range read from an archive may reach as far as any record does.
    CDrawRange();
    // A rectangle whose top-left corner lies outside `bounds` is shifted
    // onto their nearest edge.
    CDrawRange(const platform::Rect& rect, const platform::Rect& bounds);

    void Serialize(platform::ArchiveWriter& archive) const override;
    // Refuses a phase or a run counter the writer never writes and an image
    // larger than the record.
    void Serialize(platform::ArchiveReader& archive, CDrawDoc* document) override;

    // Nothing: the range is no picture.
    void Draw(QPainter& painter, QPoint offset, bool gammaCorrection, bool noTracker) override;
    // The handles while selected, the outline by the zoom's style for
    // Outline; nothing while hidden.
    void DrawTracker(QPainter& painter, TrackerState state, const EditView& view) override;
    // The handle stays on a cell of the bounds.
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    bool Intersects(const platform::Rect& cells) const override;
    // One step of the marching border, while it is the style and the
    // range is shown.
    void Animate(CNetworkView& view) override;

    // The outline's style at `zoom`: the marching border below zoom 3, else
    // Draw "Selection", whose rounded squares need zoom 12.
    static TrackerStyle GetTrackerStyle(float zoom);

    // The selected cells of the page canvas as ARGB colours; null without
    // the canvas or where the range leaves it.
    QImage BuildRangeImage() const;
    // The cells read from an archive; null when it held none.
    const QImage& GetRangeImage() const { return m_rangeImage; }
    int GetPhase() const { return m_nPhase; }

private:
    void drawMarchingBorder(QPainter& painter, const EditView& view) const;
    void drawCellMarks(QPainter& painter, const EditView& view, TrackerStyle style) const;

    // Where the last border drawn ended in the pattern.
    mutable int m_nRunCounter = 0;
    int m_nPhase = 0;
    QRgb m_selectionColor;
    QImage m_rangeImage;
    platform::Rect m_bounds;
};

// The colour of range and magic-wand marks, Draw "SelectionColor".
VEK_EXPORT QRgb ReadSelectionColor();
// A cell's mark at large zooms: its rounded square in client pixels.
VEK_EXPORT void DrawRoundedCell(QPainter& painter, const QRect& cell);

}  // namespace sketchkit
