/*
 * Carries out drawing edits that begin with a single press on the canvas. OnLButtonDown finds the
 * operation for the current shape, passes it the view, cell, document and canvas, and lets the
 * returned ClickEnd settle how the press ends. Most operations build an object or action and
 * finish it at once as one step. Two leave work pending: the magic wand's copy, which follows the
 * pointer until it is put down, and the colour change, which waits for its dialog. FinishAction
 * and CancelAction end either one and clear the pointers that track them.
 */
#include "drawing/tools/ClickTool.h"

#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/dialogs/FillDlgs.h"
#include "drawing/dialogs/MirrorDlgs.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawBorder.h"
#include "drawing/objects/DrawErase.h"
#include "drawing/objects/DrawFill.h"
#include "drawing/objects/DrawMagicWand.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawRotate.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/pages/SetParameters.h"
#include "utility/bitmap/BitmapBounds.h"
#include "utility/bitmap/FloodFill.h"

#include <QCursor>

#include <algorithm>
#include <new>
#include <vector>

namespace sketchkit {
namespace {

// Action types given directly; the other objects added here take theirs from GetShapeActionId.
constexpr int kSingleCopyType = 61533;
constexpr int kClearColorBlockType = 61490;
constexpr int kFillRowType = 61519;

// The Fill setting "Zero": cells of code 0 may be filled.
constexpr int kFillZero = 2;
// The FillOneCircle settings.
constexpr int kFillRowByRow = 0;
// Nonzero lets the line run on past the range; zero cuts it at the range when the pressed cell is
// inside one.
constexpr int kFillRowWholeLine = 1;
// Nonzero narrows the line to the run found around the pressed cell.
constexpr int kFillRowByColor = 2;
// The Rotate settings.
constexpr int kRotateDirection = 0;
// 0 takes the middle of the range, 1 the pressed cell, 2 the top left cell, and other values the
// bottom left cell.
constexpr int kRotateCentre = 1;
// Stored without regard to direction; Rotate negates it when the direction setting is 1.
constexpr int kRotateAngle = 2;
constexpr int kRotateClear = 3;
constexpr int kRotateOnlyInRange = 4;
// Zero shows the settings page before each rotation, nonzero rotates straight away.
constexpr int kRotateNotShow = 5;

// Right and bottom are exclusive. Normalising first lets a rectangle whose corners are swapped
// pass the same test.
bool normalizedContains(const platform::Rect& rect, QPoint cell) {
    const platform::Rect cells = rect.normalized();
    return cell.x() >= cells.left && cell.x() < cells.right && cell.y() >= cells.top &&
           cell.y() < cells.bottom;
}

// The page's range and the one at the point.
CDrawObj* pageRange(const EditView& view, const CDrawDoc& document) {
    return document.GetRangeObject(view.GetPageIndex(), view.GetAttachIndex());
}

CDrawObj* rangeAt(const EditView& view, const CDrawDoc& document, QPoint cell) {
    return document.RangeObjectAt(cell, view.GetPageIndex(), view.GetAttachIndex());
}

std::vector<std::uint32_t> selectedIndexes(EditView& view) {
    std::vector<std::uint32_t> indexes;
    view.GetSelectedColorIndex(indexes, false);
    return indexes;
}

QPoint rotationCentre(const platform::Rect& range, QPoint cell) {
    switch (GetRotateParameters(kRotateCentre)) {
        case 0:
            // Integer halves: columns 10 to 20 give 15, the right one of the two middle cells.
            return {(range.left + range.right) / 2, (range.top + range.bottom) / 2};
        case 1:
            return cell;
        case 2:
            return {range.left, range.top};
        default:
            // The bottom is exclusive, so the last row of the range is one above it.
            return {range.left, range.bottom - 1};
    }
}

}  // namespace

CClickTool::CClickTool(int shape) : CSketchkit(shape) {}

// The dialog's handlers hold a plain pointer to this tool, so an open dialog has to go before the
// tool does.
CClickTool::~CClickTool() {
    CloseColorDialog();
}

// Asks the same table that OnLButtonDown uses, so a shape added to OperationOf is served without a
// second list to update.
bool CClickTool::Serves(int shape) {
    return OperationOf(shape) != nullptr;
}

// Shapes that share an operation are told apart inside it by GetShape(). Null stands for a shape
// this tool does not handle.
CClickTool::Operation CClickTool::OperationOf(int shape) {
    switch (shape) {
        case kShapeColorPicker:
            return &CClickTool::PickColor;
        case kShapeMirrorHorizontally:
        case kShapeMirrorVertically:
            return &CClickTool::MirrorInPlace;
        case kShapeMirrorCopy:
            return &CClickTool::MirrorCopyAt;
        case kShapeFill:
        case kShapeFillCopy:
            return &CClickTool::Fill;
        case kShapeChangeColor:
            return &CClickTool::ChangeColor;
        case kShapeFillRow:
            return &CClickTool::FillRow;
        case kShapeModifyCanvasSize:
            return &CClickTool::ModifySize;
        case kShapeInsertRow:
        case kShapeInsertBlankRow:
        case kShapeInsertCol:
        case kShapeInsertBlankCol:
        case kShapeDeleteRow:
        case kShapeDeleteCol:
            return &CClickTool::RowColAt;
        case kShapeTopBorder:
        case kShapeBottomBorder:
        case kShapeLeftBorder:
        case kShapeRightBorder:
        case kShapeBorder:
            return &CClickTool::Border;
        case kShapeErase:
            return &CClickTool::Erase;
        case kShapeRotate:
            return &CClickTool::Rotate;
        case kShapeStretch:
            return &CClickTool::Stretch;
        case kShapeShadow:
            return &CClickTool::Shadow;
        case kShapeClearColorBlock:
            return &CClickTool::ClearColorBlock;
        case kShapeMagicWand:
            return &CClickTool::MagicWand;
        default:
            return nullptr;
    }
}

void CClickTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CDrawDoc* document = view.GetDocument();
    stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(view.GetPageIndex()) : nullptr;
    const QPoint cell = view.ClientToDoc(point);
    const Operation operation = OperationOf(GetShape());
    // A null document gives a null canvas, so this test covers both before they are dereferenced.
    // A press outside the data also stops here, which means that it does not put down a pending
    // wand copy.
    if (canvas == nullptr || !canvas->pBitmap || !normalizedContains(canvas->rcData, cell) ||
        operation == nullptr) {
        return;
    }
    CSketchkit::OnLButtonDown(view, flags, point);
    const ClickEnd end = (this->*operation)({view, flags, cell, *document, *canvas});
    // Held is the wand copy just picked up: the view stays active so that the copy can follow the
    // pointer.
    if (end == ClickEnd::Held) {
        return;
    }
    // Common and Early both drop the active view; Early skips releasing the shape.
    if (end == ClickEnd::Common) {
        ReleaseShape(view);
    }
    SetActiveView(nullptr);
}

