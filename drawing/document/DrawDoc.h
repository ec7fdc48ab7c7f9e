#pragma once

#include "drawing/document/DocumentView.h"
#include "drawing/document/DrawObj.h"
#include "drawing/document/DrawObjProp.h"
#include "drawing/document/ItemPalette.h"
#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class QPainter;

namespace sketchkit {
class EditView;
}

namespace sketchkit {

// The drawing document under every pattern document: the machine type's
// canvases (borrowed), the drawing objects on them (owned), colour-index
// look-ups, and the views that show it. It holds no widget; the pattern
// document derives from it and supplies the machine type.
class VEK_EXPORT CDrawDoc : public QObject {
public:
    // Bottom to top: the order in which objects are stacked.
    using ObjectList = std::list<std::unique_ptr<CDrawObj>>;

    CDrawDoc();
    ~CDrawDoc() override;
    CDrawDoc(const CDrawDoc&) = delete;
    CDrawDoc& operator=(const CDrawDoc&) = delete;

    // What the pattern document supplies; the base has none of them.
    virtual stitchbed::ColorItemMap* GetColorItemDefMap(const QString& viewType);
    virtual int GetMachineType();
    // The views paint nothing while this is null.
    virtual stitchbed::CStitchbedType* GetStitchbed();

    // Canvases. An index is a position in the canvas list from 0; every
    // look-up answers its empty value without a list, for an index outside
    // it, or for an empty entry.
    // Borrows `canvases`, which must outlive their use here; null for none.
    void SetCanvases(stitchbed::CanvasList* canvases) { m_pCanvases = canvases; }
    stitchbed::CanvasList* GetCanvases() const { return m_pCanvases; }
    stitchbed::CanvasInfoTag* GetCanvasInfo(int index) const;
    // The first canvas of `viewType`, compared with case.
    stitchbed::CanvasInfoTag* GetCanvasInfo(const QString& viewType) const;
    // The first canvas of `viewType` compared without case, or null, through
    // `canvas`; false when there is none.
    bool GetCanvasInfo(const QString& viewType, stitchbed::CanvasInfoTag*& canvas) const;
    QImage* GetCanvas(int index) const;
    // The canvas size in cells; (0, 0) when there is no canvas.
    QSize GetSize(int index) const;
    QSize GetPageSize(int index) const;
    platform::Rect GetCanvasRect(int index) const;
    // The view type of attach canvas `attach` of canvas `page`, the page's own
    // for an attach index it does not have, "VIEW_TYPE_INVALID" without the
    // canvas.
    QString GetPageType(int page, int attach) const;

    // Objects. Each belongs to one page and attach index (-1 for none).
    const ObjectList& GetObjects() const { return m_objects; }
    // Puts the object on top, on `page` and `attach`; a range or magic-wand
    // object first replaces the range and magic-wand objects there. Null adds
    // nothing. Answers the object added.
    CDrawObj* Add(std::unique_ptr<CDrawObj> object, int page, int attach);
    // Takes the object out of the list and out of every view's selection
    // and hands it back; null when it is not in the list.
    std::unique_ptr<CDrawObj> Remove(const CDrawObj* object);
    // The object's place in the list from 0 at the bottom, -1 when absent.
    int IndexOf(const CDrawObj* object) const;
    // Puts the object back below the one at `index` (on top past the end),
    // keeping its page and attach index. Answers the object.
    CDrawObj* Insert(std::unique_ptr<CDrawObj> object, std::size_t index);
    // Moves a listed object to `index` of the list as it is without it.
    void MoveObject(const CDrawObj* object, std::size_t index);
    // Takes the range and magic-wand objects of the page and attach index out
    // of the list, after the views have given up their area and their
    // selection of them. They live on with the document, unlisted, for the
    // edits that drew them may still name them.
    void RemoveRangeObj(int page, int attach);
    // The topmost object of that kind on the page and attach index, or null.
    CDrawObj* GetRangeObject(int page, int attach) const;
    CDrawObj* GetMagicObject(int page, int attach) const;
    // The topmost object of that kind on the page and attach index that
    // covers `cell`, or null; ObjectAt answers neither range nor magic-wand
    // objects.
    CDrawObj* ObjectAt(QPoint cell, int page, int attach) const;
    CDrawObj* RangeObjectAt(QPoint cell, int page, int attach) const;
    CDrawObj* MagicObjectAt(QPoint cell, int page, int attach) const;
    // How many objects that are neither range nor magic-wand objects lie on
    // the page and attach index.
    int GetPageObjectsCount(int page, int attach) const;
    // The object just above `object` in the stack; null for the topmost one
    // or one the document does not list.
    CDrawObj* FindObjectAfter(const CDrawObj* object) const;

