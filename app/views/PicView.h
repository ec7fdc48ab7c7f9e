#pragma once

#include "app/views/ColorSearch.h"
#include "app/views/RightDrag.h"
#include "app/views/RulerNotice.h"
#include "drawing/view/CenterCell.h"
#include "drawing/view/NetworkView.h"

#include <QBasicTimer>
#include <QString>

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace stitchbed {
struct BitmapInfoTag;
struct ColorBarInfoTag;
}  // namespace stitchbed

namespace tarvex {

class CCellToolTip;
class CColorFindDlg;
class CModuleReplaceDlg;
class CTarvexDoc;
struct PicViewMenuState;

using sketchkit::CenterCellTag;

// The pattern view: one canvas of a pattern document in a tab of its window,
// edited with the drawing tools. The machine type decides where the pattern
// starts and what the cursor shows; the main window's panes, navigators and
// function-line list follow the active view. Marked rows blink as an overlay:
// the canvas's codes never change for it.
class CPicView : public sketchkit::CNetworkView {
    Q_OBJECT

public:
    static constexpr int kBlinkTicks = 12;
    static constexpr int kBlinkIntervalMs = 500;

    explicit CPicView(QWidget* parent = nullptr);
    ~CPicView() override;

    CTarvexDoc* GetTarvexDoc() const;

    void SetViewType(const QString& viewType) { m_strViewType = viewType; }
    QString GetViewType() const { return m_strViewType; }

    int GetCursorDirection(QPoint cell) override;
    // The tool box follows a tool that fell back to another shape.
    void OnNotifyDrawShapeChange(int oldShape, int newShape) override;
    // The main window builds the drawing properties again.
    void ChangePenBrush() override;
    // The colour picker's colour becomes the palette's colour; the machine
    // types here offer no editing of a colour's properties, so a right click
    // selects it the same way.
    void OnNotifyColorChange(QRgb colour) override;
    void OnNotifyColorEdit(QRgb colour) override;
    // The tool box's tool: its command, or for `id` up to 99 command
    // 40100 + id. "Color Picker" picks the colour under the cross and gives
    // the tool before it back; "Text" starts a text there.
    std::uint32_t GetSketchkitId() const override;
    void SetSketchkitId(std::uint32_t id) override;
    void OnUpdate(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                  sketchkit::CDrawObj* object) override;

    // The view's tab or window became active: the navigators, the
    // function-line list and the panes show its page.
    virtual void OnPageActivate();
    // The scroll range of the page at the whole zoom.
    void UpdateScrollSizes();
    // Shows the pattern's first row and column (the lower left corner where
    // row 0 is the bottom row) with the cross and the pointer in the middle
    // of the window.
    void MoveToOrigin();
    // Centres the window on the cross (`useCross`) or moves it half a
    // window; the cross stays in the middle, the panes and rulers follow.
    void MovePageMiddle(bool useCross, bool movePointer);
    // A tool was chosen in the tool box. The tools that work on the whole
    // canvas ("Modify Canvas Size", "Rotate") run at once: the view clicks at
    // its client origin.
    void OnToolNumberChanged(int shape);
    // Tells the document where the view scrolled, so that the views of
    // canvases of the same size follow.
    void NotifyScroll(int code) override;
    // The rulers follow the view's scroll position: a mirror view's only
    // horizontally.
    void UpdateRulerScroll();
    // Every view of the document sends its scroll position to its rulers.
    void UpdateAllRulers();
    // Whole columns (rows) `first` up to `end`, one when both are the same,
    // become the page's cell range.
    void SelectCol(int first, int end);
    void SelectRow(int first, int end);

    // Row blinking, by pattern row (row 0 at the pattern's origin).
    void SetBlinkRow(int row);
    // Each row once, in the order given.
    void SetBlinkRows(const std::vector<int>& rows);
    const std::vector<int>& GetBlinkRows() const { return m_blinkRows; }
    // Blinks the rows for six seconds from now.
    void StartBlink();
    // Ends a blink that has ticked; the rows show their colours again.
    void StopBlink();
    bool IsBlinkShown() const { return m_nBlinkTicks % 2 == 1; }
    int GetBlinkTicks() const { return m_nBlinkTicks; }
    // One tick of the blink: the rows show inverted and plain in turn, and
    // the twelfth tick ends the blink.
    void OnBlinkTimer();

    // The view's commands, which the main window hands to the active view.
    // The Hint switches: the grid, the cell tip, the middle lines and the
    // symmetric drawing; the grid repaints every view of the document.
    void OnShowGrid();
    void OnShowToolTip();
    void OnShowMiddleLine();
    void OnShowSymmetry();
    // The stitch icons go off, or come back at the scale this view had.
    void OnShowSimulateOrganize();
    void OnShowMirrorView();
    // Only for a document with a function-line canvas; Main "Function" then
    // says whether the column shows.
    void OnShowFuncView();
    bool CanShowFuncView();
    // F10 (zoom 1 or the largest), F11 and F12, about the cross.
    void OnZoomToggle();
    void OnZoomOutStep();
    void OnZoomInStep();
    // Asks for a row and centres the cell of that row in the pointer's
    // column; rows count from 1 on the origin's side.
    void OnGoTo();
    // The palette takes the colour of the cell under the cross.
    void OnColorPicker();
    // "Modify Canvas Size": the canvas size tool, which asks for the page's
    // new size at once.
    void OnModifyCanvasSize();
    // The middle lines go through the centre of the cell range.
    void OnResetMiddleLine();
    // The machine writes the cell range's cells to a file.
    void OnCopyToFile();
    // The cell range's cells go to the same place of `target`'s page as one
    // undoable paste, and `target` selects them.
    void OnCopyToView(CPicView& target);
    // Repaints the document's other views.
    void NotifyRefresh();

