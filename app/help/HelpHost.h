#pragma once

#include "app/help/DesktopLaunch.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QWidget;

namespace tarvex {

class ReminderMask;

// The active document's machine as the help and update commands see it.
struct ActiveMachine {
    int machineType = 0;  // 0 without a document or without a machine type
    int machineDetail = 0;
    QString documentPath = {};  // empty while the document has none
};

// What the Help menu's commands, the system tools and the update prompts use
// of the main frame.
struct HelpHost {
    // The frame's action of `id` (its menus and tool bar show it), made when
    // the frame has none.
    std::function<QAction*(std::uint32_t id)> action;
    std::function<ActiveMachine()> activeMachine;
    QString programFolder;
    ReminderMask& reminders;
    DesktopLaunch desktop;
    // Shows a notifier pop-up with these lines, each a base text.
    std::function<void(const QStringList& lines)> showNotice;
    // Owns the windows the commands open.
    QWidget& window;
};

// The machine kind at this moment (see GetMachineKind).
int CurrentMachineKind(const HelpHost& host);

}  // namespace tarvex
