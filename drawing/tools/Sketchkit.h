#pragma once

#include "platform/support/Export.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

namespace sketchkit {

class CDrawObj;
class EditView;
struct DrawObjPropTag;

// The shapes of the tool layer: what the current tool draws.
enum DrawShape : int {
    kShapeSelect = 0,
    kShapePencil = 1,
    kShapeLine = 2,
    kShapeRect = 3,
    kShapeRoundRect = 4,
    kShapeEllipse = 5,
    kShapePolygon = 6,
    kShapeArrowLine = 7,
    kShapeText = 8,
    kShapeScribble = 9,
    kShapeCurve = 10,
    kShapeClosedCurve = 11,
    kShapeZoom = 12,
    kShapeRange = 13,
    kShapeDiamond = 15,
    kShapeAirBrush = 30,
    kShapeRubber = 49,
};

// A drawing tool: one instance per shape it serves, shared by every view.
// A view hands the tool its pointer, key and menu events; the tool makes its
// edits the view's pending edit. Points are in client pixels unless a name
// says cells.
class VEK_EXPORT CSketchkit {
public:
    // A press and a pointer this far apart, or farther, make a drag.
    static constexpr double kDragDistance = 3.0;

    explicit CSketchkit(int shape);
    virtual ~CSketchkit();
    CSketchkit(const CSketchkit&) = delete;
    CSketchkit& operator=(const CSketchkit&) = delete;

    virtual void OnLButtonDown(EditView& view, unsigned flags, QPoint point);
    virtual void OnLButtonDblClk(EditView& view, unsigned flags, QPoint point);
    virtual void OnLButtonUp(EditView& view, unsigned flags, QPoint point);
    // Starts panning with the right button.
    virtual void SetScrollAnchor(EditView& view, unsigned flags, QPoint point);
    virtual void OnMouseMove(EditView& view, unsigned flags, QPoint point);
    // A context request: the base falls back to the selection tool.
    virtual void OnCancel(EditView& view, QPoint point);
    virtual void OnEditProperties(EditView& view);
    virtual void MoveSelection(EditView& view, int key);
    // Cancels the tool's edit; false when it had none to cancel.
    virtual bool CancelAction(EditView& view, bool all);
    virtual void FinishAction(EditView& view);
    virtual bool CanEditProperties(EditView& view);
    virtual bool GetDrawSize(EditView& view, QSize& size);
    virtual bool CanCancel(EditView& view);
    // The drawing properties a new object takes.
    virtual void InitObject(CDrawObj* object, const DrawObjPropTag& properties);
    virtual bool IsDrag(EditView& view, QPoint point);
    // Draws the mirrored copy of the finished drawing while symmetric
    // drawing is on; the base only answers whether it is.
    virtual bool DrawSymmetryBitmap(EditView& view);

    int GetShape() const { return m_shape; }
    // Whether events of `view` reach the tool: not while its edit runs in
    // another view, unless the selection tool is current.
    bool Accepts(const EditView& view) const;
    EditView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(EditView* view) { m_pActiveView = view; }

    // The statics of the tool layer, shared by every view.
    static int CurrentShape();
    static void SetCurrentShape(int shape);
    static bool KeepTool();
    static void SetKeepTool(bool keep);
    static bool EmbedNewObjects();
    static void SetEmbedNewObjects(bool embed);

protected:
    // Falls back to the selection tool unless the tool is to be kept.
    static void ReleaseShape(EditView& view);
    // The cursor of a drawing tool: the direction cursor or `cursorId`.
    static void SetDrawingCursor(EditView& view, QPoint point, int cursorId);
    // Logs a tool's failure `text` at source `line`.
    static void LogToolError(int line, const QString& text);
    // Finishes the view's pending edit, then makes adding `object` the
    // pending edit of `type`; with `embed` the object turns into cells when
    // that edit is finished. Logs `failure` and answers false when the edit
    // cannot be made.
    static bool StartAdding(EditView& view, std::unique_ptr<CDrawObj> object, int type, bool embed,
                            const QString& failure);
    // Panning: the view's scroll position and the client point that is to
    // stay under the pointer, then the scroll that keeps it there (clamped
    // at the origin).
    void SetPanAnchor(EditView& view, QPoint point);
    void PanTo(EditView& view, QPoint point) const;

    QPoint m_downPoint;
    unsigned m_flags = 0;
    QPoint m_lastPoint;

private:
    void scrollAtFringe(EditView& view, QPoint point);

    int m_shape;
    QPoint m_anchorScroll;
    QPoint m_anchorPoint;
    EditView* m_pActiveView = nullptr;
};

// The tool of `shape`, or null for a shape without one.
VEK_EXPORT CSketchkit* FindTool(int shape);
// Clears `view` from every tool that works in it, for a view that goes.
VEK_EXPORT void ForgetView(const EditView& view);
// The undo name's id of a drawing of `shape`; `filled` lowers it for the
// shapes that have a filled form.
VEK_EXPORT int GetShapeActionId(int shape, bool filled);

}  // namespace sketchkit
