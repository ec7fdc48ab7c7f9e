#pragma once

#include "app/workspace/CustomToolBoxEx.h"
#include "app/workspace/DrawToolTable.h"
#include "settings/pages/SketchkitsInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QToolBar;

namespace tarvex {

class CPicView;
class CTarvexDoc;

// The "Draw Tools" dock: page 0 selects the drawing tool of the active
// pattern view, page 1 zooms and scrolls it (repeating while held), and
// page 2, while the active document's machine offers one, runs the machine's
// own tools. The selected button of page 0 is the current tool; tools that
// draw are refused while the document does not allow drawing, and the button
// pressed before stays pressed.
class CSketchkitWorkSpace : public CCustomToolBoxEx {
    Q_OBJECT

public:
    static constexpr int kDrawPage = 0;
    static constexpr int kViewPage = 1;
    static constexpr int kCustomPage = 2;

    // What the workspace reaches in the main window.
    struct Frame {
        std::function<CTarvexDoc*()> activeDocument;
        QWidget* mainWindow = nullptr;
        QToolBar* machineToolBar = nullptr;
    };

    explicit CSketchkitWorkSpace(Frame frame, QWidget* parent = nullptr);

    // The selected drawing tool's pen and brush kind; none without page 0.
    PenBrushKind GetPenBrushKind() const;
    // The selected drawing tool's command; Move's without page 0.
    std::uint32_t GetSelectedToolId() const;
    // Selects and clicks the tool of `command` (Move for an unknown one);
    // returns the command of the tool selected before.
    std::uint32_t SelectToolById(std::uint32_t command);
    // Selects the tool of the alternative command (Move for an unknown one)
    // with the alternative click: the tool stays after use.
    void SelectToolByAltId(std::uint32_t altCommand);
    // Runs the view tool of `command` (the first for an unknown one).
    void SelectViewTool(std::uint32_t command);
    // Runs the view tool of the Ctrl command to the pattern's edge.
    void SelectViewToolCtrl(std::uint32_t ctrlCommand);
    // The view fell back from one shape to another: the buttons follow,
    // without any click.
    void SwitchToolButton(int oldShape, int newShape);
    // Applies the selected tool to the active view, for a document or tab
    // that became active, without running it; Move when the new document
    // refuses it.
    void ReselectTool();

    // The Draw settings HideRange and EnabledEmbed.
    void SetHideRange(bool hide);
    void SetEnabledEmbed(bool enabled);

    int GetToolCount() const { return kDrawToolCount; }
    const DrawToolRecord& GetTool(int index) const;
    // The names and commands, for the settings' accelerator page.
    std::vector<prefsmith::SketchkitsInfoTag> GetToolTable() const;

    // Shows the machine's tool bars for `pageType` of the document's machine
    // as page 2 (the last suitable one stays); nothing changes while the
    // machine type is the one shown. False without a document, machine or
    // suitable bar; an empty list of bars removes the page.
    bool UpdateCustomGroup(const QString& pageType, CTarvexDoc* document);
    // Replaces the machine's page by one built from the images.
    bool AddCustomGroup(const QString& caption, const QList<QIcon>& images, QSize iconSize,
                        const QStringList& labels, const QList<bool>& states);
    void RemoveCustomGroup();
    // The machine type whose group is shown; 0 for none.
    void SetCustomGroupMachine(int machineType) { m_customMachine = machineType; }

    void OnClickTool(int page, int index) override;
    void OnClickToolAlt(int page, int index) override;
    bool OnShowToolboxMenu(QPoint globalPosition, int page, int index) override;

signals:
    // A drawing tool was chosen: its pen and brush are to be applied.
    void toolChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddDrawPage(int iconSize);
    void AddViewPage(int iconSize);
    void Click(int page, int index, bool alternative);
    // How a drawing tool came to be applied: clicked (a tool that acts on
    // being chosen acts), clicked with the alternative click (the tool
    // stays after use), or set again for a view that became active.
    enum class ToolChoice { Clicked, Alternative, Reselected };
    void ApplyDrawTool(CTarvexDoc& document, CPicView& view, int index, ToolChoice choice);
    void RunViewTool(CPicView& view, int index, bool toEdge);
    void RunCustomTool(CTarvexDoc& document, int index);
    int SelectToolButton(int index);
    void RestoreToolButton(int page);
    bool Refuses(const CTarvexDoc& document, int index) const;
    CTarvexDoc* ActiveDocument() const;
    CCustomToolBoxPage* DrawPage() const { return GetPage(kDrawPage); }

    Frame m_frame;
    std::array<DrawToolRecord, kDrawToolCount> m_tools;
    int m_customMachine = 0;
    // The dock's width is remembered once the main window has given it its
    // stored width.
    bool m_widthSettled = false;
};

}  // namespace tarvex
