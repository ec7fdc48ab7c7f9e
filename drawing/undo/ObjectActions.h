#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/undo/Action.h"
#include "drawing/undo/HeldObject.h"
#include "drawing/undo/SelectionSwapAction.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QMimeData>
#include <QPoint>
#include <QRgb>

#include <array>
#include <memory>
#include <vector>

// The edits of drawing objects: adding, moving, sizing, restacking, deleting,
// pasting and restyling them.

namespace sketchkit {

// Adds an object a tool drew.
class VEK_EXPORT CAddAction : public CMAction {
public:
    CAddAction(EditView& view, int type, std::unique_ptr<CDrawObj> object);

    void Do() override;
    void Undo() override;
    void Redo() override;
    void Finish() override;
    CDrawObj* GetObject() const override { return m_object.get(); }

private:
    void Apply();

    HeldObject m_object;
};

// A property-sheet edit of one object: its style before and after.
class VEK_EXPORT CEditAction : public CMAction {
public:
    // Made before the edit.
    CEditAction(EditView& view, CDrawObj& object);

    void Do() override;
    void Undo() override;
    void Redo() override;
    CDrawObj* GetObject() const override { return &m_object; }

private:
    CDrawObj& m_object;
    std::unique_ptr<CDrawObj> m_before;
    std::unique_ptr<CDrawObj> m_after;
};

// Moves the objects of a selection (a drag, an alignment or a sizing
// command): made before they move.
class VEK_EXPORT CMoveAction : public CSelectionSwapAction<platform::Rect> {
public:
    CMoveAction(EditView& view, const ObjectRefs& selection);
    void Do() override;

protected:
    platform::Rect Read(const CDrawObj& object) const override { return object.GetRect(); }
    void Write(CDrawObj& object, const platform::Rect& position) override;
};

// A handle drag of one object.
class VEK_EXPORT CSizeAction : public CMAction {
public:
    // `start` is the cell the drag began on.
    CSizeAction(EditView& view, CDrawObj& object, int handle, QPoint start);

    void Undo() override;
    void Redo() override;
    CDrawObj* GetObject() const override { return &m_object; }

private:
    void Swap();

    CDrawObj& m_object;
    int m_handle;
    QPoint m_point;
};

// Arrow-key moves of the selected objects; it stays pending while the keys
// go on.
class VEK_EXPORT CMoveSingleAction : public CSelectionSwapAction<platform::Rect> {
public:
    CMoveSingleAction(EditView& view, const ObjectRefs& selection);

protected:
    platform::Rect Read(const CDrawObj& object) const override { return object.GetRect(); }
    void Write(CDrawObj& object, const platform::Rect& position) override {
        object.MoveTo(position, nullptr);
    }
};

// One place up (forward) or down the stack of objects.
class VEK_EXPORT CMoveOneStepAction : public CMAction {
public:
    CMoveOneStepAction(EditView& view, CDrawObj& object, bool forward);

    void Do() override;
    void Undo() override;
    void Redo() override;
    CDrawObj* GetObject() const override { return &m_object; }

private:
    void Step(bool forward);

    CDrawObj& m_object;
    bool m_forward;
};

// To the top (front) or the bottom of the stack, and back to the place
// below the object that was above it.
class VEK_EXPORT CMoveStepsAction : public CMAction {
public:
    CMoveStepsAction(EditView& view, CDrawObj& object, bool toFront);

    void Do() override;
    void Undo() override;
    void Redo() override;
    CDrawObj* GetObject() const override { return &m_object; }

private:
    void Move();

    CDrawObj& m_object;
    bool m_toFront;
    const CDrawObj* m_successor;
};

// Takes the objects of a selection out of the document; undoing puts each
// back at its place in the stack.
class VEK_EXPORT CDeleteAction : public CMAction {
public:
    // Objects the document does not list are left out, and range objects
    // unless `includeRanges`.
    CDeleteAction(EditView& view, int type, const ObjectRefs& selection, bool includeRanges);

    void Do() override;
    void Undo() override;
    void Redo() override;
    // Takes the objects out, without finishing.
    void Apply();
    ObjectRefs GetObjects() const;

private:
    struct Deleted {
        HeldObject object;
        std::size_t index;  // in the document's list before the deletion
    };

    std::vector<Deleted> m_deleted;
};

// Pastes the clipboard: the library's own objects, each paste in a row
// further off, or else the object that stands for another program's data.
class VEK_EXPORT CPasteAction : public CMAction {
public:
    static constexpr int kOffsetStep = 10;

    CPasteAction(EditView& view, int type, std::shared_ptr<const QMimeData> data);

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    ObjectRefs Pasted() const;
    // Lists a pasted object on the edit's page and selects it.
    void hold(EditView& view, std::unique_ptr<CDrawObj> object);

    std::shared_ptr<const QMimeData> m_data;
    std::vector<HeldObject> m_objects;
};

// The style edits of a selection stay open while more changes of the same
// kind follow; made before the objects change.

// The character format and, with it, the size of every selected object.
class VEK_EXPORT CFontAction : public CSelectionSwapAction<std::pair<CharFormat, platform::Rect>> {
public:
    CFontAction(EditView& view, const ObjectRefs& selection);

protected:
    std::pair<CharFormat, platform::Rect> Read(const CDrawObj& object) const override;
    void Write(CDrawObj& object, const std::pair<CharFormat, platform::Rect>& value) override;
};

class VEK_EXPORT CLineSizeAction : public CSelectionSwapAction<int> {
public:
    CLineSizeAction(EditView& view, const ObjectRefs& selection);

protected:
    int Read(const CDrawObj& object) const override { return object.GetLineWidth(); }
    void Write(CDrawObj& object, const int& width) override { object.SetLineWidth(width); }
};

class VEK_EXPORT CLineStyleAction : public CSelectionSwapAction<int> {
public:
    CLineStyleAction(EditView& view, const ObjectRefs& selection);

protected:
    int Read(const CDrawObj& object) const override { return object.GetLineStyle(); }
    void Write(CDrawObj& object, const int& style) override { object.SetLineStyle(style); }
};

// The line, fill or text colour, or all three, by the edit's type.
class VEK_EXPORT CColorAction : public CSelectionSwapAction<std::array<QRgb, 3>> {
public:
    static constexpr int kLineColor = 61467;
    static constexpr int kFillColor = 61468;
    static constexpr int kTextColor = 61469;
    static constexpr int kObjectColor = 61480;

    CColorAction(EditView& view, int type, const ObjectRefs& selection);

protected:
    std::array<QRgb, 3> Read(const CDrawObj& object) const override;
    void Write(CDrawObj& object, const std::array<QRgb, 3>& colours) override;
};

// The cap of the start or the end of every selected line, by the type.
class VEK_EXPORT CArrowAction : public CSelectionSwapAction<int> {
public:
    CArrowAction(EditView& view, int type, const ObjectRefs& selection);

protected:
    int Read(const CDrawObj& object) const override { return object.GetArrow(GetType()); }
    void Write(CDrawObj& object, const int& cap) override { object.SetArrow(GetType(), cap); }
};

}  // namespace sketchkit
