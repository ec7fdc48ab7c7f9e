/*
 * Moves a picture of copied cells together with an optional range mark and an optional preview of
 * the cleared source. The source rectangle stays fixed from construction on, while each move sets
 * the picture, works out the position afresh and then moves the mark. When the move ends or is
 * cancelled, the view's range is set to the picture's place or back to the source, provided there
 * are both a view and a mark. The cleared source shows only after BuildPreview has been called.
 */
#include "drawing/objects/DrawMatrixCopy.h"

#include "drawing/document/EditView.h"

#include <QPainter>

namespace sketchkit {

// Members are initialised in the order the class declares them, so m_image gets its copy of
// `region` before m_region moves from it. Declaring m_region first would hand the image a
// moved-from region.
CDrawMatrixCopy::CDrawMatrixCopy(EditView* view, const platform::Rect& rect, QSize gap,
                                 const QImage& bitmap, const QList<QRgb>& palette,
                                 std::optional<QRegion> region, bool withRange)
    : CDrawObj(rect),
      m_pView(view),
      m_source(rect.normalized()),
      m_image(std::make_unique<CDrawMatrixImage>(rect, gap, bitmap, palette, region)),
      m_range(withRange ? std::make_unique<CDrawRange>(rect, rect) : nullptr),
      m_region(std::move(region)) {}

CDrawMatrixCopy::~CDrawMatrixCopy() = default;

void CDrawMatrixCopy::Draw(QPainter& painter, QPoint offset, bool gammaCorrection, bool noTracker) {
    if (!m_preview.isNull()) {
        painter.drawImage(QPoint(m_source.left, m_source.top), m_preview);
    }
    m_image->Draw(painter, offset, gammaCorrection, noTracker);
}

void CDrawMatrixCopy::DrawTracker(QPainter& painter, TrackerState state, const EditView& view) {
    if (m_range) {
        m_range->DrawTracker(painter, state, view);
    }
}

void CDrawMatrixCopy::Animate(CNetworkView& view) {
    if (m_range) {
        m_range->Animate(view);
    }
}

void CDrawMatrixCopy::MoveTo(const platform::Rect& rect, EditView* view) {
    // Called once with the old position and once more after the new one is set, so that both
    // places are covered.
    invalidateIn(view);
    m_image->MoveTo(rect, nullptr);
    const platform::Rect moved = m_image->GetPosition().normalized();
    // The smallest box round the source and the picture: columns 10 to 20 and a picture at 15 to
    // 25 give 10 to 25.
    m_position = {std::min(m_source.left, moved.left), std::min(m_source.top, moved.top),
                  std::max(m_source.right, moved.right), std::max(m_source.bottom, moved.bottom)};
    invalidateIn(view);
    if (m_range) {
        m_range->MoveTo(rect, nullptr);
    }
}

void CDrawMatrixCopy::MoveBy(QPoint offset, EditView* view) {
    // Starts from the picture's own position; m_position also spans the source and would make the
    // picture grow with each step.
    platform::Rect moved = m_image->GetPosition();
    moved = {moved.left + offset.x(), moved.top + offset.y(), moved.right + offset.x(),
             moved.bottom + offset.y()};
    MoveTo(moved, view);
}

QPoint CDrawMatrixCopy::GetDisplacement() const {
    const platform::Rect moved = m_image->GetPosition().normalized();
    return {moved.left - m_source.left, moved.top - m_source.top};
}

void CDrawMatrixCopy::EndMove() {
    if (m_pView != nullptr && m_range) {
        m_pView->MoveRangeObject(m_image->GetPosition());
    }
}

void CDrawMatrixCopy::CancelMove() {
    if (m_pView != nullptr && m_range) {
        m_pView->MoveRangeObject(m_source);
    }
}

void CDrawMatrixCopy::ApplyColorMask(EditView& view) {
    m_image->ApplyColorMask(view, false);
}

// The cells the copy leaves alone stay transparent, so that they show as
// the page has them.
void CDrawMatrixCopy::BuildPreview(EditView& view, bool make) {
    if (!make) {
        m_preview = QImage();
        return;
    }
    const QImage& picture = m_image->GetPicture();
    // An existing preview is kept as it is. To build a new one, call this with `make` false first.
    if (!m_preview.isNull() || picture.isNull()) {
        return;
    }
    m_preview = QImage(picture.size(), QImage::Format_ARGB32);
    m_preview.fill(Qt::transparent);
    const QRgb cleared = view.GetRGB_Color0().rgb() | 0xFF000000U;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* taken = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(m_preview.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool inRegion =
                !m_region || m_region->contains(QPoint(m_source.left + x, m_source.top + y));
            // Cells whose alpha ApplyColorMask has cleared are not taken by the copy, so the mask
            // must be applied before the preview is built.
            if (inRegion && qAlpha(taken[x]) != 0) {
                row[x] = cleared;
            }
        }
    }
}

}  // namespace sketchkit
