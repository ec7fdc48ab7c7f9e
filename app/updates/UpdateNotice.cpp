/*
 * Downloads a page chosen by machine kind and opens the local copy on the desktop; a reminder tick
 * may do the same before it shows its own lines. The download pointer doubles as the busy flag,
 * set when a fetch starts and reset when it ends, so at most one page is in flight.
 */
#include "app/updates/UpdateNotice.h"

#include "app/document/MachineKind.h"
#include "app/frame/ReminderMask.h"
#include "platform/folders/FolderRules.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/UpdateServer.h"
#include "settings/groups/UpdateSettings.h"

#include <QDir>

namespace tarvex {
namespace {

ReminderContacts storedContacts() {
    ReminderContacts contacts;
    GetUpdateStringParameters(UpdateServicePage, contacts.servicePage);
    const int groups[] = {UpdateSupportUnderwear, UpdateSupportFlat, UpdateSupportSilkStock};
    // The order of `groups` decides which slot each contact lands in, and `supportGroups` may not
    // be longer than that array.
    for (std::size_t n = 0; n < contacts.supportGroups.size(); ++n) {
        GetUpdateStringParameters(groups[n], contacts.supportGroups[n]);
    }
    return contacts;
}

}  // namespace

UpdateNotice::UpdateNotice(const HelpHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void UpdateNotice::ShowUpdateNotice() {
    if (m_download) {
        return;
    }
    const QString name = NoticePageName(CurrentMachineKind(m_host));
    const QString page = QDir(platform::userDataFolder()).filePath(name);
    m_download.reset(new FileDownload(prefsmith::UpdateFileUrl(name), page, kMaxPageBytes));
    connect(m_download.get(), &FileDownload::finished, this,
            [this, page](bool complete, qint64 size) { onPageFetched(complete, size, page); });
    m_download->start();
}

void UpdateNotice::onPageFetched(bool complete, qint64 size, const QString& page) {
    // Reset before the signal, so that a receiver of noticeEnded can already start the next fetch.
    m_download.reset();
    if (complete && size > 0) {
        m_host.desktop.openUrl(QUrl::fromLocalFile(page));
    }
    emit noticeEnded();
}

void UpdateNotice::ShowUpdateReminder() {
    if (GetMainParameters(MainHelperTopic) == 0) {
        return;
    }
    // With the key non-zero, CheckUpdateAtStart() shows the page instead.
    if (GetMainParameters(MainNewVersion) == 0) {
        ShowUpdateNotice();
    }
    if (const std::optional<QStringList> lines =
            m_host.reminders.NextReminder(CurrentMachineKind(m_host), storedContacts())) {
        m_host.showNotice(*lines);
    }
}

}  // namespace tarvex
