/*
 * Binds the frame's view, colour, count, pen and function key commands to their ids and keys. The
 * constructor registers each through addCommand, either directly or by way of addViewCommand,
 * which forwards to a CPicView method. The host supplies the actions, the active view and the
 * handling of colours and accelerator keys. Every command registered here is followed by refresh,
 * which sets the check marks from the stored settings instead of keeping count of clicks.
 */
#include "app/frame/ViewCommands.h"

#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/views/PicView.h"
#include "settings/groups/MainSettings.h"

#include <QAction>
#include <QWidget>

namespace tarvex {
namespace {

constexpr std::uint32_t kZoomToggle = 40010;
constexpr std::uint32_t kZoomOut = 40011;
constexpr std::uint32_t kZoomIn = 40012;
constexpr std::uint32_t kMoveToOrigin = 40002;
constexpr std::uint32_t kNextTab = 40003;
constexpr std::uint32_t kColorBack = 40005;
constexpr std::uint32_t kColorOn = 40006;
constexpr std::uint32_t kCraftBillKey = 40004;
constexpr std::uint32_t kFirstCtrlFunctionKey = 40451;
constexpr std::uint32_t kCtrlModifier = 17;
constexpr std::uint32_t kKeyF1 = 112;
constexpr std::uint32_t kKeyF4 = 115;
constexpr int kFunctionKeys = 12;
constexpr int kDigits = 10;

// A digit with `modifier`, on the main keys and on the numeric pad.
QList<QKeySequence> DigitKeys(Qt::KeyboardModifier modifier, int digit) {
    // Qt marks keypad keys with a modifier of their own, so one digit needs two sequences. The
    // digit keys have consecutive values: digit 3 gives Qt::Key_3.
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
    return {QKeySequence(modifier | key), QKeySequence(modifier | Qt::KeypadModifier | key)};
}

bool HintOn(int key) {
    return GetHintParameters(key) != 0;
}

}  // namespace

ViewCommands::ViewCommands(Host host, QWidget& window, CountKeyEntry::Clock clock)
    : QObject(&window),
      m_host(std::move(host)),
      m_window(window),
      m_counts(clock ? std::move(clock) : CountKeyEntry::Clock(&std::chrono::steady_clock::now)) {
    addViewCommand(kShowGrid, &CPicView::OnShowGrid, {Qt::Key_F9});
    addViewCommand(kShowToolTip, &CPicView::OnShowToolTip, {Qt::Key_F8});
    addViewCommand(kShowSimulateOrganize, &CPicView::OnShowSimulateOrganize, {Qt::Key_F7});
    addViewCommand(kShowMiddleLine, &CPicView::OnShowMiddleLine, {Qt::ALT | Qt::Key_F1});
    addViewCommand(kShowSymmetry, &CPicView::OnShowSymmetry, {Qt::ALT | Qt::Key_F2});
    // An empty key list leaves the command without a shortcut; it can still be triggered through
    // its action.
    addViewCommand(kShowMirrorView, &CPicView::OnShowMirrorView, {});
    addViewCommand(kShowFuncView, &CPicView::OnShowFuncView, {});
    addViewCommand(kZoomToggle, &CPicView::OnZoomToggle, {Qt::Key_F10});
    addViewCommand(kZoomOut, &CPicView::OnZoomOutStep, {Qt::Key_F11});
    addViewCommand(kZoomIn, &CPicView::OnZoomInStep, {Qt::Key_F12});
    addViewCommand(kMoveToOrigin, &CPicView::MoveToOrigin, {Qt::Key_F2});
    addViewCommand(kGoTo, &CPicView::OnGoTo, {Qt::CTRL | Qt::Key_G});
    addViewCommand(kColorPicker, &CPicView::OnColorPicker, {});
    addViewCommand(command::ModifyCanvasSize, &CPicView::OnModifyCanvasSize, {});
    addViewCommand(kResetMiddleLine, &CPicView::OnResetMiddleLine, {});
    addViewCommand(kCopyToFile, &CPicView::OnCopyToFile, {});
    addViewCommand(kCopyToClipboard, &CPicView::OnCopyToClipboard, {});
    addViewCommand(kColorFind, &CPicView::OnColorFind, {Qt::ALT | Qt::Key_F7});
    addViewCommand(kModuleReplace, &CPicView::OnModuleReplace, {Qt::ALT | Qt::Key_F8});
    addViewCommand(kImport, &CPicView::OnImport, {});
    addViewCommand(kExport, &CPicView::OnExport, {});
    addViewCommand(kTemplateFile, &CPicView::OnTemplateFile, {});
    addCommand(kNextTab, {Qt::Key_F3}, [this] {
        // The view or its document may be missing; the key then does nothing beyond the refresh.
        if (CPicView* view = m_host.activeView(); view != nullptr && view->GetTarvexDoc()) {
            view->GetTarvexDoc()->ActivateNextTab();
        }
    });
    addCommand(kColorBack, {Qt::Key_F5}, [this] { m_host.stepColor(-1); });
    addCommand(kColorOn, {Qt::Key_F6}, [this] { m_host.stepColor(1); });
    // The handlers capture the digit by value, since the loop variable is gone by the time a key
    // is pressed. The ids run on from the first one: digit 7 has kFirstCountKey + 7.
    for (int digit = 0; digit < kDigits; ++digit) {
        addCommand(kFirstCountKey + static_cast<std::uint32_t>(digit),
                   DigitKeys(Qt::ControlModifier, digit),
                   [this, digit] { m_counts.OnCountKey(digit); });
        addCommand(kFirstStyleKey + static_cast<std::uint32_t>(digit),
                   DigitKeys(Qt::AltModifier, digit), [this, digit] {
                       // The style is set first, as changePenBrush is not told the digit.
                       SetPenBrushStyle(digit);
                       m_host.changePenBrush();
                   });
    }
    addCommand(kCraftBillKey, {Qt::Key_F4}, [this] { m_host.accelKey(0, kKeyF4); });
    for (int n = 0; n < kFunctionKeys; ++n) {
        const auto key = static_cast<std::uint32_t>(n);
        // For n = 3 this binds Ctrl+F4 to id 40454 and passes 17 and 115 to accelKey, while the
        // plain F4 above passes 0 and 115.
        addCommand(kFirstCtrlFunctionKey + key,
                   {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_F1 + n))},
                   [this, key] { m_host.accelKey(kCtrlModifier, kKeyF1 + key); });
    }
    // Needed once here, since addCommand enables the actions but sets no check marks.
    refresh();
}

