#pragma once

#include "drawing/objects/DrawPoly.h"
#include "drawing/tools/ObjectTool.h"
#include "platform/support/Export.h"

namespace sketchkit {

// The tools that draw point lists.
class VEK_EXPORT CPointTool : public CObjectTool {
public:
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    bool DrawSymmetryBitmap(EditView& view) override;

protected:
    CPointTool(int shape, CDrawPoly::Kind kind);

    // The object, its edit and its first point; false, idle, without a
    // document or an object.
    bool StartObject(EditView& view, unsigned flags, QPoint point);
    // The object in progress while its edit is the view's pending edit.
    CDrawPoly* PendingObject(const EditView& view) const;
    // Pencil strokes become cells whatever the embed flag says.
    virtual bool AlwaysEmbeds() const { return false; }
    // What the pointer's moves do while the object is in progress.
    virtual void FollowPointer(EditView& view, unsigned flags, QPoint cell) = 0;

private:
    // Adds the mirror of the finished object as an edit of its own; false
    // when the view cannot mirror one of its points.
    bool addMirroredCopy(EditView& view, const CDrawPoly& drawn);

    CDrawPoly::Kind m_kind;
};

// Draws while the button is held; the stroke becomes cells on release.
class VEK_EXPORT CPencilTool : public CPointTool {
public:
    CPencilTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;

protected:
    bool AlwaysEmbeds() const override { return true; }
    void FollowPointer(EditView& view, unsigned flags, QPoint cell) override;
};

// Adds a point per press and follows the pointer with the last one; a
// double click ends the object.
class VEK_EXPORT CPolyTool : public CPointTool {
public:
    CPolyTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonDblClk(EditView& view, unsigned flags, QPoint point) override;

protected:
    CPolyTool(int shape, CDrawPoly::Kind kind);

    // A press on one of the object's points adds none.
    virtual bool HitsPoint(const CDrawPoly& object, QPoint cell) const;
    // Whether the last point moves along the axes only.
    virtual bool MovesSquare(const EditView& view) const;
    void FollowPointer(EditView& view, unsigned flags, QPoint cell) override;
};

class VEK_EXPORT CScribbleTool : public CPolyTool {
public:
    CScribbleTool();

protected:
    bool HitsPoint(const CDrawPoly& object, QPoint cell) const override;
    bool MovesSquare(const EditView& view) const override;
};

class VEK_EXPORT CClosedCurveTool : public CPolyTool {
public:
    CClosedCurveTool();
};

// A polygon's rules, or with the three-point curve mode (Main setting
// "CurvenMode") a curve from a start, an end and a bend, done at the third
// press.
class VEK_EXPORT CCurveTool : public CPolyTool {
public:
    CCurveTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonDblClk(EditView& view, unsigned flags, QPoint point) override;
    bool CancelAction(EditView& view, bool all) override;
    void FinishAction(EditView& view) override;
    // The curve mode, in CCurveDlg.
    void OnEditProperties(EditView& view) override;
    bool CanEditProperties(EditView& view) override;

private:
    bool m_armed = false;  // the end is set: the next press sets the bend
};

}  // namespace sketchkit