// Adds the object and finishes the step at once. Ownership passes to StartAdding even on failure,
// so the caller must not touch the object afterwards. An edit that has to stay pending calls
// StartAdding itself, as PickUpWandArea does.
bool CClickTool::AddAndRun(EditView& view, std::unique_ptr<CDrawObj> object, int type, bool embed,
                           const QString& failure) {
    if (!StartAdding(view, std::move(object), type, embed, failure)) {
        return false;
    }
    view.ActionFinish(false, false);
    return true;
}

CClickTool::ClickEnd CClickTool::PickColor(const Click& click) {
    // For an indexed image, pixel() returns the colour from the colour table and not the cell's
    // code.
    click.view.OnNotifyColorChange(click.canvas.pBitmap->pixel(click.cell));
    return ClickEnd::Common;
}

// The plain fill and the pattern fill share this path and differ in the origin, the direction and
// the brush change at the end.
CClickTool::ClickEnd CClickTool::Fill(const Click& click) {
    const QImage& cells = *click.canvas.pBitmap;
    // Code 0 cells are refused unless the "Zero" setting is on.
    if (GetFillParameters(kFillZero) == 0 &&
        handykit::GetPixelColor(cells, click.cell.x(), click.cell.y()) == 0) {
        return ClickEnd::Early;
    }
    // Stays at (-1, -1) for the plain fill. For the copy fill, the offset is read after
    // CreateFillImage has succeeded.
    QPoint origin(-1, -1);
    if (GetShape() == kShapeFillCopy) {
        auto* owner = dynamic_cast<CNetworkView*>(&click.view);
        if (owner == nullptr || !owner->CreateFillImage()) {
            return ClickEnd::Early;
        }
        origin = owner->GetCopyFillOffset();
    }
    const std::vector<std::uint32_t> colours = selectedIndexes(click.view);
    // Without a range the fill may cover the whole data. A range under the cell confines it; a
    // range elsewhere is still passed as the area, but with kOutside, so the rectangle then marks
    // what to keep out of.
    platform::Rect area = click.canvas.rcData;
    int mode = CDrawFill::kWhole;
    if (const CDrawObj* range = rangeAt(click.view, click.document, click.cell)) {
        area = range->GetRect();
        mode = CDrawFill::kInside;
    } else if (const CDrawObj* other = pageRange(click.view, click.document)) {
        area = other->GetRect();
        mode = CDrawFill::kOutside;
    }
    std::unique_ptr<CDrawFill> fill;
    try {
        fill = std::make_unique<CDrawFill>(area, click.cell, origin, cells, mode, colours);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err3."_qs);
        return ClickEnd::Early;
    }
    if (GetShape() == kShapeFill) {
        fill->SetDirection(0);
    }
    InitObject(fill.get(), click.view.GetDrawObjProp());
    if (!AddAndRun(click.view, std::move(fill), GetShapeActionId(GetShape(), false), true,
                   u"CClickTool::OnLButtonDown err4."_qs)) {
        return ClickEnd::Early;
    }
    // Reached after the fill has been added and finished; a failed fill leaves pen and brush
    // alone.
    if (GetShape() == kShapeFillCopy) {
        click.view.ChangePenBrush();
    }
    return ClickEnd::Common;
}

