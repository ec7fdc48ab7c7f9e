#pragma once

#include "app/help/HelpHost.h"
#include "app/updates/FileDownload.h"

#include <QObject>

namespace tarvex {

// The update server's notice page and the 30-minute update reminder.
class UpdateNotice : public QObject {
    Q_OBJECT

public:
    UpdateNotice(const HelpHost& host, QObject* parent = nullptr);

    // Fetches the machine kind's notice page into the per-user data folder
    // and opens it; nothing when the page cannot be fetched or is empty, or
    // while one is being fetched.
    void ShowUpdateNotice();
    // One reminder tick: with Main key 37 "HelperTopic" set, the notice page
    // while Main key 38 "NewVersion" is 0, and the reminder whose turn it is.
    void ShowUpdateReminder();

    static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

signals:
    // The notice page download has ended, shown or not.
    void noticeEnded();

private:
    void onPageFetched(bool complete, qint64 size, const QString& page);

    const HelpHost& m_host;
    FileDownloadPtr m_download;
};

}  // namespace tarvex