    // Colours. Each look-up builds the palette from the colour items as they
    // are at the call, so that a changed item counts at once.
    ItemPalette GetPalette(const QString& viewType);
    std::uint8_t GetColorIndex(const QString& viewType, QRgb colour);
    // The display colour of item `index` of the empty view type; `colour` is
    // left alone without that item.
    void GetItemColor(std::uint8_t index, QRgb& colour);
    // `indexes` becomes an 8-bit picture of the nearest item index of every
    // pixel of `picture`. False, `indexes` unchanged, for a null picture or
    // when memory runs out (logged).
    bool CopyBitmapColor(const QString& viewType, const QImage& picture, QImage& indexes);
    // Writes the nearest item index of every pixel of `picture` into the cells
    // of canvas `canvasIndex` from `destination` on, where InCanWriteRgn lets
    // it; with `original`, a picture of the same size that `picture` was drawn
    // over, only the pixels that differ from it, so that untouched cells keep
    // their codes. False, nothing written, without the canvas, its bitmap or
    // its colour items, or when the picture does not lie wholly inside the
    // canvas.
    bool CopyCanvasForm24Bmp(QPoint destination, int canvasIndex, const QImage& picture,
                             const QImage* original = nullptr);
    // Whether a tool may write cell (x, y): on the function-line canvas inside
    // a function line's column and above its bottom, elsewhere left of the
    // data rectangle's right edge and above its bottom.
    static bool InCanWriteRgn(const stitchbed::CanvasInfoTag* canvas, int x, int y);

    // Draws the cells of `page` in `cells` at the painter's origin, one pixel
    // a cell, half transparent: a layer under or over another page.
    void DrawLayer(QPainter& painter, int page, const platform::Rect& cells) const;
    // Draws the objects of `page` in stacking order in cells, each with the
    // shielded cells round it on top.
    void DrawObject(QPainter& painter, const DocumentView* view, int page) const;
    // The selected objects' handles (while the view is active) and the
    // outlines of ranges, magic-wand areas and held copies, in client pixels.
    void DrawTracker(QPainter& painter, EditView& view, int page, bool viewActive) const;

    // Prints the cells in use within the data rectangle of `page` over as
    // much of `target` as they fill with square cells, centred; nothing when
    // no cell is in use.
    void DrawCanvas(QPainter& painter, const QRect& target, int page) const;

    // Views.
    // Views of one pattern follow each other: the zoom; the scroll along an
    // axis where their canvases have the same size in cells; a refresh.
    // `source` is the view that changed, which is left alone.
    virtual void SyncZoom(float zoom, DocumentView* source);
    virtual void SyncScroll(QPoint position, DocumentView* source);
    virtual void SyncRefresh(DocumentView* source);
    // The cross's row, in views whose canvases have the source's height.
    virtual void SyncCross(QPoint client, DocumentView* source);

    // The shielded cells of `cells` on canvas `page` (grown by one cell each
    // side within the data rectangle with `grow`) as an ARGB image in which
    // every other cell is transparent, and where it lies; nothing while the
    // drawing properties do not shield, the view has no shield colours or
    // no cell has one.
    struct ShieldOverlay {
        QImage image;
        platform::Rect place;
    };
    std::optional<ShieldOverlay> GetShieldBitmap(const DocumentView* view, int page,
                                                 platform::Rect cells, bool grow) const;

    // The document's life. A new document and an opened one each register
    // their undo queue again, with the depth the settings give now; an
    // opened one is read by the derived document, then its folder becomes
    // the current directory and it counts as unmodified. False when the
    // file cannot be read. Closing empties and drops the undo queue.
    virtual bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    virtual void OnCloseDocument();
    // The folder of the document opened last.
    const QString& GetDocumentFolder() const { return m_folder; }

    // Every edit that reaches the undo queue marks the document modified.
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    // Registers the undo queue again, taking the undo depth the settings
    // give now; the constructor registers it first.
    void RegisterUndo();

    const DrawObjPropTag& GetDrawObjProp() const { return m_drawObjProp; }
    void SetDrawObjProp(const DrawObjPropTag& properties) { m_drawObjProp = properties; }
    // An auto-saved document can be saved even when unmodified.
    bool IsAutoSave() const { return m_autoSave; }
    void SetAutoSave(bool autoSave) { m_autoSave = autoSave; }
    // The views refuse their editing commands while drawing is disabled.
    bool GetEnabledDraw() const { return m_enabledDraw; }
    void SetEnabledDraw(bool enabled) { m_enabledDraw = enabled; }

    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    // In the order they were added.
    const std::vector<DocumentView*>& GetViews() const { return m_views; }
    // Tells every view but `sender`.
    void UpdateAllViews(DocumentView* sender, UpdateHint hint, CDrawObj* object = nullptr);
    void UpdateAllViews(DocumentView* sender, UpdateHint hint, const ObjectRefs& objects);
    // Animates every object of `page` in `view`.
    void OnTimer(CNetworkView& view, int page);

protected:
    // Reads the document at `path`; the base reads nothing.
    virtual bool ReadDocument(const QString& path);

private:
    // Takes the object out of the list only; the views keep selecting it.
    std::unique_ptr<CDrawObj> takeOut(const CDrawObj* object);
    void dropUndoQueue();
    template <typename Match>
    CDrawObj* topmost(int page, int attach, Match match) const;

    stitchbed::CanvasList* m_pCanvases = nullptr;
    ObjectList m_objects;
    std::vector<std::unique_ptr<CDrawObj>> m_retired;
    std::vector<DocumentView*> m_views;
    DrawObjPropTag m_drawObjProp;
    bool m_autoSave = false;
    bool m_enabledDraw = true;
    bool m_modified = false;
    QString m_folder;
};

}  // namespace sketchkit