// Starts a recolouring action and leaves it pending while the dialog is open. Accepting leads to
// FinishAction and rejecting to CancelAction.
CClickTool::ClickEnd CClickTool::ChangeColor(const Click& click) {
    // One dialog at a time: a second press brings the open one forward and starts no second
    // action.
    if (m_colorDialog) {
        m_colorDialog->show();
        m_colorDialog->raise();
        return ClickEnd::Early;
    }
    auto* owner = dynamic_cast<CNetworkView*>(&click.view);
    const stitchbed::ColorItemMap* items =
        click.document.GetColorItemDefMap(click.canvas.strViewType);
    if (owner == nullptr || items == nullptr) {
        return ClickEnd::Early;
    }
    // The scope follows the same three cases as Fill: whole data, inside the range, or outside it
    // within the data.
    platform::Rect area;
    auto scope = CChgClrAction::Scope::WholeData;
    if (const CDrawObj* range = rangeAt(click.view, click.document, click.cell)) {
        area = range->GetRect();
        scope = CChgClrAction::Scope::Inside;
    } else if (const CDrawObj* other = pageRange(click.view, click.document)) {
        area = other->GetRect();
        scope = CChgClrAction::Scope::OutsideInData;
    }
    std::unique_ptr<CChgClrAction> action;
    try {
        action = std::make_unique<CChgClrAction>(click.view, area, scope);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err5."_qs);
        return ClickEnd::Early;
    }
    // Taken before the move below. Moving the unique_ptr leaves the action at the same address, so
    // the reference and m_pColorAction stay good while the view keeps the action; neither owns it.
    CChgClrAction& recolour = *action;
    m_pColorAction = action.get();
    click.view.ActionFinish(false, false);
    click.view.StartAction(std::move(action));
    // Shown with show() and not exec(), so the call returns with the dialog open. CloseColorDialog
    // deletes it.
    auto* dialog = new CChgColorDlg(items, recolour, *owner);
    m_colorDialog = dialog;
    // The view can be destroyed while the dialog is open; the guarded pointer then turns null and
    // the handlers do nothing.
    QPointer<CNetworkView> shownIn(owner);
    QObject::connect(dialog, &QDialog::accepted, [this, shownIn] {
        if (shownIn) {
            FinishAction(*shownIn);
        }
    });
    QObject::connect(dialog, &QDialog::rejected, [this, shownIn] {
        if (shownIn) {
            CancelAction(*shownIn, false);
        }
    });
    dialog->show();
    return ClickEnd::Common;
}

