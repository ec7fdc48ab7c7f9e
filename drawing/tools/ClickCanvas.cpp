// The click tool's edits of the canvas geometry and of whole areas: canvas
// size, row and column insertion and deletion, stretch and shadow.
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/dialogs/RowColDlgs.h"
#include "drawing/dialogs/ShadowDlg.h"
#include "drawing/dialogs/StretchDlg.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/FillSplitParam.h"
#include "drawing/objects/InsertRowColKeys.h"
#include "drawing/tools/AreaCells.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/SetParameters.h"

#include <algorithm>
#include <new>
#include <vector>

namespace sketchkit {
namespace {

// Action type handed to CBitmapAction for a shadow step; the row and column edits take theirs from
// GetShapeActionId instead.
constexpr int kShadowType = 61491;

// Relies on the insertion shape codes being consecutive, with no deletion code between
// kShapeInsertRow and kShapeInsertBlankCol.
bool isInsertion(int shape) {
    return shape >= kShapeInsertRow && shape <= kShapeInsertBlankCol;
}

// Rows counted from the bottom of a page `height` high where row 0 is there.
platform::Rect rowsFromOrigin(platform::Rect cells, bool originIsTop, int height) {
    // Rows are half-open, so the flip swaps the two ends: at height 100, rows 10 to 30 become 70
    // to 90. Applying it again gives 10 to 30 back, which is why the same helper serves both to
    // show rows and to read them.
    if (!originIsTop) {
        const int top = cells.top;
        cells.top = height - cells.bottom;
        cells.bottom = height - top;
    }
    return cells;
}

}  // namespace

CClickTool::ClickEnd CClickTool::ModifySize(const Click& click) {
    const platform::Rect data = click.canvas.rcData;
    CModifySizeDlg dialog(click.document.GetMachineType());
    dialog.m_nCurRows = dialog.m_nToRows = static_cast<int>(data.height());
    dialog.m_nCurCols = dialog.m_nToCols = static_cast<int>(data.width());
    // A target of zero rows or columns ends the press just as a cancelled dialog does.
    if (dialog.exec() != QDialog::Accepted || dialog.m_nToRows == 0 || dialog.m_nToCols == 0) {
        return ClickEnd::Early;
    }
    // Signed differences: negative when the canvas shrinks, and the sign decides where the anchor
    // below falls.
    const int addCols = dialog.m_nToCols - dialog.m_nCurCols;
    const int addRows = dialog.m_nToRows - dialog.m_nCurRows;
    if (!CModifySizeAction::Allows(click.document, QSize(addCols, addRows))) {
        return ClickEnd::Early;
    }
    // The smaller of the old and new bottom. Shrinking 100 rows to 90 gives 90, so the anchor row
    // is 89 with the origin at the top and 100 - 90 = 10 otherwise; growing keeps 100, giving 99
    // or 0.
    const int anchorRow = std::min(data.bottom, data.bottom + addRows);
    const QPoint anchor(
        std::min(data.right, data.right + addCols),
        click.view.OriginIsTop() ? anchorRow - 1 : static_cast<int>(data.height()) - anchorRow);
    // Built before the pending action is finished, so running out of memory here leaves the view's
    // pending action as it was.
    std::unique_ptr<CModifySizeAction> action;
    try {
        action = std::make_unique<CModifySizeAction>(click.view, anchor, QSize(addCols, addRows));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err9."_qs);
        return ClickEnd::Early;
    }
    // The first finish deals with an action still pending, the second completes the resize at
    // once, so the press leaves nothing open.
    click.view.ActionFinish(false, false);
    click.view.StartAction(std::move(action));
    click.view.ActionFinish(false, false);
    return ClickEnd::Common;
}

// ModifyRowCol works out the changed pages from the pressed cell and PlaceCells applies them as
// one typed step. An empty list means there is nothing to change, and the press ends early.
CClickTool::ClickEnd CClickTool::RowColAt(const Click& click) {
    auto* owner = dynamic_cast<CNetworkView*>(&click.view);
    if (owner == nullptr) {
        return ClickEnd::Early;
    }
    std::vector<ViewBitmapTag> pages;
    owner->ModifyRowCol(click.cell, GetShape(), pages);
    if (pages.empty()) {
        return ClickEnd::Early;
    }
    owner->PlaceCells(GetShapeActionId(GetShape(), false), pages);
    return ClickEnd::Common;
}

// The dialog route to the same edit as RowColAt: it acts on the page's range instead of a pressed
// cell, and passes split parameters as well.
void CClickTool::InsertRowColProperties(CNetworkView& view) {
    CDrawDoc* document = view.GetDocument();
    const CDrawObj* range =
        document != nullptr ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
                            : nullptr;
    if (range == nullptr) {
        return;
    }
    const int shape = GetShape();
    const bool originIsTop = view.OriginIsTop();
    const int height = document->GetSize(view.GetPageIndex()).height();
    const platform::Rect shown = rowsFromOrigin(range->GetRect(), originIsTop, height);
    const bool insertion = isInsertion(shape);
    // A deletion takes no clip; the null image left here makes FillSplitParam get a null pointer
    // further down.
    const QImage clip = insertion ? view.GetClipBitmap() : QImage();
    if (insertion) {
        CInsertRowColDlg dialog(shown.left, shown.top, shown.right, shown.bottom, shape,
                                view.GetDialogParent());
        dialog.m_bRow = shape == kShapeInsertRow || shape == kShapeInsertBlankRow;
        // The clip is offered as content for blank rows or columns, and then just when the view
        // has one.
        dialog.m_bUseClip =
            !clip.isNull() && (shape == kShapeInsertBlankRow || shape == kShapeInsertBlankCol);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    } else {
        CDeleteRowColDlg dialog(shown.left, shown.top, shown.right, shown.bottom, shape,
                                view.GetDialogParent());
        dialog.m_bRow = shape == kShapeDeleteRow;
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    stitchbed::SplitParamTag split =
        FillSplitParam(shape, clip.isNull() ? nullptr : &clip,
                       document->GetPageType(view.GetPageIndex(), view.GetAttachIndex()));
    using namespace insertrowcol;
    // The dialogs are out of scope by now, so the target comes from the InsertRowCol settings. Its
    // rows are counted as the user saw them and must be flipped back to canvas rows before the
    // edit.
    const platform::Rect target =
        rowsFromOrigin({GetInsertRowColParameters(kColStart), GetInsertRowColParameters(kRowStart),
                        GetInsertRowColParameters(kColEnd), GetInsertRowColParameters(kRowEnd)},
                       originIsTop, height);
    std::vector<ViewBitmapTag> pages;
    view.ModifyRowCol(target, &split, shape, pages);
    if (!pages.empty()) {
        view.PlaceCells(GetShapeActionId(shape, false), pages);
    }
}

// Starts a floating paste of the resized range and leaves the canvas cells alone. It ends early on
// success too, so OnLButtonDown does not release the shape.
CClickTool::ClickEnd CClickTool::Stretch(const Click& click) {
    const CDrawObj* range =
        click.document.GetRangeObject(click.view.GetPageIndex(), click.view.GetAttachIndex());
    if (range == nullptr) {
        return ClickEnd::Early;
    }
    const platform::Rect cells = range->GetRect().normalized();
    CStretchDlg dialog(static_cast<int>(cells.width()), static_cast<int>(cells.height()),
                       click.view.GetDialogParent());
    if (dialog.exec() != QDialog::Accepted) {
        return ClickEnd::Early;
    }
    const QImage stretched =
        StretchCells(*click.canvas.pBitmap, cells, QSize(dialog.m_nNewWidth, dialog.m_nNewHeight));
    if (!stretched.isNull()) {
        // Held by the bottom left cell: a result 20 rows high is gripped at row 19.
        click.view.StartFloatingPaste(stretched, {0, stretched.height() - 1});
    }
    // The paste tool takes over: its paste is the undoable step.
    return ClickEnd::Early;
}

CClickTool::ClickEnd CClickTool::Shadow(const Click& click) {
    auto* owner = dynamic_cast<CNetworkView*>(&click.view);
    const CDrawObj* range =
        click.document.GetRangeObject(click.view.GetPageIndex(), click.view.GetAttachIndex());
    if (owner == nullptr || range == nullptr || !click.document.GetEnabledDraw()) {
        return ClickEnd::Early;
    }
    CShadowDlg dialog(*owner);
    // Direction 0 means that no side was chosen and counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.m_nDirection == 0) {
        return ClickEnd::Early;
    }
    std::optional<ShadowEdit> shadow =
        ShadowCells(*click.canvas.pBitmap, range->GetRect(), click.canvas.rcData, dialog.m_options,
                    dialog.m_nDirection);
    if (!shadow) {
        return ClickEnd::Early;
    }
    // Done after ShadowCells has produced an edit, so a shadow that changes nothing leaves the
    // pending action open.
    click.view.ActionFinish(false, false);
    try {
        click.view.StartAction(
            std::make_unique<CBitmapAction>(click.view, kShadowType, shadow->area,
                                            std::move(shadow->before), std::move(shadow->after)));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"DoResetShadow err."_qs);
        return ClickEnd::Early;
    }
    click.view.ActionFinish(false, false);
    return ClickEnd::Common;
}

// Without a range, or in a view that is not a CNetworkView, there is nothing to insert or delete
// at, so the general drawing settings page opens instead.
void CClickTool::RowColProperties(EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    auto* owner = dynamic_cast<CNetworkView*>(&view);
    if (owner != nullptr && document != nullptr &&
        document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex()) != nullptr) {
        InsertRowColProperties(*owner);
    } else {
        prefsmith::SetParameters(prefsmith::kDrawPage, nullptr, 0, 0, nullptr);
    }
}

}  // namespace sketchkit