QAction* ViewCommands::addCommand(std::uint32_t id, const QList<QKeySequence>& keys,
                                  std::function<void()> run) {
    QAction* made = m_host.action(id);
    made->setEnabled(true);
    made->setShortcuts(keys);
    // The keys work wherever the focus is in the window, menus shown or not.
    m_window.addAction(made);
    // Each id may be registered only once: a second call would replace the keys but add a second
    // handler, and both would run.
    connect(made, &QAction::triggered, this, [this, run = std::move(run)] {
        // The command may change a setting or the active view, so the states are read after it,
        // not before.
        run();
        refresh();
    });
    return made;
}

QAction* ViewCommands::addViewCommand(std::uint32_t id, ViewMember member,
                                      const QList<QKeySequence>& keys) {
    return addCommand(id, keys, [this, member] {
        // The view is looked up at each run, not at registration, so the command follows a change
        // of the active view. With none it does nothing.
        if (CPicView* view = m_host.activeView()) {
            (view->*member)();
        }
    });
}

void ViewCommands::refresh() {
    CPicView* view = m_host.activeView();
    const auto check = [this](std::uint32_t id, bool on) {
        QAction* shown = m_host.action(id);
        // A click toggles a checkable action by itself; setChecked then puts it back to what the
        // setting says. That emits toggled but not triggered, so no command is started from here.
        shown->setCheckable(true);
        shown->setChecked(on);
    };
    check(kShowGrid, HintOn(HintGrid));
    check(kShowToolTip, HintOn(HintDisplay));
    // Unlike the other hints, a negative value counts as off here.
    check(kShowSimulateOrganize, GetHintParameters(HintScale) > 0);
    check(kShowMiddleLine, HintOn(HintMiddle));
    check(kShowSymmetry, HintOn(HintSymmetry));
    check(kShowMirrorView, GetMainParameters(MainMirror) != 0);
    const bool withFuncLines = view != nullptr && view->CanShowFuncView();
    // Without a view that can show them, the command is disabled and unchecked even when the
    // stored setting is on; the setting itself is left alone and counts again with the next view
    // that can.
    m_host.action(kShowFuncView)->setEnabled(withFuncLines);
    check(kShowFuncView, withFuncLines && GetMainParameters(MainFunction) != 0);
}

}  // namespace tarvex