void CClickTool::CloseColorDialog() {
    // Forgotten and not deleted, because the action belongs to the view.
    m_pColorAction = nullptr;
    if (m_colorDialog) {
        m_colorDialog->hide();
        // This can run inside the dialog's own accepted or rejected signal, where an immediate
        // delete would destroy the sender during its call; deleteLater waits for the event loop.
        m_colorDialog->deleteLater();
        m_colorDialog = nullptr;
    }
}

// Narrows a segment through the pressed cell step by step, then draws it as a line. With data
// columns 0 to 100, a colour run of 20 to 60 and a range of 30 to 50, the segment is 30 to 50 and
// the line goes from column 30 to 49.
CClickTool::ClickEnd CClickTool::FillRow(const Click& click) {
    const QImage& cells = *click.canvas.pBitmap;
    const platform::Rect data = click.canvas.rcData.normalized();
    const bool byRow = GetFillOneCircleParameters(kFillRowByRow) != 0;
    const QPoint cell = click.cell;
    // The segment as (first, one past the last) along the row or column.
    int first = byRow ? data.left : data.top;
    int end = byRow ? data.right : data.bottom;
    platform::Rect run;
    // When no run is found the segment keeps the full extent of the data.
    if (GetFillOneCircleParameters(kFillRowByColor) != 0 &&
        (byRow ? handykit::GetBitmapLineByPixel(cells, cell, run)
               : handykit::GetBitmapColumnByPixel(cells, cell, run))) {
        first = std::max(first, byRow ? run.left : run.top);
        end = std::min(end, byRow ? run.right : run.bottom);
    }
    if (GetFillOneCircleParameters(kFillRowWholeLine) == 0) {
        // Looks for a range under the pressed cell, so a range elsewhere on the page does not
        // shorten the line.
        if (const CDrawObj* range = rangeAt(click.view, click.document, cell)) {
            const platform::Rect cut = range->GetRect().normalized();
            first = std::max(first, byRow ? cut.left : cut.top);
            end = std::min(end, byRow ? cut.right : cut.bottom);
        }
    }
    // A line names its last cell, not the one past it. The maximum keeps a one-cell segment, such
    // as 30 to 31, at 30 to 30 and stops the end from falling before the start.
    end = std::max(first, end - 1);
    const platform::Rect line = byRow ? platform::Rect{first, cell.y(), end, cell.y()}
                                      : platform::Rect{cell.x(), first, cell.x(), end};
    std::unique_ptr<CDrawRect> stroke;
    try {
        stroke = std::make_unique<CDrawRect>(line, CDrawRect::kLine);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err7."_qs);
        return ClickEnd::Early;
    }
    // A copy, so switching off the filling here does not change the view's own properties.
    DrawObjPropTag properties = click.view.GetDrawObjProp();
    properties.filled = false;
    InitObject(stroke.get(), properties);
    return AddAndRun(click.view, std::move(stroke), kFillRowType, true,
                     u"CClickTool::OnLButtonDown err8."_qs)
               ? ClickEnd::Common
               : ClickEnd::Early;
}

