#pragma once

#include "drawing/document/DocumentView.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/view/CellIconPainter.h"
#include "drawing/view/CellPainter.h"
#include "drawing/view/FrameBuffer.h"
#include "drawing/view/LineLayer.h"
#include "drawing/zoom/ZoomView.h"
#include "machinebase/MachineRecords.h"
#include "machinebase/SplitParam.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRgb>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace sketchkit {

class CDrawRange;
class CPasteTool;
class CSelectColorDlg;
class CShieldColorDlg;

// The cell of a pasted picture of `size` that the pointer holds, by Draw
// "PastePoint": 1 first column, last row; 2 last column, first row; 3 last
// column, last row; 4 middle column (the left of two), first row; 5 middle
// column, last row; any other the first cell.
VEK_EXPORT QPoint PasteGrabPoint(int pastePoint, QSize size);

// The grid view of one canvas of a drawing document: the canvas cell by cell
// at the zoom, with the grid, the data rectangle's edges, the cross that
// follows the pointer and the middle lines; cells as tip icons from the hint
// scale on. Its pointer input goes to the current drawing tool. Every pattern
// view derives from it.
// The new cells of one page: the view that shows it, where they go and
// the cells themselves (8-bit, the canvas's format).
struct ViewBitmapTag {
    EditView* view = nullptr;
    platform::Rect rect;
    QImage bitmap;
};

// The undo type of a knit pattern's expansion, which disables drawing until
// it is undone.
inline constexpr int kExpandKnitActionType = 61492;

class VEK_EXPORT CNetworkView : public CZoomView, public EditView {
    Q_OBJECT

public:
    // The bits of a cross: its vertical and its horizontal line.
    static constexpr int kCrossVertical = 1;
    static constexpr int kCrossHorizontal = 2;
    static constexpr int kCrossBoth = kCrossVertical | kCrossHorizontal;

    explicit CNetworkView(QWidget* parent = nullptr);
    ~CNetworkView() override;

    // Shows `document`, which the view does not own; null for none.
    void SetDocument(CDrawDoc* document);
    CDrawDoc* GetDocument() const override { return m_pDocument.data(); }
    // The document unless set otherwise before the initial update.
    const void* GetActionTarget() const override { return m_pActionTarget; }
    void SetActionTarget(const void* target) { m_pActionTarget = target; }

    // Set by the derived view before the initial update.
    int GetPageIndex() const override { return m_nPage; }
    void SetPageIndex(int page) { m_nPage = page; }
    int GetAttachIndex() const override { return m_nAttach; }
    void SetAttachIndex(int attach) { m_nAttach = attach; }

    using CZoomView::ClientToDoc;
    using CZoomView::DocToClient;
    QPoint DocToClient(QPoint cell) const override { return CZoomView::DocToClient(cell); }
    QPoint ClientToDoc(QPoint client) const override { return CZoomView::ClientToDoc(client); }
    float GetZoomRatio() const override { return CZoomView::GetZoomRatio(); }
    void TakeFocus() override;

    int GetPasteCount() const override { return m_nPasteCount; }
    void SetPasteCount(int count) override { m_nPasteCount = count; }
    QColor GetRGB_Color0() override { return GetRGB_Color(0); }

    // Mirrors about the middle lines: about the first alone, or about the
    // middle between both.
    bool GetSymmetryPoint(QPoint& cell) const override;
    void GetSymmetryColor(std::uint8_t& index, QRgb& colour) const override;
    QPoint GetScrollPosition() const override { return CZoomView::GetScrollPosition(); }
    void ScrollToPosition(QPoint position) override;
    QRect GetClientRect() const override;
    void SetToolCursor(const QCursor& cursor) override;
    QWidget* GetDialogParent() override { return this; }
    // The tip icons, loaded afresh: icon n for colour index n, none when the
    // view has no tip icons.
    const std::vector<QImage>& GetTipIconList();
    // Taken only while the view has a document.
    void SetLayer(int layer);
    void RemoveLayer();
    // The page shown as a layer; -1 for none.
    int GetLayer() const { return m_nLayer; }