    // The machine type grows (or shrinks) the page's canvases from `anchor`;
    // every pattern view follows the new size.
    void ModifyCanvasSize(QPoint anchor, QSize change) override;
    // The machine type inserts or deletes rows or columns; each page it
    // changed that a view of the document shows is appended. The
    // function-line view takes no column edit.
    void ModifyRowCol(const platform::Rect& cells, stitchbed::SplitParamTag* split, int shape,
                      std::vector<sketchkit::ViewBitmapTag>& pages) override;
    // A delete on a range as wide (high) as the data takes the range's rows
    // (columns); otherwise the Draw setting's count at `cell`.
    void ModifyRowCol(QPoint cell, int shape,
                      std::vector<sketchkit::ViewBitmapTag>& pages) override;

    // "Color Find": the dialog of the colours in the selection, or in the
    // data area without one; a dialog closed before is made anew.
    void OnColorFind();
    // "Module Replace": the dialog, with the blocks it held when it was
    // last closed, and the Move tool.
    void OnModuleReplace();
    CColorFindDlg* GetColorFindDlg() const { return m_pColorFindDlg.get(); }
    CModuleReplaceDlg* GetModuleReplaceDlg() const { return m_pModuleReplaceDlg.get(); }
    // The selected cells of the page; null when they are only colour 0 or
    // nothing is selected.
    QImage GetRangeBitmap() const;
    // Replaces the dialog's find block by its replace block wherever it
    // occurs in the page's cells in use, or in the selected ones, as one
    // undoable paste, and ends the dialog. Without both blocks, or where
    // the selection holds no cell in use, nothing happens and the dialog
    // stays as it is.
    void DoModuleReplace();

    // Templates, while the document has a machine. Standard: the machine's
    // standard pieces replace the cells of the views of their types, one
    // undoable paste per view; nothing while drawing is disabled. Other (the
    // template the user chooses in the machine's Template sheet) and a
    // template item (the library template of `command`): the template's
    // bitmaps float with the pointer until the user drops them. Save: the
    // cell range becomes a new template.
    void OnTemplateStandard();
    void OnTemplateOther();
    void OnTemplateItem(std::uint32_t command);
    void OnTemplateSave();

    // What the context menu shows now, and the command chosen in it: the
    // templates, the other tabs and the sends the view carries out itself,
    // every other command goes to the main window.
    PicViewMenuState ContextMenuState();
    void OnContextCommand(std::uint32_t id, const PicViewMenuState& state);

    // File > Import: the machine type's importer turns a file into a bitmap
    // per canvas, and each goes to its view as one undoable edit; a bitmap
    // for no particular view goes to this one. When the machine also took
    // the file's machine files, the document takes the file's name with
    // ".VEK", asking first when such a pattern exists.
    void OnImport();
    // File > Export: the page's data rectangle as an 8-bit BMP file.
    void OnExport();
    // Template > File: a picture file, as the bitmap file dialog converted
    // it, floats with the pointer until the user places it.
    void OnTemplateFile();
    // Renumbers the codes of an 8-bit picture from 1 in the order they are
    // first met, row by row; other pictures stay as they are. False, the
    // picture unchanged, when it holds more codes than 1 to 255 can number.
    static bool RenumberColors(QImage& picture);

    // The view's private messages: wParam points to a tagFindColor or a
    // CenterCellTag.
    static constexpr int kFindColorMessage = 3046;
    static constexpr int kCenterCellMessage = sketchkit::kCenterCellMessage;
    enum FindColorResult : int { kColorFound = 0, kColorNotFound = 1, kCannotSearch = -1 };
    // Finds the next (or previous) cell of the record's colour in its area,
    // notes it as the record's position and blinks its row.
    FindColorResult OnFindColor(tagFindColor& find);
    // Centres the window on the cell where it lies outside, and puts the
    // cross on it.
    void OnCenterCell(const CenterCellTag& cell);
    // Scrolls `cell` to the middle of the window; the zoom navigator follows.
    void OnCenterOnLogPt(QPoint cell);

    // Over a scroll bar the wheel scrolls one line; over the cells it zooms
    // or, by the Main setting WheelMode, moves the page. False, for the
    // parent to take, outside the view and on the corner between the bars.
    bool OnMouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint global);
    // The view tool of the pointer's ninth of the window: 40301 to 40311
    // row by row, four a row; 0 in the middle ninth and outside.
    static int ViewToolAt(const QRect& client, QPoint point);

