// The pattern view's modeless dialogs: colour find and module replace.
#include "app/dialogs/ColorFindDlg.h"
#include "app/dialogs/ModuleReplaceDlg.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/ModuleReplace.h"
#include "app/views/PicView.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/WindowPlacement.h"

#include <new>

namespace tarvex {
namespace {

// Tool id selected whenever the module replace dialog is asked for.
constexpr std::uint32_t kMoveTool = 40100;
// Top right of the main window.
constexpr int kDialogPlace = 2;

// The caller passes its own __LINE__, so the journal points at the failing place and not at this
// helper.
void LogFailure(int line, const QString& text) {
    platform::String_Print(u"PicView"_qs, line, platform::kJournalError, text);
}

void ShowAndRaise(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

}  // namespace

// Keeps at most one colour find dialog per view. A visible one is just brought forward, with the
// colours it was built with; a hidden one counts as closed and is rebuilt from the current canvas
// and selection.
void CPicView::OnColorFind() {
    CTarvexDoc* document = GetTarvexDoc();
    if (document == nullptr || document->GetFrame() == nullptr) {
        return;
    }
    if (m_pColorFindDlg != nullptr && !m_pColorFindDlg->isVisible()) {
        m_pColorFindDlg.reset();
    }
    if (m_pColorFindDlg == nullptr) {
        const stitchbed::CanvasInfoTag* canvas = document->GetCanvasInfo(m_strViewType);
        if (canvas == nullptr || !canvas->pBitmap) {
            return;
        }
        const platform::Rect selection = RangeRect().value_or(platform::Rect{});
        // With no selection the colours come from the whole canvas rectangle, yet the dialog is
        // still given the empty selection.
        std::vector<std::uint8_t> colours =
            CollectColors(*canvas->pBitmap, selection.isEmpty() ? canvas->rcData : selection);
        try {
            m_pColorFindDlg = std::make_unique<CColorFindDlg>(
                document->GetColorItemDefMap(canvas->strViewType), std::move(colours), selection,
                canvas->rcData, *this);
        } catch (const std::bad_alloc&) {
            // The member is still null after a failed construction, so the next request tries
            // again.
            LogFailure(__LINE__, u"OnColorFind err."_qs);
            return;
        }
        ShowAndRaise(*m_pColorFindDlg);
        prefsmith::MoveDialog(window(), m_pColorFindDlg.get(), kDialogPlace);
    }
    ShowAndRaise(*m_pColorFindDlg);
}

// Unlike colour find, an existing dialog is reused even when hidden. It goes away through
// DoModuleReplace, after which this method builds a new one.
void CPicView::OnModuleReplace() {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    if (m_pModuleReplaceDlg == nullptr) {
        try {
            m_pModuleReplaceDlg = std::make_unique<CModuleReplaceDlg>(
                document->GetColorItemDefMap(m_strViewType), *this);
        } catch (const std::bad_alloc&) {
            LogFailure(__LINE__, u"OnModuleReplace err."_qs);
            return;
        }
        ShowAndRaise(*m_pModuleReplaceDlg);
        prefsmith::MoveDialog(window(), m_pModuleReplaceDlg.get(), kDialogPlace);
    }
    ShowAndRaise(*m_pModuleReplaceDlg);
    frame->SelectToolById(kMoveTool);
}

// Gives a null image when there is no selection or the page has no canvas.
QImage CPicView::GetRangeBitmap() const {
    CTarvexDoc* document = GetTarvexDoc();
    const std::optional<platform::Rect> range = RangeRect();
    const QImage* canvas = range ? document->GetCanvas(GetPageIndex()) : nullptr;
    if (canvas == nullptr) {
        return {};
    }
    return RangeBlock(*canvas, *range);
}

// Replaces the find block by the replace block within the area worked out from the canvas and the
// selection. The early returns leave the dialog open for another try; once an area exists the
// dialog is given up, whether or not anything was replaced.
void CPicView::DoModuleReplace() {
    CTarvexDoc* document = GetTarvexDoc();
    if (m_pModuleReplaceDlg == nullptr || m_pModuleReplaceDlg->FindBlock().isNull() ||
        m_pModuleReplaceDlg->ReplaceBlock().isNull() || document == nullptr) {
        return;
    }
    const QImage* canvas = document->GetCanvas(GetPageIndex());
    // Only canvases with 8-bit colour indices are searched; for other formats there is no area.
    const std::optional<platform::Rect> area =
        canvas != nullptr && canvas->format() == QImage::Format_Indexed8
            ? ModuleReplaceArea(*canvas, document->GetCanvasRect(GetPageIndex()), RangeRect())
            : std::nullopt;
    if (!area) {
        return;
    }
    // A detached copy, so the canvas itself changes only through DoPaste. The copy starts at the
    // area's corner and goes back to the same place: an area at left 10, top 5 is pasted at (10,
    // 5).
    QImage cells = canvas->copy(area->toQRect());
    if (ReplaceModule(cells, m_pModuleReplaceDlg->FindBlock(),
                      m_pModuleReplaceDlg->ReplaceBlock())) {
        DoPaste(cells, {area->left, area->top});
    }
    // The dialog may be what called: it goes once its call has returned.
    m_pModuleReplaceDlg.release()->deleteLater();
}

}  // namespace tarvex
