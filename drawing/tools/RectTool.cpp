/*
 * Draws two-ended lines and boxes as CDrawRect objects, one pending edit per shape. A press starts
 * a shape of minimal size, pointer moves pass through reshape, and a second press or the release
 * of a drag calls CompleteDrawing. MakeShape is shared by drawing, by the dialog's pasted output
 * and by the mirrored copy, so all three get the same kind and dash. The rules differ between
 * lines, whose rectangle holds two end points, and boxes, whose rectangle encloses cells.
 */
#include "drawing/tools/RectTool.h"

#include "drawing/dialogs/PenBrushDlgs.h"
#include "drawing/dialogs/ToolSettingKeys.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/tools/ToolCursors.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include <cstdlib>
#include <new>

namespace sketchkit {
namespace {

// Rect keys.
constexpr int kRectHeight = 0;
constexpr int kRectWidth = 1;
constexpr int kRectCenter = 2;
constexpr int kRectConcentric = 3;
// Rect "Center": where the pointer holds a pasted shape.
constexpr int kPlaceLeftTop = 1;
constexpr int kPlaceCenter = 2;
// Main "SeclectionMode": 0 completes a shape at the release of a drag.
// The cursor of the shape tools.
constexpr int kCursorShape = kCursorPencil;

bool isLineShape(int shape) {
    return shape == kShapeLine || shape == kShapeArrowLine;
}

// Which cell of a pasted shape of `size` lies under the pointer.
QPoint pasteHotSpot(int placement, QSize size) {
    // For a shape of 5 by 4 cells, the left top placement gives (0, 0), the centre (2, 1), and
    // other values the bottom left cell (0, 3). Even sizes round towards the top left.
    switch (placement) {
        case kPlaceLeftTop:
            return {0, 0};
        case kPlaceCenter:
            return {(size.width() - 1) / 2, (size.height() - 1) / 2};
        default:
            return {0, size.height() - 1};
    }
}

// The drawing properties of a mirrored copy: the view's symmetry colour.
DrawObjPropTag mirroredProperties(const EditView& view) {
    // Starts from the view's current properties and offers just the colour index and colour for
    // replacement, so settings such as the fill carry over to the mirror.
    DrawObjPropTag properties = view.GetDrawObjProp();
    view.GetSymmetryColor(properties.colourIndex, properties.colour);
    return properties;
}

// One axis of the snap: `short` over `long` below a quarter keeps the
// fixed end's coordinate, up to three quarters goes half of `long` that
// way, beyond that all of it.
int snapAxis(int fixed, int pointer, int shorter, int longer) {
    // A whole percentage, rounded down; `longer` must not be zero, which SnapLineEnd ensures. With
    // `longer` at 10, a `shorter` of 2 stays at `fixed`, 3 goes 5 cells and 8 goes 10.
    const int ratio = shorter * 100 / longer;
    const int sign = pointer < fixed ? -1 : 1;
    if (ratio < 25) {
        return fixed;
    }
    return fixed + sign * (ratio <= 75 ? longer / 2 : longer);
}

}  // namespace

CRectTool::CRectTool(int shape) : CObjectTool(shape) {}

int CRectTool::Kind() const {
    switch (GetShape()) {
        case kShapeLine:
            return CDrawRect::kLine;
        case kShapeRoundRect:
            return CDrawRect::kRoundRectangle;
        case kShapeEllipse:
            return CDrawRect::kEllipse;
        case kShapeArrowLine:
            return CDrawRect::kArrowLine;
        case kShapeDiamond:
            return CDrawRect::kDiamond;
        default:
            return CDrawRect::kRectangle;
    }
}

bool CRectTool::isBox() const {
    return !isLineShape(GetShape());
}

// Only the plain line gets a dash; arrow lines do not. Allocation may throw std::bad_alloc, which
// startShape catches.
std::unique_ptr<CDrawRect> CRectTool::MakeShape(const platform::Rect& position) const {
    auto shape = std::make_unique<CDrawRect>(position, Kind());
    if (GetShape() == kShapeLine) {
        shape->SetDash(GetPenBrushLineParameters(kLineFill), GetPenBrushLineParameters(kLineBlank));
    }
    return shape;
}

// The longer axis follows the pointer and the shorter one is snapped. From (0, 0), a pointer at
// (10, 2) gives (10, 0), (10, 3) gives (10, 5) and (10, -8) gives (10, -10). Offsets that are zero
// or equal already lie on a wanted direction, and returning early also keeps the division in
// snapAxis from meeting zero.
QPoint CRectTool::SnapLineEnd(QPoint fixed, QPoint pointer) {
    const int dx = std::abs(pointer.x() - fixed.x());
    const int dy = std::abs(pointer.y() - fixed.y());
    if (dx == 0 || dy == 0 || dx == dy) {
        return pointer;
    }
    if (dy < dx) {
        return {pointer.x(), snapAxis(fixed.y(), pointer.y(), dy, dx)};
    }
    return {snapAxis(fixed.x(), pointer.x(), dx, dy), pointer.y()};
}

void CRectTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonDown(view, flags, point);
    // A press that completes a shape does not begin the next one; that takes another press.
    if (PendingObject(view) != nullptr) {
        CompleteDrawing(view);
        return;
    }
    startShape(view, flags, point);
}

