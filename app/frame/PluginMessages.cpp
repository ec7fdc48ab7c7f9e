/*
 * Answers the messages that a machine type sends to the main window. handle unpacks the two
 * message parameters into typed arguments, calls the matching handler and stores its return value
 * as the message's result. Most handlers find their target through machineDocument, viewOfType or
 * activeView, which give null when there is no active document or it has no machine type. Answers
 * that do not fit in the result are written through references into the sender's own variables.
 * The one state kept between messages is the fill pattern, which each new pattern message
 * replaces.
 */
#include "app/frame/PluginMessages.h"

#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/DocumentManager.h"
#include "app/views/MirrorView.h"
#include "app/views/PicView.h"
#include "drawing/view/RangeCommands.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"

#include <algorithm>

namespace tarvex {
namespace {

using stitchbed::BitmapInfoTag;

// Given instead of a view type to mean the active view; OnGetRangeRect compares it without regard
// to case.
constexpr QStringView kActiveViewType = u"VIEW_TYPE_INVALID";
// The drawing tool "Move".
constexpr std::uint32_t kMoveTool = 40100;

// Reads a message parameter as the address of a T in the sender's memory. The sender must pass a
// valid address of exactly that type and keep the object alive until handle returns.
template <typename T>
T& pointee(std::uintptr_t parameter) {
    return *reinterpret_cast<T*>(parameter);
}

}  // namespace

PluginMessages::PluginMessages(DocumentManager& documents, FrameServices& frame)
    : m_documents(documents), m_frame(frame) {}

bool PluginMessages::handle(platform::WindowMessage& message) {
    const std::uintptr_t w = message.wParam();
    const auto l = static_cast<std::uintptr_t>(message.lParam());
    std::intptr_t result = 0;
    switch (message.number()) {
        case stitchbed::WM_PASTE_CANVAS:
            result = OnPasteCanvas(reinterpret_cast<const QImage*>(w), pointee<const QString>(l));
            break;
        case stitchbed::WM_SELECT_FUNC_INDICATOR:
            result = OnSelectFuncIndicator(static_cast<int>(w));
            break;
        case platform::WM_SET_MODIFIED:
            result = OnSetModified();
            break;
        case stitchbed::WM_PASTE_BITMAP:
            result = OnPasteBitmap(pointee<const stitchbed::BitmapPasteTag>(w));
            break;
        case stitchbed::WM_PASTE_FUNC_BITMAP:
            // The handler takes the bitmap by value, so the sender's pointer is null afterwards
            // and the bitmap is freed here even when nothing is pasted.
            result = OnPasteFuncBitmap(std::move(pointee<std::unique_ptr<QImage>>(w)),
                                       pointee<const stitchbed::FuncLinePasteTag>(l));
            break;
        case stitchbed::WM_EXPAND_KNIT:
            result = OnExpandKnit(pointee<std::list<BitmapInfoTag>>(w), message.lParam());
            break;
        case stitchbed::WM_TEMPLATE_STANDARD:
            result = OnTemplateStandard();
            break;
        case stitchbed::WM_GET_RANGE_RECT:
            result = OnGetRangeRect(pointee<const QString>(w), pointee<platform::Rect>(l));
            break;
        case stitchbed::WM_STOP_VIEW_BLINK:
            result = OnStopViewBlink();
            break;
        case stitchbed::WM_GET_VIEW_TYPE:
            result = OnGetViewType(pointee<QString>(w));
            break;
        case stitchbed::WM_REFRESH_COLOR_BAR:
            result = OnRefreshColorBar();
            break;
        case stitchbed::WM_SET_PEN_PATTERN:
            result = OnSetPenPattern(pointee<const stitchbed::PenPatternTag>(w));
            break;
        case stitchbed::WM_SELECT_RANGE:
            result = OnSelectRange(pointee<const stitchbed::RangeSelectTag>(w));
            break;
        case stitchbed::WM_GET_CURRENT_COLOR:
            result = OnGetCurrentColor(pointee<std::uint8_t>(w));
            break;
        case stitchbed::WM_GET_MIDDLE_LINE:
            result = OnGetMiddleLine(pointee<QPoint>(w), pointee<QPoint>(l));
            break;
        case stitchbed::WM_COMMAND:
            result = OnCommand(w, reinterpret_cast<QString*>(l));
            break;
        default:
            // An unknown message leaves before setResult, so its result stays untouched for
            // another handler.
            return false;
    }
    message.setResult(result);
    return true;
}

// A document without a machine type counts as none, so callers may use GetStitchbed on the
// returned document without a further check.
CTarvexDoc* PluginMessages::machineDocument() const {
    CTarvexDoc* document = m_documents.activeDocument();
    return document != nullptr && document->GetStitchbed() != nullptr ? document : nullptr;
}

CPicView* PluginMessages::viewOfType(const QString& viewType) const {
    const CTarvexDoc* document = machineDocument();
    return document != nullptr ? document->GetPicViewOfType(viewType) : nullptr;
}

CPicView* PluginMessages::activeView() const {
    const CTarvexDoc* document = machineDocument();
    return document != nullptr ? document->GetActivePicView() : nullptr;
}

std::intptr_t PluginMessages::OnPasteCanvas(const QImage* canvas, const QString& viewType) {
    CPicView* view = canvas != nullptr ? viewOfType(viewType) : nullptr;
    if (view != nullptr) {
        view->DoPaste(*canvas, {0, 0});
    }
    return 0;
}

std::intptr_t PluginMessages::OnSelectFuncIndicator(int entry) {
    if (CTarvexDoc* document = machineDocument()) {
        document->SelectFuncIndicator(entry, false);
    }
    return 0;
}

std::intptr_t PluginMessages::OnSetModified() {
    // Takes any active document, with or without a machine type, unlike the handlers that go
    // through machineDocument.
    if (CTarvexDoc* document = m_documents.activeDocument()) {
        document->SetModifiedFlag(true);
    }
    return 0;
}

// With the embed flag the cells land at the point at once; without it they
// float with the pointer, held at the point's cell, until the user clicks.
std::intptr_t PluginMessages::OnPasteBitmap(const stitchbed::BitmapPasteTag& paste) {
    // A null bitmap is treated like a missing view: nothing is pasted and the answer is still 0.
    CPicView* view = paste.bitmap.isNull() ? nullptr : viewOfType(paste.viewType);
    if (view != nullptr) {
        view->DoPaste(paste.bitmap, paste.point, paste.embed != 0, paste.pasteMode != 0);
    }
    return 0;
}

// Pastes into the function view at the column of the item that matches both type and sub-index.
// The column gives x and the message gives y: an item whose column starts at 12 and a row of 30
// paste at (12, 30). Without a matching item nothing happens.
std::intptr_t PluginMessages::OnPasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                                const stitchbed::FuncLinePasteTag& where) {
    const CTarvexDoc* document = machineDocument();
    CFuncView* view = document != nullptr ? document->GetFuncView() : nullptr;
    if (view == nullptr || !bitmap) {
        return 0;
    }
    const stitchbed::CanvasInfoTag* canvas = document->GetCanvasInfo(view->GetPageIndex());
    if (canvas == nullptr) {
        return 0;
    }
    const auto items = canvas->funcItemsInUse();
    const auto item =
        std::find_if(items.begin(), items.end(), [&](const stitchbed::FuncLineItem& x) {
            return x.byTypeId == where.typeId && x.byTypeIndex == where.subIndex;
        });
    if (item != items.end()) {
        view->DoPaste(*bitmap, {item->rcColumn.left, where.row});
    }
    return 0;
}

