/*
 * Builds the main window and ties it to the open documents, their machines and the side panes. The
 * constructor sets the order: actions first, then the menus and tool bars that look them up by id,
 * then the docks and command groups that extend those menus. Later calls are largely passed on to
 * a child object or to a document's machine, and many do nothing when there is none. Commands ask
 * m_documents for the active document, while palette, navigation and scrolling use CChildFrame's
 * last active one. After a machine command the document is refreshed and the machine's actions are
 * updated.
 */
#include "app/frame/MainFrame.h"

#include "app/about/SplashWnd.h"
#include "app/dialogs/BackgndImageDlg.h"
#include "app/document/MachineKind.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/ApplicationLookMenu.h"
#include "app/frame/Commands.h"
#include "app/frame/CustomStatusBar.h"
#include "app/frame/DocumentManager.h"
#include "app/frame/EditCommands.h"
#include "app/frame/FileCommandStates.h"
#include "app/frame/LanguageMenu.h"
#include "app/frame/MachineMenuBridge.h"
#include "app/frame/MainMenuBar.h"
#include "app/frame/MainToolBar.h"
#include "app/frame/PrintCommands.h"
#include "app/frame/RecentFileMenu.h"
#include "app/frame/SettingsMigration.h"
#include "app/frame/ToolBarChoice.h"
#include "app/frame/UndoCommands.h"
#include "app/frame/UndoDropDown.h"
#include "app/frame/ViewCommands.h"
#include "app/frame/WindowsDialog.h"
#include "app/help/HelpCommands.h"
#include "app/pointing/AuxPointingDevice.h"
#include "app/views/PicView.h"
#include "app/window/ChildFrame.h"
#include "app/workspace/ColorBarService.h"
#include "app/workspace/ColorWorkSpace.h"
#include "app/workspace/DocTreeCtrl.h"
#include "app/workspace/FuncLineTree.h"
#include "app/workspace/NaviPicView.h"
#include "app/workspace/SketchkitWorkSpace.h"
#include "app/workspace/WorkSpaceBar.h"
#include "drawing/view/ObjectCommands.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/MainWindowMessages.h"
#include "machinebase/StitchbedType.h"
#include "platform/folders/FolderRules.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/pages/SetParameters.h"
#include "settings/sheet/PropertyPage.h"
#include "settings/sheet/PropertySetting.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>

#include <algorithm>