    QSize GetBigGrid() const { return m_szBigGrid; }
    void SetBigGrid(QSize cells);
    void SetHintScale(int scale);
    // The grid is drawn only while the flag is set.
    void SetGridFlag(bool shown);

    // The scroll range for the page canvas and the animation timer.
    void OnInitialUpdate();
    void OnUpdate(DocumentView* sender, UpdateHint hint, CDrawObj* object) override;
    // Redraws the objects named; in cell-range mode the page's range object
    // stands for them.
    void OnUpdateObjects(DocumentView* sender, UpdateHint hint, const ObjectRefs* objects) override;
    QSize PageCells() const override;
    void SyncToZoom(float zoom) override;
    void SyncToScroll(std::optional<int> x, std::optional<int> y) override;
    void SyncToCross(QPoint client) override { DrawCross(client, kCrossHorizontal); }
    void Refresh() override;
    // The area of the page canvas changed size: the scroll range follows and
    // every view redraws.
    void SetPageSize(QSize cells);
    // Redraws the object's cells and a margin round them.
    void InvalObj(const CDrawObj& object) override;
    // Redraws the pixels along the edges of `cells`.
    void InvalOutline(const platform::Rect& cells);

    // Moves the lines of the cross that `flags` names to `client` and shows
    // them; false, with nothing moved, while the main settings hide the cross.
    bool DrawCross(QPoint client, int flags);
    // Takes the lines of the cross off the view until they are drawn again;
    // the cross keeps its place and its cell for the commands that use them.
    void HideCross();
    QPoint GetOldDocCrossPoint() const { return m_ptCrossCell; }
    // Vertical lines through the cells' columns; a negative x shows none.
    void SetOldDocMiddleLinePoint(QPoint first, QPoint second);
    void ResetOldDocMiddleLinePoint();
    // The first middle line for 1, the second for anything else.
    QPoint GetOldDocMiddleLinePoint(int line) const;

    // Page moves: by the Move settings' steps (in cells, times the whole
    // zoom from 2 on), or to an end. Positive arguments of OnMovePageXY move
    // the window towards the origin.
    virtual void OnMovePageXY(int dx, int dy);
    void OnMovePageRight(bool toEnd);
    void OnMovePageLeft(bool toStart);
    void OnMovePageUp(bool toStart);
    void OnMovePageDown(bool toEnd);
    void OnMovePageRightDown();
    void OnMovePageRightUp();
    void OnMovePageLeftDown();
    void OnMovePageLeftUp();
    // Brings column `column`'s left edge to the window's right border.
    void OnMoveToRight(int column);
    // Centres the window on the cell's lower-right corner and puts the
    // cross and the pointer there.
    void OnMovePageMiddle(QPoint cell);
    // Centres the window on the cross (or, without `useCross`, moves it by
    // half a window), with the cross at the centre afterwards.
    void OnMovePageMiddle(bool useCross, bool originIsTop, bool movePointer);

    // Zoom commands about the cross cell; with `setCross` the cross and the
    // pointer follow the cell.
    void OnZoomIn(float step, bool setCross) override;
    void OnZoomOut(float step, bool setCross) override;
    void OnZoomClick(QPoint client) override { ZoomClickAt(client); }
    void OnZoomOriginal(bool setCross);
    void OnZoominMax(bool setCross);
    void OnViewZoom100();
    // Exactly `ratio`, without the cap of the step zooms.
    void OnZoom(float ratio);
    void OnZoomFull();
    void OnZoomXFull();
    void OnZoomYFull();

    // Moves the cross and the pointer to the cell; `cell` ends in screen
    // coordinates.
    void SetCross(QPoint& cell);
    void SetOldDocCrossPoint() { m_ptCrossCell = ClientToDoc(m_ptCross); }
    QPoint GetOldScreenCrossPoint() const { return m_ptCross; }

