#pragma once

#include "app/frame/SystemTools.h"
#include "app/help/HelpHost.h"
#include "app/help/HelpManualDownload.h"
#include "app/updates/OnlineUpdate.h"
#include "app/updates/UpdateNotice.h"

#include <QObject>

#include <cstdint>

class QMenu;

namespace tarvex {

// The main frame's Help menu (the manual, the update history, the online
// update and the manual download), F1, the system tools of the standard tool
// bar and the update prompts of its timers.
class HelpCommands : public QObject {
    Q_OBJECT

public:
    // Puts its entries into `help` before the menu's last entry.
    HelpCommands(HelpHost host, QMenu& help, QObject* parent = nullptr);

    // The entries follow the machine kind and the interface language.
    void refresh();

    // Commands 57667 and 57670 (F1): the manual of the interface language,
    // else the English one; "No help manual is installed." without either.
    void OnHelp();
    // Command 34121: "Update History" for the machine kind.
    void OnVersionHistory();
    // Command 34187 for the manual of the interface language.
    void OnUpdateHelpManual();

    UpdateNotice& notice() { return m_notice; }
    OnlineUpdate& onlineUpdate() { return m_onlineUpdate; }
    HelpManualDownload& manualDownload() { return m_manualDownload; }
    SystemTools& systemTools() { return m_systemTools; }

    static constexpr std::uint32_t kHelpTopics = 57667;
    static constexpr std::uint32_t kHelpKey = 57670;
    static constexpr std::uint32_t kVersionHistory = 34121;
    static constexpr std::uint32_t kUpdateOnline = 34118;
    static constexpr std::uint32_t kUpdateHelpManual = 34187;

private:
    HelpHost m_host;
    UpdateNotice m_notice{m_host};
    OnlineUpdate m_onlineUpdate{m_host, m_notice};
    HelpManualDownload m_manualDownload{m_host.window};
    SystemTools m_systemTools{m_host};
};

// Shows the lines in a new notifier pop-up, which goes by itself.
void ShowNotifier(const QStringList& lines);

}  // namespace tarvex
