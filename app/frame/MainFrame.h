#pragma once

#include "app/about/StartupBox.h"
#include "app/document/FrameServices.h"
#include "app/frame/FrameTimers.h"
#include "app/frame/MachineCommandMap.h"
#include "app/frame/PluginMessages.h"
#include "app/frame/ReminderMask.h"
#include "app/frame/StatusPanes.h"
#include "app/frame/ToolBarChoice.h"
#include "app/frame/UserShortcuts.h"
#include "app/looks/ApplicationLook.h"
#include "app/workspace/ColorPaletteHost.h"
#include "app/workspace/LentFillImages.h"
#include "app/workspace/PenBrush.h"
#include "platform/support/QtTranslation.h"

#include <QMainWindow>

#include <cstdint>
#include <map>
#include <memory>

class QDockWidget;
class QMenu;
class QMdiArea;
class QPrinter;
class QSessionManager;

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

class CSketchkitWorkSpace;
class CWorkSpaceBar;
class CColorWorkSpace;
class ColorBarService;
class CustomStatusBar;
class DocumentManager;
class MainMenuBar;
class MachineMenuBridge;
class MainToolBar;
class AuxPointingDevice;
class CUndoButton;
class EditCommands;
class PrintCommands;
class HelpCommands;
class UndoCommands;
class ViewCommands;
class FileCommandStates;

// The editor's main window: the menu bar, the standard and the machine tool
// bars, the status bar with its pattern panes, the docks "Work Space", "Draw
// Tools" and "Color and Pen", and the frame's timers.
class MainFrame : public QMainWindow, public FrameServices, public ColorPaletteHost {
    Q_OBJECT

public:
    explicit MainFrame(DocumentManager& documents, QWidget* parent = nullptr);
    ~MainFrame() override;

    // Brings the window to the front and opens `files` (a later start's
    // arguments).
    void openFiles(const QStringList& files);

    // The pattern windows.
    QMdiArea& mdiArea() const { return *m_mdiArea; }

    void SetZoomPane(float zoom) override;
    void SetCanvasSizePane(int width, int height) override;
    void SetMachineNamePane(const QString& name) override;
    void SetCurrentColorPane(std::uint8_t colour) override;
    void SetCursorPosPane(const QString& text) override;
    void SetSelectionSizePane(int width, int height) override;

    // The "Work Space" dock: the document list, the machine's work pages,
    // the navigators and the function-line list.
    void AddDocumentEntry(const QString& title, CTarvexDoc& document,
                          const std::vector<CPicView*>& views) override;
    void RemoveDocumentEntry(const QString& title, CTarvexDoc& document) override;
    void RenameDocumentEntry(const QString& oldTitle, const QString& newTitle) override;
    void ShowWorkPage(const QString& workName, QWidget& page) override;
    void RemoveWorkPage(const QString& workName) override;
    void ActivateWorkPage(const QString& workName) override;
    void SetNaviPage(const QString& caption, int page, CTarvexDoc* document,
                     CPicView* view) override;
    void UpdateNaviViews(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                         sketchkit::CDrawObj* object) override;
    void CenterNaviOnLogPt(QPoint cell) override;
    void UpdateFuncLineList(std::span<const stitchbed::FuncLineItem> items,
                            CPicView* view) override;
    CWorkSpaceBar& workSpaceBar() const { return *m_workSpaceBar; }

    void UpdateColorBar(const QString& pageType, int page, int attach,
                        CTarvexDoc* document) override;
    const std::vector<QImage>& LoadTipIcons(CTarvexDoc& document, const QString& viewType,
                                            const stitchbed::ColorBarInfoTag& bar) override;

