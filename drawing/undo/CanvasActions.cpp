/*
 * Carries out the undoable edits that change the cells of a page canvas: embedding drawn objects,
 * writing pictures, clearing, recolouring, mirroring and resizing. Do, Undo and Redo call the
 * CMAction step first, then change the canvas and have the document update its views. To be
 * undone, an edit either holds a copy of the old cells, taken before the first write, or applies
 * its own inverse, as mirroring does. Embedding is split: Do lists the object while it is being
 * drawn, and Finish saves and writes the cells. Edits made of several overlapping pieces unwind
 * them in reverse order, since a later piece's copy contains what the earlier ones wrote.
 */
#include "drawing/undo/CanvasActions.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/undo/ActionTypes.h"
#include "drawing/undo/CanvasCells.h"
#include "drawing/undo/ObjectActions.h"
#include "machinebase/StitchbedType.h"
#include "settings/boxes/Message.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/MirrorSettings.h"

#include <algorithm>
#include <numeric>

namespace sketchkit {
namespace {

using canvascells::DrawIntoCanvas;
using canvascells::EmbedRect;
using canvascells::RestoreArea;
using canvascells::SaveArea;

// Pair n of the mirror settings is read from parameters 100 + n and 200 + n, so a count above 100
// would make the two ranges overlap.
constexpr int kMirrorPairs = 100;

// Decides whether an object stays in the document's list once it has become cells. The setting is
// read at each call, so it can differ between the making and the finishing of an edit.
bool objectsStayListed() {
    return GetDrawParameters(DrawEnabledEmbed) != 0;
}

// Counts whole scan lines including their padding: an 8-bit picture of 5 by 10 cells takes 8 bytes
// a row, so 80 bytes.
std::size_t imageBytes(const QImage& image) {
    return image.isNull() ? 0 : static_cast<std::size_t>(image.sizeInBytes());
}

QPoint topLeft(const platform::Rect& rect) {
    return {rect.left, rect.top};
}

// Redraws what an edit of cells changed.
void cellsChanged(CDrawDoc& document, CDrawObj* object) {
    document.UpdateAllViews(nullptr, UpdateHint::Object, object);
    document.UpdateAllViews(nullptr, UpdateHint::AttachView);
}

}  // namespace

// The object may be null. One that is to leave the list when it is embedded gets no tracker.
CAddEmbedAction::CAddEmbedAction(EditView& view, int type, std::unique_ptr<CDrawObj> object)
    : CMAction(view, type), m_object(std::move(object)) {
    if (m_object.get() != nullptr && !objectsStayListed()) {
        m_object.get()->SetShowTracker(false);
    }
}

// No cells change here. The object is merely listed and selected so that it can still be shaped;
// the canvas is written in Finish.
void CAddEmbedAction::Do() {
    CMAction::Do();
    m_object.List(GetDocument(), GetPageIndex(), GetAttachIndex());
    GetView().Select(m_object.get(), false);
}

// The cells are saved and written before the base class completes the edit, so an edit that counts
// as finished can already be undone.
void CAddEmbedAction::Finish() {
    Embed();
    CMAction::Finish();
}

void CAddEmbedAction::Embed() {
    CDrawObj* object = m_object.get();
    if (object == nullptr) {
        return;
    }
    object->EndMove();
    CDrawDoc& document = GetDocument();
    // The object is still needed after this for its rectangle and for drawing, so m_object must
    // keep it alive when it is unlisted.
    if (!objectsStayListed()) {
        m_object.Unlist(document);
    }
    if (const QImage* canvas = document.GetCanvas(GetPageIndex())) {
        m_rect = EmbedRect(*object, canvas->size());
        // With an empty rectangle nothing is saved, and WriteCells tests the rectangle again, so a
        // later Redo writes nothing either.
        if (!m_rect.isEmpty()) {
            // The copy has to come before WriteCells; afterwards the old codes under the object
            // would be gone.
            m_saved = SaveArea(*canvas, m_rect);
            WriteCells();
        }
    }
    cellsChanged(document, object);
}

// Shared by Embed and Redo. It relies on m_rect from Embed and does not touch m_saved, so the copy
// made at the first embedding serves each later Undo.
void CAddEmbedAction::WriteCells() {
    CDrawObj& object = *m_object.get();
    stitchbed::CanvasInfoTag* canvas = GetDocument().GetCanvasInfo(GetPageIndex());
    if (canvas == nullptr || !canvas->pBitmap || m_rect.isEmpty()) {
        return;
    }
    // An object that brings its own cells copies them straight into the bitmap, while others are
    // drawn into the embed rectangle.
    if (object.CopiesItsCells()) {
        object.CopyToBitmap(*canvas->pBitmap, canvascells::IsFunctionLine(*canvas));
    } else {
        DrawIntoCanvas(GetDocument(), GetPageIndex(), m_rect, object, &GetView());
    }
}

void CAddEmbedAction::Undo() {
    CMAction::Undo();
    CDrawDoc& document = GetDocument();
    RestoreArea(document, GetPageIndex(), m_saved, topLeft(m_rect));
    // Reverses the EndMove made when embedding; Redo calls EndMove again before it writes the
    // cells, so that the object is drawn in its finished state.
    m_object.get()->CancelMove();
    m_object.Unlist(document);
    cellsChanged(document, m_object.get());
}

void CAddEmbedAction::Redo() {
    CMAction::Redo();
    m_object.get()->EndMove();
    WriteCells();
    cellsChanged(GetDocument(), m_object.get());
}

std::size_t CAddEmbedAction::GetMemorySize() const {
    return imageBytes(m_saved);
}

CEmbedAction::CEmbedAction(EditView& view, int type) : CMAction(view, type) {}

CEmbedAction::~CEmbedAction() = default;

// Draws the page's objects into the canvas in list order, then removes them through a nested
// delete edit that Undo and Redo reuse.
void CEmbedAction::Do() {
    CMAction::Do();
    CDrawDoc& document = GetDocument();
    const int page = GetView().GetPageIndex();
    ObjectRefs objects;
    // The objects are gathered first, so the document's list is no longer being walked when the
    // delete edit changes it.
    for (const auto& object : document.GetObjects()) {
        if (object->GetPageIndex() == page) {
            objects.push_back(object.get());
        }
    }
    // On a page without objects m_delete stays null and m_saved empty, which is why Undo and Redo
    // test m_delete.
    if (objects.empty()) {
        document.UpdateAllViews(nullptr, UpdateHint::AttachView);
        return;
    }
    const QImage* canvas = document.GetCanvas(page);
    for (CDrawObj* object : objects) {
        const platform::Rect rect =
            canvas != nullptr ? EmbedRect(*object, canvas->size()) : platform::Rect{};
        if (rect.isEmpty()) {
            continue;
        }
        // Each area is saved just before its object is drawn, so it includes objects drawn
        // earlier. If one object turns a cell from 0 to 3 and the next turns it to 5, the copies
        // hold 0 and then 3; restoring 3 first and 0 last brings back the original.
        m_saved.push_back({SaveArea(*canvas, rect), rect});
        DrawIntoCanvas(document, page, rect, *object, nullptr);
    }
    m_delete = std::make_unique<CDeleteAction>(GetView(), kDeleteActionType, objects, false);
    m_delete->Apply();
    document.UpdateAllViews(nullptr, UpdateHint::AttachView);
}

void CEmbedAction::Undo() {
    CMAction::Undo();
    CDrawDoc& document = GetDocument();
    // Latest first, so that where objects overlap the oldest cells come back.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        RestoreArea(document, GetView().GetPageIndex(), saved->cells, topLeft(saved->rect));
    }
    // The delete edit brings the objects back once the cells beneath them are restored. It is null
    // when Do found nothing to embed.
    if (m_delete) {
        m_delete->Undo();
    }
    document.UpdateAllViews(nullptr, UpdateHint::AttachView);
}

