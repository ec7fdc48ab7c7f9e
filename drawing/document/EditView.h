#pragma once

#include "drawing/document/DocumentView.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <memory>
#include <vector>

class QMimeData;

namespace sketchkit {

class CDrawDoc;
class CDrawObj;

// What drawing objects and undoable edits need of the view they are edited in:
// its page, its cell-to-client mapping, its selection and the commands an edit
// hands back to it. The grid view is one; tests use their own.
class EditView : public DocumentView {
public:
    virtual CDrawDoc* GetDocument() const = 0;
    // The key of the undo queue this view's edits go to: its document.
    virtual const void* GetActionTarget() const = 0;
    virtual int GetPageIndex() const = 0;
    virtual int GetAttachIndex() const = 0;
    virtual QPoint DocToClient(QPoint cell) const = 0;
    // Redraws the object's cells and a margin round them.
    virtual void InvalObj(const CDrawObj& object) = 0;
    virtual void TakeFocus() = 0;

    // The selected objects, which the view does not own.
    virtual const ObjectRefs& GetSelection() const = 0;
    // Selects `object`, added to the selection or replacing it.
    virtual void Select(CDrawObj* object, bool add) = 0;
    virtual void ClearSelection() = 0;

    // How many pastes in a row have been made: each lands further off.
    virtual int GetPasteCount() const = 0;
    virtual void SetPasteCount(int count) = 0;
    // The objects of the library's own clipboard format in `data`.
    virtual std::vector<std::unique_ptr<CDrawObj>> PasteNative(const QMimeData& data) = 0;
    // Inserts what else `data` holds as an embedded object.
    virtual void PasteEmbedded(const QMimeData& data) = 0;

    // Grows (or with negative sides shrinks) every canvas of the page from
    // `anchor`; the pattern view knows how.
    virtual void ModifyCanvasSize(QPoint anchor, QSize change) = 0;
    // The display colour of colour code 0: what cleared cells look like.
    virtual QColor GetRGB_Color0() = 0;

protected:
    EditView() = default;
    ~EditView() override = default;
    EditView(const EditView&) = default;
    EditView& operator=(const EditView&) = default;
};

}  // namespace sketchkit