    // One undoable step that grows (or shrinks) the page's canvases from
    // their origin; false, after telling the user, when they may not grow
    // that far (CModifySizeAction::Allows).
    bool AddCanvasSize(int dx, int dy);
    // The new cells of several pages as one undoable step.
    void DoExpandKnit(const std::vector<ViewBitmapTag>& pages);
    // Places `bitmap`'s cells with their top-left corner at `cell` of the
    // page at once, as one undoable paste.
    void DoPaste(const QImage& bitmap, QPoint cell);
    // The cells of several pages at once, as one undoable paste.
    void DoPaste(const std::vector<ViewBitmapTag>& pages);
    // Places an imported bitmap's cells on `rect` of the page, cell for cell,
    // as one undoable edit; nothing without a bitmap.
    void OnImportBmp(const QImage& bitmap, const platform::Rect& rect);

    // Clipboard. Draw "SingleCopy" chooses at each call what copy and paste
    // work on: the page's range and its cells, or (0) the selected objects.
    // The clipboard carries the library's own data and, for a range, an
    // image of its cells for other programs.
    void OnEditCopy();
    // A copy, then the selected objects are deleted.
    void OnEditCut();
    // Cells float with the pointer at the "PastePoint" cell until the next
    // click; objects are added at once, each paste further off.
    void OnEditPaste();
    // The range's cells as an image alone, for other programs.
    void OnCopyToClipboard();
    bool CanEditCopy() const;
    // The library's own data, or with "SingleCopy" exactly 1 an image of
    // another program, while no edit runs.
    bool CanEditPaste() const;
    // The clipboard's cells as an 8-bit canvas with the page canvas's
    // colours; other images are reduced to them (nearest colour). Null when
    // nothing can be pasted; damaged data of the library's own is named in a
    // message box.
    QImage GetClipBitmap();
    // The clipboard's cells handed to SetFillImage; false without any.
    bool CreateFillImage();
    // The cells of the page's range handed to SetFillImage.
    void CreateFillImageByRange();
    std::vector<std::unique_ptr<CDrawObj>> PasteNative(const QMimeData& data) override;
    // A picture of another program as a picture object of the page in its
    // colours at the cross, as a dropped picture becomes.
    std::unique_ptr<CDrawObj> PasteEmbedded(const QMimeData& data) override;
    // The cell the user clicked last, written with a copy of a range.
    void SetReferenceCell(QPoint cell) { m_ptReference = cell; }
    // Where the reference cell lay in the range last read from the
    // clipboard; (-1, -1) for none.
    QPoint GetCopyFillOffset() const { return m_ptCopyFillOffset; }
    void InitCopyFillOffset() { m_ptCopyFillOffset = {-1, -1}; }

    // Floating pastes: the paste tool carries the pictures with the cell
    // `cell` of the main picture under the pointer until the next click.
    // The range's cells, held where the range tool left the grab point.
    void DoPaste(const CDrawRange& range);
    // Pictures for several views of the document (see CPasteTool).
    void DoPaste(const std::list<stitchbed::BitmapInfoTag>& pictures, QPoint cell);
    // A picture with a function-line picture that moves only up and down.
    void DoPaste(const QImage& bitmap, EditView* funcLineView, const QImage& funcLineBitmap,
                 QPoint cell);
    // One picture; with `embedNow` its top-left cell lands on `cell` and it
    // becomes cells at once. With `ignoreCopyMode` every colour is pasted.
    void DoPaste(const QImage& bitmap, QPoint cell, bool embedNow, bool ignoreCopyMode);
    void StartFloatingPaste(const QImage& bitmap, QPoint hotSpot) override;
    // The cells of `pages` as one undoable step of `type`.
    void PlaceCells(int type, const std::vector<ViewBitmapTag>& pages);
    // Row and column edits of the click tool: the pattern view appends a
    // record per changed page; the grid view changes nothing.
    virtual void ModifyRowCol(QPoint cell, int shape, std::vector<ViewBitmapTag>& pages);
    virtual void ModifyRowCol(const platform::Rect& cells, stitchbed::SplitParamTag* split,
                              int shape, std::vector<ViewBitmapTag>& pages);

