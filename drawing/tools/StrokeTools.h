#pragma once

#include "drawing/tools/ObjectTool.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <memory>

namespace sketchkit {

// A tool whose stroke sets cells along the pointer's path while the button is
// held: one object per stroke, embedded into the page canvas on release, so
// that each stroke is one undoable step.
class VEK_EXPORT CStrokeTool : public CObjectTool {
public:
    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    bool CanEditProperties(EditView& view) override;

protected:
    using CObjectTool::CObjectTool;

    // The stroke's object, started at `cell` with colour `code` on the page
    // canvas.
    virtual std::unique_ptr<CDrawObj> NewStroke(const platform::Rect& data, QPoint cell,
                                                const QImage& canvas, std::uint8_t code) = 0;
    // The stroke goes on over `cell`.
    virtual void Extend(CDrawObj& stroke, QPoint cell) = 0;
};

// Overwrites a square round the pointer with the drawing colour; it has no
// mirrored copy.
class VEK_EXPORT CRubberTool : public CStrokeTool {
public:
    CRubberTool();

    void OnEditProperties(EditView& view) override;
    bool DrawSymmetryBitmap(EditView& view) override;

protected:
    std::unique_ptr<CDrawObj> NewStroke(const platform::Rect& data, QPoint cell,
                                        const QImage& canvas, std::uint8_t code) override;
    void Extend(CDrawObj& stroke, QPoint cell) override;
};

// Sprays the drawing colour round the pointer; with symmetric drawing on, the
// mirrored spray follows as an undoable step of its own.
class VEK_EXPORT CAirBrushTool : public CStrokeTool {
public:
    CAirBrushTool();

    void OnEditProperties(EditView& view) override;
    bool DrawSymmetryBitmap(EditView& view) override;

protected:
    std::unique_ptr<CDrawObj> NewStroke(const platform::Rect& data, QPoint cell,
                                        const QImage& canvas, std::uint8_t code) override;
    void Extend(CDrawObj& stroke, QPoint cell) override;
};

// Zooms the view in or out by its zoom-click mode at the release point.
class VEK_EXPORT CZoomTool : public CSketchkit {
public:
    CZoomTool();

    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
};

}  // namespace sketchkit
