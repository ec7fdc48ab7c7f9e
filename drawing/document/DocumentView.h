#pragma once

#include <QPoint>
#include <QRgb>
#include <QSize>

#include <optional>
#include <vector>

namespace sketchkit {

class CDrawObj;

// Drawing objects named, not owned.
using ObjectRefs = std::vector<CDrawObj*>;

// What a document tells its views through UpdateAllViews.
enum class UpdateHint {
    Redraw = 0,      // everything
    Object = 1,      // the area of the hint object
    Objects = 2,     // the areas of the hint objects
    Removed = 3,     // the hint objects leave the document
    AttachView = 5,  // the attach image is to be composed again
    PageSize = 6,    // the page canvases changed size
};

// A view of a drawing document. A view registers itself with its document and
// unregisters before it goes.
class DocumentView {
public:
    // `sender` is the view the change came from, or null.
    virtual void OnUpdate(DocumentView* sender, UpdateHint hint, CDrawObj* object) = 0;
    // A hint about several objects; null `objects` means the view's selection.
    virtual void OnUpdateObjects(DocumentView* sender, UpdateHint hint,
                                 const ObjectRefs* objects) = 0;

    // What the document needs to keep the views of a pattern in step.
    // The size in cells of the canvas the view shows.
    virtual QSize PageCells() const = 0;
    // The zoom, without notification or recentring.
    virtual void SyncToZoom(float zoom) = 0;
    // The scroll position along the axes given, redrawn.
    virtual void SyncToScroll(std::optional<int> x, std::optional<int> y) = 0;
    // Moves the horizontal line of the cross to `client`.
    virtual void SyncToCross(QPoint client) = 0;
    // Paints again, without erasing first.
    virtual void Refresh() = 0;
    // The display colours that drawing objects must leave as they are, as
    // the user marked them; none by default.
    virtual std::vector<QRgb> GetShieldColor() const { return {}; }

protected:
    DocumentView() = default;
    virtual ~DocumentView() = default;
    DocumentView(const DocumentView&) = default;
    DocumentView& operator=(const DocumentView&) = default;
};

}  // namespace sketchkit
