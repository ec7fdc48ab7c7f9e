#pragma once

namespace sketchkit {

class CDrawObj;

// What a document tells its views through UpdateAllViews.
enum class UpdateHint {
    Redraw = 0,      // everything
    Object = 1,      // the area of the hint object
    AttachView = 5,  // the attach image is to be composed again
    PageSize = 6,    // the page canvases changed size
};

// A view of a drawing document. A view registers itself with its document and
// unregisters before it goes.
class DocumentView {
public:
    // `sender` is the view the change came from, or null.
    virtual void OnUpdate(DocumentView* sender, UpdateHint hint, CDrawObj* object) = 0;

protected:
    DocumentView() = default;
    virtual ~DocumentView() = default;
    DocumentView(const DocumentView&) = default;
    DocumentView& operator=(const DocumentView&) = default;
};

}  // namespace sketchkit