    // The cell tip for the machine type's cursor text over `cell`, with the
    // stitch icon of colour `code` (-1 outside the canvas, none) and the size
    // of the selection or drawing in progress. Left alone when it shows
    // all that already.
    void ShowCellTip(const QString& text, int code, QPoint cell, QSize range);
    void HideCellTip();
    const CCellToolTip& GetCellTip() const { return *m_toolTip; }
    // The name of the colour item of `code` on a canvas that shows colour
    // items, when a colour bar of the view's type (or one for every type)
    // lists that code; empty otherwise.
    QString GetColorItemName(int code);
    // The bitmap id of the machine type's colour bar of exactly the view's
    // type, -1 for none, and the bar itself.
    int GetColorBarBitmapId();
    const stitchbed::ColorBarInfoTag* FindColorBar();

protected:
    // Tells the window's rulers; only the views that feed them do, and only
    // while the document has a machine.
    virtual void NotifyRulers(RulerNotice::Kind kind, QPoint cursor);

    bool OriginIsTop() override;
    // Composes what the view shows in place of its page: the machine's
    // attached canvas, a layer at half opacity over the page, or the page
    // with its colour mask.
    void UpdateAttachView() override;
    // A right click that was no drag: an edit under way is cancelled;
    // otherwise the tool ends what it draws and the context menu opens at
    // the clicked cell, which becomes the current one.
    virtual void OnContextMenu(QPoint client);
    // The stitch icons of the view's colour bar, built again when the bar
    // changes; false without a bar.
    bool LoadTipIconList() override;
    // The colour item's display colour, black without an item.
    QColor GetRGB_Color(std::uint8_t index) override;
    void NotifyZoom() override;
    void NotifyCross(QPoint client) override;
    // The document's other views drop the line they drew for this view.
    void NotifyCrossHidden() override;

    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A key hides the cell tip before any shortcut takes it.
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The blinking rows drawn with every code inverted, over what the grid
    // view drew.
    void paintBlinkRows(QPainter& painter, const QRect& client);
    // The canvas rows of the pattern rows that lie on the canvas.
    std::vector<int> blinkBitmapRows(int height);

    // The status panes and the zoom navigator follow the cell under the
    // pointer; the navigator only while no drawing is under way.
    void TrackMouse(QPoint client, Qt::MouseButtons buttons);
    // The middle button: zoom 1, or the largest zoom from 1.
    void toggleZoom();
    bool wheelOverCells(Qt::KeyboardModifiers modifiers, int delta);
    // Space: the view tool of the pointer's ninth.
    void selectViewToolAtPointer();
    // An arrow key moves the selected objects, or else the page as the view
    // tool of its direction does (to the edge with Ctrl).
    void onArrowKey(const QKeyEvent& event);
    // The context menu, unless a right-button drag just ended.
    void requestContextMenu(QPoint client);
    void CenterOnCell(const CenterCellTag& cell);
    void SelectRange(const platform::Rect& cells);
    // Stitch icons `size` pixels square: those of the colour bar on a canvas
    // that shows colour items, else the colours with their numbers.
    void RebuildTipIcons(int size);
    void LoadBarIcons();
    void BuildNumberIcons(int size);

    // For machine types that size the canvas to the import: the canvas of
    // the first bitmap that is no function line takes that bitmap's size.
    // False, after saying why, when that canvas does not exist.
    bool FitCanvasToImport(const std::list<stitchbed::BitmapInfoTag>& bitmaps, const QString& path);
    // One imported bitmap into its view; false when the document has no
    // canvas or view of its type.
    bool PlaceImported(const stitchbed::BitmapInfoTag& bitmap);
    void AdoptImportedName(const QString& path);
    // Floats `picture` from the pattern origin's corner.
    void PastePicture(QImage picture);

    // The machine type for a row or column edit of `shape`; null without one
    // or when the view refuses the shape.
    stitchbed::CStitchbedType* RowColMachine(int shape) const;
    void AppendChangedPages(std::list<stitchbed::BitmapPlaceTag>& places,
                            std::vector<sketchkit::ViewBitmapTag>& pages) const;

    // The cell range of the view's page, normalised; none without one.
    std::optional<platform::Rect> RangeRect() const;
    // Floats the template `bitmaps` with the pointer, held at the first
    // picture's origin row.
    void PasteTemplate(std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The machine sends the document's files to `folder`, or to a folder the
    // user chooses when there is none.
    void SendFiles(bool allFiles, const std::optional<QString>& folder);

    QString m_strViewType;
    // What UpdateAttachView composed; the grid view paints it.
    QImage m_composite;
    // The icon scale of the settings when the view was made.
    int m_nIconScale;
    std::vector<int> m_blinkRows;
    int m_nBlinkTicks = 0;
    QBasicTimer m_blinkTimer;
    RightDrag m_rightDrag;
    CCellToolTip* m_toolTip;
    int m_nTipResourceId = -1;
    std::unique_ptr<CColorFindDlg> m_pColorFindDlg;
    std::unique_ptr<CModuleReplaceDlg> m_pModuleReplaceDlg;
};

}  // namespace tarvex