// Pastes a set of bitmaps into their views in one call and, if asked to, then offers to lock
// drawing.
std::intptr_t PluginMessages::OnExpandKnit(std::list<BitmapInfoTag>& bitmaps, std::intptr_t ask) {
    // The bitmaps are taken out of the sender's list before any check, so its entries are left
    // without them even when there is no active view.
    std::vector<std::shared_ptr<QImage>> taken;
    for (BitmapInfoTag& entry : bitmaps) {
        taken.push_back(std::move(entry.pBitmap));
    }
    // Both come from the same active document, so a non-null view below also means a non-null
    // document.
    CTarvexDoc* document = machineDocument();
    CPicView* active = activeView();
    if (active == nullptr) {
        return 0;
    }
    const bool originAtTop = document->GetStitchbed()->OriginIsTop();
    std::vector<sketchkit::ViewBitmapTag> pages;
    auto bitmap = taken.begin();
    for (const BitmapInfoTag& entry : bitmaps) {
        // Steps forward before any entry can be skipped, which keeps each bitmap paired with its
        // own list entry.
        const std::shared_ptr<QImage>& cells = *bitmap++;
        CPicView* view = document->GetPicViewOfType(entry.strViewType);
        const stitchbed::CanvasInfoTag* canvas =
            view != nullptr ? document->GetCanvasInfo(view->GetPageIndex()) : nullptr;
        if (!cells || canvas == nullptr || !canvas->pBitmap) {
            continue;
        }
        platform::Rect place = entry.rcPlace;
        // An empty place means the default one. On a canvas 200 wide and 100 high, a bitmap 30
        // high covers rows 0 to 30 when the origin is at the top, and 70 to 100 otherwise.
        if (place.isEmpty()) {
            // The canvas's width, from the origin's edge, as high as the bitmap.
            const int height = canvas->pBitmap->height();
            const int top = originAtTop ? 0 : height - cells->height();
            place = {0, top, canvas->pBitmap->width(), top + cells->height()};
        }
        pages.push_back({.view = view, .rect = place, .bitmap = *cells});
    }
    if (!pages.empty()) {
        // All pages are passed in a single call, made on the active view even when the bitmaps
        // belong to other views.
        active->DoExpandKnit(pages);
    }
    // The question depends only on the sender's flag, so it appears even when no page was
    // expanded. OK turns drawing off and picks the Move tool; Cancel leaves both as they are.
    if (ask != 0 &&
        prefsmith::MessageOkCancel(u"program will save expand pattern where expanded"_qs, active)) {
        document->SetEnabledDraw(false);
        m_frame.SelectToolById(kMoveTool);
    }
    return 0;
}

