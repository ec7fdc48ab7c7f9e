/*
 * Holds the drawing objects and gives access to the canvases of a drawing document, and tells its
 * views what changed. Objects lie in one list whose order is the drawing order, so lookups by cell
 * search it from the end. Pictures drawn in colours come back into the 8-bit canvas as palette
 * indexes through CopyCanvasForm24Bmp, which asks InCanWriteRgn about each cell it would write.
 * Views are registered but not owned; the update and sync calls pass over the view a change came
 * from. The document also registers with the application's undo manager and must leave it before
 * it is destroyed.
 */
#include "drawing/document/DrawDoc.h"

#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/document/EditView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include "platform/journal/Journal.h"
#include "utility/bitmap/BitmapBounds.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sketchkit {
namespace {

using stitchbed::CanvasInfoTag;

const QString kJournalSource = u".\\DRAWDOC"_qs;

// A picture whose rows hold 32-bit colours, read as they are.
bool holdsStraightColours(const QImage& picture) {
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
}

// A row of a 32-bit picture, whose rows are 4-byte aligned.
const QRgb* colourRow(const QImage& colours, int y) {
    return reinterpret_cast<const QRgb*>(colours.constScanLine(y));
}

// Returns the picture itself when it fits, which shares its pixels and costs no copy. A failed
// conversion gives a null image, so callers check the result.
QImage asColours(const QImage& picture) {
    return holdsStraightColours(picture) ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

// The first x from `x` below `end` where the colours of `a` and `b` differ;
// `end` for none. A stroke changes few of the pixels of its box: the equal
// ones are passed over eight at a time where the machine can.
int nextChange(const QRgb* a, const QRgb* b, int x, int end) {
#if defined(__SSE2__)
    // An unaligned load, because x can be any pixel of the row.
    const auto load = [](const QRgb* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    // The mask has one bit for each of 16 bytes. The two comparisons of four pixels are joined
    // first, so all 16 bits are set only when all eight pixels agree.
    constexpr int kAllSame = 0xFFFF;
    // The bound keeps the loads inside the row. A block that differs ends the loop without moving
    // x, and the plain loop below then finds the exact pixel; it also handles the last pixels when
    // fewer than eight are left.
    for (; x + 8 <= end; x += 8) {
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(load(a + x), load(b + x)),
                                           _mm_cmpeq_epi32(load(a + x + 4), load(b + x + 4)));
        if (_mm_movemask_epi8(same) != kAllSame) {
            break;
        }
    }
#endif
    while (x < end && a[x] == b[x]) {
        ++x;
    }
    return x;
}

// The right and bottom edges lie outside: cell (3, 5) becomes 3, 5, 4, 6.
platform::Rect cellAt(QPoint cell) {
    return {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1};
}

}  // namespace

CDrawDoc::CDrawDoc() {
    RegisterUndo();
}

CDrawDoc::~CDrawDoc() {
    dropUndoQueue();
}

bool CDrawDoc::OnNewDocument() {
    // Registers again because OnCloseDocument may have taken this document out of the undo manager
    // since it was constructed.
    RegisterUndo();
    return true;
}

bool CDrawDoc::OnOpenDocument(const QString& path) {
    RegisterUndo();
    if (!ReadDocument(path)) {
        return false;
    }
    // Reached only after a successful read, so a failed one keeps the old folder. The current
    // directory belongs to the whole process, not just to this document.
    m_folder = QFileInfo(path).absolutePath();
    QDir::setCurrent(m_folder);
    // Comes after the read, so that a change flagged while reading does not leave a freshly opened
    // document modified.
    SetModifiedFlag(false);
    return true;
}

void CDrawDoc::OnCloseDocument() {
    dropUndoQueue();
}

void CDrawDoc::dropUndoQueue() {
    CUndoManager& undo = CSketchkitApp::instance().GetUndoManager();
    // The actions go while the document is still registered; after Unregister the manager no
    // longer knows it.
    undo.RemoveAllActions(this);
    undo.Unregister(this);
}

// Reads nothing and reports failure; with this body OnOpenDocument returns false before it touches
// the folder.
bool CDrawDoc::ReadDocument(const QString& /*path*/) {
    return false;
}

void CDrawDoc::RegisterUndo() {
    // A notification of the undo manager marks the document as modified. The callback holds a bare
    // `this`, which is why the destructor has to unregister.
    CSketchkitApp::instance().GetUndoManager().Register(
        this, [this](const UndoNotifyInfo& /*info*/) { SetModifiedFlag(true); });
}

// Null stands for no colour items: GetPalette then gives an empty ItemPalette, GetItemColor leaves
// its colour alone and CopyCanvasForm24Bmp refuses.
stitchbed::ColorItemMap* CDrawDoc::GetColorItemDefMap(const QString& /*viewType*/) {
    return nullptr;
}

int CDrawDoc::GetMachineType() {
    return 0;
}

stitchbed::CStitchbedType* CDrawDoc::GetStitchbed() {
    return nullptr;
}

// The canvas stays owned by the list. Null comes back without a list, for a negative index and for
// one past the end, and callers here rely on that instead of checking the index themselves.
CanvasInfoTag* CDrawDoc::GetCanvasInfo(int index) const {
    if (!m_pCanvases || index < 0 || static_cast<std::size_t>(index) >= m_pCanvases->size()) {
        return nullptr;
    }
    return std::next(m_pCanvases->begin(), index)->get();
}

CanvasInfoTag* CDrawDoc::GetCanvasInfo(const QString& viewType) const {
    if (!m_pCanvases) {
        return nullptr;
    }
    const auto found = std::find_if(
        m_pCanvases->begin(), m_pCanvases->end(),
        [&viewType](const auto& canvas) { return canvas && canvas->strViewType == viewType; });
    return found == m_pCanvases->end() ? nullptr : found->get();
}

bool CDrawDoc::GetCanvasInfo(const QString& viewType, CanvasInfoTag*& canvas) const {
    // Cleared first, so that a result of false does not leave an older pointer with the caller.
    // The match goes through isViewType, while the overload above compares the text itself.
    canvas = nullptr;
    if (!m_pCanvases) {
        return false;
    }
    const auto found = std::find_if(
        m_pCanvases->begin(), m_pCanvases->end(),
        [&viewType](const auto& entry) { return entry && entry->isViewType(viewType); });
    if (found == m_pCanvases->end()) {
        return false;
    }
    canvas = found->get();
    return true;
}

QImage* CDrawDoc::GetCanvas(int index) const {
    const CanvasInfoTag* canvas = GetCanvasInfo(index);
    return canvas ? canvas->pBitmap.get() : nullptr;
}

QSize CDrawDoc::GetSize(int index) const {
    const CanvasInfoTag* canvas = GetCanvasInfo(index);
    return canvas ? canvas->szCanvas : QSize(0, 0);
}

QSize CDrawDoc::GetPageSize(int index) const {
    return GetSize(index);
}

platform::Rect CDrawDoc::GetCanvasRect(int index) const {
    const CanvasInfoTag* canvas = GetCanvasInfo(index);
    return canvas ? canvas->rcData : platform::Rect{};
}

QString CDrawDoc::GetPageType(int page, int attach) const {
    const CanvasInfoTag* canvas = GetCanvasInfo(page);
    if (!canvas) {
        return stitchbed::kViewTypeInvalid.toString();
    }
    // A count read from a document may exceed the pages a canvas can hold.
    const int pages = std::min<int>(canvas->nPageCount, CanvasInfoTag::kMaxPages);
    // An attach outside the pages in use, such as -1, means the canvas itself and gives its view
    // type.
    if (attach >= 0 && attach < pages) {
        return canvas->pages[static_cast<std::size_t>(attach)].strPageType;
    }
    return canvas->strViewType;
}

CDrawObj* CDrawDoc::Add(std::unique_ptr<CDrawObj> object, int page, int attach) {
    if (!object) {
        return nullptr;
    }
    // An object that is not ordinary replaces those of its kind on the same page and attach. They
    // have to go before the new one is appended, or it would be removed with them.
    if (!object->IsOrdinaryObject()) {
        RemoveRangeObj(page, attach);
    }
    object->m_pDocument = this;
    object->m_nPage = page;
    object->m_nAttach = attach;
    // The end of the list is the top of the drawing. The document owns the object from here on;
    // the caller gets a pointer to look at.
    return m_objects.emplace_back(std::move(object)).get();
}

// The views are told when the object has left the list but is still alive, so they can still read
// its area. Ownership passes to the caller, and ignoring the result destroys the object.
std::unique_ptr<CDrawObj> CDrawDoc::Remove(const CDrawObj* object) {
    std::unique_ptr<CDrawObj> removed = takeOut(object);
    if (removed) {
        UpdateAllViews(nullptr, UpdateHint::Removed, removed.get());
    }
    return removed;
}

// Tells no view, which lets MoveObject change the order without the object being announced as
// removed.
std::unique_ptr<CDrawObj> CDrawDoc::takeOut(const CDrawObj* object) {
    const auto found = std::find_if(m_objects.begin(), m_objects.end(),
                                    [object](const auto& entry) { return entry.get() == object; });
    if (found == m_objects.end()) {
        return nullptr;
    }
    std::unique_ptr<CDrawObj> removed = std::move(*found);
    m_objects.erase(found);
    return removed;
}

int CDrawDoc::IndexOf(const CDrawObj* object) const {
    int index = 0;
    for (const auto& entry : m_objects) {
        if (entry.get() == object) {
            return index;
        }
        ++index;
    }
    return -1;
}

// Sets only the document and keeps the page and attach the object already carries, unlike Add. An
// index past the end appends: 9 in a list of 3 acts as 3.
CDrawObj* CDrawDoc::Insert(std::unique_ptr<CDrawObj> object, std::size_t index) {
    if (!object) {
        return nullptr;
    }
    object->m_pDocument = this;
    auto place = m_objects.begin();
    std::advance(place, std::min(index, m_objects.size()));
    return m_objects.insert(place, std::move(object))->get();
}

// The index counts in the list without the object: moving A of A, B, C to 1 gives B, A, C. An
// object that is not in the list changes nothing.
void CDrawDoc::MoveObject(const CDrawObj* object, std::size_t index) {
    if (std::unique_ptr<CDrawObj> moved = takeOut(object)) {
        Insert(std::move(moved), index);
    }
}

// Removes the objects that are not ordinary, magic or range alike, from one page and attach. The
// views are told while the object is still in the list.
void CDrawDoc::RemoveRangeObj(int page, int attach) {
    for (auto entry = m_objects.begin(); entry != m_objects.end();) {
        CDrawObj& object = **entry;
        if (object.IsOrdinaryObject() || !object.IsOn(page, attach)) {
            ++entry;
            continue;
        }
        UpdateAllViews(nullptr, UpdateHint::Removed, &object);
        // Kept alive instead of destroyed, so pointers to it held elsewhere do not dangle. The
        // list entry is empty after the move and is erased at once.
        m_retired.push_back(std::move(*entry));
        entry = m_objects.erase(entry);
    }
}

// Searches backwards, as DrawObject paints forwards: where objects overlap, the one painted last
// is found first.
template <typename Match>
CDrawObj* CDrawDoc::topmost(int page, int attach, Match match) const {
    const auto found = std::find_if(m_objects.rbegin(), m_objects.rend(), [&](const auto& object) {
        return object->IsOn(page, attach) && match(*object);
    });
    return found == m_objects.rend() ? nullptr : found->get();
}

CDrawObj* CDrawDoc::GetRangeObject(int page, int attach) const {
    return topmost(page, attach, [](const CDrawObj& object) { return object.IsRangeObject(); });
}

CDrawObj* CDrawDoc::GetMagicObject(int page, int attach) const {
    return topmost(page, attach, [](const CDrawObj& object) { return object.IsMagicObject(); });
}

CDrawObj* CDrawDoc::ObjectAt(QPoint cell, int page, int attach) const {
    return topmost(page, attach, [&cell](const CDrawObj& object) {
        return object.IsOrdinaryObject() && object.Intersects(cellAt(cell));
    });
}

CDrawObj* CDrawDoc::RangeObjectAt(QPoint cell, int page, int attach) const {
    return topmost(page, attach, [&cell](const CDrawObj& object) {
        return object.IsRangeObject() && object.Intersects(cellAt(cell));
    });
}

CDrawObj* CDrawDoc::MagicObjectAt(QPoint cell, int page, int attach) const {
    return topmost(page, attach, [&cell](const CDrawObj& object) {
        return object.IsMagicObject() && object.Intersects(cellAt(cell));
    });
}

int CDrawDoc::GetPageObjectsCount(int page, int attach) const {
    return static_cast<int>(
        std::count_if(m_objects.begin(), m_objects.end(), [&](const auto& object) {
            return object->IsOrdinaryObject() && object->IsOn(page, attach);
        }));
}

CDrawObj* CDrawDoc::FindObjectAfter(const CDrawObj* object) const {
    auto found = std::find_if(m_objects.begin(), m_objects.end(),
                              [object](const auto& entry) { return entry.get() == object; });
    // The first test must come first, as it keeps the increment from stepping past the end. The
    // last object and an unknown one both give null.
    if (found == m_objects.end() || ++found == m_objects.end()) {
        return nullptr;
    }
    return found->get();
}

ItemPalette CDrawDoc::GetPalette(const QString& viewType) {
    const stitchbed::ColorItemMap* items = GetColorItemDefMap(viewType);
    return items ? ItemPalette(*items) : ItemPalette();
}

std::uint8_t CDrawDoc::GetColorIndex(const QString& viewType, QRgb colour) {
    return GetPalette(viewType).indexOf(colour);
}

// Writes `colour` only when the index has an item, so the caller has to put its fallback there
// beforehand.
void CDrawDoc::GetItemColor(std::uint8_t index, QRgb& colour) {
    const stitchbed::ColorItemMap* items = GetColorItemDefMap(QString());
    if (!items) {
        return;
    }
    const auto item = items->find(index);
    if (item != items->end() && item->second) {
        colour = item->second->clrValue;
    }
}

bool CDrawDoc::CopyBitmapColor(const QString& viewType, const QImage& picture, QImage& indexes) {
    if (picture.isNull()) {
        return false;
    }
    const QImage colours = asColours(picture);
    QImage result(picture.size(), QImage::Format_Indexed8);
    // Either image is null when its memory could not be had. `indexes` is assigned only after the
    // last row, so a failure leaves it unchanged.
    if (colours.isNull() || result.isNull()) {
        platform::String_Print(kJournalSource, __LINE__, platform::kJournalError,
                               u"CopyBitmapColor err."_qs);
        return false;
    }
    ItemPalette palette = GetPalette(viewType);
    const int width = colours.width();
    for (int y = 0; y < colours.height(); ++y) {
        uchar* row = result.scanLine(y);
        const QRgb* drawn = colourRow(colours, y);
        for (int x = 0; x < width; ++x) {
            row[x] = palette.indexOf(drawn[x]);
        }
    }
    indexes = std::move(result);
    return true;
}

bool CDrawDoc::CopyCanvasForm24Bmp(QPoint destination, int canvasIndex, const QImage& picture,
                                   const QImage* original) {
    CanvasInfoTag* canvas = GetCanvasInfo(canvasIndex);
    if (!canvas || !canvas->pBitmap || picture.isNull()) {
        return false;
    }
    QImage& bitmap = *canvas->pBitmap;
    const stitchbed::ColorItemMap* items = GetColorItemDefMap(canvas->strViewType);
    const QRect target(destination, picture.size());
    // The picture must lie wholly inside the bitmap, since the loop below writes rows without
    // further bounds checks. The 8-bit format is needed because one byte is written for each cell.
    if (!items || bitmap.format() != QImage::Format_Indexed8 || !bitmap.rect().contains(target)) {
        return false;
    }
    const QImage colours = asColours(picture);
    // An original of another size cannot be compared pixel by pixel and is ignored; the whole
    // picture is then written, as it is without an original.
    const QImage before =
        original != nullptr && original->size() == picture.size() ? asColours(*original) : QImage();
    if (colours.isNull()) {
        return false;
    }
    ItemPalette palette(*items);
    const int width = colours.width();
    for (int y = 0; y < colours.height(); ++y) {
        const int cellY = target.top() + y;
        uchar* row = bitmap.scanLine(cellY);
        const QRgb* drawn = colourRow(colours, y);
        const QRgb* earlier = before.isNull() ? nullptr : colourRow(before, y);
        for (int x = 0; x < width; ++x) {
            // Only pixels that differ from the original are written, so untouched cells keep their
            // index even when their colour would map to another. With the first change at 40, x
            // jumps from 0 to 40, that cell is written, and the search goes on from 41.
            if (earlier != nullptr) {
                x = nextChange(earlier, drawn, x, width);
                if (x == width) {
                    break;
                }
            }
            const int cellX = target.left() + x;
            if (InCanWriteRgn(canvas, cellX, cellY)) {
                row[cellX] = palette.indexOf(drawn[x]);
            }
        }
    }
    return true;
}

bool CDrawDoc::InCanWriteRgn(const CanvasInfoTag* canvas, int x, int y) {
    if (!canvas) {
        return false;
    }
    // Only the exact spelling marks the function-line canvas here.
    if (canvas->strViewType == stitchbed::kViewTypeFuncLine) {
        const auto items = canvas->funcItemsInUse();
        return std::any_of(items.begin(), items.end(), [x, y](const stitchbed::FuncLineItem& item) {
            // Each column has its own depth, so a cell counts as writable if it lies between left
            // and right of some column and above that column's bottom.
            return item.rcColumn.left <= x && x < item.rcColumn.right && y < item.rcColumn.bottom;
        });
    }
    // Only the right and bottom edges are compared, both exclusive: with a right edge of 50, x =
    // 49 passes and 50 does not. CopyCanvasForm24Bmp has already kept x and y inside the bitmap.
    return x < canvas->rcData.right && y < canvas->rcData.bottom;
}

void CDrawDoc::DrawLayer(QPainter& painter, int page, const platform::Rect& cells) const {
    const QImage* canvas = GetCanvas(page);
    if (canvas == nullptr || cells.isEmpty()) {
        return;
    }
    painter.save();
    painter.setOpacity(0.5);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The part named by `cells` lands at the painter's origin, so the caller has to translate the
    // painter. Smoothing is off to keep the edges of the cells sharp.
    painter.drawImage(QPoint(0, 0), *canvas, cells.toQRect());
    painter.restore();
}

void CDrawDoc::DrawObject(QPainter& painter, const DocumentView* view, int page) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& object : m_objects) {
        if (object->GetPageIndex() != page) {
            continue;
        }
        // The overlay holds the shielded cells of the canvas under this object. Painted straight
        // after the object, it makes them show through again; the next object gets its own.
        const std::optional<ShieldOverlay> shield =
            GetShieldBitmap(view, page, object->GetRect(), true);
        object->Draw(painter);
        if (shield) {
            painter.drawImage(QPoint(shield->place.left, shield->place.top), shield->image);
        }
    }
}

