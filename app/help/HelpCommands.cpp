/*
 * Fills the Help menu and connects its commands to the manual, the update history, the online
 * update and the manual download. The actions come from the host by id. Their enabled states are
 * worked out from the machine kind and the interface language at construction and before each
 * showing of the menu, while the handlers ask for the machine kind again when they run.
 */
#include "app/help/HelpCommands.h"

#include "app/dialogs/HistoryDlg.h"
#include "app/document/MachineKind.h"
#include "app/help/HelpManual.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/popups/MsnWnd.h"

#include <QAction>
#include <QMenu>

namespace tarvex {
namespace {

bool chineseInterface() {
    return CLanguageHelper::GetCurLanguage().compare(u"Chinese", Qt::CaseInsensitive) == 0;
}

}  // namespace

HelpCommands::HelpCommands(HelpHost host, QMenu& help, QObject* parent)
    : QObject(parent), m_host(std::move(host)) {
    const std::pair<std::uint32_t, void (HelpCommands::*)()> commands[] = {
        {kHelpTopics, &HelpCommands::OnHelp},
        {kHelpKey, &HelpCommands::OnHelp},
        {kVersionHistory, &HelpCommands::OnVersionHistory},
        {kUpdateHelpManual, &HelpCommands::OnUpdateHelpManual},
    };
    for (const auto& [id, run] : commands) {
        connect(m_host.action(id), &QAction::triggered, this, run);
    }
    connect(m_host.action(kUpdateOnline), &QAction::triggered, &m_onlineUpdate,
            &OnlineUpdate::OnUpdateOnline);
    // F1 has an action of its own, which stays enabled when the menu's entry is not. It is added
    // to the window because a shortcut works only through a widget that holds the action.
    QAction* helpKey = m_host.action(kHelpKey);
    helpKey->setShortcut(Qt::Key_F1);
    helpKey->setShortcutContext(Qt::WindowShortcut);
    m_host.window.addAction(helpKey);

    // In an empty menu `last` is null, and Qt then appends the entries instead of inserting them.
    QAction* last = help.actions().value(help.actions().size() - 1);
    help.insertActions(last, {m_host.action(kHelpTopics)});
    help.insertSeparator(last);
    help.insertActions(last, {m_host.action(kVersionHistory), m_host.action(kUpdateOnline),
                              m_host.action(kUpdateHelpManual)});
    help.insertSeparator(last);
    connect(&help, &QMenu::aboutToShow, this, &HelpCommands::refresh);
    refresh();
}

void HelpCommands::refresh() {
    const bool flatMachine = CurrentMachineKind(m_host) == KindFlat;
    m_host.action(kHelpTopics)->setEnabled(flatMachine || chineseInterface());
    m_host.action(kHelpKey)->setEnabled(true);
    m_host.action(kVersionHistory)->setEnabled(chineseInterface());
    m_host.action(kUpdateOnline)->setEnabled(true);
    m_host.action(kUpdateHelpManual)->setEnabled(flatMachine);
}

void HelpCommands::OnHelp() {
    const QString manual = FindManual(CurrentMachineKind(m_host), CLanguageHelper::GetCurLanguage(),
                                      ManualFolders(m_host.programFolder));
    if (manual.isEmpty()) {
        prefsmith::Message(u"No help manual is installed."_qs);
        return;
    }
    m_host.desktop.openUrl(QUrl::fromLocalFile(manual));
}

void HelpCommands::OnVersionHistory() {
    CHistoryDlg history(CurrentMachineKind(m_host), m_host.activeMachine().machineDetail,
                        &m_host.window);
    history.exec();
}

void HelpCommands::OnUpdateHelpManual() {
    // Asked again because the active machine may have changed since the entry was last refreshed.
    if (CurrentMachineKind(m_host) != KindFlat) {
        return;
    }
    m_manualDownload.OnUpdateHelpManual(GetManualName(KindFlat, CLanguageHelper::GetCurLanguage()));
}

void ShowNotifier(const QStringList& lines) {
    auto* notice = new prefsmith::CMsnWnd;
    notice->CreateMsgWindow();
    for (const QString& line : lines) {
        notice->SetPromptMessage(line);
    }
    notice->show();
    notice->update();
}

}  // namespace tarvex
