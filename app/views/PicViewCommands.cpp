/*
 * Carries out the menu and key commands of a pattern view: display switches, zoom and movement,
 * the colour picker, and copies of the cell range. The switches live in the shared settings rather
 * than in the view, so a command writes the setting first and then refreshes what depends on it.
 * Zoom and movement commands change the view first, then bring the rulers up to date, and report
 * the scroll position to the document last. The range commands all start from RangeRect and do
 * nothing without a selection.
 */
#include "app/document/DocumentWindow.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/views/ViewCommandLogic.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/groups/MainSettings.h"

#include <QCursor>

#include <algorithm>

namespace tarvex {
namespace {

// The scroll code handed to NotifyScroll; it is unrelated to the machine type below, which happens
// to have the same number.
constexpr int kScrollRecentred = 3;
constexpr int kMachineWithoutFuncView = 3;

// Any value other than 0 counts as on: a setting of 2 goes to 0, and the next call makes it 1.
void ToggleHint(int key) {
    SetHintParameters(key, GetHintParameters(key) != 0 ? 0 : 1);
}

void ToggleMain(int key) {
    SetMainParameters(key, GetMainParameters(key) != 0 ? 0 : 1);
}

// The tools after which the colour picker hands over to the Line tool: the
// copies, mirrors, row and column edits and the erase to clear tools.
bool PickerEndsTool(std::uint32_t tool) {
    // The bounds are inclusive and the gaps matter: 40125 hands over to the Line tool, while 40126
    // to 40129 and 40137 to 40141 stay selected.
    return (tool >= 40120 && tool <= 40125) || (tool >= 40130 && tool <= 40136) ||
           (tool >= 40142 && tool <= 40146);
}

}  // namespace

void CPicView::OnShowGrid() {
    ToggleHint(HintGrid);
    viewport()->update();
    // The document's refresh is for its other views, so this view has to update its own viewport
    // above.
    NotifyRefresh();
}

void CPicView::OnShowToolTip() {
    ToggleHint(HintDisplay);
    viewport()->update();
}

void CPicView::OnShowMiddleLine() {
    ToggleHint(HintMiddle);
    viewport()->update();
}

void CPicView::OnShowSymmetry() {
    ToggleHint(HintSymmetry);
    viewport()->update();
}

void CPicView::OnShowSimulateOrganize() {
    const int scale = ToggledIconScale(GetHintParameters(HintScale), m_nIconScale);
    SetHintParameters(HintScale, scale);
    CTarvexDoc* document = GetTarvexDoc();
    // Without a document the list holds this view alone, so the new scale still reaches it.
    for (CPicView* view : document != nullptr ? document->GetPicViews() : std::vector{this}) {
        view->SetHintScale(scale);
    }
}

void CPicView::OnShowMirrorView() {
    CTarvexDoc* document = GetTarvexDoc();
    DocumentWindow* window = document != nullptr ? document->GetWindow() : nullptr;
    if (window == nullptr) {
        return;
    }
    // Toggled only once a window is known, so the setting can't change without its pane following.
    ToggleMain(MainMirror);
    window->UpdateMirrorPane();
    NotifyScroll(kScrollRecentred);
}

bool CPicView::CanShowFuncView() {
    CTarvexDoc* document = GetTarvexDoc();
    return document != nullptr && document->GetStitchbed() != nullptr &&
           document->GetMachineType() != kMachineWithoutFuncView &&
           document->GetCanvasInfo(stitchbed::kViewTypeFuncLine.toString()) != nullptr;
}

void CPicView::OnShowFuncView() {
    DocumentWindow* window = CanShowFuncView() ? GetTarvexDoc()->GetWindow() : nullptr;
    if (window == nullptr) {
        return;
    }
    ToggleMain(MainFunction);
    window->UpdateFuncPane();
    NotifyScroll(kScrollRecentred);
}

void CPicView::OnZoomToggle() {
    // The cast drops the fraction: a ratio of 1.5 counts as 1 and goes to the largest zoom, while
    // 0.5 becomes 0 and goes to zoom 1.
    if (static_cast<int>(GetZoomRatio()) == 1) {
        OnZoominMax(true);
    } else {
        OnZoomOriginal(true);
    }
    UpdateAllRulers();
    NotifyScroll(kScrollRecentred);
}

void CPicView::OnZoomOutStep() {
    OnZoomOut(1.0F, true);
    UpdateAllRulers();
    NotifyScroll(kScrollRecentred);
}

void CPicView::OnZoomInStep() {
    OnZoomIn(1.0F, true);
    UpdateAllRulers();
    NotifyScroll(kScrollRecentred);
}

void CPicView::MoveToOrigin() {
    const bool originIsTop = OriginIsTop();
    if (originIsTop) {
        OnMovePageUp(true);
    } else {
        OnMovePageDown(true);
    }
    OnMovePageLeft(true);
    // Runs after both edge moves, because it starts from the corner they reached. It also updates
    // panes and rulers, which leaves only the document to notify.
    MovePageMiddle(false, true);
    NotifyScroll(kScrollRecentred);
}

void CPicView::MovePageMiddle(bool useCross, bool movePointer) {
    OnMovePageMiddle(useCross, OriginIsTop(), movePointer);
    // The cross is read after the move, so the panes show the cell now under it; no button is
    // passed, as this is not a drag.
    TrackMouse(GetOldScreenCrossPoint(), Qt::NoButton);
    UpdateAllRulers();
}

void CPicView::OnGoTo() {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(m_strViewType) : nullptr;
    if (canvas == nullptr || !canvas->pBitmap) {
        return;
    }
    // Taken before the dialog opens, since the pointer moves while the user types; only its column
    // is used.
    const QPoint mouse = ClientToDoc(viewport()->mapFromGlobal(QCursor::pos()));
    const int height = canvas->pBitmap->height();
    int row = 1;
    if (!prefsmith::DoCalculator(u"Go To..."_qs, 1, height, &row, false) || row == 0) {
        return;
    }
    const QPoint cell = GoToCell(mouse.x(), row, height, OriginIsTop());
    OnCenterCell({.x = cell.x(), .y = cell.y(), .movePointer = false});
}

void CPicView::OnColorPicker() {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    const QImage* canvas = document != nullptr ? document->GetCanvas(GetPageIndex()) : nullptr;
    const QPoint cell = GetOldDocCrossPoint();
    // The cell must lie on the canvas and the image must be indexed, because pixelIndex is defined
    // only then; the palette receives the colour code, not an RGB value.
    if (frame == nullptr || canvas == nullptr || !canvas->rect().contains(cell) ||
        canvas->format() != QImage::Format_Indexed8) {
        return;
    }
    frame->SelectColor(canvas->pixelIndex(cell));
    if (PickerEndsTool(frame->GetSelectedToolId())) {
        frame->SelectToolById(kLineToolCommand);
    }
}

// A returned range implies that the view has a document, which the copy commands rely on when they
// use GetTarvexDoc unchecked.
std::optional<platform::Rect> CPicView::RangeRect() const {
    CTarvexDoc* document = GetTarvexDoc();
    const sketchkit::CDrawObj* range =
        document != nullptr ? document->GetRangeObject(GetPageIndex(), GetAttachIndex()) : nullptr;
    if (range == nullptr) {
        return std::nullopt;
    }
    return range->GetRect().normalized();
}

void CPicView::OnResetMiddleLine() {
    const std::optional<platform::Rect> range = RangeRect();
    if (!range) {
        return;
    }
    // When no lines result from the range, the present ones stay where they are.
    if (const auto lines = MiddleLinesOf(*range, GetOldDocMiddleLinePoint(1))) {
        SetOldDocMiddleLinePoint(lines->first, lines->second);
        viewport()->update();
    }
}

void CPicView::OnCopyToFile() {
    const std::optional<platform::Rect> range = RangeRect();
    if (range) {
        GetTarvexDoc()->GetStitchbed()->CopyToFile(GetPageIndex(), *range);
    }
}

void CPicView::OnCopyToView(CPicView& target) {
    const std::optional<platform::Rect> range = RangeRect();
    const QImage* canvas = range ? GetTarvexDoc()->GetCanvas(GetPageIndex()) : nullptr;
    if (canvas == nullptr || range->isEmpty()) {
        return;
    }
    // A deep copy, so the paste can't alter its own source. Where the range reaches past the
    // canvas, QImage fills an indexed copy with code 0.
    const QImage cells = canvas->copy(range->left, range->top, static_cast<int>(range->width()),
                                      static_cast<int>(range->height()));
    if (cells.isNull()) {
        return;
    }
    target.DoPaste(cells, {range->left, range->top});
    target.SelectRange(*range);
}

void CPicView::NotifyRefresh() {
    if (CTarvexDoc* document = GetTarvexDoc()) {
        document->SyncRefresh(this);
    }
}

}  // namespace tarvex
