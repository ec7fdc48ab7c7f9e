#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QRgb>
#include <QSize>

#include <memory>
#include <optional>

namespace sketchkit {

// A copy of cells on the move: its picture follows the pointer, a preview
// may show the cells it came from cleared, and a range may mark it. Its
// position covers both the source and the picture, so that embedding it
// writes the cleared source and the moved cells together.
class VEK_EXPORT CDrawMatrixCopy : public CDrawObj {
public:
    // The cells of `bitmap` lie at `rect` of the page shown in `view`.
    CDrawMatrixCopy(EditView* view, const platform::Rect& rect, QSize gap, const QImage& bitmap,
                    const QList<QRgb>& palette, std::optional<QRegion> region, bool withRange);
    ~CDrawMatrixCopy() override;

    // The preview over the source, then the picture.
    void Draw(QPainter& painter, QPoint offset, bool gammaCorrection, bool noTracker) override;
    void DrawTracker(QPainter& painter, TrackerState state, const EditView& view) override;
    void Animate(CNetworkView& view) override;
    // The picture moves to `rect`.
    void MoveTo(const platform::Rect& rect, EditView* view) override;
    bool HasResult() const override { return m_range != nullptr; }
    // The page's range follows the picture, or goes back to the source.
    void EndMove() override;
    void CancelMove() override;

    // Moves the picture by `offset` cells.
    void MoveBy(QPoint offset, EditView* view);
    // How far the picture moved from the source.
    QPoint GetDisplacement() const;
    void ApplyColorMask(EditView& view);
    // With `make`, the source as it looks once the copy leaves it: the cells
    // the copy takes in colour code 0's colour, the others as they are (code
    // 0 transparent). Without, no preview.
    void BuildPreview(EditView& view, bool make);

    CDrawMatrixImage& GetMatrixImage() const { return *m_image; }
    const QImage& GetPreview() const { return m_preview; }

private:
    EditView* m_pView;
    platform::Rect m_source;
    QImage m_preview;
    std::unique_ptr<CDrawMatrixImage> m_image;
    std::unique_ptr<CDrawRange> m_range;
    std::optional<QRegion> m_region;
};

}  // namespace sketchkit