std::intptr_t PluginMessages::OnTemplateStandard() {
    if (CPicView* view = activeView()) {
        view->OnTemplateStandard();
    }
    return 0;
}

std::intptr_t PluginMessages::OnGetRangeRect(const QString& viewType, platform::Rect& range) {
    CTarvexDoc* document = machineDocument();
    CPicView* view = viewType.compare(kActiveViewType, Qt::CaseInsensitive) == 0
                         ? activeView()
                         : viewOfType(viewType);
    if (view == nullptr) {
        return 0;
    }
    // The document is not null here, because either way of finding the view goes through
    // machineDocument. Without a range object the sender's rectangle keeps its old value, so the
    // sender should set it beforehand.
    if (const sketchkit::CDrawObj* object =
            document->GetRangeObject(view->GetPageIndex(), view->GetAttachIndex())) {
        range = object->GetRect();
    }
    return 0;
}

std::intptr_t PluginMessages::OnStopViewBlink() {
    if (CTarvexDoc* document = machineDocument()) {
        document->StopViewBlink();
    }
    return 0;
}

std::intptr_t PluginMessages::OnGetViewType(QString& viewType) {
    // Without an active view the sender's string is left unchanged.
    if (const CPicView* view = activeView()) {
        viewType = view->GetViewType();
    }
    return 0;
}

std::intptr_t PluginMessages::OnRefreshColorBar() {
    CTarvexDoc* document = machineDocument();
    const CPicView* view = activeView();
    if (view == nullptr) {
        // The answer -1 tells the sender that there was no active view to refresh for; 0 means the
        // colour bar was updated.
        return -1;
    }
    const int page = view->GetPageIndex();
    const int attach = view->GetAttachIndex();
    m_frame.UpdateColorBar(document->GetPageType(page, attach), page, attach, document);
    return 0;
}

std::intptr_t PluginMessages::OnSetPenPattern(const stitchbed::PenPatternTag& pattern) {
    // Cleared first, so a pattern that is refused below leaves an empty one and not the previous
    // one.
    m_penPattern = {};
    // Negative sizes count as 0; converted directly to size_t they would become huge. A pattern of
    // 4 rows and 6 columns needs 24 cells: with fewer it is refused, and any beyond the 24th are
    // dropped.
    const std::size_t cells = static_cast<std::size_t>(std::max(pattern.rows, 0)) *
                              static_cast<std::size_t>(std::max(pattern.columns, 0));
    if (cells == 0 || pattern.cells.size() < cells ||
        std::all_of(pattern.cells.begin(),
                    pattern.cells.begin() + static_cast<std::ptrdiff_t>(cells),
                    [](std::uint8_t cell) { return cell == 0; })) {
        return 0;
    }
    m_penPattern = {.rows = pattern.rows,
                    .columns = pattern.columns,
                    .cells = {pattern.cells.begin(),
                              pattern.cells.begin() + static_cast<std::ptrdiff_t>(cells)}};
    return 0;
}

std::intptr_t PluginMessages::OnSelectRange(const stitchbed::RangeSelectTag& select) {
    if (CPicView* view = viewOfType(select.viewType)) {
        sketchkit::SelectRange(*view, select.range);
    }
    return 0;
}

std::intptr_t PluginMessages::OnGetCurrentColor(std::uint8_t& colour) {
    const CTarvexDoc* document = m_documents.activeDocument();
    // Always written, with 0 when no document is open. No machine type is needed.
    colour = document != nullptr ? document->GetDrawObjProp().colourIndex : 0;
    return 0;
}

std::intptr_t PluginMessages::OnGetMiddleLine(QPoint& first, QPoint& second) {
    // Both points keep the sender's values when there is no active view.
    if (const CPicView* view = activeView()) {
        first = view->GetOldDocMiddleLinePoint(1);
        second = view->GetOldDocMiddleLinePoint(2);
    }
    return 0;
}

// Returns 1 only for a save that succeeded. The path is filled in for any command, and after the
// save, so it is the one the document has by then; it is empty without a document.
std::intptr_t PluginMessages::OnCommand(std::uintptr_t command, QString* documentPath) {
    const bool saved = command == stitchbed::ID_FILE_SAVE && m_documents.saveDocument();
    if (documentPath != nullptr) {
        const CTarvexDoc* document = m_documents.activeDocument();
        *documentPath = document != nullptr ? document->GetPathName() : QString();
    }
    return saved ? 1 : 0;
}

}  // namespace tarvex
