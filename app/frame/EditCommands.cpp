/*
 * Ties the frame's edit actions to the active pattern view, using tables that pair a command id
 * with what runs it and what enables it. The constructor sets the keys and connects the handlers
 * once, while the view is asked for anew at each use, so the same actions serve whichever view is
 * active. Enabling is done in refresh(), which runs after construction, after user input and after
 * most of the commands here. It has to keep up, because a disabled action ignores its key as well
 * as its menu item.
 */
#include "app/frame/EditCommands.h"

#include "app/frame/AfterInput.h"
#include "app/views/PicView.h"
#include "drawing/view/ObjectCommands.h"
#include "drawing/view/RangeCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <array>

namespace tarvex {
namespace {

using sketchkit::EditView;

// Both pointers are plain functions that take the view, unlike the clipboard commands, which are
// members of it.
struct ObjectCommand {
    std::uint32_t id;
    void (*run)(EditView&);
    bool (*enabled)(const EditView&);
};

// The enabling test for commands that need no selection, only a document to work on.
bool hasDocument(const EditView& view) {
    return view.GetDocument() != nullptr;
}

// The length must match the rows. With a larger number the spare entries would have id 0 and null
// pointers, which refresh() would call; with a smaller one the table does not compile.
constexpr std::array<ObjectCommand, 19> kObjectCommands{{
    {57632, sketchkit::OnEditClear, sketchkit::OnUpdateEditClear},
    {32850, sketchkit::OnAlignLefts, sketchkit::OnUpdateAlign},
    {32851, sketchkit::OnAlignCenters, sketchkit::OnUpdateAlign},
    {32852, sketchkit::OnAlignRights, sketchkit::OnUpdateAlign},
    {32853, sketchkit::OnAlignTops, sketchkit::OnUpdateAlign},
    {32854, sketchkit::OnAlignMiddles, sketchkit::OnUpdateAlign},
    {32855, sketchkit::OnAlignBottoms, sketchkit::OnUpdateAlign},
    {32856, sketchkit::OnMakeSameWidth, sketchkit::OnUpdateAlign},
    {32857, sketchkit::OnMakeSameHeight, sketchkit::OnUpdateAlign},
    {32858, sketchkit::OnMakeSameSize, sketchkit::OnUpdateAlign},
    {32889, sketchkit::OnMakeWholeWidth, sketchkit::OnUpdateMakeWhole},
    {32890, sketchkit::OnMakeWholeHeight, sketchkit::OnUpdateMakeWhole},
    {32868, sketchkit::OnObjectMoveBack, sketchkit::OnUpdateMoveOnZ},
    {32869, sketchkit::OnObjectMoveForward, sketchkit::OnUpdateMoveOnZ},
    {32870, sketchkit::OnObjectMoveToBack, sketchkit::OnUpdateMoveOnZ},
    {32871, sketchkit::OnObjectMoveToFront, sketchkit::OnUpdateMoveOnZ},
    {57642, sketchkit::OnEditSelectAll, sketchkit::OnUpdateEditSelectAll},
    {32918, sketchkit::OnSelectData, hasDocument},
    {32901, sketchkit::OnSelectColor, hasDocument},
}};

using CopyColour = sketchkit::DrawObjPropTag::CopyColour;

struct CopyColourCommand {
    std::uint32_t id;
    CopyColour mode;
};

// One row per mode. The rows do not exclude each other here; which one is checked comes from the
// view's state in refresh().
constexpr std::array<CopyColourCommand, 3> kCopyColourCommands{{
    {32894, CopyColour::Normal},
    {32892, CopyColour::OnlyCurrent},
    {32893, CopyColour::AllButCurrent},
}};

// Cut, Copy and Paste with their keys.
struct ClipboardCommand {
    std::uint32_t id;
    // Members of the base class, so the table compiles only while CPicView inherits these
    // functions: a member pointer of a derived class does not convert to one of its base.
    void (sketchkit::CNetworkView::*run)();
    bool (sketchkit::CNetworkView::*enabled)() const;
    QList<QKeySequence> keys;
};

// Built on the first call and then shared, since the key lists allocate memory and cannot be
// compile-time constants like the other tables. Cut uses the same test as Copy, so the two are
// enabled together.
const std::array<ClipboardCommand, 3>& clipboardCommands() {
    static const std::array<ClipboardCommand, 3> commands{{
        {57635,
         &CPicView::OnEditCut,
         &CPicView::CanEditCopy,
         {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {57634,
         &CPicView::OnEditCopy,
         &CPicView::CanEditCopy,
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {57637,
         &CPicView::OnEditPaste,
         &CPicView::CanEditPaste,
         {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
    }};
    return commands;
}

// The view's colour panels.
constexpr std::uint32_t kColorSelect = 32908;
constexpr std::uint32_t kColorShield = 34116;

// The keys of the commands above that are not clipboard commands. The
// copy-colour modes and the colour panels also answer to a second command
// id each (34166 to 34168, 34161, 34162), which share their keys here.
struct CommandKey {
    std::uint32_t id;
    QKeyCombination key;
};

constexpr std::array<CommandKey, 8> kCommandKeys{{
    {57632, QKeyCombination(Qt::Key_Delete)},
    {57642, Qt::CTRL | Qt::Key_A},
    {32850, Qt::CTRL | Qt::Key_L},
    {32892, Qt::ALT | Qt::Key_F10},
    {32893, Qt::ALT | Qt::Key_F11},
    {32894, Qt::ALT | Qt::Key_F12},
    {kColorSelect, Qt::ALT | Qt::Key_F5},
    {kColorShield, Qt::ALT | Qt::Key_F6},
}};

}  // namespace

// The host must be ready before this runs: its action is used without a null test for each id in
// the tables, and refresh() at the end already asks for the active view. The window is the parent
// and deletes this object.
EditCommands::EditCommands(Host host, QWidget& window) : QObject(&window), m_host(std::move(host)) {
    // The keys work wherever the focus is in the window, menus shown or not.
    for (const CommandKey& command : kCommandKeys) {
        m_host.action(command.id)->setShortcut(command.key);
        // A shortcut fires only through a widget that holds its action, so the window itself takes
        // it.
        window.addAction(m_host.action(command.id));
    }
    for (const ObjectCommand& command : kObjectCommands) {
        // The function pointer is copied into the handler, while the view is looked up at the
        // moment of use. Without a view nothing runs, but the states are still brought up to date.
        connect(m_host.action(command.id), &QAction::triggered, this, [this, run = command.run] {
            if (CPicView* view = m_host.activeView()) {
                run(*view);
            }
            refresh();
        });
    }
    for (const ClipboardCommand& command : clipboardCommands()) {
        // Each command has two keys, and Qt shows the first in menus: Cut shows Ctrl+X and also
        // answers to Shift+Delete, which is distinct from the plain Delete of 57632.
        m_host.action(command.id)->setShortcuts(command.keys);
        window.addAction(m_host.action(command.id));
        connect(m_host.action(command.id), &QAction::triggered, this, [this, run = command.run] {
            if (CPicView* view = m_host.activeView()) {
                (view->*run)();
            }
            refresh();
        });
    }
    for (const CopyColourCommand& command : kCopyColourCommands) {
        m_host.action(command.id)->setCheckable(true);
        // Qt flips a checkable action before it emits triggered, so choosing the mode already in
        // force would clear its mark. The refresh() at the end sets the marks from the view's
        // state again.
        connect(m_host.action(command.id), &QAction::triggered, this, [this, mode = command.mode] {
            if (CPicView* view = m_host.activeView()) {
                sketchkit::SetCopyColour(*view, mode);
            }
            refresh();
        });
    }
    connect(m_host.action(kColorSelect), &QAction::triggered, this, [this] {
        if (CPicView* view = m_host.activeView()) {
            view->OnColorSelect();
        }
    });
    connect(m_host.action(kColorShield), &QAction::triggered, this, [this] {
        if (CPicView* view = m_host.activeView()) {
            view->OnColorShield();
        }
    });
    connect(m_host.action(kEditProperties), &QAction::triggered, this, [this] {
        if (CPicView* view = m_host.activeView()) {
            view->OnEditProperties();
        }
    });
    new AfterInput([this] { refresh(); }, this);
    // Sets the first states, as no input has arrived yet.
    refresh();
}

// Asks for the view once. Without one the && tests stop early, so no enabling function is called
// with a null view.
void EditCommands::refresh() {
    CPicView* view = m_host.activeView();
    for (const ObjectCommand& command : kObjectCommands) {
        m_host.action(command.id)->setEnabled(view != nullptr && command.enabled(*view));
    }
    for (const ClipboardCommand& command : clipboardCommands()) {
        m_host.action(command.id)->setEnabled(view != nullptr && (view->*command.enabled)());
    }
    for (const CopyColourCommand& command : kCopyColourCommands) {
        const sketchkit::CopyColourState state =
            view != nullptr ? sketchkit::GetCopyColourState(*view, command.mode)
                            : sketchkit::CopyColourState{};
        m_host.action(command.id)->setEnabled(state.enabled);
        // setChecked emits toggled but not triggered, so this cannot set off the handler that
        // called refresh().
        m_host.action(command.id)->setChecked(state.checked);
    }
    for (const std::uint32_t panel : {kColorSelect, kColorShield}) {
        m_host.action(panel)->setEnabled(view != nullptr && view->GetDocument() != nullptr);
    }
    m_host.action(kEditProperties)->setEnabled(view != nullptr && view->CanEditProperties());
}

}  // namespace tarvex
