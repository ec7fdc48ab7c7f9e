#pragma once

#include "drawing/document/DrawObj.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QRgb>
#include <QSize>

#include <optional>

namespace sketchkit {

// A picture of copied cells, drawn once stretched over its position, repeated
// along the line from its first tile (the anchor) or repeated over its
// position. Its picture is not archived or cloned.
class VEK_EXPORT CDrawMatrixImage : public CDrawObj {
public:
    enum Mode : int { kSingle = 0, kLineCopy = 1, kMatrixCopy = 2 };

    // The picture is an ARGB copy of `source`; a source that is neither 8-bit
    // nor 24- or 32-bit is first reduced to `palette`. A picture that cannot
    // be converted leaves the image empty, and it then draws nothing.
    // `region`, in cells of the page with the picture's first pixel at the
    // position's top-left cell, limits what the colour mask keeps.
    CDrawMatrixImage(const platform::Rect& rect, QSize gap, const QImage& source,
                     const QList<QRgb>& palette, std::optional<QRegion> region);

    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    const QImage& GetPicture() const { return m_picture; }
    // The stored position, which GetRect widens.
    const platform::Rect& GetPosition() const { return m_position; }

    // A line copy has two handles: its start and its far corner.
    int GetHandleCount() const override;
    QPoint GetHandle(int handle) const override;
    Qt::CursorShape GetHandleCursor(int handle) const override;
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    // The position widened by half the picture each side, outwards.
    platform::Rect GetRect() const override;
    void Draw(QPainter& painter, QPoint offset, bool gammaCorrection, bool noTracker) override;

    // Clears the alpha of the pixels the copy does not take: outside the
    // region; with copy mode 1 (0 when `ignoreCopyMode`) those not among the
    // view's selected colours, with mode 2 those among them; and always the
    // function-line colours.
    void ApplyColorMask(EditView& view, bool ignoreCopyMode);

private:
    // Handle 2 of a line copy stands for handle 5, the far corner.
    int baseHandle(int handle) const;
    // The texture of the picture over `rect`, starting at the copy's start.
    void fillWithTiles(QPainter& painter, const platform::Rect& rect) const;
    void drawLineCopy(QPainter& painter) const;
    void stampAlong(QPainter& painter, QPoint direction) const;
    void drawMatrixCopy(QPainter& painter) const;

    int m_nMode = kSingle;
    QSize m_gap;
    QImage m_picture;
    std::optional<QRegion> m_region;
    // The cell of the region that the picture's first pixel shows.
    QPoint m_regionOrigin;
};

}  // namespace sketchkit
