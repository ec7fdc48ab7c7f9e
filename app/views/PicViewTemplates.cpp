/*
 * Brings the machine type's templates into the pattern and hands a selected range back to it for
 * saving. The standard template comes as one piece for each view type; the pieces become pages
 * that go in with a single DoPaste. A selected template, by menu command or through the machine
 * type, goes through PasteTemplate, which also works out the cell it is held by. Without a
 * document or machine type the handlers do nothing.
 */
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/views/TemplatePaste.h"
#include "machinebase/templates/TemplateMenu.h"
#include "platform/journal/Journal.h"

#include <list>
#include <optional>
#include <vector>

namespace tarvex {
namespace {

using stitchbed::BitmapInfoTag;

// The new bitmap of one view type over what its view's canvas holds; none
// when no view takes it or neither holds a cell.
std::optional<sketchkit::ViewBitmapTag> StandardPiecePage(CTarvexDoc& document,
                                                          const BitmapInfoTag& piece) {
    CPicView* view = document.GetPicViewOfType(piece.strViewType);
    const stitchbed::CanvasInfoTag* canvas =
        view != nullptr ? document.GetCanvasInfo(piece.strViewType) : nullptr;
    if (canvas == nullptr || canvas->pBitmap == nullptr || !piece.pBitmap) {
        return std::nullopt;
    }
    // Measured within the data rectangle only, so cells outside it do not widen the area.
    const std::optional<StandardPaste> paste =
        StandardPasteArea(*canvas->pBitmap, *piece.pBitmap, canvas->rcData);
    if (!paste) {
        return std::nullopt;
    }
    const QImage& bitmap = *piece.pBitmap;
    if (paste->whole) {
        return sketchkit::ViewBitmapTag{
            .view = view, .rect = {0, 0, bitmap.width(), bitmap.height()}, .bitmap = bitmap};
    }
    // The part can take in blank cells of the new bitmap where the old pattern reaches further:
    // old cells in (0, 0, 10, 10) and new ones in (5, 5, 8, 8) give the whole old area.
    QImage part = bitmap.copy(paste->area.toQRect());
    // A failed copy goes to the journal and costs only this piece; the other views still get
    // theirs.
    if (part.isNull()) {
        platform::String_Print(u"PicView"_qs, __LINE__, platform::kJournalError,
                               u"OnTemplateStandard err."_qs);
        return std::nullopt;
    }
    return sketchkit::ViewBitmapTag{.view = view, .rect = paste->area, .bitmap = std::move(part)};
}

}  // namespace

void CPicView::OnTemplateStandard() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr || !document->GetEnabledDraw()) {
        return;
    }
    // The list owns the pieces: those that no view takes go with it.
    std::list<BitmapInfoTag> pieces;
    if (!machine->TemplateStandard(pieces, window())) {
        return;
    }
    // The new pattern replaces the old in every view as one undoable step.
    std::vector<sketchkit::ViewBitmapTag> pages;
    for (const BitmapInfoTag& piece : pieces) {
        if (std::optional<sketchkit::ViewBitmapTag> page = StandardPiecePage(*document, piece)) {
            pages.push_back(std::move(*page));
        }
    }
    if (!pages.empty()) {
        DoPaste(pages);
    }
}

void CPicView::OnTemplateOther() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    std::list<BitmapInfoTag> bitmaps;
    if (machine != nullptr && machine->TemplateSelect(bitmaps)) {
        PasteTemplate(bitmaps);
    }
}

// A command that stands for no template gives no ID, and the order of the tests keeps *id from
// being read then.
void CPicView::OnTemplateItem(std::uint32_t command) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    const std::optional<std::uint32_t> id = stitchbed::templateOfCommand(command);
    std::list<BitmapInfoTag> bitmaps;
    if (machine != nullptr && id && machine->TemplateSelect(*id, bitmaps, true)) {
        PasteTemplate(bitmaps);
    }
}

// The list must hold something before the hold cell is asked for; an empty selection pastes
// nothing.
void CPicView::PasteTemplate(std::list<BitmapInfoTag>& bitmaps) {
    if (!bitmaps.empty()) {
        DoPaste(bitmaps, TemplateHoldCell(bitmaps, OriginIsTop()));
    }
}

void CPicView::OnTemplateSave() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    const std::optional<platform::Rect> range = RangeRect();
    const stitchbed::CanvasInfoTag* canvas =
        machine != nullptr ? document->GetCanvasInfo(GetPageIndex()) : nullptr;
    // The canvas is looked up only when there is a machine, so this test covers the machine as
    // well. Without a range nothing is saved.
    if (range && canvas != nullptr) {
        machine->TemplateSave(*range, canvas);
    }
}

}  // namespace tarvex