CClickTool::ClickEnd CClickTool::Border(const Click& click) {
    // Remains for kShapeBorder, which has no case of its own below.
    int side = CDrawBorder::kAround;
    switch (GetShape()) {
        case kShapeTopBorder:
            side = CDrawBorder::kTop;
            break;
        case kShapeBottomBorder:
            side = CDrawBorder::kBottom;
            break;
        case kShapeLeftBorder:
            side = CDrawBorder::kLeft;
            break;
        case kShapeRightBorder:
            side = CDrawBorder::kRight;
            break;
        default:
            break;
    }
    // The page's range counts wherever the press fell; the whole data is used when there is none.
    // The pressed cell is handed on separately.
    const CDrawObj* range = pageRange(click.view, click.document);
    const platform::Rect data = click.canvas.rcData;
    const platform::Rect area = range != nullptr ? range->GetRect() : data;
    const DrawObjPropTag properties = click.view.GetDrawObjProp();
    // The border is given a colour code, so the current colour is looked up in the table for this
    // canvas's view type.
    const std::uint8_t code =
        click.document.GetColorIndex(click.canvas.strViewType, properties.colour);
    std::unique_ptr<CDrawBorder> border;
    try {
        border = std::make_unique<CDrawBorder>(area, data, click.cell, *click.canvas.pBitmap, side,
                                               GetDrawParameters(GetShape()), code,
                                               selectedIndexes(click.view));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err12."_qs);
        return ClickEnd::Early;
    }
    InitObject(border.get(), properties);
    return AddAndRun(click.view, std::move(border), GetShapeActionId(GetShape(), false), true,
                     u"CClickTool::OnLButtonDown err13."_qs)
               ? ClickEnd::Common
               : ClickEnd::Early;
}

CClickTool::ClickEnd CClickTool::Erase(const Click& click) {
    const QRgb colour = click.view.GetRGB_Color0().rgba();
    const platform::Rect data = click.canvas.rcData;
    const CDrawObj* range = pageRange(click.view, click.document);
    std::unique_ptr<CDrawErase> erase;
    try {
        // No range erases the whole data, a press inside the range erases the range, and a press
        // outside passes both rectangles so that the object can tell them apart.
        if (range == nullptr) {
            erase = std::make_unique<CDrawErase>(data, colour);
        } else if (normalizedContains(range->GetRect(), click.cell)) {
            erase = std::make_unique<CDrawErase>(range->GetRect().normalized(), colour);
        } else {
            erase = std::make_unique<CDrawErase>(data, range->GetRect(), colour);
        }
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err14."_qs);
        return ClickEnd::Early;
    }
    InitObject(erase.get(), click.view.GetDrawObjProp());
    return AddAndRun(click.view, std::move(erase), GetShapeActionId(GetShape(), false), true,
                     u"CClickTool::OnLButtonDown err15."_qs)
               ? ClickEnd::Common
               : ClickEnd::Early;
}

// Needs a range, though the press may fall outside it; the pressed cell matters as the centre when
// that setting is 1.
CClickTool::ClickEnd CClickTool::Rotate(const Click& click) {
    const CDrawObj* range = pageRange(click.view, click.document);
    if (range == nullptr) {
        return ClickEnd::Early;
    }
    // The page comes first and the angle, centre and other settings are read after it, so what is
    // chosen there applies to this rotation. Declining the page stops the rotation.
    if (GetRotateParameters(kRotateNotShow) == 0 &&
        !prefsmith::SetParameters(prefsmith::kRotatePage, nullptr, 0, 0, nullptr)) {
        return ClickEnd::Early;
    }
    const platform::Rect cells = range->GetRect().normalized();
    int angle = GetRotateParameters(kRotateAngle);
    // With direction 1 a stored angle of 30 becomes -30.
    if (GetRotateParameters(kRotateDirection) == 1) {
        angle = -angle;
    }
    std::unique_ptr<CDrawRotate> rotate;
    try {
        rotate = std::make_unique<CDrawRotate>(
            click.canvas.rcData, *click.canvas.pBitmap, cells, rotationCentre(cells, click.cell),
            angle, GetRotateParameters(kRotateClear) != 0,
            GetRotateParameters(kRotateOnlyInRange) != 0, click.view.GetRGB_Color0().rgba());
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err16."_qs);
        return ClickEnd::Early;
    }
    InitObject(rotate.get(), click.view.GetDrawObjProp());
    return AddAndRun(click.view, std::move(rotate), GetShapeActionId(GetShape(), false), true,
                     u"CClickTool::OnLButtonDown err17."_qs)
               ? ClickEnd::Common
               : ClickEnd::Early;
}

