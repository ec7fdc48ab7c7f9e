#pragma once

#include "drawing/document/DocumentView.h"
#include "drawing/document/DrawObjProp.h"
#include "drawing/undo/Action.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QCursor;
class QMimeData;
class QWidget;

namespace sketchkit {

class CDrawDoc;
class CDrawObj;

// What drawing objects, undoable edits and drawing tools need of the view
// they work in: its page, its mapping between cells and client pixels, its
// selection, its scrolling and the commands an edit hands back to it. It
// keeps the view's pending edit and offers the undo entry points and the
// tool dispatch, so that all of it works without a window; the grid view is
// one, tests use their own.
class VEK_EXPORT EditView : public DocumentView {
public:
    // The flags of a pointer event.
    static constexpr unsigned kLeftButton = 1;
    static constexpr unsigned kRightButton = 2;
    static constexpr unsigned kShift = 4;
    static constexpr unsigned kControl = 8;

    virtual CDrawDoc* GetDocument() const = 0;
    // The key of the undo queue this view's edits go to: its document.
    virtual const void* GetActionTarget() const = 0;
    virtual int GetPageIndex() const = 0;
    virtual int GetAttachIndex() const = 0;
    virtual QPoint DocToClient(QPoint cell) const = 0;
    virtual QPoint ClientToDoc(QPoint client) const = 0;
    // Device pixels per cell.
    virtual float GetZoomRatio() const = 0;
    // Redraws the object's cells and a margin round them.
    virtual void InvalObj(const CDrawObj& object) = 0;
    virtual void TakeFocus() = 0;
    // Set in the function-line view, whose strokes run down one column.
    virtual bool IsFuncView() const { return false; }
    // Row 0 is at the top.
    virtual bool OriginIsTop() { return true; }
    // The drawing properties of the document; the defaults without one.
    DrawObjPropTag GetDrawObjProp() const;

    // The selected objects, which the view does not own. Objects are
    // selected only while Draw setting "EnabledEmbed" keeps drawn objects
    // as objects; otherwise they are cells as soon as they are finished.
    const ObjectRefs& GetSelection() const { return m_selection; }
    // Empties the selection unless `add`, then appends `object` (null for
    // none) while objects may be selected.
    void Select(CDrawObj* object, bool add);
    void Deselect(CDrawObj* object);
    bool IsSelected(const CDrawObj* object) const;
    // Takes the object out of the selection without redrawing it.
    void Remove(const CDrawObj* object);
    void ClearSelection();
    // Selects every object of the document that lies wholly inside the
    // client rectangle, added to the selection or replacing it.
    void SelectWithinRect(const QRect& client, bool add);
    // Every selected object is cloned into the document; the selection stays.
    void CloneSelection();

    // How many pastes in a row have been made: each lands further off.
    virtual int GetPasteCount() const = 0;
    virtual void SetPasteCount(int count) = 0;
    // The objects of the library's own clipboard format in `data`; the base
    // view pastes none.
    virtual std::vector<std::unique_ptr<CDrawObj>> PasteNative(const QMimeData& data);
    // The object that stands for what else `data` holds (a picture of
    // another program); the base view makes none.
    virtual std::unique_ptr<CDrawObj> PasteEmbedded(const QMimeData& data);

    // Grows (or with negative sides shrinks) every canvas of the page from
    // `anchor`; the pattern view knows how, the base view does nothing.
    virtual void ModifyCanvasSize(QPoint anchor, QSize change);
    // The display colour of colour code 0: what cleared cells look like.
    virtual QColor GetRGB_Color0() = 0;

    // The colours the user selected (the base view has no colour selection;
    // the grid view's "Select Color" panel replaces the list), display
    // colours or colour indexes; with `fill`, a list left empty takes the
    // current drawing colour.
    virtual void GetSelectedColor(std::vector<std::uint32_t>& colours, bool fill);
    virtual void GetSelectedColorIndex(std::vector<std::uint32_t>& indexes, bool fill);
    // The display colours of the machine's function lines, which no copy
    // takes.
    std::vector<std::uint32_t> GetFuncLineColor() const;
    // The page's range takes the part of `cells` inside the data rectangle;
    // nothing without one.
    void MoveRangeObject(const platform::Rect& cells);

