#pragma once

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/tools/RangeEdits.h"
#include "settings/groups/MainSettings.h"

#include <QPoint>

namespace sketchkit {

class CDrawObj;
class CDrawRange;

// A range tool whose press inside the page's range picks up a copy of its
// cells (a `Moving`) that follows the pointer. A press first ends what is in
// progress: a range being drawn is kept, a copy is put down. Otherwise it
// picks up the range under it or, outside every range, starts a range.
template <typename Base, typename Moving>
class RangeCopyTool : public Base {
public:
    using Base::Base;

protected:
    // The tool's press, for its OnLButtonDown. Not virtual, so that it is
    // made only where the tool's file knows `Moving` whole.
    void PressRange(EditView& view, unsigned flags, QPoint point) {
        CSketchkit::OnLButtonDown(view, flags, point);
        m_newRange.ForgetUnlessPendingIn(view);
        m_movingCopy.ForgetUnlessPendingIn(view);
        if (m_newRange.get() != nullptr) {
            keepRange(view);
            return;
        }
        if (m_movingCopy.get() != nullptr) {
            putDown(view);
            return;
        }
        const CDrawDoc* document = view.GetDocument();
        if (document == nullptr) {
            return;
        }
        const QPoint cell = view.ClientToDoc(point);
        if (const CDrawObj* range =
                document->RangeObjectAt(cell, view.GetPageIndex(), view.GetAttachIndex())) {
            pickUp(view, *range);
            return;
        }
        pressOutside(view, cell);
    }

    // The release that ends a drag, with Main "SeclectionMode" 0, ends the
    // range or the copy as the next press would.
    void ReleaseRange(EditView& view, unsigned flags, QPoint point) {
        CSketchkit::OnLButtonUp(view, flags, point);
        if (!this->IsDrag(view, point) || GetMainParameters(MainSelectionMode) != 0) {
            return;
        }
        if (m_newRange.In(view) != nullptr) {
            keepRange(view);
        } else if (m_movingCopy.In(view) != nullptr) {
            putDown(view);
        }
    }

    // The range being drawn is kept as it is.
    virtual void keepRange(EditView& view) = 0;
    // The copy following the pointer is put down.
    virtual void putDown(EditView& view) = 0;
    // A press inside `range`.
    virtual void pickUp(EditView& view, const CDrawObj& range) = 0;
    // A press at `cell`, outside every range.
    virtual void pressOutside(EditView& view, QPoint cell) = 0;

    InProgress<CDrawRange> m_newRange;
    InProgress<Moving> m_movingCopy;
};

}  // namespace sketchkit
