#pragma once

#include "drawing/tools/Sketchkit.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

namespace stitchbed {
struct CanvasInfoTag;
}  // namespace stitchbed

namespace sketchkit {

class CAction;
class CChgColorDlg;
class CDrawDoc;
class CDrawMatrixCopy;
class CNetworkView;

// The shapes of the one-click tools.
enum ClickShape : int {
    kShapeColorPicker = 16,
    kShapeMirrorHorizontally = 21,
    kShapeMirrorVertically = 22,
    kShapeMirrorCopy = 23,
    kShapeFill = 25,
    kShapeFillCopy = 26,
    kShapeChangeColor = 28,
    kShapeFillRow = 29,
    kShapeModifyCanvasSize = 31,
    kShapeInsertRow = 32,
    kShapeInsertBlankRow = 33,
    kShapeInsertCol = 34,
    kShapeInsertBlankCol = 35,
    kShapeDeleteRow = 36,
    kShapeDeleteCol = 37,
    kShapeTopBorder = 38,
    kShapeBottomBorder = 39,
    kShapeLeftBorder = 40,
    kShapeRightBorder = 41,
    kShapeBorder = 42,
    kShapeErase = 43,
    kShapeRotate = 44,
    kShapeStretch = 45,
    kShapeShadow = 46,
    kShapeClearColorBlock = 47,
    kShapeMagicWand = 48,
};

// The shapes that insert or delete rows or columns.
inline bool IsRowColShape(int shape) {
    return shape >= kShapeInsertRow && shape <= kShapeDeleteCol;
}

// The sides of a mirror copy.
enum MirrorSide : int { kMirrorLeft = 0, kMirrorRight = 1, kMirrorTop = 2, kMirrorBottom = 3 };

// Swaps every cell of the 8-bit `bitmap` for its partner of the horizontal
// mirror's colour pairs, while the pairs are on and `document` is a flat
// machine's; otherwise it stays as it is. False for a bitmap that is not
// 8-bit.
VEK_EXPORT bool SwapMirrorColors(CDrawDoc& document, QImage& bitmap);

// A tool whose work is one click on the page canvas: each click that changes
// cells is one undoable step, and the tool then falls back to the selection
// tool unless it is kept. A click outside the page's data area does nothing.
class VEK_EXPORT CClickTool : public CSketchkit {
public:
    explicit CClickTool(int shape);
    ~CClickTool() override;

    // Whether a click tool serves `shape`.
    static bool Serves(int shape);

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    // Ends a mirrored paste's click and a dragged magic-wand copy.
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    // The colour picker's right click edits the colour.
    void SetScrollAnchor(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    void OnEditProperties(EditView& view) override;
    bool CancelAction(EditView& view, bool all) override;
    void FinishAction(EditView& view) override;
    bool CanEditProperties(EditView& view) override;
    bool CanCancel(EditView& view) override;

    // The place of a mirrored copy of `range` on `side`, `interval` cells off,
    // cut to `page`'s size.
    static platform::Rect GetMirrorCopyRect(const CDrawDoc& document, int page,
                                            const platform::Rect& range, int side, int interval);
    // Puts a mirrored copy of the range's cells beside it, as one undoable
    // step; nothing when the copy would not fit on the page.
    static void MirrorCopy(EditView& view, const CDrawObj& range, int side, int interval);
    // The insertion (32 to 35) or deletion (36, 37) dialog for the page's
    // range; after OK the InsertRowCol settings' rows or columns change as
    // one undoable step.
    void InsertRowColProperties(CNetworkView& view);

private:
    // How a click ends: with the common end (the press recorded, the
    // fall-back to the selection tool), at once, or at once with the tool
    // kept working in the view.
    enum class ClickEnd { Common, Early, Held };
    struct Click {
        EditView& view;
        unsigned flags;
        QPoint cell;
        CDrawDoc& document;
        stitchbed::CanvasInfoTag& canvas;
    };
    using Operation = ClickEnd (CClickTool::*)(const Click&);

    // The operation of each shape, in one place.
    static Operation OperationOf(int shape);

    ClickEnd PickColor(const Click& click);
    ClickEnd MirrorInPlace(const Click& click);
    ClickEnd MirrorCopyAt(const Click& click);
    ClickEnd Fill(const Click& click);
    ClickEnd ChangeColor(const Click& click);
    ClickEnd FillRow(const Click& click);
    ClickEnd Border(const Click& click);
    ClickEnd Erase(const Click& click);
    ClickEnd Rotate(const Click& click);
    ClickEnd ClearColorBlock(const Click& click);
    ClickEnd MagicWand(const Click& click);
    ClickEnd PickUpWandArea(const Click& click, const CDrawObj& magic);
    ClickEnd ModifySize(const Click& click);
    ClickEnd RowColAt(const Click& click);
    ClickEnd Stretch(const Click& click);
    ClickEnd Shadow(const Click& click);
    // The row and column options: the dialog for the range, or without one
    // the settings sheet's drawing page.
    void RowColProperties(EditView& view);

    // With HoriMirror "Paste", the mirrored copy of the range at the release
    // point, floating.
    void MirrorPaste(EditView& view, QPoint cell);
    // The same, finished at once.
    static bool AddAndRun(EditView& view, std::unique_ptr<CDrawObj> object, int type, bool embed,
                          const QString& failure);
    CDrawMatrixCopy* PendingWandCopy(const EditView& view) const;
    void CloseColorDialog();

    CDrawMatrixCopy* m_pWandCopy = nullptr;
    QPointer<CChgColorDlg> m_colorDialog;
    // The colour change the dialog fills in; only compared, never followed.
    const CAction* m_pColorAction = nullptr;
};

}  // namespace sketchkit