void CEmbedAction::Redo() {
    CMAction::Redo();
    CDrawDoc& document = GetDocument();
    if (m_delete) {
        const int page = GetView().GetPageIndex();
        const QImage* canvas = document.GetCanvas(page);
        // The delete edit still knows the objects, so they are drawn again from there. The copies
        // in m_saved are not retaken, as those made by Do still describe the canvas before the
        // edit.
        for (CDrawObj* object : m_delete->GetObjects()) {
            const platform::Rect rect =
                canvas != nullptr ? EmbedRect(*object, canvas->size()) : platform::Rect{};
            DrawIntoCanvas(document, page, rect, *object, nullptr);
        }
        m_delete->Apply();
    }
    document.UpdateAllViews(nullptr, UpdateHint::AttachView);
}

// Adds up the saved cells; the objects held by the delete edit are not counted.
std::size_t CEmbedAction::GetMemorySize() const {
    return std::accumulate(
        m_saved.begin(), m_saved.end(), std::size_t{0},
        [](std::size_t sum, const SavedArea& area) { return sum + imageBytes(area.cells); });
}

CRowColAction::CRowColAction(EditView& view, int type) : CMAction(view, type) {}

CRowColAction::~CRowColAction() = default;

// Add the parts before Do, which runs those present at that time. They take this edit's type, and
// each keeps the view it was given.
void CRowColAction::Add(EditView& view, std::unique_ptr<CDrawObj> object) {
    m_parts.push_back(std::make_unique<CAddEmbedAction>(view, GetType(), std::move(object)));
}