    // Prints the page canvas's cells in use onto one page: `drawingRect` less
    // 20 pixels each side where it is wide (high) enough.
    void OnPrint(QPainter& painter, QRect drawingRect);
    // False when the printer cannot start.
    bool Print(QPrinter& printer);

    // Big-grid rows are counted from the top while row 0 is there.
    bool OriginIsTop() override;

    // The view's "Select Color" and "Shield Color" panels, made on first use
    // with the colour items of the page's type, and shown.
    void OnColorSelect();
    void OnColorShield();
    // Once made, the "Select Color" panel's colours replace the list, shown
    // or hidden.
    void GetSelectedColor(std::vector<std::uint32_t>& colours, bool fill) override;
    void GetSelectedColorIndex(std::vector<std::uint32_t>& indexes, bool fill) override;
    // Once made, the "Shield Color" panel's colours replace the list;
    // without it the list stays as it is.
    void GetShieldColor(std::vector<std::uint32_t>& colours) const;
    void GetShieldColorIndex(std::vector<std::uint32_t>& indexes) const;
    std::vector<QRgb> GetShieldColor() const override;
    // While the selection tool is current, the colour (of the cell under
    // `client`) is marked in each colour panel that shows.
    void SelectColor(std::uint8_t index);
    void SelectColor(QPoint client);

protected:
    // Composes the attach image again; the base has none.
    virtual void UpdateAttachView();
    // Takes cells for the fill copy; the base has no fill copy.
    virtual void SetFillImage(const QImage& bitmap);
    // Fills m_tipIcons (icon n for colour index n); false when the view has
    // no tip icons, and cells are then never drawn as icons.
    virtual bool LoadTipIconList();
    virtual QColor GetRGB_Color(std::uint8_t index);

    // A composite of the page that the derived view draws in place of the
    // page canvas while an attach index or layer is set or `flag` is not 0:
    // 8-bit indexed or 32-bit, in the page's cells, not owned.
    void SetAttachImage(const QImage* image, int flag);

    // The buttons held and the keys Shift and Ctrl, as the tools take them.
    static unsigned PointerFlags(const QMouseEvent& event);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A pointer leaving the view takes the cross with it.
    bool viewportEvent(QEvent* event) override;
    // After the pointer has left the view and its cross is hidden; the base
    // tells no other view.
    virtual void NotifyCrossHidden();
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The wheel zooms about the cell under the pointer; it never scrolls.
    void wheelEvent(QWheelEvent* event) override;
    // Undo (Ctrl+Z, Alt+Backspace) and redo (Ctrl+Y); Shift and Ctrl show
    // what a selection click does.
    void keyPressEvent(QKeyEvent* event) override;
    // Takes the focus; true when the pointer is over the cells.
    bool CursorInView();
    // Pictures dropped on the view: image data and image files, shown by a
    // focus rectangle while they are dragged over the canvas.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    std::vector<QImage> m_tipIcons;

private:
    // The picture shown and its cells that may be drawn.
    struct ShownCells {
        const QImage* picture = nullptr;
        platform::Rect cells;
    };