    // Tools' side of the view.
    // Told when a tool falls back to another shape.
    virtual void OnNotifyDrawShapeChange(int oldShape, int newShape);
    // The colour picker's colour, by a click or, to edit the colour, by a
    // right click; the base view has no colour box to tell.
    virtual void OnNotifyColorChange(QRgb colour);
    virtual void OnNotifyColorEdit(QRgb colour);
    // 1 or 2 for a direction cursor at the cell, 0 for none.
    virtual int GetCursorDirection(QPoint cell);
    // The cell mirrored about the view's middle lines; false when there are
    // none or the mirror falls outside the data rectangle.
    virtual bool GetSymmetryPoint(QPoint& cell) const = 0;
    virtual bool GetSymmetryRect(platform::Rect& cells) const;
    // The partner of a colour code for a mirrored copy.
    virtual void GetSymmetryColor(std::uint8_t& index, QRgb& colour) const = 0;
    virtual QPoint GetScrollPosition() const = 0;
    // Scrolls to `position` (clamped at 0) and repaints at once.
    virtual void ScrollToPosition(QPoint position) = 0;
    virtual QRect GetClientRect() const = 0;
    virtual void SetToolCursor(const QCursor& cursor) = 0;
    // The window that the tools' option dialogs belong to; none by default.
    virtual QWidget* GetDialogParent() { return nullptr; }
    // After a tool's option dialog: the main program applies the pen and
    // brush settings again. The base view has no main program.
    virtual void ChangePenBrush() {}
    // A paste of `bitmap` that follows the pointer with its cell `hotSpot`
    // under it, put down by the next click. The base view has no paste tool
    // and pastes nothing.
    virtual void StartFloatingPaste(const QImage& bitmap, QPoint hotSpot);

    // The zoom steps of the selection tool's Ctrl and Shift clicks; the base
    // view does not zoom.
    virtual void OnZoomIn(float step, bool setCross);
    virtual void OnZoomOut(float step, bool setCross);
    // The zoom tool's click at the client point.
    virtual void OnZoomClick(QPoint /*client*/) {}
    // The command of the drawing tool chosen in the main program's tool box;
    // the base view keeps none.
    virtual std::uint32_t GetSketchkitId() const { return 0; }
    virtual void SetSketchkitId(std::uint32_t /*id*/) {}

    // The pending edit: started by this view or its tool and not yet
    // finished or cancelled.
    CAction* GetPendingAction() const { return m_pending.get(); }
    // Makes `action` pending and runs it; an edit still pending is
    // finished first.
    void StartAction(std::unique_ptr<CAction> action);
    bool ActionRuning() const;
    bool CanAddNewAction() const;
    // Finishes a running edit into the undo queue: false when none runs.
    bool ActionFinish(bool update, bool embedObjects);
    // Undoes and deletes a running edit.
    void ActionCancel();
    // Embeds every object of the page; the grid view's command.
    virtual void OnEmbedObjects();

    // Undo entry points for the action target; none while an edit runs.
    void EditUndo(int count);
    void EditRedo(int count);
    bool CanUndo() const;
    // True when one of the `count` edits that EditUndo(count) undoes is of
    // `type`.
    bool UndoReaches(int count, int type) const;
    bool CanRedo() const;
    void GetUndoActionList(QStringList& names) const;
    void GetRedoActionList(QStringList& names) const;
    void RemoveAllAction();
    void RemoveLastAction();

    // Tool dispatch: the current tool of the tool layer gets the events
    // while it accepts this view. Points are in client pixels.
    // Chooses the tool; nothing when only `hideRange` differs.
    virtual void SetSketchkit(int shape, bool keepTool, bool hideRange, bool embed);
    void EditCancel(bool removeRange);
    // Esc: cancels the tool's edit; with nothing to cancel the page's range
    // goes.
    void OnEditCancel() { EditCancel(true); }
    // Cancels the tool's edit and makes the selection tool current without
    // telling the main program.
    void OnCancelEdit();
    bool CanEditProperties();
    // The current tool's options, while the document lets the user draw.
    void OnEditProperties();
    // The current tool's options when it has any.
    virtual void DoEditProperties();
    // What the tool draws measures `size`; with nothing drawn, the page's
    // shown range. Left alone without a tool.
    void GetDrawSize(QSize& size);
    // An arrow key moves the selected objects; nothing without any.
    void MoveSelection(int key);
    // Cancels the current tool's edit only when it runs in this view: a
    // view that goes leaves the edits of other views alone.
    void CancelOwnEdit();
    bool CanCancel();
    void OnToolLButtonDown(unsigned flags, QPoint client);
    void OnToolLButtonUp(unsigned flags, QPoint client);
    void OnToolLButtonDblClk(unsigned flags, QPoint client);
    void OnToolRButtonDown(unsigned flags, QPoint client);
    void OnToolMouseMove(unsigned flags, QPoint client);
    void OnToolCancel(QPoint client);

protected:
    EditView() = default;
    // No tool keeps working in a view that is gone.
    ~EditView() override;
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

private:
    PendingAction m_pending;
    ObjectRefs m_selection;
};

}  // namespace sketchkit