namespace tarvex {
namespace {

// The options command's pages: Draw, Rotate, Pen And Brush, Accelerator Key
// and Advance; with a flat-machine pattern also the machine's own pages.
constexpr std::uint32_t kOptionPages = 0x3F;
constexpr std::uint32_t kFlatMachineOptionPages =
    prefsmith::kFlatMachinePage | prefsmith::kMachineTypePage;

// The Selection group's stitch densities: needles and rows per 10 cm x 100.
constexpr int kHorizontalDensity = 1;
constexpr int kVerticalDensity = 2;

// The built-in formats serve as the keys for the translation, and each of the four is replaced in
// place. The result depends on the language in force at the call, so the constructor calls this
// after setting the language.
StatusTexts::Formats translatedFormats() {
    StatusTexts::Formats formats;
    for (QString* format : {&formats.canvas, &formats.colour, &formats.plain, &formats.selection}) {
        *format = Translated(*format);
    }
    return formats;
}

// A setting of 0 puts the pane on the left, anything else on the right.
Qt::DockWidgetArea sideOf(int rightKey) {
    return GetMainParameters(rightKey) != 0 ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
}

}  // namespace

MainFrame::MainFrame(DocumentManager& documents, QWidget* parent)
    : QMainWindow(parent),
      m_documents(documents),
      // "Background Image" is a window of its own, as at start-up.
      m_look([] { return CBackgndImageDlg().exec() == QDialog::Accepted; }),
      m_statusTexts(StatusTexts::Formats()),
      m_startupBox(platform::programFolder()) {
    CheckHintScale();
    QString language;
    // The saved language is set before the first widget is made, because tool tips, tool-bar
    // titles and pane captions are translated as they are created. Qt's own texts follow the
    // language actually in force, which need not be the saved one.
    GetMainStringParameters(MainLanguage, language);
    CLanguageHelper::SetCurLanguage(language);
    m_qtTexts.apply(CLanguageHelper::GetCurLanguage());
    m_statusTexts = StatusTexts(translatedFormats());

    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("ZdVEK"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarvex.svg")));
    setAcceptDrops(true);
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);

    // Actions come first: the steps below fetch them by id, and some dereference the result at
    // once. The docks need both tool bars, the undo buttons need the standard tool bar, and the
    // view commands insert themselves above the entries that createDocks puts in the View menu.
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    createDocks();
    createColorSpace();
    createUndoCommands();
    createViewCommands();
    createFileCommandStates();
    createEditCommands();
    createPrintCommands();
    createHelpCommands();
    LoadUserShortcuts();
    // Comes after the command groups, since these still add entries to the menus in m_menus, and
    // after the language is set, since the menu bar translates the texts while building itself.
    m_menuBar->CreateFromMenu(m_menus);
    m_look.OnApplicationLook(m_look.GetLookId() | ApplicationLook::kAtStartUp);

    m_timers = new FrameTimers(this);
    connect(m_timers, &FrameTimers::fired, this, &MainFrame::onTimer);
    m_timers->startFrameTimers();
    // A steady clock keeps running evenly when the system time is changed, so the box's display
    // time can't be stretched or cut short by that.
    const auto clock = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Show returns the time for the timer, and the tick comes back through onTimer, which closes
    // the box.
    m_timers->start(
        FrameTimer::StartupBox,
        m_startupBox.Show(*this, GetMachineKind(0, platform::programFolder()), clock.count()));
    action(command::AboutMaker)->setEnabled(m_startupBox.HasMovie());
    MigrateSettings();
    // onTimer hands the poll and apply ticks to m_auxDevice without a null check, so the object
    // exists before polling is started on the last line.
    m_auxDevice = new AuxPointingDevice(
        *m_timers, [this](AuxMotion motion) { ScrollActiveView(motion.x, motion.y); }, {}, {},
        this);
    m_auxDevice->FindAuxDevice();
    m_auxDevice->StartAuxPolling();
}

MainFrame::~MainFrame() = default;

void MainFrame::createActions() {
    for (const FrameCommand& frameCommand : frameCommands()) {
        // The menu bar translates the texts as it builds itself.
        auto* made = new QAction(frameCommand.text.toString(), this);
        made->setData(frameCommand.id);
        made->setToolTip(Translated(frameCommand.tip));
        if (!frameCommand.icon.isEmpty()) {
            made->setIcon(QIcon(u":/icons/"_qs + frameCommand.icon.toString() + u".svg"_qs));
        }
        // Commands whose handlers come with the pattern document and the
        // tools stay greyed until then.
        made->setEnabled(false);
        m_actions.emplace(frameCommand.id, made);
    }
    // These commands can be used with no pattern open. The others wait for the command groups made
    // later, such as FileCommandStates for Close and Save.
    for (const std::uint16_t id : {command::New, command::Open, command::Exit, command::About,
                                   command::StatusBar, command::Options, command::DrawSettings,
                                   command::PenBrushSettings, command::WindowList}) {
        action(id)->setEnabled(true);
    }
    connect(action(command::Close), &QAction::triggered, this,
            [this] { m_documents.closeDocument(); });
    connect(action(command::SaveAs), &QAction::triggered, this,
            [this] { m_documents.saveDocumentAs(); });
    connect(action(command::New), &QAction::triggered, this, [this] { m_documents.newDocument(); });
    connect(action(command::Open), &QAction::triggered, this,
            [this] { m_documents.openDocument(); });
    connect(action(command::Save), &QAction::triggered, this,
            [this] { m_documents.saveDocument(); });
    // Exit goes through QWidget::close and so through closeEvent, which can still refuse when the
    // modified patterns were not dealt with.
    connect(action(command::Exit), &QAction::triggered, this, &QWidget::close);
    connect(action(command::About), &QAction::triggered, this, &MainFrame::showAbout);
    connect(action(command::Options), &QAction::triggered, this, &MainFrame::OnOptions);
    connect(action(command::WindowList), &QAction::triggered, this, &MainFrame::OnWindowManager);
    // The sheet of one page; only the pen and brush are applied on OK.
    connect(action(command::DrawSettings), &QAction::triggered, this,
            [] { prefsmith::SetParameters(prefsmith::kDrawPage, nullptr, 0, 0, nullptr); });
    connect(action(command::PenBrushSettings), &QAction::triggered, this, [this] {
        if (prefsmith::SetParameters(prefsmith::kPenBrushPage, nullptr, 0, 0, nullptr)) {
            ChangePenBrush();
        }
    });
    action(command::New)->setShortcut(QKeySequence::New);
    action(command::Open)->setShortcut(QKeySequence::Open);
    action(command::Save)->setShortcut(QKeySequence::Save);
    action(command::Print)->setShortcut(QKeySequence::Print);
}

// Gives null for an id that has no action. Code that dereferences the result at once relies on the
// id being in the map already; commandAction is the variant that makes a missing action.
QAction* MainFrame::action(std::uint32_t id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// The order of the menus is relied on elsewhere: File is 0, Edit 1, View 2, Tools 3, Window 4, the
// language menu 5 and Help the last. Later steps fetch m_menus[1], m_menus[2] and m_menus.last(),
// so moving or inserting a menu means adjusting those places.
void MainFrame::createMenus() {
    m_menuBar = new MainMenuBar(this);
    setMenuBar(m_menuBar);
    QMenu* file = addMenu(u"&File"_qs);
    file->addActions({action(command::New), action(command::Open), action(command::Close),
                      action(command::Save), action(command::SaveAs)});
    file->addSeparator();
    file->addActions({action(ViewCommands::kImport), action(ViewCommands::kExport)});
    file->addSeparator();
    file->addActions(
        {action(command::Print), action(command::PrintPreview), action(command::PrintSetup)});
    file->addSeparator();
    // The second separator is the anchor that RecentFileMenu gets for its entries. While nothing
    // stands between the two, QMenu collapses them into one line.
    QAction* beforeExit = file->addSeparator();
    file->addAction(action(command::Exit));
    new RecentFileMenu(
        *file, *beforeExit, [this] { return m_documents.recentFiles(); },
        [this](int index) { m_documents.openRecentFile(index); });
    // m_fileCommandStates doesn't exist yet at this point. The lambda reads the member when the
    // menu opens, by which time createFileCommandStates has set it.
    connect(file, &QMenu::aboutToShow, this, [this] { m_fileCommandStates->refresh(); });

    QMenu* edit = addMenu(u"&Edit"_qs);
    edit->addActions({action(57643), action(57644)});
    edit->addSeparator();
    edit->addActions({action(57635), action(57634), action(57637)});

    // Left empty here: createDocks adds the bars, panes and looks, and createViewCommands puts its
    // own entries above them.
    addMenu(u"&View"_qs);
    addMenu(u"&Tools"_qs)
        ->addActions({action(command::Options), action(command::DrawSettings),
                      action(command::PenBrushSettings)});
    addMenu(u"&Window"_qs)->addAction(action(command::WindowList));
    m_menus.append(
        new LanguageMenu([this](const QString& language) { SwitchLanguage(language); }, this));
    addMenu(u"&Help"_qs)->addAction(action(command::About));
}

QMenu* MainFrame::addMenu(const QString& title) {
    auto* menu = new QMenu(title, this);
    m_menus.append(menu);
    return menu;
}

void MainFrame::createToolBars() {
    // The chosen layout is kept as a member because RetranslateBars fills the bar again from the
    // same buttons and OnResetToolBar needs its resource number.
    m_mainToolBarLayout =
        chooseMainToolBar(GetDrawParameters(DrawEnabledEmbed), GetMainParameters(MainIconMode));
    m_mainToolBar = new MainToolBar(QStringLiteral("StandardToolBar"), this);
    m_mainToolBar->setWindowTitle(Translated(u"Standard ToolBar"));
    const int buttonSize = m_mainToolBarLayout.buttonSize;
    m_mainToolBar->setIconSize(QSize(buttonSize, buttonSize));
    m_mainToolBar->SetButtons(m_mainToolBarLayout.buttons,
                              [this](std::uint32_t id) { return action(id); });
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);

    m_machineToolBar = new MainToolBar(QStringLiteral("MachineToolBar"), this);
    m_machineToolBar->setWindowTitle(Translated(u"Machine Toolbar"));
    m_machineToolBar->setIconSize(m_mainToolBar->iconSize());
    addToolBar(Qt::TopToolBarArea, m_machineToolBar);
    // The bridge takes the machine tool bar by reference, so that bar has to exist first.
    createMachineMenu();
}

void MainFrame::createMachineMenu() {
    m_machineMenu = new MachineMenuBridge(m_machineCommands, *m_machineToolBar, this);
    connect(m_machineMenu, &MachineMenuBridge::commandTriggered, this,
            &MainFrame::OnMachineCommand);
    connect(m_machineMenu, &MachineMenuBridge::comboBoxChosen, this, &MainFrame::OnMachineComboBox);
    // The machine gets the chance to update its items just before a pull-down shows, so changes
    // made since the last command are not missed.
    connect(m_machineMenu, &MachineMenuBridge::menuAboutToShow, this,
            &MainFrame::updateMachineChecks);
}

// Folds two cases into one null: no document, and a document without a machine. A non-null result
// therefore also proves that the document is not null, which callers use.
stitchbed::CStitchbedType* MainFrame::machineOf(CTarvexDoc* document) {
    return document != nullptr ? document->GetStitchbed() : nullptr;
}

// Replaces the machine's menu and tool bar by those of the document's machine, or removes them
// when there is no document or no machine. SwitchLanguage uses the second case on purpose, passing
// zeros and null to unload before it loads again.
void MainFrame::LoadMachineMenu(std::uint32_t menuId, std::uint32_t toolBarId,
                                std::uint32_t toolBarBitmap, CTarvexDoc* document) {
    stitchbed::CStitchbedType* machine = machineOf(document);
    if (machine == nullptr) {
        m_machineMenu->Clear();
    } else {
        // Icons need more than 256 colours.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A depth of 8 bits means 256 colours and gives no icons, while 24 bits does. Without a
        // known screen the icons are kept.
        const bool withIcons = screen == nullptr || screen->depth() > 8;
        // On overflow Load has already cleared everything, so machineMenu() is null below and the
        // bar is rebuilt without a machine menu.
        if (m_machineMenu->Load(*machine, menuId, toolBarId, toolBarBitmap, withIcons) ==
            MachineMenuBridge::LoadResult::TooManyCommands) {
            prefsmith::Message(
                QStringLiteral("The machine menu has more than 154 commands and is not shown."));
        }
    }
    // Clear and Load both destroy the former machine menu, so the menu bar must receive the new
    // pointer, or null, before it builds itself again.
    m_menuBar->setMachineMenu(m_machineMenu->machineMenu());
    m_menuBar->CreateFromMenu(m_menus);
    updateMachineChecks();
}

void MainFrame::OnMachineCommand(std::uint32_t frameCommand) {
    runMachineCommand(frameCommand, &stitchbed::CStitchbedType::ExecMachineMenu);
}

void MainFrame::OnMachineComboBox(std::uint32_t frameCommand) {
    runMachineCommand(frameCommand, &stitchbed::CStitchbedType::ExecMachineMenuComboBox);
}

// Serves menu commands and combo boxes alike, with the member function in `exec` making the
// difference. The frame command is turned back into the plug-in's id first, because the machine
// knows nothing of the frame's numbering.
void MainFrame::runMachineCommand(std::uint32_t frameCommand, MachineExec exec) {
    CTarvexDoc* document = m_documents.activeDocument();
    stitchbed::CStitchbedType* machine = machineOf(document);
    if (machine == nullptr) {
        return;
    }
    (machine->*exec)(m_machineCommands.pluginCommand(frameCommand), this, document->GetTitle(),
                     *m_machineToolBar);
    // The command may have changed the pattern as well as the state of other commands, so the
    // document is refreshed and then the whole set of machine actions is updated.
    document->SyncRefresh(nullptr);
    updateMachineChecks();
}

void MainFrame::OnUpdateMachineCommand(QAction* shown) {
    if (stitchbed::CStitchbedType* machine = machineOf(m_documents.activeDocument())) {
        machine->UpdateMachineMenu(m_machineCommands.pluginCommand(shown->data().toUInt()), shown);
    }
}

void MainFrame::updateMachineChecks() {
    // Goes through the bridge's map, so an action shared by a menu item and a tool-bar button is
    // updated once for both.
    for (const auto& [frameCommand, shown] : m_machineMenu->actions()) {
        OnUpdateMachineCommand(shown);
    }
}

void MainFrame::createStatusBar() {
    m_statusBar = new CustomStatusBar(this);
    setStatusBar(m_statusBar);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width is passed on as 0, and statusPaneWidths has to cope with that.
    const int screenWidth = screen != nullptr ? screen->geometry().width() : 0;
    for (const PaneWidth& pane : statusPaneWidths(width(), screenWidth)) {
        m_statusBar->setPaneWidth(pane.index, pane.width);
    }
    showInitialPaneTexts();
    QAction* toggle = action(command::StatusBar);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    // Connected after setChecked, so that setting the first tick doesn't itself call setVisible on
    // the bar.
    connect(toggle, &QAction::toggled, m_statusBar, &QWidget::setVisible);
}

// Uses the same setters as later updates, so the first texts already go through the translated
// formats. The status bar must exist, and m_statusTexts must have been rebuilt in the set
// language.
void MainFrame::showInitialPaneTexts() {
    SetMachineNamePane(QStringLiteral("Machine"));
    SetZoomPane(1.0F);
    SetCanvasSizePane(0, 0);
    SetCurrentColorPane(0);
    SetCursorPosPane(QStringLiteral("0, 0"));
    SetSelectionSizePane(0, 0);
}

// QMainWindow recognises a dock in a saved layout by its object name, so the name stays the same
// in every language while the caption is translated. The empty widget is a placeholder that
// createDrawTools, createWorkSpace and createColorSpace replace.
QDockWidget* MainFrame::addPane(const QString& caption, const QString& name,
                                Qt::DockWidgetAreas areas) {
    auto* dock = new QDockWidget(Translated(caption), this);
    dock->setObjectName(name);
    dock->setAllowedAreas(areas);
    dock->setWidget(new QWidget(dock));
    return dock;
}

void MainFrame::createDocks() {
    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    m_workSpace = addPane(QStringLiteral("Work Space"), QStringLiteral("WorkSpace"), sides);
    m_drawTools = addPane(QStringLiteral("Draw Tools"), QStringLiteral("DrawTools"), sides);
    createDrawTools();
    createWorkSpace();
    m_colorSpace = addPane(QStringLiteral("Color and Pen"), QStringLiteral("ColorSpace"),
                           Qt::BottomDockWidgetArea);
    // The pane must hold one row of icons plus 48 pixels, so icons of 32 give a height of 80. The
    // value is set on the placeholder, and createColorSpace carries it over to the real contents.
    m_colorSpace->widget()->setMinimumHeight(
        GetMainIconSize(GetMainParameters(MainIconMode), true) + 48);

    addDockWidget(sideOf(MainWorkSpaceAlign), m_workSpace);
    addDockWidget(Qt::BottomDockWidgetArea, m_colorSpace);
    addDockWidget(sideOf(MainSketchkitAlign), m_drawTools);

    // A pane set to hide itself starts hidden; its entry in the View menu
    // brings it back.
    m_workSpace->setVisible(GetMainParameters(MainWorkSpace) == 0);
    m_colorSpace->setVisible(GetMainParameters(MainColorSpace) == 0);
    m_drawTools->setVisible(GetMainParameters(MainSketchkit) == 0);

    QMenu* view = m_menus[2];
    QMenu* bars = view->addMenu(u"&Toolbars"_qs);
    bars->addActions({m_mainToolBar->toggleViewAction(), m_machineToolBar->toggleViewAction()});
    view->addAction(action(command::StatusBar));
    view->addSeparator();
    view->addActions({m_workSpace->toggleViewAction(), m_drawTools->toggleViewAction(),
                      m_colorSpace->toggleViewAction()});
    view->addSeparator();
    view->addMenu(new ApplicationLookMenu(m_look, view));
}

void MainFrame::createDrawTools() {
    // The active document is passed as a function and not as a pointer, so the tools get the
    // document that is active when they ask.
    m_sketchkitWorkSpace =
        new CSketchkitWorkSpace({.activeDocument = [this] { return m_documents.activeDocument(); },
                                 .mainWindow = this,
                                 .machineToolBar = m_machineToolBar},
                                m_drawTools);
    m_drawTools->setWidget(m_sketchkitWorkSpace);
    // OnOptions applies DrawHideRange again after the dialog but not DrawEnabledEmbed, which
    // createToolBars also uses to choose the layout of the standard tool bar.
    m_sketchkitWorkSpace->SetEnabledEmbed(GetDrawParameters(DrawEnabledEmbed) != 0);
    m_sketchkitWorkSpace->SetHideRange(GetDrawParameters(DrawHideRange) != 0);
    // Each tool paints through its own pen or brush.
    connect(m_sketchkitWorkSpace, &CSketchkitWorkSpace::toolChanged, this,
            [this] { SetPenBrushKind(m_sketchkitWorkSpace->GetPenBrushKind()); });
}

// Removes the machine's tool group and sets its machine to 0, the value that OnOptions also uses
// when there is no document.
void MainFrame::ClearFuncToolGroup() {
    m_sketchkitWorkSpace->RemoveCustomGroup();
    m_sketchkitWorkSpace->SetCustomGroupMachine(0);
}

void MainFrame::UpdateCustomToolBar(const QString& pageType, CTarvexDoc* document) {
    m_sketchkitWorkSpace->UpdateCustomGroup(pageType, document);
}

void MainFrame::ReselectTool() {
    m_sketchkitWorkSpace->ReselectTool();
}

std::uint32_t MainFrame::SelectToolById(std::uint32_t command) {
    return m_sketchkitWorkSpace->SelectToolById(command);
}

void MainFrame::SelectToolByAltId(std::uint32_t altCommand) {
    m_sketchkitWorkSpace->SelectToolByAltId(altCommand);
}

std::uint32_t MainFrame::GetSelectedToolId() {
    return m_sketchkitWorkSpace->GetSelectedToolId();
}

void MainFrame::SelectViewTool(std::uint32_t command) {
    m_sketchkitWorkSpace->SelectViewTool(command);
}

void MainFrame::SelectViewToolCtrl(std::uint32_t ctrlCommand) {
    m_sketchkitWorkSpace->SelectViewToolCtrl(ctrlCommand);
}

void MainFrame::SwitchToolButton(int oldShape, int newShape) {
    m_sketchkitWorkSpace->SwitchToolButton(oldShape, newShape);
}

// False means that the key has no binding, so the caller may treat it as an ordinary key. A bound
// id with an action triggers that action, and other ids are taken as drawing tools. The key counts
// as handled even when the action is disabled and trigger does nothing.
bool MainFrame::RunUserShortcut(QKeyCombination key) {
    const std::optional<std::uint16_t> command = m_userShortcuts.CommandFor(key);
    if (!command) {
        return false;
    }
    if (QAction* known = action(*command)) {
        known->trigger();
    } else {
        SelectToolById(*command);
    }
    return true;
}

// Unlike RunUserShortcut, an id without an action is ignored and not tried as a drawing tool.
void MainFrame::RunCommand(std::uint32_t id) {
    if (QAction* known = action(id)) {
        known->trigger();
    }
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The widths are set on the first show. The flag keeps later shows from undoing sizes that the
    // user has given the docks since.
    if (m_docksSized) {
        return;
    }
    m_docksSized = true;
    resizeDocks({m_workSpace, m_drawTools},
                {m_workSpaceBar->GetPageWidth(), GetMainParameters(MainSketchkitWidth)},
                Qt::Horizontal);
}

void MainFrame::openFiles(const QStringList& files) {
    // raise and activateWindow don't bring back a minimised window, so it is restored first.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    for (const QString& file : files) {
        m_documents.openDocumentFile(file);
    }
}