// With single copy switched on, ordinary objects get no tracker at all. Otherwise one object may
// be drawn twice: as selected, if this view is active and has it selected, and as an outline, if
// it is not ordinary or has a result.
void CDrawDoc::DrawTracker(QPainter& painter, EditView& view, int page, bool viewActive) const {
    const bool objectMode = GetDrawParameters(DrawSingleCopy) == 0;
    const ObjectRefs& selection = view.GetSelection();
    for (const auto& entry : m_objects) {
        CDrawObj& object = *entry;
        if (object.GetPageIndex() != page || (object.IsOrdinaryObject() && !objectMode)) {
            continue;
        }
        if (viewActive &&
            std::find(selection.begin(), selection.end(), &object) != selection.end()) {
            object.DrawTracker(painter, CDrawObj::TrackerState::Selected, view);
        }
        if (!object.IsOrdinaryObject() || object.HasResult()) {
            object.DrawTracker(painter, CDrawObj::TrackerState::Outline, view);
        }
    }
}

void CDrawDoc::DrawCanvas(QPainter& painter, const QRect& target, int page) const {
    const CanvasInfoTag* canvas = GetCanvasInfo(page);
    if (!canvas || !canvas->pBitmap || target.isEmpty()) {
        return;
    }
    platform::Rect used = canvas->rcData;
    if (!handykit::GetBitmapRect(*canvas->pBitmap, used)) {
        return;
    }
    const QImage cells = canvas->pBitmap->copy(used.toQRect());
    // Fits the cells into the target without distorting them and centres them: 100 x 50 cells in a
    // 200 x 200 target are drawn 200 x 100.
    QRect fitted(QPoint(), cells.size().scaled(target.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(target.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(fitted, cells);
    painter.restore();
}

std::optional<CDrawDoc::ShieldOverlay> CDrawDoc::GetShieldBitmap(const DocumentView* view, int page,
                                                                 platform::Rect cells,
                                                                 bool grow) const {
    const QImage* canvas = GetCanvas(page);
    if (view == nullptr || !m_drawObjProp.shield || canvas == nullptr) {
        return std::nullopt;
    }
    const std::vector<QRgb> shielded = view->GetShieldColor();
    if (shielded.empty()) {
        return std::nullopt;
    }
    platform::Rect area = cells.normalized();
    if (grow) {
        // One cell more on each side, but not beyond the data area of the canvas.
        area = platform::Rect{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1}
                   .intersected(GetCanvasRect(page));
    }
    // copy() makes a picture of its own, so clearing pixels below does not touch the canvas. The
    // format needs an alpha channel for that.
    QImage overlay = canvas->copy(area.toQRect()).convertToFormat(QImage::Format_ARGB32);
    bool any = false;
    const int width = overlay.width();
    for (int y = 0; y < overlay.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The comparison includes the alpha byte, so a shielded colour has to match in all
            // four bytes.
            if (std::find(shielded.begin(), shielded.end(), row[x]) != shielded.end()) {
                any = true;
            } else {
                // Clears only the alpha, which makes the pixel transparent: 0xFF102030 becomes
                // 0x00102030.
                row[x] &= 0x00FFFFFFu;
            }
        }
    }
    // Without a shielded cell in the area there is nothing to paint back, and the caller skips the
    // overlay.
    if (!any) {
        return std::nullopt;
    }
    return ShieldOverlay{std::move(overlay), area};
}

void CDrawDoc::SyncZoom(float zoom, DocumentView* source) {
    for (DocumentView* view : m_views) {
        if (view != source) {
            view->SyncToZoom(zoom);
        }
    }
}

void CDrawDoc::SyncScroll(QPoint position, DocumentView* source) {
    // Each axis follows only where the sizes agree: with a source of 50 x 100 cells, a view of 50
    // x 80 takes x but not y. Without a source the size is the invalid -1 x -1, which no real
    // canvas matches.
    const QSize cells = source != nullptr ? source->PageCells() : QSize();
    for (DocumentView* view : m_views) {
        if (view == source) {
            continue;
        }
        const QSize own = view->PageCells();
        const std::optional<int> x =
            own.width() == cells.width() ? std::optional(position.x()) : std::nullopt;
        const std::optional<int> y =
            own.height() == cells.height() ? std::optional(position.y()) : std::nullopt;
        if (x || y) {
            view->SyncToScroll(x, y);
        }
    }
}

void CDrawDoc::SyncCross(QPoint client, DocumentView* source) {
    // The cross line is horizontal, so only the number of rows has to agree; the widths may
    // differ.
    const int rows = source != nullptr ? source->PageCells().height() : 0;
    for (DocumentView* view : m_views) {
        if (view != source && view->PageCells().height() == rows) {
            view->SyncToCross(client);
        }
    }
}

void CDrawDoc::SyncRefresh(DocumentView* source) {
    for (DocumentView* view : m_views) {
        if (view != source) {
            view->Refresh();
        }
    }
}

void CDrawDoc::AddView(DocumentView* view) {
    // A view added twice would hear each update twice, so the second call is ignored.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
    }
}

void CDrawDoc::RemoveView(DocumentView* view) {
    // Must be called before the view is destroyed, as the list holds plain pointers. A view that
    // is not in the list is no error.
    std::erase(m_views, view);
}

void CDrawDoc::UpdateAllViews(DocumentView* sender, UpdateHint hint, CDrawObj* object) {
    // Walks the list itself and not a copy, so OnUpdate must not register or unregister a view.
    for (DocumentView* view : m_views) {
        if (view != sender) {
            view->OnUpdate(sender, hint, object);
        }
    }
}

void CDrawDoc::UpdateAllViews(DocumentView* sender, UpdateHint hint, const ObjectRefs& objects) {
    for (DocumentView* view : m_views) {
        if (view != sender) {
            // The address given here is never null, so views do not take it for their own
            // selection. It points to the caller's list and is good only during the call.
            view->OnUpdateObjects(sender, hint, &objects);
        }
    }
}

// Animates the objects of this page whatever their attach; the others stand still until a view of
// their page calls.
void CDrawDoc::OnTimer(CNetworkView& view, int page) {
    for (const auto& object : m_objects) {
        if (object->GetPageIndex() == page) {
            object->Animate(view);
        }
    }
}

}  // namespace sketchkit