void CRowColAction::Do() {
    CMAction::Do();
    for (const auto& part : m_parts) {
        part->Do();
    }
}

void CRowColAction::Undo() {
    CMAction::Undo();
    // Latest first, so that where parts overlap the oldest cells come back.
    for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part) {
        (*part)->Undo();
    }
}

void CRowColAction::Redo() {
    CMAction::Redo();
    for (const auto& part : m_parts) {
        part->Redo();
    }
}

// A part saves and writes its cells before the next one starts, so a later part's copy includes
// the cells of earlier ones. Undo depends on this when it goes backwards through the parts.
void CRowColAction::Finish() {
    for (const auto& part : m_parts) {
        part->Finish();
    }
    CMAction::Finish();
}

// The first part's object stands for the whole edit; without parts there is none.
CDrawObj* CRowColAction::GetObject() const {
    return m_parts.empty() ? nullptr : m_parts.front()->GetObject();
}

std::size_t CRowColAction::GetMemorySize() const {
    return std::accumulate(
        m_parts.begin(), m_parts.end(), std::size_t{0},
        [](std::size_t sum, const auto& part) { return sum + part->GetMemorySize(); });
}

// Both pictures come from the caller and the canvas is not read here, so `before` must match the
// cells at `rect` or Undo will not restore them.
CBitmapAction::CBitmapAction(EditView& view, int type, const platform::Rect& rect, QImage before,
                             QImage after)
    : CMAction(view, type), m_rect(rect), m_before(std::move(before)), m_after(std::move(after)) {}