    // The view's colour panel, made on first use; null without a document
    // or the page type's colour items (`failure` logged).
    template <typename ColourPanel>
    ColourPanel* colourPanel(QPointer<ColourPanel>& panel, const char16_t* failure);
    bool colourPanelShown() const;
    // The paste tool made current, the edit running cancelled; null without
    // a document that may be drawn on.
    CPasteTool* startPasteTool();
    // The tool's pictures held at `cell`.
    void holdAt(CPasteTool& tool, QPoint cell);
    CDrawRange* rangeObject() const;
    // The drop's effect at `client`, where the focus rectangle then shows.
    Qt::DropAction dragOver(QPoint client, Qt::KeyboardModifiers keys);
    void hideDropFocus();
    void drawDropFocus(QPainter& painter) const;
    // `picture`, reduced to the canvas colours, added as an object at
    // `cell`; the edit stays pending until the next one is finished.
    void PastePicture(const QImage& picture, QPoint cell);
    // The page canvas's cells under the range, in its format; null without.
    QImage rangeCells() const;
    // The pixels of `client`, `lines` over them.
    void OnDraw(QPainter& painter, const QRect& client, const LineBand& lines);
    ShownCells shownCells(const CDrawDoc& document) const;
    // How many cells beyond its position an object may paint.
    static int paintReach(const CDrawObj& object);
    // The `visible` cells of the picture with the page's objects drawn over
    // them, one pixel a cell; nothing when no object touches them.
    std::optional<QImage> withObjects(const CDrawDoc& document, const QImage& picture,
                                      const platform::Rect& visible) const;
    // The indexes of the `visible` cells of the 8-bit picture as `drawn`
    // shows them; nothing when they cannot be found.
    std::optional<QImage> drawnIndexes(CDrawDoc& document, const QImage& picture,
                                       const QImage& drawn, const platform::Rect& visible) const;
    bool showsAttachImage() const;
    bool drawsIcons(const QImage& picture);
    bool drawsGrid() const;
    // The grid, the middle lines and the cross over the frame of `client`.
    LineLayer linesOver(const CDrawDoc& document, const ShownCells& shown, const QRect& client);
    void addMiddleLine(LineLayer& lines, const QRect& client, QPoint cell) const;
    void addCross(LineLayer& lines, const QRect& client) const;
    void invalidateCross(int flags);
    void readPageSize();
    // The cells a move takes: the Move setting times the whole zoom from 2.
    QPoint moveStep() const;
    QPoint scrollEnd() const;
    // Scrolls to `position`, tells NotifyScroll and keeps the cross at its
    // place in the window.
    void movePage(QPoint position, int code);
    void centreCross(QPoint half, bool movePointer);
    // Zooms about the cross cell; with `setCross` the cross follows it.
    void zoomAboutCross(bool setCross, const std::function<void(QPoint)>& zoom);

    QPointer<CDrawDoc> m_pDocument;
    const void* m_pActionTarget = nullptr;
    int m_nPasteCount = 0;
    QPoint m_ptReference{-1, -1};
    QPoint m_ptCopyFillOffset{-1, -1};
    // The picture being dragged over the view, its size in client pixels,
    // and where its focus rectangle shows (none while the effect is none).
    QImage m_dragPicture;
    QSize m_dragSize;
    QPoint m_dragPoint;
    Qt::DropAction m_prevDropEffect = Qt::IgnoreAction;
    QRgb m_smallGridColor;
    QRgb m_bigGridColor;
    bool m_bGrid = true;
    int m_nHintScale;
    int m_nPage = -1;
    int m_nAttach = -1;
    const QImage* m_pAttachImage = nullptr;
    int m_nLayer = -1;
    int m_nAttachImageFlag = 0;
    QSize m_szBigGrid;
    QPoint m_ptCross{-1, -1};
    // The lines of the cross that are shown, as DrawCross's flags.
    int m_crossLines = 0;
    QPoint m_ptCrossCell{0, 0};
    QPoint m_ptMiddle1{-1, -1};
    QPoint m_ptMiddle2{-1, -1};
    QTimer m_animationTimer;
    QPointer<CSelectColorDlg> m_selectColorDlg;
    QPointer<CShieldColorDlg> m_shieldColorDlg;
    FrameBuffer m_frames;
    CellPainter m_cellPainter;
    CellIconPainter m_iconPainter;
};

}  // namespace sketchkit