void MainFrame::SetZoomPane(float zoom) {
    // Panes are addressed by a fixed id, and GetPaneIndex turns it into the position on the bar.
    // The other pane setters follow the same pattern.
    m_statusBar->UpdatePaneText(GetPaneIndex(41001), StatusTexts::zoomText(zoom));
}

void MainFrame::SetCanvasSizePane(int width, int height) {
    m_statusBar->UpdatePaneText(GetPaneIndex(41002), m_statusTexts.canvasText(width, height));
}

void MainFrame::SetMachineNamePane(const QString& name) {
    m_statusBar->UpdatePaneText(GetPaneIndex(41003), Translated(name));
}

void MainFrame::SetCurrentColorPane(std::uint8_t colour) {
    // A colour for which there is no text leaves the pane showing what it had before.
    if (const auto text = m_statusTexts.colourText(colour)) {
        m_statusBar->UpdatePaneText(GetPaneIndex(41005), *text);
    }
}

void MainFrame::SetCursorPosPane(const QString& text) {
    m_statusBar->UpdatePaneText(GetPaneIndex(41006), text);
}

void MainFrame::SetSelectionSizePane(int width, int height) {
    // The densities are read from the settings on each call, so a changed value takes effect with
    // the next selection. Without a text the pane keeps its former contents.
    if (const auto text =
            m_statusTexts.selectionText(width, height, GetSelectionParameters(kHorizontalDensity),
                                        GetSelectionParameters(kVerticalDensity))) {
        m_statusBar->UpdatePaneText(GetPaneIndex(41007), *text);
    }
}