void CRectTool::startShape(EditView& view, unsigned /*flags*/, QPoint point) {
    if (view.GetDocument() == nullptr) {
        return;
    }
    const QPoint cell = view.ClientToDoc(point);
    // reshape measures from this cell while the concentric setting is on.
    if (GetRectParameters(kRectConcentric) != 0) {
        m_centre = cell;
    }
    // A box needs one cell of extent to cover the pressed cell: (4, 2) gives 4,2,5,3. A line
    // starts with both ends on that cell, 4,2,4,2.
    const int size = isBox() ? 1 : 0;
    std::unique_ptr<CDrawRect> shape;
    try {
        shape = MakeShape({cell.x(), cell.y(), cell.x() + size, cell.y() + size});
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CRectTool::OnLButtonDown err1."_qs);
        return;
    }
    const DrawObjPropTag properties = view.GetDrawObjProp();
    InitObject(shape.get(), properties);
    // Ends whatever edit was pending, after the shape has been allocated, so that running out of
    // memory in MakeShape leaves the earlier edit as it was.
    view.ActionFinish(false, false);
    try {
        StartAdding(view, std::move(shape), GetShapeActionId(GetShape(), properties.filled),
                    EmbedNewObjects());
    } catch (const std::bad_alloc&) {
        Forget();
        LogToolError(__LINE__, u"CRectTool::OnLButtonDown err2."_qs);
    }
}

// Deliberately empty: a double click neither completes a shape nor starts one.
void CRectTool::OnLButtonDblClk(EditView& /*view*/, unsigned /*flags*/, QPoint /*point*/) {}

void CRectTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    // Without a drag the shape stays in progress after the release and follows the pointer until
    // the next press.
    if (IsDrag(view, point) && GetMainParameters(MainSelectionMode) == 0) {
        CompleteDrawing(view);
    }
}

void CRectTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if ((flags & EditView::kRightButton) == 0) {
        SetDrawingCursor(view, point, kCursorShape);
    }
    // The tool only ever starts rectangle objects.
    if (auto* shape = static_cast<CDrawRect*>(PendingObject(view))) {
        // The cell is converted from `point` here because the base handler runs only afterwards.
        reshape(view, *shape, flags, view.ClientToDoc(point));
    }
    CSketchkit::OnMouseMove(view, flags, point);
}

