#pragma once

#include "drawing/document/DrawObj.h"

#include <QImage>

namespace sketchkit {

class CNetworkView;

// The new cells of a page after rows or columns were inserted or deleted,
// copied into the canvas cell for cell rather than drawn.
class VEK_EXPORT CDrawRowCol : public CDrawObj {
public:
    CDrawRowCol();
    // `picture` holds the cells of `rect`, in the canvas's format.
    CDrawRowCol(CNetworkView* view, const platform::Rect& rect, QImage picture);
    ~CDrawRowCol() override;

    // The picture's cells over the position's size, placed at its top-left.
    void CopyToBitmap(QImage& target, bool protect) override;
    bool CopiesItsCells() const override { return true; }
    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

    // The view whose page changed; not owned.
    CNetworkView* GetView() const { return m_pView; }

private:
    CNetworkView* m_pView = nullptr;
    QImage m_picture;
};

}  // namespace sketchkit
