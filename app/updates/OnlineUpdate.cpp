/*
 * Serves two separate paths to the server's version list. The user's command only probes that the
 * list opens and then hands over to an external program, while the start-up check downloads the
 * list into memory, compares it with the installed files and turns the result into a notice and
 * reminder bits. Both paths continue in a callback once the server has answered. They meet in the
 * reminder state: the command clears the bit that the check may have set.
 */
#include "app/updates/OnlineUpdate.h"

#include "app/frame/ReminderMask.h"
#include "platform/net/HttpFetch.h"
#include "utility/updates/UpdateComparison.h"
#include "app/updates/UpdateNotice.h"
#include "settings/groups/UpdateServer.h"
#include "app/updates/UrlTest.h"
#include "platform/folders/FolderRules.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"

#include <QFileInfo>

namespace tarvex {
namespace {

constexpr std::uintptr_t kSetBits = 1;
constexpr std::uintptr_t kClearBits = 2;
constexpr std::intptr_t kDownloadReminder = 1;
constexpr std::intptr_t kNewVersionReminder = 2;

QString interfaceLanguage() {
    QString language;
    GetMainStringParameters(MainLanguage, language);
    return language;
}

}  // namespace

OnlineUpdate::OnlineUpdate(const HelpHost& host, UpdateNotice& notice, QObject* parent)
    : QObject(parent), m_host(host), m_notice(notice) {}

void OnlineUpdate::OnUpdateOnline() {
    // A second command is dropped while the probe is out. startUpdater() resets the flag before
    // anything else, so a failed probe does not block the next try.
    if (m_testing) {
        return;
    }
    const QUrl list = prefsmith::UpdateFileUrl(kVersionList.toString());
    if (!list.isValid()) {
        // As the updater says: no connection was even tried.
        prefsmith::Message(u"No update server is set."_qs);
        return;
    }
    m_testing = true;
    TestUrl(list, this, [this](bool opened) { startUpdater(opened); });
}

void OnlineUpdate::startUpdater(bool serverAnswers) {
    m_testing = false;
    if (!serverAnswers) {
        prefsmith::Message(u"internet connect error."_qs);
        return;
    }
    // This comes before the updater is looked for, so the reminder goes even when the program
    // turns out not to be installed.
    m_host.reminders.OnSetFrameState(kClearBits, kNewVersionReminder);
    const ProgramStart updater =
        UpdaterStart(m_host.programFolder, interfaceLanguage(), GetMainParameters(MainUpdatePdf));
    if (!QFileInfo(updater.program).isExecutable()) {
        prefsmith::Message(u"The updater is not installed."_qs);
        return;
    }
    m_host.desktop.startDetached(updater);
}

void OnlineUpdate::CheckUpdateAtStart() {
    if (GetMainParameters(MainNewVersion) == 0) {
        return;
    }
    m_notice.ShowUpdateNotice();
    auto* fetch = new platform::HttpFetch(prefsmith::UpdateFileUrl(kVersionList.toString()),
                                          handykit::kMaxFileListBytes, &m_list, this);
    connect(fetch, &platform::HttpFetch::finished, this,
            [this, fetch](platform::FetchStatus status) {
                // The fetch is still emitting here, so it is only marked for deletion and goes
                // once control is back in the event loop.
                fetch->deleteLater();
                compareList(status);
            });
    fetch->start();
}

void OnlineUpdate::compareList(platform::FetchStatus status) {
    if (status != platform::FetchStatus::Done && status != platform::FetchStatus::Truncated) {
        // A list that arrives whole but empty passes both branches, as a truncated one does: no
        // notice and no reminder, only the end signal.
        m_host.reminders.OnSetFrameState(kSetBits, kDownloadReminder);
    } else if (status == platform::FetchStatus::Done && !m_list.bytes().isEmpty()) {
        try {
            if (offersNewerFiles(m_list.bytes())) {
                m_host.showNotice({u"There is new version"_qs});
                m_host.reminders.OnSetFrameState(kSetBits, kNewVersionReminder);
            }
        } catch (const platform::ArchiveError&) {
            // A list that was fetched whole but cannot be parsed counts as a failed download.
            m_host.reminders.OnSetFrameState(kSetBits, kDownloadReminder);
        }
    }
    emit checkEnded();
}

bool OnlineUpdate::offersNewerFiles(const QByteArray& bytes) const {
    const handykit::InstalledFiles installed{
        .edition = 0,
        .chineseInterface = interfaceLanguage().compare(u"Chinese", Qt::CaseInsensitive) == 0,
        .updateManuals = GetMainParameters(MainUpdatePdf),
        .programFolder = m_host.programFolder,
        .downloadFolder = handykit::GetDownloadFolder(platform::userDataFolder()),
    };
    // The comparison needs both lists to work in; here they are dropped afterwards and only the
    // verdict is used.
    handykit::UpdateFileList local;
    handykit::UpdateFileList remote;
    return handykit::IsUpdateAvailable(installed, bytes, local, remote);
}

}  // namespace tarvex