// Clears the connected block that a flood fill finds from the pressed cell. A cell of code 0 is
// already clear and ends the press early, as does a document with drawing disabled.
CClickTool::ClickEnd CClickTool::ClearColorBlock(const Click& click) {
    const QImage& cells = *click.canvas.pBitmap;
    if (!click.document.GetEnabledDraw() ||
        handykit::GetPixelColor(cells, click.cell.x(), click.cell.y()) == 0) {
        return ClickEnd::Early;
    }
    QRegion block;
    if (!handykit::GetFloodFill(cells, click.cell, block) || block.isEmpty()) {
        return ClickEnd::Early;
    }
    const QRect box = block.boundingRect();
    click.view.ActionFinish(false, false);
    try {
        // QRect's right() and bottom() name the last cell, while platform::Rect ends one past it.
        // A block over columns 5 to 9 therefore needs a right edge of 10.
        click.view.StartAction(std::make_unique<CClearColorBlockAction>(
            click.view, kClearColorBlockType,
            platform::Rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1}, block));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"DoClearColorBlock err."_qs);
        return ClickEnd::Early;
    }
    click.view.ActionFinish(false, false);
    return ClickEnd::Common;
}

// The copy belongs to the pending action, so m_pWandCopy may outlast it. The pointer is returned
// just while the pending action still holds that very object, and it is compared here without
// being dereferenced.
CDrawMatrixCopy* CClickTool::PendingWandCopy(const EditView& view) const {
    const CAction* pending = view.GetPendingAction();
    return m_pWandCopy != nullptr && pending != nullptr && pending->GetObject() == m_pWandCopy
               ? m_pWandCopy
               : nullptr;
}

// The order of the tests matters: a copy being moved is put down first, then an existing wand area
// under the cell is picked up, and then a new selection is considered.
CClickTool::ClickEnd CClickTool::MagicWand(const Click& click) {
    if (m_pWandCopy != nullptr) {
        // Cleared before finishing, so the tool no longer refers to the copy once its action has
        // ended.
        m_pWandCopy = nullptr;
        click.view.ActionFinish(false, true);
        return ClickEnd::Common;
    }
    const int page = click.view.GetPageIndex();
    const int attach = click.view.GetAttachIndex();
    if (const CDrawObj* magic = click.document.MagicObjectAt(click.cell, page, attach)) {
        return PickUpWandArea(click, *magic);
    }
    const QImage& cells = *click.canvas.pBitmap;
    // A cell of code 0 starts no selection. The test comes after the pick-up, so it does not stop
    // a press on an area already selected.
    if (handykit::GetPixelColor(cells, click.cell.x(), click.cell.y()) == 0) {
        return ClickEnd::Early;
    }
    auto* magic = dynamic_cast<CDrawMagicWand*>(click.document.GetMagicObject(page, attach));
    // With Control held, the existing wand object is changed in place. No action is started, so
    // the views have to be told to redraw here.
    if (magic != nullptr && (click.flags & EditView::kControl) != 0) {
        magic->SelectRegion(click.canvas.rcData, click.cell, cells);
        click.document.UpdateAllViews(nullptr, UpdateHint::Redraw);
        return ClickEnd::Common;
    }
    std::unique_ptr<CDrawMagicWand> wand;
    try {
        wand = std::make_unique<CDrawMagicWand>(click.canvas.rcData, click.cell, cells);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CClickTool::OnLButtonDown err18."_qs);
        return ClickEnd::Early;
    }
    InitObject(wand.get(), click.view.GetDrawObjProp());
    // Embedding is off regardless of the user's setting: the wand object marks a selection and is
    // not drawing content.
    return AddAndRun(click.view, std::move(wand), GetShapeActionId(GetShape(), false), false,
                     u"CClickTool::OnLButtonDown err19."_qs)
               ? ClickEnd::Common
               : ClickEnd::Early;
}