void CBitmapAction::Do() {
    CMAction::Do();
    RestoreArea(GetDocument(), GetPageIndex(), m_after, topLeft(m_rect));
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

void CBitmapAction::Undo() {
    CMAction::Undo();
    RestoreArea(GetDocument(), GetPageIndex(), m_before, topLeft(m_rect));
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

void CBitmapAction::Redo() {
    CMAction::Redo();
    RestoreArea(GetDocument(), GetPageIndex(), m_after, topLeft(m_rect));
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

// Both pictures are kept for the life of the edit, so it costs about twice what an edit that saves
// just the old cells does.
std::size_t CBitmapAction::GetMemorySize() const {
    return imageBytes(m_before) + imageBytes(m_after);
}

// The cells are saved at construction, not in Do, so make the edit before anything changes them.
// On a canvas 100 cells wide, a rectangle from 90 to 120 is cut to 90 to 100. Without a canvas
// m_saved stays null.
CSavedAreaAction::CSavedAreaAction(EditView& view, int type, const platform::Rect& rect)
    : CMAction(view, type), m_rect(rect.normalized()) {
    if (const QImage* canvas = GetDocument().GetCanvas(GetPageIndex())) {
        m_rect = m_rect.intersected({0, 0, canvas->width(), canvas->height()});
        m_saved = SaveArea(*canvas, m_rect);
    }
}

// Do and Redo both run the subclass's Apply, which must therefore give the same result when it is
// repeated after an Undo.
void CSavedAreaAction::Do() {
    CMAction::Do();
    Apply();
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

void CSavedAreaAction::Undo() {
    CMAction::Undo();
    RestoreArea(GetDocument(), GetPageIndex(), m_saved, topLeft(m_rect));
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

void CSavedAreaAction::Redo() {
    CMAction::Redo();
    Apply();
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

std::size_t CSavedAreaAction::GetMemorySize() const {
    return imageBytes(m_saved);
}

// The colour is taken when the edit is made, so Redo clears to the same colour even if the view's
// colour 0 has changed since. Alpha is forced to 255 to make the fill opaque.
CClearAction::CClearAction(EditView& view, int type, const platform::Rect& rect)
    : CSavedAreaAction(view, type, rect), m_clearColour(view.GetRGB_Color0()) {
    m_clearColour.setAlpha(255);
}

void CClearAction::Apply() {
    // A null copy means there was no canvas to save from, so there is nothing to clear. Otherwise
    // its size gives that of the clipped area.
    if (!GetSaved().isNull()) {
        QImage cleared(GetSaved().size(), QImage::Format_ARGB32);
        cleared.fill(m_clearColour);
        GetDocument().CopyCanvasForm24Bmp(topLeft(GetArea()), GetPageIndex(), cleared);
    }
}

CClearColorBlockAction::CClearColorBlockAction(EditView& view, int type, const platform::Rect& rect,
                                               const QRegion& region)
    : CSavedAreaAction(view, type, rect), m_region(region) {}

// Writes code 0 directly into the canvas, one byte per cell. The region is tested in canvas
// coordinates, not relative to the rectangle.
void CClearColorBlockAction::Apply() {
    QImage* canvas = GetDocument().GetCanvas(GetPageIndex());
    if (canvas == nullptr) {
        return;
    }
    // The canvas may have been given another size since the step was made.
    const platform::Rect area = GetArea().intersected({0, 0, canvas->width(), canvas->height()});
    for (int y = area.top; y < area.bottom; ++y) {
        uchar* row = canvas->scanLine(y);
        for (int x = area.left; x < area.right; ++x) {
            if (m_region.contains(QPoint(x, y))) {
                row[x] = 0;
            }
        }
    }
}

// Saves the cells and lists the codes that occur in the scope, so that the replacement table can
// be filled in before Do.
CChgClrAction::CChgClrAction(EditView& view, const platform::Rect& rect, Scope scope)
    : CMAction(view, 61518), m_scope(scope) {
    CDrawDoc& document = GetDocument();
    m_data = document.GetCanvasRect(GetPageIndex()).normalized();
    m_rect = rect.normalized().intersected(m_data);
    const QImage* canvas = document.GetCanvas(GetPageIndex());
    if (canvas == nullptr) {
        return;
    }
    // Inside keeps just the rectangle, while the other scopes copy the whole canvas. SavedCode and
    // Undo must follow the same choice, or they would read and write shifted cells.
    m_saved = scope == Scope::Inside ? SaveArea(*canvas, m_rect) : canvas->copy();
    const platform::Rect bounds = ScopeBounds();
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            if (InScope(x, y)) {
                const std::uint8_t code = SavedCode(x, y);
                // try_emplace ignores codes already listed, so a code has one entry however many
                // cells use it. It starts as its own replacement, which leaves the cells
                // unchanged.
                m_replacements.try_emplace(code, Replacement{code, true});
            }
        }
    }
}

platform::Rect CChgClrAction::ScopeBounds() const {
    return m_scope == Scope::Inside ? m_rect : m_data;
}

// Right and bottom are exclusive: in a rectangle from column 2 to 5, column 5 already counts as
// outside. The rectangle matters here just for OutsideInData; Inside is limited by ScopeBounds
// instead.
bool CChgClrAction::InScope(int x, int y) const {
    const bool inRect =
        x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
    return m_scope != Scope::OutsideInData || !inRect;
}

// Call it for cells within ScopeBounds, as nothing is checked here. For Inside with the
// rectangle's corner at (10, 4), canvas cell (12, 5) is column 2 of row 1 in the copy.
std::uint8_t CChgClrAction::SavedCode(int x, int y) const {
    if (m_scope == Scope::Inside) {
        return m_saved.constScanLine(y - m_rect.top)[x - m_rect.left];
    }
    return m_saved.constScanLine(y)[x];
}

// A code without an entry stays as it is, and a kept entry gives its replacement directly. For an
// entry that is not kept, the nearest kept colour is looked up.
std::uint8_t CChgClrAction::Recoloured(std::uint8_t code) {
    const auto entry = m_replacements.find(code);
    if (entry == m_replacements.end()) {
        return code;
    }
    if (entry->second.keep) {
        return entry->second.code;
    }
    // Built on first need and then reused, so changes to the replacements after that no longer
    // affect codes that are not kept.
    if (!m_nearest) {
        // The kept replacements' colours, and for each code the nearest of them.
        CDrawDoc& document = GetDocument();
        const QString viewType = document.GetPageType(GetPageIndex(), -1);
        const stitchbed::ColorItemMap* items = document.GetColorItemDefMap(viewType);
        stitchbed::ColorItemMap kept;
        for (const auto& [from, replacement] : m_replacements) {
            if (!replacement.keep || items == nullptr) {
                continue;
            }
            // Only replacements with a colour definition can stand in for others; a code unknown
            // to the page's colour map is passed over.
            if (const auto item = items->find(replacement.code); item != items->end()) {
                kept[replacement.code] =
                    std::make_unique<stitchbed::ColorItemDefineTag>(*item->second);
            }
        }
        ItemPalette nearest(kept);
        m_nearest.emplace();
        for (const auto& [from, replacement] : m_replacements) {
            if (items == nullptr) {
                break;
            }
            // The colour compared is that of the replacement code, not of the original one. If
            // code 7 is set to 9 and not kept, the colour of 9 is matched against the kept
            // colours.
            if (const auto item = items->find(replacement.code); item != items->end()) {
                (*m_nearest)[from] = nearest.indexOf(item->second->clrValue);
            }
        }
    }
    const auto found = m_nearest->find(code);
    return found != m_nearest->end() ? found->second : code;
}

void CChgClrAction::Do() {
    CMAction::Do();
    Recolour();
}

void CChgClrAction::Redo() {
    CMAction::Redo();
    Recolour();
}

// Reads from the saved copy and writes to the canvas, so the result does not depend on the current
// cells. Exchanging codes 1 and 2 therefore works in one pass, and Redo gives the same cells as
// Do.
void CChgClrAction::Recolour() {
    if (QImage* canvas = GetDocument().GetCanvas(GetPageIndex());
        canvas != nullptr && !m_saved.isNull()) {
        // The canvas may have been given another size since the step was made.
        const platform::Rect bounds =
            ScopeBounds().intersected({0, 0, canvas->width(), canvas->height()});
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            uchar* row = canvas->scanLine(y);
            for (int x = bounds.left; x < bounds.right; ++x) {
                if (InScope(x, y)) {
                    row[x] = Recoloured(SavedCode(x, y));
                }
            }
        }
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

void CChgClrAction::Undo() {
    CMAction::Undo();
    if (QImage* canvas = GetDocument().GetCanvas(GetPageIndex()); canvas != nullptr) {
        // The copy goes back to where it was taken from: the rectangle's corner for Inside, the
        // canvas origin for the other scopes.
        const QPoint at = m_scope == Scope::Inside ? topLeft(m_rect) : QPoint(0, 0);
        RestoreArea(m_saved, *canvas, at, false);
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

std::size_t CChgClrAction::GetMemorySize() const {
    return imageBytes(m_saved);
}

// Searches the saved copy, so original codes are still found after recolouring. From the bottom,
// rows 4 to 10 are visited as 9, 8 and so on down to 4, but columns run left to right either way.
std::optional<QPoint> CChgClrAction::FindColorPoint(std::uint8_t code, bool fromTop) const {
    if (m_saved.isNull()) {
        return std::nullopt;
    }
    const platform::Rect bounds = ScopeBounds();
    for (int step = 0; step < bounds.height(); ++step) {
        const int y = fromTop ? bounds.top + step : bounds.bottom - 1 - step;
        for (int x = bounds.left; x < bounds.right; ++x) {
            if (InScope(x, y) && SavedCode(x, y) == code) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// The swap setting and the pairs are read once, so Undo and Redo mirror with the same codes even
// if the settings change in between.
CMirrorAction::CMirrorAction(EditView& view, int type, const platform::Rect& rect, int mode)
    : CMAction(view, type), m_rect(rect), m_mode(mode), m_swap(GetHoriMirrorParameters(0) != 0) {
    // The first pair that holds a code gives its partner, as everywhere a
    // code is mirrored, so that mirroring twice restores every cell.
    for (int pair = 0; pair < kMirrorPairs; ++pair) {
        // Pair 4 comes from parameters 104 and 204. With the values 3 and 5 it enters both 3 to 5
        // and 5 to 3, unless an earlier pair already holds that code.
        const auto a = static_cast<std::uint8_t>(GetHoriMirrorParameters(100 + pair));
        const auto b = static_cast<std::uint8_t>(GetHoriMirrorParameters(200 + pair));
        m_pairs.try_emplace(a, b);
        m_pairs.try_emplace(b, a);
    }
}

void CMirrorAction::Do() {
    CMAction::Do();
    Mirror();
}

// Mirroring a second time takes the place of saved cells, so this edit reports no memory. It
// relies on a swapped code swapping back to itself.
void CMirrorAction::Undo() {
    CMAction::Undo();
    Mirror();
}

void CMirrorAction::Redo() {
    CMAction::Redo();
    Mirror();
}

std::uint8_t CMirrorAction::Swapped(std::uint8_t code) const {
    if (!m_swap) {
        return code;
    }
    const auto partner = m_pairs.find(code);
    return partner != m_pairs.end() ? partner->second : code;
}

void CMirrorAction::Mirror() {
    CDrawDoc& document = GetDocument();
    QImage* canvas = document.GetCanvas(GetPageIndex());
    // Clipped anew on each run, so the area stays on the canvas at its present size.
    const platform::Rect area =
        m_rect.normalized().intersected(document.GetCanvasRect(GetPageIndex()).normalized());
    if (canvas == nullptr || area.isEmpty()) {
        return;
    }
    const auto width = static_cast<int>(area.width());
    if (m_mode == 0) {
        for (int y = area.top; y < area.bottom; ++y) {
            uchar* row = canvas->scanLine(y) + area.left;
            // Exchanges the cells from both ends in place: with a width of 5, cell 0 swaps with 4
            // and 1 with 3. The left code is held back because its cell is overwritten first.
            for (int j = 0; j < width / 2; ++j) {
                const std::uint8_t left = Swapped(row[j]);
                row[j] = Swapped(row[width - 1 - j]);
                row[width - 1 - j] = left;
            }
            // The middle cell of an odd width has no partner to change places with, but its code
            // must still pass through the colour pairs.
            if (width % 2 == 1) {
                row[width / 2] = Swapped(row[width / 2]);
            }
        }
    } else if (m_mode == 1) {
        // Exchanges whole row segments without swapping codes. For rows 2 to 7, exclusive, 2
        // trades with 6 and 3 with 5, while row 4 stays.
        for (int top = area.top, bottom = area.bottom - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(canvas->scanLine(top) + area.left,
                             canvas->scanLine(top) + area.left + width,
                             canvas->scanLine(bottom) + area.left);
        }
    }
    document.UpdateAllViews(nullptr, UpdateHint::Redraw);
}

CModifySizeAction::CModifySizeAction(EditView& view, QPoint anchor, QSize change)
    : CMAction(view, 103), m_anchor(anchor), m_change(change) {}

// Static, so that it can be asked before an edit is made. Without a machine type there is no
// refusal and the change is allowed.
bool CModifySizeAction::Allows(CDrawDoc& document, QSize change) {
    const stitchbed::CStitchbedType* machine = document.GetStitchbed();
    const std::optional<QString> refusal =
        machine != nullptr ? machine->CanvasSizeRefusal(change) : std::nullopt;
    if (refusal) {
        prefsmith::Message(*refusal, {}, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
    }
    return !refusal;
}

void CModifySizeAction::Do() {
    CMAction::Do();
    // A negative change in either direction cuts cells off, so (10, -5) saves the canvases too.
    // Pure growth loses nothing and leaves m_saved empty.
    if (m_change.width() < 0 || m_change.height() < 0) {
        SaveCanvases();
    }
    GetView().ModifyCanvasSize(m_anchor, m_change);
}

void CModifySizeAction::Undo() {
    CMAction::Undo();
    // The size goes back first, from the same anchor: a change of (10, -5) is undone by (-10, 5).
    // The saved cells can return just after that, since RestoreCanvases requires matching sizes.
    GetView().ModifyCanvasSize(m_anchor, QSize(-m_change.width(), -m_change.height()));
    RestoreCanvases();
}

std::size_t CModifySizeAction::GetMemorySize() const {
    return std::accumulate(
        m_saved.begin(), m_saved.end(), std::size_t{0},
        [](std::size_t sum, const QImage& saved) { return sum + imageBytes(saved); });
}

void CModifySizeAction::SaveCanvases() {
    m_saved.clear();
    if (const stitchbed::CanvasList* canvases = GetDocument().GetCanvases()) {
        for (const auto& canvas : *canvases) {
            // A missing bitmap is recorded as a null picture, so that positions in m_saved keep
            // matching those in the document's list.
            m_saved.push_back(canvas && canvas->pBitmap ? canvas->pBitmap->copy() : QImage());
        }
    }
}

// The size grown back, each canvas of its old size takes its old cells.
void CModifySizeAction::RestoreCanvases() {
    const stitchbed::CanvasList* canvases = GetDocument().GetCanvases();
    if (canvases == nullptr || m_saved.empty()) {
        return;
    }
    auto saved = m_saved.begin();
    for (const auto& canvas : *canvases) {
        if (saved == m_saved.end()) {
            break;
        }
        // Canvases and copies are paired by position; one without a bitmap, without a copy or with
        // another size is left as it is.
        if (canvas && canvas->pBitmap && !saved->isNull() &&
            canvas->pBitmap->size() == saved->size()) {
            *canvas->pBitmap = *saved;
        }
        // Advances even when a canvas was skipped, or later canvases would receive the wrong copy.
        ++saved;
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Redraw);
}

// Does not save again: the copies made by Do remain for the next Undo.
void CModifySizeAction::Redo() {
    CMAction::Redo();
    GetView().ModifyCanvasSize(m_anchor, m_change);
}

}  // namespace sketchkit