// Receives the ticks of the frame's timers in one place. The two update timers are passed on as
// signals, which createHelpCommands connects to the online update and the notice, so the frame
// needs no knowledge of how these work.
void MainFrame::onTimer(FrameTimer timer) {
    switch (timer) {
        case FrameTimer::AutoSave:
            m_documents.autoSave();
            break;
        case FrameTimer::StartupBox:
            m_startupBox.Close();
            break;
        case FrameTimer::AuxPoll:
            m_auxDevice->PollAuxDevice();
            break;
        case FrameTimer::AuxApply:
            m_auxDevice->ApplyAuxMotion();
            break;
        case FrameTimer::UpdateCheck:
            emit updateCheckDue();
            break;
        case FrameTimer::UpdateReminder:
            emit updateReminderDue();
            break;
    }
}

// Tries the frame's own two messages first, then the plug-in message handler, and passes on to Qt
// what none of them takes. The answer to a frame-state message travels back in the message itself
// through setResult.
void MainFrame::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == stitchbed::WM_SET_FRAME_STATE) {
        message->setResult(m_reminderMask.OnSetFrameState(message->wParam(), message->lParam()));
        return;
    }
    if (message != nullptr && message->number() == stitchbed::WM_PATTERN_COMPILED) {
        // wParam carries the address of a QString, so the sender has to keep the string alive
        // until this handler has run. A zero address notifies no page, but the message still
        // counts as handled.
        if (const auto* path = reinterpret_cast<const QString*>(message->wParam())) {
            m_workSpaceBar->NotifyPages(*path, 1);
        }
        return;
    }
    if (message != nullptr && m_pluginMessages.handle(*message)) {
        return;
    }
    QMainWindow::customEvent(event);
}

