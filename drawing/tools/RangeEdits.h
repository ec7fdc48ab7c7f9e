#pragma once

#include "drawing/tools/Sketchkit.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QString>

#include <memory>

namespace sketchkit {

class CDrawMatrixCopy;
class CDrawObj;
class CDrawRange;
class EditView;

// The cells of the view's page canvas that `range` covers; empty when it
// covers none.
VEK_EXPORT platform::Rect RangeCells(const EditView& view, const CDrawObj& range);
// A copy of the cells under `range`, lying where they are, with the view's
// drawing properties; null when the range covers no cell. With `withRange`
// the page's range follows the copy. May throw std::bad_alloc.
VEK_EXPORT std::unique_ptr<CDrawMatrixCopy> NewRangeCopy(EditView& view, const CDrawObj& range,
                                                         bool withRange);
// Whether `object`, not null, is what the view's pending edit adds.
VEK_EXPORT bool IsPendingObject(const EditView& view, const CDrawObj* object);

// An object that a tool added by a pending edit and still works on. The
// document owns it; another edit may finish or drop the one adding it.
template <typename Object>
class InProgress {
public:
    InProgress& operator=(Object* object) {
        m_object = object;
        return *this;
    }
    Object* get() const { return m_object; }
    // The object while the edit adding it is the view's pending one.
    Object* In(const EditView& view) const {
        return IsPendingObject(view, m_object) ? m_object : nullptr;
    }
    // Lets go of the object once its edit is no longer pending.
    void ForgetUnlessPendingIn(const EditView& view) {
        if (In(view) == nullptr) {
            m_object = nullptr;
        }
    }

private:
    Object* m_object = nullptr;
};

// A tool that draws the page's range and adds copies of its cells. Each
// edit it starts becomes the view's pending edit, after the one pending
// before is finished; what cannot be made is logged in the tool's words.
class VEK_EXPORT RangeEditTool : public CSketchkit {
public:
    using CSketchkit::CSketchkit;

protected:
    // What is logged when an object or the edit adding it cannot be made.
    struct Failures {
        QString object;
        QString action;
    };

    // A new range over `rect`, limited to the page canvas, added by a
    // pending edit of `type`; null when it cannot be made.
    CDrawRange* StartRange(EditView& view, const platform::Rect& rect, int type,
                           const Failures& failures);
    // A copy of the range's cells added by a pending edit of `type`, with the
    // tool's embed flag; null when it cannot be made. The tool then works in
    // the view.
    CDrawMatrixCopy* StartRangeCopy(EditView& view, const CDrawObj& range, int type, bool withRange,
                                    const Failures& failures);
};

}  // namespace sketchkit