void CRectTool::reshape(EditView& view, CDrawRect& shape, unsigned flags, QPoint cell) {
    if (GetShape() == kShapeLine && !view.IsFuncView() && GetLineParameters(kLineUnlock) == 0) {
        const platform::Rect line = shape.GetRect();
        // Handle 0, the left top end, is the one that moves; right and bottom hold the fixed end
        // that the snap measures from.
        cell = SnapLineEnd({line.right, line.bottom}, cell);
    }
    const bool constrain =
        (flags & EditView::kShift) != 0 || (isLineShape(GetShape()) && view.IsFuncView());
    if (GetRectParameters(kRectConcentric) != 0 && isBox()) {
        const QPoint offset = cell - m_centre;
        if (constrain) {
            // The larger offset sets the half size for both axes, and equal sizes take y. Round
            // (10, 10), a pointer at (13, 8) has offset (3, -2), so e is 3 and the box 7,7,13,13.
            // A negative e swaps the edges.
            const int e = std::abs(offset.x()) > std::abs(offset.y()) ? offset.x() : offset.y();
            shape.MoveTo({m_centre.x() - e, m_centre.y() - e, m_centre.x() + e, m_centre.y() + e},
                         &view);
        } else {
            // Reflects the pointer through the centre: (13, 8) round (10, 10) gives the corner (7,
            // 12). The edges are passed on without being put in order.
            const QPoint opposite = m_centre - offset;
            shape.MoveTo({opposite.x(), opposite.y(), cell.x(), cell.y()}, &view);
        }
        return;
    }
    shape.MoveHandleTo(0, cell, constrain, &view);
}

void CRectTool::OnEditProperties(EditView& view) {
    switch (GetShape()) {
        case kShapeLine:
            if (CLineDlg(view.GetDialogParent()).exec() == QDialog::Accepted) {
                view.ChangePenBrush();
            }
            break;
        case kShapeRect:
            rectProperties(view, u"Rectangle"_qs);
            break;
        case kShapeRoundRect:
            rectProperties(view, u"Round Rectangle"_qs);
            break;
        case kShapeEllipse:
            rectProperties(view, u"Eillpse"_qs);
            break;
        case kShapeDiamond:
            rectProperties(view, u"Diamond"_qs);
            break;
        default:
            break;
    }
}

void CRectTool::rectProperties(EditView& view, const QString& caption) {
    CRectDlg dialog(caption, view.GetDialogParent());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    view.ChangePenBrush();
    // Accepting the dialog applies the pen and brush settings in any case; a shape is pasted only
    // when output was asked for. Its size comes from the stored settings, not from the dialog
    // object.
    if (!dialog.m_bOutput) {
        return;
    }
    const QSize size(GetRectParameters(kRectWidth), GetRectParameters(kRectHeight));
    const std::unique_ptr<CDrawRect> shape = MakeShape({0, 0, size.width(), size.height()});
    InitObject(shape.get(), view.GetDrawObjProp());
    const QImage bitmap = shape->GetBitmap();
    if (!bitmap.isNull()) {
        view.StartFloatingPaste(bitmap, pasteHotSpot(GetRectParameters(kRectCenter), size));
    }
}

// Matches OnEditProperties, which has no dialog for arrow lines.
bool CRectTool::CanEditProperties(EditView& /*view*/) {
    return GetShape() != kShapeArrowLine;
}

bool CRectTool::GetDrawSize(EditView& view, QSize& size) {
    const CDrawObj* shape = PendingObject(view);
    if (shape == nullptr) {
        return CSketchkit::GetDrawSize(view, size);
    }
    size = shape->GetCellSize();
    return true;
}

bool CRectTool::DrawSymmetryBitmap(EditView& view) {
    const CDrawObj* drawn = GetObjectInProgress();
    if (!CSketchkit::DrawSymmetryBitmap(view) || drawn == nullptr) {
        return false;
    }
    platform::Rect mirrored = drawn->GetRect();
    // No copy is made when the view gives no mirrored rectangle, nor for a box whose mirror would
    // begin exactly at its right edge, such as 2 to 5 mirrored to 5 to 8.
    if (!view.GetSymmetryRect(mirrored) || (isBox() && mirrored.left == drawn->GetRect().right)) {
        return false;
    }
    std::unique_ptr<CDrawRect> shape = MakeShape(mirrored);
    const DrawObjPropTag properties = mirroredProperties(view);
    InitObject(shape.get(), properties);
    // The first finish closes the edit pending so far, so that the mirror becomes a separate one;
    // the second closes the mirror at once. `drawn` is read only before this point, as finishing
    // may end its life.
    view.ActionFinish(false, false);
    CObjectTool::StartAdding(view, std::move(shape),
                             GetShapeActionId(GetShape(), properties.filled), EmbedNewObjects());
    view.ActionFinish(false, false);
    return true;
}

}  // namespace sketchkit