// The wand's cells follow the pointer until the next click puts them down;
// cells of the box round them that the wand did not take stay where they are.
CClickTool::ClickEnd CClickTool::PickUpWandArea(const Click& click, const CDrawObj& magic) {
    auto* wand = dynamic_cast<CDrawMagicWand*>(const_cast<CDrawObj*>(&magic));
    // An object that is not a wand yields a null picture and ends below, so `wand` is not null
    // where its region is read.
    const QImage picture =
        wand != nullptr ? wand->GetRegionBitmap(*click.canvas.pBitmap) : QImage();
    if (picture.isNull()) {
        return ClickEnd::Early;
    }
    std::unique_ptr<CDrawMatrixCopy> copy;
    try {
        copy = std::make_unique<CDrawMatrixCopy>(&click.view, magic.GetRect(), QSize(0, 0), picture,
                                                 click.canvas.pBitmap->colorTable(),
                                                 wand->GetRegion(), false);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CRectRangeTool::OnLButtonDown err3."_qs);
        return ClickEnd::Early;
    }
    const DrawObjPropTag properties = click.view.GetDrawObjProp();
    // The copy and the matrix image inside it are separate objects, and both need the drawing
    // properties before the mask is applied.
    InitObject(copy.get(), properties);
    InitObject(&copy->GetMatrixImage(), properties);
    copy->GetMatrixImage().ApplyColorMask(click.view, true);
    // Kept because the unique_ptr is given away in the next call. It reaches m_pWandCopy after
    // StartAdding succeeds, so a failed add leaves no stale pointer behind.
    CDrawMatrixCopy* made = copy.get();
    // StartAdding is used without AddAndRun's finish, since the action must stay pending while the
    // copy moves.
    if (!StartAdding(click.view, std::move(copy), kSingleCopyType, EmbedNewObjects(),
                     u"CRectRangeTool::OnLButtonDown err4."_qs)) {
        return ClickEnd::Early;
    }
    m_pWandCopy = made;
    return ClickEnd::Held;
}

// Ends two gestures on release: the floating mirror paste, and a wand copy carried by dragging.
void CClickTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    const int shape = GetShape();
    if (shape == kShapeMirrorHorizontally || shape == kShapeMirrorVertically) {
        MirrorPaste(view, view.ClientToDoc(point));
        return;
    }
    // A press, drag and release puts the copy down here. After a plain click, or with another
    // selection mode, the copy goes on following the pointer until the next press.
    if (shape == kShapeMagicWand && PendingWandCopy(view) != nullptr && IsDrag(view, point) &&
        GetMainParameters(MainSelectionMode) == 0) {
        m_pWandCopy = nullptr;
        view.ActionFinish(false, true);
        SetActiveView(nullptr);
    }
}

void CClickTool::SetScrollAnchor(EditView& view, unsigned flags, QPoint point) {
    const CDrawDoc* document = view.GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    const QPoint cell = view.ClientToDoc(point);
    // QImage::pixel needs a position inside the image, and the pointer may be off the canvas.
    if (GetShape() == kShapeColorPicker && canvas != nullptr && canvas->valid(cell)) {
        view.OnNotifyColorEdit(canvas->pixel(cell));
    }
    CSketchkit::SetScrollAnchor(view, flags, point);
}

void CClickTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    // With the right button held, the base class handles the move by itself: the cursor stays as
    // it is and a pending copy does not move.
    if ((flags & EditView::kRightButton) != 0) {
        CSketchkit::OnMouseMove(view, flags, point);
        return;
    }
    const int shape = GetShape();
    // The cross cursor setting overrides the shape cursors. Shapes without a branch here keep the
    // cursor the view already has.
    if (GetMainParameters(MainCursorDir) != 0) {
        SetDrawingCursor(view, point, kCursorCross);
    } else if (shape == kShapeMirrorHorizontally || shape == kShapeMirrorVertically) {
        view.SetToolCursor(QCursor(Qt::PointingHandCursor));
    } else if (shape == kShapeFill || shape == kShapeFillCopy || shape == kShapeChangeColor ||
               shape == kShapeFillRow) {
        view.SetToolCursor(ToolCursor(kCursorFill));
    } else if (shape == kShapeColorPicker) {
        view.SetToolCursor(ToolCursor(kCursorPicker));
    }
    // The base call moves m_lastPoint on, so the old value is saved to get the step: from (5, 5)
    // to (8, 6) the copy moves by (3, 1).
    const QPoint before = m_lastPoint;
    CSketchkit::OnMouseMove(view, flags, point);
    if (CDrawMatrixCopy* copy = PendingWandCopy(view)) {
        copy->BuildPreview(view, (flags & EditView::kControl) != 0);
        copy->MoveBy(m_lastPoint - before, &view);
    }
}