    // The drawing-tool workspace in the "Draw Tools" dock.
    CSketchkitWorkSpace& sketchkitWorkSpace() const { return *m_sketchkitWorkSpace; }
    void ClearFuncToolGroup() override;
    void UpdateCustomToolBar(const QString& pageType, CTarvexDoc* document) override;
    void ReselectTool() override;
    std::uint32_t SelectToolById(std::uint32_t command) override;
    void SelectToolByAltId(std::uint32_t altCommand) override;
    std::uint32_t GetSelectedToolId() override;
    void SelectViewTool(std::uint32_t command) override;
    void SelectViewToolCtrl(std::uint32_t ctrlCommand) override;
    void SwitchToolButton(int oldShape, int newShape) override;
    bool RunUserShortcut(QKeyCombination key) override;
    void RunCommand(std::uint32_t id) override;
    // The user's shortcut keys as the language database holds them now.
    void LoadUserShortcuts() { m_userShortcuts = UserShortcuts::Load(); }
    // The colour palette and the fill images of the drawing tools.
    CColorWorkSpace& colorWorkSpace() const { return *m_colorWorkSpace; }
    void RestoreColorSelection() override;
    void TypeColorDigit(int digit) override;
    void SelectColor(int colour) override;
    void StepColor(int step) override;
    bool SelectColorItem(QRgb colour) override;
    // The first colour item, in the map's order, of the active document's
    // active view type whose display colour is `colour` (alpha aside).
    const stitchbed::ColorItemDefineTag* FindActiveColorItem(QRgb colour);
    CPicView* GetActivePicView() override;
    const stitchbed::ColorItemDefineTag* LookupActiveColorItem(std::uint8_t index) override;
    // Rebuilds the pen fill images for the selected drawing tool and the
    // palette's colour and gives them and the line width to the active view.
    void ChangePenBrush() override;
    // The drawing-tool workspace's tool paints with this pen or brush.
    void SetPenBrushKind(PenBrushKind kind);
    // The fill copy images of an 8-bit `source` for `view` (see
    // FillImages::SetFillImage), by the copy mode of its drawing properties.
    void SetFillImage(CPicView& view, const QImage& source, const QList<QRgb>& palette,
                      const QList<QRgb>& colours);
    QWidget& MainWindow() override { return *this; }
    QToolBar& MachineToolBar() override;

    // The machine menu and tool bar of `document`'s machine type, renumbered
    // into the machine command range; zeros or no machine empty them.
    void LoadMachineMenu(std::uint32_t menuId, std::uint32_t toolBarId, std::uint32_t toolBarBitmap,
                         CTarvexDoc* document) override;
    // A machine command goes to the active document's machine type, whose
    // views then repaint.
    void OnMachineCommand(std::uint32_t frameCommand);
    // The same for an entry chosen in a machine combo box.
    void OnMachineComboBox(std::uint32_t frameCommand);
    // The printer and page that File > Print and Print Preview use.
    QPrinter& printer();
    // A function key the machine type may take (see ViewCommands).
    void OnAccelKey(std::uint32_t modifier, std::uint32_t key);
    // The machine type sets the check of a machine command's action.
    void OnUpdateMachineCommand(QAction* action);
    MachineMenuBridge& machineMenu() const { return *m_machineMenu; }
    const MachineCommandMap& machineCommands() const { return m_machineCommands; }
    const PluginMessages& pluginMessages() const { return m_pluginMessages; }

    // Asks the documents to save, as before a log-off; false keeps the
    // program running.
    bool OnQueryEndSession();
    void commitData(QSessionManager& manager);

    QAction* action(std::uint32_t command) const;
    CustomStatusBar& statusPanes() const { return *m_statusBar; }
    MainToolBar& mainToolBar() const { return *m_mainToolBar; }
    MainToolBar& machineToolBar() const { return *m_machineToolBar; }
    FrameTimers& timers() const { return *m_timers; }
    const ReminderMask& reminderMask() const { return m_reminderMask; }
    QDockWidget& workSpace() const { return *m_workSpace; }
    QDockWidget& drawTools() const { return *m_drawTools; }
    QDockWidget& colorSpace() const { return *m_colorSpace; }

    // The settings sheet; after OK the pen, the auto-save timer and the
    // drawing tools' hide-range flag follow the new settings.
    void OnOptions();
    // The undo and redo buttons of the standard tool bar.
    CUndoButton& undoButton() const { return *m_undoButton; }

    // The look command of View > "Application Look" and of the start-up.
    ApplicationLook& look() { return m_look; }
    // A tool bar was reset: the standard tool bar (`toolBarId` 128, 177, 183
    // or 185) gets its undo and redo drop-down buttons back. Answers 0.
    int OnResetToolBar(int toolBarId);
    // Command 32825: the list of the pattern windows.
    void OnWindowManager();
    // A command of the "Language" menu: makes `language` Lexicor's current
    // language, builds the menu bar again in it (with a machine pattern
    // active also the standard tool bar and the machine's menu and tool bar),
    // stores it as Main string 5 and asks for a restart.
    void SwitchLanguage(const QString& language);
    CUndoButton& redoButton() const { return *m_redoButton; }

