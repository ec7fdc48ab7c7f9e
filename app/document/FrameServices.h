#pragma once

#include <QKeyCombination>

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QWidget;

namespace sketchkit {
class CDrawObj;
class DocumentView;
enum class UpdateHint;
}  // namespace sketchkit

namespace stitchbed {
struct ColorBarInfoTag;
struct FuncLineItem;
}  // namespace stitchbed

namespace tarvex {

// The command of the line drawing tool, which the pattern and mirror views
// select for their own line edits.
inline constexpr std::uint32_t kLineToolCommand = 40104;

class CPicView;
class CTarvexDoc;

// What pattern documents and their windows ask of the main window: the
// status panes, the workspace's document list and pages, the navigators and
// the function-line list, the machine menu, the machine's tool group and the
// colour bar. The main window implements it; tests record the calls.
class FrameServices {
public:
    virtual ~FrameServices() = default;

    virtual void SetZoomPane(float zoom) = 0;
    virtual void SetCanvasSizePane(int width, int height) = 0;
    virtual void SetMachineNamePane(const QString& name) = 0;
    virtual void SetCurrentColorPane(std::uint8_t colour) = 0;
    virtual void SetCursorPosPane(const QString& text) = 0;
    virtual void SetSelectionSizePane(int width, int height) = 0;

    // The workspace's list of open documents, an entry per document with its
    // canvases and pattern views.
    virtual void AddDocumentEntry(const QString& title, CTarvexDoc& document,
                                  const std::vector<CPicView*>& views) = 0;
    virtual void RemoveDocumentEntry(const QString& title, CTarvexDoc& document) = 0;
    virtual void RenameDocumentEntry(const QString& oldTitle, const QString& newTitle) = 0;

    // The machine's work pages in the workspace, each under its work name;
    // the machine type keeps owning them.
    virtual void ShowWorkPage(const QString& workName, QWidget& page) = 0;
    virtual void RemoveWorkPage(const QString& workName) = 0;
    virtual void ActivateWorkPage(const QString& workName) = 0;

    // The machine menu and tool bar of the active document; all zero and no
    // document empties them.
    virtual void LoadMachineMenu(std::uint32_t menuId, std::uint32_t toolBarId,
                                 std::uint32_t toolBarBitmap, CTarvexDoc* document) = 0;
    virtual void ClearFuncToolGroup() = 0;
    virtual void UpdateCustomToolBar(const QString& pageType, CTarvexDoc* document) = 0;
    virtual void UpdateColorBar(const QString& pageType, int page, int attach,
                                CTarvexDoc* document) = 0;
    // The stitch icons of `bar` with the document's colour items of
    // `viewType`, icon n for colour code n; empty without colour items.
    virtual const std::vector<QImage>& LoadTipIcons(CTarvexDoc& document, const QString& viewType,
                                                    const stitchbed::ColorBarInfoTag& bar) = 0;

    // The navigators show `view`'s page; an empty caption and no document
    // empty them.
    virtual void SetNaviPage(const QString& caption, int page, CTarvexDoc* document,
                             CPicView* view) = 0;
    virtual void UpdateNaviViews(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                                 sketchkit::CDrawObj* object) = 0;
    // The zoom navigator centres on `cell` of the page it shows.
    virtual void CenterNaviOnLogPt(QPoint cell) = 0;
    // The function lines of the active view; none empties the list when
    // `view` filled it.
    virtual void UpdateFuncLineList(std::span<const stitchbed::FuncLineItem> items,
                                    CPicView* view) = 0;

    // The colour palette: the colour it remembered, and a digit of a colour
    // number typed in a view.
    virtual void RestoreColorSelection() = 0;
    virtual void TypeColorDigit(int digit) = 0;
    // Selects colour number `colour` (nothing when the palette has none) or
    // the entry `step` places on from the selected one.
    virtual void SelectColor(int colour) = 0;
    virtual void StepColor(int step) = 0;
    // Selects the colour item of the active document whose display colour is
    // `colour` (alpha aside); false when none has it.
    virtual bool SelectColorItem(QRgb colour) = 0;

    // The drawing-tool workspace. Commands are those of the tool table
    // (40100 and on, alternative 40200 and on, view tools 40300 and on, their
    // Ctrl forms 40350 and on).
    // Applies the selected drawing tool to the view that became active.
    virtual void ReselectTool() = 0;
    // Selects the tool of `command` (Move for an unknown one); returns the
    // command of the tool selected before.
    virtual std::uint32_t SelectToolById(std::uint32_t command) = 0;
    virtual void SelectToolByAltId(std::uint32_t altCommand) = 0;
    virtual std::uint32_t GetSelectedToolId() = 0;
    virtual void SelectViewTool(std::uint32_t command) = 0;
    virtual void SelectViewToolCtrl(std::uint32_t ctrlCommand) = 0;
    // The view's tool fell back from one shape to another.
    virtual void SwitchToolButton(int oldShape, int newShape) = 0;
    // Runs the command the user bound to `key` on the accelerator page;
    // false when there is none.
    virtual bool RunUserShortcut(QKeyCombination /*key*/) { return false; }
    // Carries out the main window's command `id` as its menus would; nothing
    // for a command it does not know or that is greyed.
    virtual void RunCommand(std::uint32_t /*id*/) {}
    // A tool's option dialog changed the pen and brush settings: the
    // drawing properties are built from them again.
    virtual void ChangePenBrush() = 0;
};

}  // namespace tarvex