// True means that closing may go on. Both closeEvent and commitData depend on this answer, so the
// end of a session and a click on the close button follow the same rule.
bool MainFrame::OnQueryEndSession() {
    return m_documents.saveAllModified();
}

void MainFrame::commitData(QSessionManager& manager) {
    // Saving may have to ask the user, which is permitted during session end only if the session
    // manager grants interaction.
    if (!manager.allowsInteraction()) {
        return;
    }
    const bool mayEnd = OnQueryEndSession();
    // The right to interact is given back as soon as the questions are over, and before the
    // shutdown is cancelled if the answer was no.
    manager.release();
    if (!mayEnd) {
        manager.cancel();
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The question comes before any clean-up: if closing is refused, the auto-save timer must go
    // on running and the clipboard must stay as it is.
    if (!OnQueryEndSession()) {
        event->ignore();
        return;
    }
    OnDestroy();
    event->accept();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        // dragEnterEvent accepts whatever contains URLs, so web links can arrive here too. They
        // are skipped, and the local files among them are opened.
        if (url.isLocalFile()) {
            m_documents.openDocumentFile(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
}

// Called by closeEvent once closing is settled and before the event is accepted, so the window and
// its timers still exist.
void MainFrame::OnDestroy() {
    m_timers->stop(FrameTimer::AutoSave);
    m_startupBox.Close();
    if (GetMainParameters(MainClearClipboard) != 0) {
        QGuiApplication::clipboard()->clear();
    }
}

void MainFrame::OnAboutBox() {
    m_startupBox.OnAboutBox(*this);
}

// Receives the motion of the auxiliary pointing device. The machine test also covers a missing
// document, so `document` can be used below without another check.
void MainFrame::ScrollActiveView(int x, int y) {
    CTarvexDoc* document = CChildFrame::LastActiveDocument();
    if (machineOf(document) == nullptr) {
        return;
    }
    if (CPicView* view = document->GetActivePicView()) {
        view->OnMovePageXY(x, y);
    }
}

void MainFrame::showAbout() {
    // The name, version and build time are the same in every language.
    const QString about = u"Tarvex %1\n%2"_qs.arg(u"1.1.8.950"_qs, u"2014.02.17 12:45:32"_qs);
    prefsmith::Message(about, QStringLiteral("About ZdVEK"));
}

// The colour palette and the pen.

void MainFrame::createColorSpace() {
    m_colorWorkSpace = new CColorWorkSpace(*this, m_colorSpace);
    // The minimum height that createDocks worked out sits on the placeholder, so it is read before
    // the placeholder is deleted. QDockWidget::setWidget doesn't delete the former widget, hence
    // the explicit delete.
    m_colorWorkSpace->setMinimumHeight(m_colorSpace->widget()->minimumHeight());
    delete m_colorSpace->widget();
    m_colorSpace->setWidget(m_colorWorkSpace);
    // Works on the palette widget by reference, so it is made after that widget.
    m_colorBars = std::make_unique<ColorBarService>(*m_colorWorkSpace, *this);
}

void MainFrame::UpdateColorBar(const QString& pageType, int, int, CTarvexDoc* document) {
    m_colorBars->UpdateColorBar(pageType, document, false);
}

const std::vector<QImage>& MainFrame::LoadTipIcons(CTarvexDoc& document, const QString& viewType,
                                                   const stitchbed::ColorBarInfoTag& bar) {
    return m_colorBars->LoadTipIcons(document, viewType, bar);
}

void MainFrame::RemoveDocumentEntry(const QString& title, CTarvexDoc& document) {
    m_workSpaceBar->DocumentTree().RemoveDocumentEntry(title);
    const CTarvexDoc* active = CChildFrame::LastActiveDocument();
    // The palette is emptied when the document being removed is the active one or when none is
    // active. Removing a document in the background leaves the palette of the active one in place.
    if (active == nullptr || active == &document) {
        m_colorBars->ClearColorBar();
    }
}

// The "Work Space" dock.

void MainFrame::createWorkSpace() {
    // The test is a function so that it looks at the last active document at the time of asking,
    // and not at the one present while the window is being built.
    m_workSpaceBar = new CWorkSpaceBar(
        [] {
            CTarvexDoc* document = CChildFrame::LastActiveDocument();
            return document != nullptr && document->GetStitchbed() != nullptr;
        },
        m_workSpace);
    delete m_workSpace->widget();
    m_workSpace->setWidget(m_workSpaceBar);
    connect(m_workSpaceBar, &CWorkSpaceBar::activePageChanged, this,
            &MainFrame::showWorkSpacePageWidth);
    // Page changes can happen while the dock is hidden, when resizing it has no lasting use, so
    // the width of the current page is set again once it appears.
    connect(m_workSpace, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            showWorkSpacePageWidth();
        }
    });
    connect(&m_workSpaceBar->FuncLineTree(), &QTreeWidget::currentItemChanged, this,
            [](const QTreeWidgetItem* item) {
                CTarvexDoc* document = CChildFrame::LastActiveDocument();
                // The tree reports a null item when it loses its current one, for example on being
                // emptied, and then there is no line to show.
                if (item != nullptr && document != nullptr) {
                    document->ShowFuncLine(CFuncLineTree::TypeNameOf(*item));
                }
            });
    // A click in the overview centres the active view on the cell. The view is looked up at each
    // click, since another document may have become active.
    connect(&m_workSpaceBar->OverviewNavigator(), &CNaviPicView::cellClicked, this,
            [this](QPoint cell) {
                if (CPicView* view = GetActivePicView()) {
                    view->OnCenterOnLogPt(cell);
                }
            });
}

void MainFrame::showWorkSpacePageWidth() {
    resizeDocks({m_workSpace}, {m_workSpaceBar->GetPageWidth()}, Qt::Horizontal);
}

void MainFrame::AddDocumentEntry(const QString& title, CTarvexDoc& document,
                                 const std::vector<CPicView*>& views) {
    stitchbed::CStitchbedType* machine = document.GetStitchbed();
    const stitchbed::CanvasList* canvases = machine != nullptr ? machine->GetCanvasList() : nullptr;
    // Without a machine or its canvas list there is nothing to show below the title, so the
    // document gets no entry in the tree.
    if (canvases != nullptr) {
        m_workSpaceBar->DocumentTree().AddDocumentEntry(title, *canvases, views);
    }
}

void MainFrame::RenameDocumentEntry(const QString& oldTitle, const QString& newTitle) {
    m_workSpaceBar->DocumentTree().SetDocumentEntryTitle(oldTitle, newTitle);
}

void MainFrame::ShowWorkPage(const QString& workName, QWidget& page) {
    m_workSpaceBar->AddWindowPage(workName, page);
}

void MainFrame::RemoveWorkPage(const QString& workName) {
    m_workSpaceBar->RemoveWorkPage(workName);
}

void MainFrame::ActivateWorkPage(const QString& workName) {
    m_workSpaceBar->ActivateWorkPage(workName);
}

void MainFrame::SetNaviPage(const QString&, int page, CTarvexDoc* document, CPicView* view) {
    m_workSpaceBar->SetNaviSource(page, document, view);
}

void MainFrame::UpdateNaviViews(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                                sketchkit::CDrawObj* object) {
    m_workSpaceBar->UpdateNaviViews(sender, hint, object);
}

void MainFrame::CenterNaviOnLogPt(QPoint cell) {
    m_workSpaceBar->ZoomNavigator().CenterOnLogical(cell);
}

void MainFrame::UpdateFuncLineList(std::span<const stitchbed::FuncLineItem> items, CPicView* view) {
    m_workSpaceBar->FuncLineTree().UpdateFuncLineList(items, view);
}

// Asks CChildFrame for the last active document, whereas activeDocumentView asks the document
// manager. The palette and the navigator use this one, the command groups the other.
CPicView* MainFrame::GetActivePicView() {
    CTarvexDoc* document = CChildFrame::LastActiveDocument();
    return document != nullptr ? document->GetActivePicView() : nullptr;
}

namespace {

// The colour items of the active view type of the active document.
const stitchbed::ColorItemMap* activeColorItems() {
    CTarvexDoc* document = CChildFrame::LastActiveDocument();
    if (document == nullptr || document->GetStitchbed() == nullptr) {
        return nullptr;
    }
    return document->GetColorItemDefMap(QString());
}

}  // namespace

// Looks up by palette index, while FindActiveColorItem searches by colour value. The returned
// pointer still belongs to the map, so it should be used at once and not kept.
const stitchbed::ColorItemDefineTag* MainFrame::LookupActiveColorItem(std::uint8_t index) {
    const stitchbed::ColorItemMap* items = activeColorItems();
    if (items == nullptr) {
        return nullptr;
    }
    const auto found = items->find(index);
    return found != items->end() ? found->second.get() : nullptr;
}

const stitchbed::ColorItemDefineTag* MainFrame::FindActiveColorItem(QRgb colour) {
    const stitchbed::ColorItemMap* items = activeColorItems();
    if (items == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(items->begin(), items->end(), [colour](const auto& entry) {
        // Just the lower 24 bits are compared, because a QRgb carries alpha in the top byte:
        // 0xFF102030 and 0x00102030 both become 0x102030 and match. If several items share a
        // colour, the first in the map's order is taken.
        return (entry.second->clrValue & 0xFFFFFFU) == (colour & 0xFFFFFFU);
    });
    return found != items->end() ? found->second.get() : nullptr;
}

// Translates a colour into its palette index and selects that. False means that the active palette
// has no such colour, and the selection then stays as it was.
bool MainFrame::SelectColorItem(QRgb colour) {
    const stitchbed::ColorItemDefineTag* item = FindActiveColorItem(colour);
    if (item == nullptr) {
        return false;
    }
    SelectColor(item->byIndex);
    return true;
}

QToolBar& MainFrame::MachineToolBar() {
    return *m_machineToolBar;
}

void MainFrame::RestoreColorSelection() {
    m_colorWorkSpace->RestoreColor();
}

void MainFrame::TypeColorDigit(int digit) {
    m_colorWorkSpace->TypeColorDigit(digit);
}

void MainFrame::SelectColor(int colour) {
    m_colorWorkSpace->SelectColor(colour);
}

void MainFrame::StepColor(int step) {
    m_colorWorkSpace->StepColor(step);
}

void MainFrame::SetPenBrushKind(PenBrushKind kind) {
    // Stored before the call, because ChangePenBrush reads the kind from the member. With the kind
    // None the call returns without touching the images.
    m_penBrushKind = kind;
    ChangePenBrush();
}

// Renders the pen and brush images anew from the kind, the pattern, the selected colour and the
// view's palette, then gives them and the line width to the document. It has to run whenever one
// of these inputs changes, which is why the tools, the options and the view commands call it.
void MainFrame::ChangePenBrush() {
    CPicView* view = GetActivePicView();
    CTarvexDoc* document = view != nullptr ? view->GetTarvexDoc() : nullptr;
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    // A machine that is not null implies that the document and the view are not null either, so
    // this one test covers the three pointers used below.
    if (m_penBrushKind == PenBrushKind::None || machine == nullptr) {
        return;
    }
    const stitchbed::CanvasPalette* palette = machine->GetCanvasPalette(view->GetViewType());
    // The images may still be lent to a document, so they are taken back before being redrawn and
    // lent out again afterwards, this time to the document of the active view. A machine without a
    // palette gives an empty colour table.
    const int lineWidth =
        BuildPenImages(m_fillImages.TakeBack(), m_penBrushKind, m_penPattern,
                       static_cast<std::uint8_t>(m_colorWorkSpace->GetSelectedColor()),
                       palette != nullptr ? palette->colorTable() : QList<QRgb>());
    m_fillImages.LendTo(*document);
    // The properties are copied, changed in one field and written back, so the other drawing
    // properties keep their values.
    sketchkit::DrawObjPropTag properties = document->GetDrawObjProp();
    properties.lineWidth = static_cast<std::uint8_t>(lineWidth);
    document->SetDrawObjProp(properties);
    sketchkit::OnLineWidth(*view, lineWidth);
}

void MainFrame::SetFillImage(CPicView& view, const QImage& source, const QList<QRgb>& palette,
                             const QList<QRgb>& colours) {
    sketchkit::CDrawDoc* document = view.GetDocument();
    // The fill works with palette indices, so an image in another format than 8-bit indexed is
    // ignored, as is a view without a document.
    if (document == nullptr || source.format() != QImage::Format_Indexed8) {
        return;
    }
    const auto mode = document->GetDrawObjProp().copyColour;
    if (m_fillImages.TakeBack().SetFillImage(source, palette, colours, mode)) {
        m_fillImages.LendTo(*document);
    }
}

// The undo and redo commands and the options.

CPicView* MainFrame::activeDocumentView() const {
    // The command groups call this through their callbacks at the time of use, so they follow a
    // change of document without being told.
    CTarvexDoc* document = m_documents.activeDocument();
    return document != nullptr ? document->GetActivePicView() : nullptr;
}

void MainFrame::createFileCommandStates() {
    m_fileCommandStates = new FileCommandStates(
        {.close = *action(command::Close),
         .save = *action(command::Save),
         .saveAs = *action(command::SaveAs),
         .importFile = *action(ViewCommands::kImport),
         .exportFile = *action(ViewCommands::kExport),
         .print = *action(command::Print),
         .printPreview = *action(command::PrintPreview)},
        // The documents outlive the frame, whose closing sub-windows still
        // activate others while its base class destroys them.
        [&documents = m_documents] { return documents.activeDocument(); }, this);
    // Switching between windows can change which file commands apply. The File menu refreshes them
    // on opening as well, but tool-bar buttons and shortcuts depend on this connection.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, m_fileCommandStates,
            &FileCommandStates::refresh);
}

void MainFrame::createUndoCommands() {
    const auto activeView = [this] { return activeDocumentView(); };
    QAction& undo = *action(command::Undo);
    QAction& redo = *action(command::Redo);
    m_undoCommands = new UndoCommands(undo, redo, activeView, this);
    // A shortcut works through a widget that holds its action. The tool bar gets drop-down buttons
    // in place of these two, so they are added to the window itself.
    addActions({&undo, &redo});
    m_undoButton = new CUndoButton(
        undo, UndoDirection::Undo, activeView, [this](int count) { m_undoCommands->Undo(count); },
        m_mainToolBar);
    m_redoButton = new CUndoButton(
        redo, UndoDirection::Redo, activeView, [this](int count) { m_undoCommands->Redo(count); },
        m_mainToolBar);
    // Both drop-down buttons must exist by now, since this puts them in the place of the plain
    // ones.
    OnResetToolBar(m_mainToolBarLayout.resource);
}

// Has to follow each SetButtons of the standard tool bar, which fills in the plain undo and redo
// actions again. Other tool-bar ids change nothing, and the result is 0 either way.
int MainFrame::OnResetToolBar(int toolBarId) {
    // The four forms of the standard tool bar.
    if (toolBarId == 128 || toolBarId == 177 || toolBarId == 183 || toolBarId == 185) {
        m_mainToolBar->ReplaceButton(*action(command::Undo), *m_undoButton);
        m_mainToolBar->ReplaceButton(*action(command::Redo), *m_redoButton);
    }
    return 0;
}

void MainFrame::OnWindowManager() {
    CWindowsDlg(*m_mdiArea, this).exec();
}

// The language commands.

void MainFrame::SwitchLanguage(const QString& language) {
    // A language the dictionary lacks leaves the current one in force; the
    // rest goes on all the same.
    CLanguageHelper::SetCurLanguage(language);
    m_qtTexts.apply(CLanguageHelper::GetCurLanguage());
    CTarvexDoc* document = m_documents.activeDocument();
    stitchbed::CStitchbedType* machine = machineOf(document);
    if (machine == nullptr) {
        // With no machine there is no machine menu to reload, so rebuilding the menu bar is
        // enough.
        m_menuBar->CreateFromMenu(m_menus);
    } else {
        // Passing no document unloads the old machine menu, so RetranslateBars rebuilds the bar
        // without it. The machine is then asked again for its ids, and its descriptions are read
        // anew with the new language in force.
        LoadMachineMenu(0, 0, 0, nullptr);
        RetranslateBars();
        std::uint32_t menuId = 0;
        std::uint32_t toolBarId = 0;
        std::uint32_t toolBarBitmap = 0;
        machine->GetMachineMenu(menuId, toolBarId, toolBarBitmap);
        LoadMachineMenu(menuId, toolBarId, toolBarBitmap, document);
    }
    // Saves the name that was asked for, which the constructor reads at the next start. The
    // restart is needed for texts translated once at creation, such as the dock captions from
    // addPane, which this method doesn't renew.
    SetMainStringParameters(MainLanguage, language);
    prefsmith::Message(QStringLiteral("please restart this program"));
}

void MainFrame::RetranslateBars() {
    m_menuBar->CreateFromMenu(m_menus);
    // Filling the bar brings back the plain undo and redo buttons, so OnResetToolBar has to run
    // afterwards.
    m_mainToolBar->SetButtons(m_mainToolBarLayout.buttons,
                              [this](std::uint32_t id) { return action(id); });
    OnResetToolBar(m_mainToolBarLayout.resource);
    const std::span<const std::uint16_t> buttons = m_mainToolBarLayout.buttons;
    for (const FrameCommand& frameCommand : frameCommands()) {
        // The tips are renewed just for commands with a button in the current layout.
        if (std::find(buttons.begin(), buttons.end(), frameCommand.id) != buttons.end()) {
            action(frameCommand.id)->setToolTip(Translated(frameCommand.tip));
        }
    }
}

void MainFrame::createViewCommands() {
    m_viewCommands =
        new ViewCommands({.action = [this](std::uint32_t id) { return commandAction(id); },
                          .activeView = [this] { return activeDocumentView(); },
                          .changePenBrush = [this] { ChangePenBrush(); },
                          .accelKey = [this](std::uint32_t modifier,
                                             std::uint32_t key) { OnAccelKey(modifier, key); },
                          .stepColor = [this](int step) { StepColor(step); }},
                         *this);
    QMenu* view = m_menus[2];
    // The first entry present is the one that createDocks added. Inserting in front of this same
    // entry again and again keeps the order of the list, with the grid command on top and a
    // separator before the old entries.
    QAction* first = view->actions().value(0);
    for (const std::uint32_t id :
         {ViewCommands::kShowGrid, ViewCommands::kShowToolTip, ViewCommands::kShowSimulateOrganize,
          ViewCommands::kShowMiddleLine, ViewCommands::kShowSymmetry, ViewCommands::kShowMirrorView,
          ViewCommands::kShowFuncView}) {
        // Looked up after ViewCommands has been made, since that can add missing actions to the
        // map through commandAction.
        view->insertAction(first, action(id));
    }
    view->insertSeparator(first);
    QMenu* edit = m_menus[1];
    edit->addSeparator();
    for (const std::uint32_t id :
         {ViewCommands::kGoTo, ViewCommands::kColorPicker, ViewCommands::kResetMiddleLine,
          std::uint32_t{command::ModifyCanvasSize}}) {
        edit->addAction(action(id));
    }
    QMenu* copyTo = edit->addMenu(u"Copy To"_qs);
    copyTo->addAction(action(ViewCommands::kCopyToFile));
    copyTo->addAction(action(ViewCommands::kCopyToClipboard));
    // The commands are spread over both menus, so opening either one refreshes their states.
    for (QMenu* menu : {view, edit}) {
        connect(menu, &QMenu::aboutToShow, m_viewCommands, &ViewCommands::refresh);
    }
}

void MainFrame::createEditCommands() {
    m_editCommands =
        new EditCommands({.action = [this](std::uint32_t id) { return commandAction(id); },
                          .activeView = [this] { return activeDocumentView(); }},
                         *this);
    // The Edit menu already holds the entries from createMenus and createViewCommands, so these
    // are added below Copy To.
    QMenu* edit = m_menus[1];
    edit->addMenu(u"Select"_qs)->addActions({action(57642), action(32918), action(32901)});
    edit->addSeparator();
    edit->addAction(action(EditCommands::kEditProperties));
    connect(edit, &QMenu::aboutToShow, m_editCommands, &EditCommands::refresh);
}

void MainFrame::createPrintCommands() {
    m_printCommands =
        new PrintCommands({.action = [this](std::uint32_t id) { return commandAction(id); },
                           .activeView = [this] { return activeDocumentView(); }},
                          *this);
}

QPrinter& MainFrame::printer() {
    // The printer belongs to the print commands, so this may be called only after
    // createPrintCommands has run.
    return m_printCommands->printer();
}

void MainFrame::createHelpCommands() {
    const auto activeMachine = [this] {
        CTarvexDoc* document = m_documents.activeDocument();
        stitchbed::CStitchbedType* machine = machineOf(document);
        // The help commands get an empty description in this case, so they need no pointer to a
        // document or a machine.
        if (machine == nullptr) {
            return ActiveMachine{};
        }
        return ActiveMachine{machine->GetMachineType(), machine->GetMachineDetail(),
                             document->GetPathName()};
    };
    // Help is the last menu.
    m_helpCommands =
        new HelpCommands({.action = [this](std::uint32_t id) { return commandAction(id); },
                          .activeMachine = activeMachine,
                          .programFolder = platform::programFolder(),
                          .reminders = m_reminderMask,
                          .desktop = DesktopLaunch::System(),
                          .showNotice = ShowNotifier,
                          .window = *this},
                         *m_menus.last(), this);
    // The maker's about box stands beside the editor's, below the help
    // entries.
    QMenu& help = *m_menus.last();
    // About is in this menu since createMenus. Inserting an action that a widget already has moves
    // it, so it ends up in front of the maker's entry and not twice in the menu.
    help.insertAction(action(command::About), action(command::AboutMaker));
    connect(action(command::AboutMaker), &QAction::triggered, this, &MainFrame::OnAboutBox);
    // Asked again on each opening, so the entry follows whether the movie is there at that time
    // and not just at start-up.
    connect(&help, &QMenu::aboutToShow, this,
            [this] { action(command::AboutMaker)->setEnabled(m_startupBox.HasMovie()); });
    connect(this, &MainFrame::updateCheckDue, &m_helpCommands->onlineUpdate(),
            &OnlineUpdate::CheckUpdateAtStart);
    connect(this, &MainFrame::updateReminderDue, &m_helpCommands->notice(),
            &UpdateNotice::ShowUpdateReminder);
}

// Returns the action of an id and makes it on first use. A new one has no text or icon and starts
// enabled, unlike those from createActions, so the command group that asks for it must set it up.
// It is stored, so later lookups through action() find the same object.
QAction* MainFrame::commandAction(std::uint32_t id) {
    if (QAction* known = action(id)) {
        return known;
    }
    auto* made = new QAction(this);
    made->setData(id);
    m_actions.emplace(id, made);
    return made;
}

void MainFrame::OnAccelKey(std::uint32_t modifier, std::uint32_t key) {
    CTarvexDoc* document = m_documents.activeDocument();
    stitchbed::CStitchbedType* machine = machineOf(document);
    if (machine == nullptr) {
        return;
    }
    // The machine gets the raw modifier and key and decides itself what they mean, so no frame
    // command is looked up. As after a menu command, the document and the machine's actions are
    // then brought up to date.
    machine->ExecAccelKey(modifier, key, this, document->GetTitle(), *m_machineToolBar);
    document->SyncRefresh(nullptr);
    updateMachineChecks();
}

// The machine's keys are kept under the plug-in's own command ids, which
// stay the same whatever slots the frame gave the commands.
void MainFrame::OnOptions() {
    const std::vector<prefsmith::SketchkitsInfoTag> tools = m_sketchkitWorkSpace->GetToolTable();
    CTarvexDoc* document = m_documents.activeDocument();
    const int machineKind = document != nullptr ? document->GetMachineType() : 0;
    // The pages are bits: 0x3F sets the lowest six, and a flat machine adds its two page flags to
    // them. Without a document the kind is 0, which leaves the basic pages and no machine menu.
    const std::uint32_t pages =
        kOptionPages | (machineKind == kFlatMachine ? kFlatMachineOptionPages : 0);
    QMenu* machineMenu = machineKind != 0 ? m_machineMenu->machineMenuCopy() : nullptr;
    const std::unique_ptr<prefsmith::CPropertySetting> sheet = prefsmith::MakeSettingsSheet(
        pages, tools.data(), static_cast<int>(tools.size()), machineKind, machineMenu);
    if (stitchbed::CStitchbedType* machine =
            document != nullptr ? document->GetStitchbed() : nullptr) {
        // Moving a page hands its ownership to the sheet, which lives until this method returns.
        for (std::unique_ptr<prefsmith::PropertyPage>& page : machine->GetOptionPages()) {
            sheet->AddPage(std::move(page));
        }
    }
    if (sheet->DoModal() != prefsmith::CPropertySetting::IDOK) {
        return;
    }
    // These parts work with values taken from the settings earlier, so after OK they are told to
    // read them again. On Cancel the method has already returned and they stay as they are.
    ChangePenBrush();
    m_timers->SetAutoSaveTimer();
    m_sketchkitWorkSpace->SetHideRange(GetDrawParameters(DrawHideRange) != 0);
    LoadUserShortcuts();
}

}  // namespace tarvex