    // The start-up picture or movie box while it is there.
    StartupBox& startupBox() { return m_startupBox; }
    // Command 34184: the maker's movie as the about box.
    void OnAboutBox();
    // Moves the page of the active pattern view of a machine document.
    void ScrollActiveView(int x, int y);

signals:
    // Timer 232: the one update check of this run.
    void updateCheckDue();
    // Timer 233: time for the update reminder.
    void updateReminderDue();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    // Each dropped file is opened as a pattern.
    void dropEvent(QDropEvent* event) override;
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createMenus();
    QMenu* addMenu(const QString& title);
    void createToolBars();
    void createMachineMenu();
    // The document's machine type; none without a document.
    static stitchbed::CStitchbedType* machineOf(CTarvexDoc* document);
    using MachineExec = bool (stitchbed::CStitchbedType::*)(std::uint32_t, QWidget*, const QString&,
                                                            QToolBar&);
    // Hands a machine command to the active document's machine type through
    // `exec`; its views then repaint.
    void runMachineCommand(std::uint32_t frameCommand, MachineExec exec);
    // Every machine action takes its check from the machine type.
    void updateMachineChecks();
    void createStatusBar();
    void createDocks();
    void createDrawTools();
    QDockWidget* addPane(const QString& caption, const QString& name, Qt::DockWidgetAreas areas);
    void showInitialPaneTexts();
    void onTimer(FrameTimer timer);
    void OnDestroy();
    void showAbout();
    void createColorSpace();
    // The undo and redo commands and their drop-down buttons.
    void createUndoCommands();
    // The menu bar and the standard tool bar as first built, in the current
    // language.
    void RetranslateBars();
    // The pattern view's commands, keys and menu entries.
    void createViewCommands();
    void createFileCommandStates();
    // The commands of the selected drawing objects and Properties.
    void createEditCommands();
    void createPrintCommands();
    // The Help menu, the system tools and the update prompts.
    void createHelpCommands();
    // The action of `id`, made when the frame has none.
    QAction* commandAction(std::uint32_t id);
    CPicView* activeDocumentView() const;
    void createWorkSpace();
    // Docked, the "Work Space" pane takes the remembered width of its active
    // page whenever that page changes or the pane is shown again.
    void showWorkSpacePageWidth();

    DocumentManager& m_documents;
    ApplicationLook m_look;
    ToolBarLayout m_mainToolBarLayout{};
    ReminderMask m_reminderMask;
    StatusTexts m_statusTexts;
    // Qt's own dialogs and buttons in the interface language.
    platform::QtTranslation m_qtTexts;
    MachineCommandMap m_machineCommands;
    PluginMessages m_pluginMessages{m_documents, *this};
    std::map<std::uint32_t, QAction*> m_actions;
    MainMenuBar* m_menuBar = nullptr;
    // File, Edit, View and Help, in English until the menu bar translates them.
    QList<QMenu*> m_menus;
    QMdiArea* m_mdiArea = nullptr;
    CustomStatusBar* m_statusBar = nullptr;
    MainToolBar* m_mainToolBar = nullptr;
    MainToolBar* m_machineToolBar = nullptr;
    MachineMenuBridge* m_machineMenu = nullptr;
    QDockWidget* m_workSpace = nullptr;
    QDockWidget* m_drawTools = nullptr;
    QDockWidget* m_colorSpace = nullptr;
    CSketchkitWorkSpace* m_sketchkitWorkSpace = nullptr;
    CWorkSpaceBar* m_workSpaceBar = nullptr;
    FrameTimers* m_timers = nullptr;
    StartupBox m_startupBox;
    AuxPointingDevice* m_auxDevice = nullptr;
    bool m_docksSized = false;

    // The colour palette and the pen.
    CColorWorkSpace* m_colorWorkSpace = nullptr;
    std::unique_ptr<ColorBarService> m_colorBars;
    LentFillImages m_fillImages;
    CustomFillPattern m_penPattern;
    PenBrushKind m_penBrushKind = PenBrushKind::None;

    UndoCommands* m_undoCommands = nullptr;
    ViewCommands* m_viewCommands = nullptr;
    FileCommandStates* m_fileCommandStates = nullptr;
    EditCommands* m_editCommands = nullptr;
    PrintCommands* m_printCommands = nullptr;
    HelpCommands* m_helpCommands = nullptr;
    UserShortcuts m_userShortcuts;
    CUndoButton* m_undoButton = nullptr;
    CUndoButton* m_redoButton = nullptr;
};

}  // namespace tarvex