// Opens the settings dialog for the shape. The mirror copy differs from the other cases of the
// switch in that accepting its dialog makes the edit at once.
void CClickTool::OnEditProperties(EditView& view) {
    if (IsRowColShape(GetShape())) {
        RowColProperties(view);
        return;
    }
    auto* owner = dynamic_cast<CNetworkView*>(&view);
    QWidget* parent = view.GetDialogParent();
    switch (GetShape()) {
        case kShapeMirrorHorizontally:
            if (owner != nullptr) {
                NewHoriMirrorDlg(*owner)->exec();
            }
            break;
        case kShapeMirrorVertically:
            CVertMirrorDlg(parent).exec();
            break;
        case kShapeMirrorCopy: {
            const CDrawDoc* document = view.GetDocument();
            const CDrawObj* range = document != nullptr ? pageRange(view, *document) : nullptr;
            if (owner != nullptr && range != nullptr &&
                CMirrorCopyDlg(*owner).exec() == QDialog::Accepted) {
                // Side and gap are read after the dialog is accepted, so its new choices are the
                // ones used.
                MirrorCopy(view, *range, GetMirrorCopyParameters(0), GetMirrorCopyParameters(1));
            }
            break;
        }
        case kShapeFill:
            if (owner != nullptr) {
                CFillDlg(*owner).exec();
            }
            break;
        case kShapeFillCopy:
            CFillCopyDlg(parent).exec();
            break;
        case kShapeFillRow:
            CFillOneCircleDlg(parent).exec();
            break;
        case kShapeTopBorder:
        case kShapeBottomBorder:
        case kShapeLeftBorder:
        case kShapeRightBorder:
        case kShapeBorder:
            CBorderDlg(parent).exec();
            break;
        default:
            break;
    }
}

// Has to name the same shapes as OnEditProperties: one missing here would have a dialog that
// cannot be offered, and one too many would offer a dialog that does not open.
bool CClickTool::CanEditProperties(EditView& view) {
    if (IsRowColShape(GetShape())) {
        return true;
    }
    switch (GetShape()) {
        case kShapeMirrorHorizontally:
        case kShapeMirrorVertically:
        case kShapeFill:
        case kShapeFillCopy:
        case kShapeFillRow:
        case kShapeTopBorder:
        case kShapeBottomBorder:
        case kShapeLeftBorder:
        case kShapeRightBorder:
        case kShapeBorder:
            return true;
        case kShapeMirrorCopy: {
            const CDrawDoc* document = view.GetDocument();
            // The mirror copy's dialog acts on the page's range, so without one there is nothing
            // to offer.
            return document != nullptr && pageRange(view, *document) != nullptr;
        }
        default:
            return false;
    }
}

// Counts a wand copy in motion and nothing else; a colour change is cancelled through its own
// dialog.
bool CClickTool::CanCancel(EditView& view) {
    return GetShape() == kShapeMagicWand && PendingWandCopy(view) != nullptr;
}

// Also the handler for rejecting the colour dialog. It answers true even when no action was
// running.
bool CClickTool::CancelAction(EditView& view, bool /*all*/) {
    m_pWandCopy = nullptr;
    if (view.ActionRuning()) {
        view.ActionCancel();
    }
    CloseColorDialog();
    SetActiveView(nullptr);
    return true;
}

// The colour change is the one edit the tool leaves pending: its dialog's
// table is written into it before it runs again and is finished.
void CClickTool::FinishAction(EditView& view) {
    // Both states are read before the lines below reset what they depend on; read later, they
    // would come out false.
    const bool wandCopy = PendingWandCopy(view) != nullptr;
    const bool colourChange = m_colorDialog != nullptr;
    m_pWandCopy = nullptr;
    CloseColorDialog();
    if (wandCopy) {
        // Finished with the same flags as when a press or a drag's release puts the copy down.
        view.ActionFinish(false, true);
    } else if (CAction* pending = view.GetPendingAction();
               pending != nullptr && view.ActionRuning()) {
        if (colourChange) {
            pending->Do();
        }
        view.ActionFinish(false, false);
    }
    SetActiveView(nullptr);
}

}  // namespace sketchkit
