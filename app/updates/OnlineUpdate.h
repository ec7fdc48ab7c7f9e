#pragma once

#include "app/help/HelpHost.h"
#include "platform/net/FetchSinks.h"

#include <QObject>

namespace tarvex {

class UpdateNotice;

// The user's side of updating: "Update Online", which starts the updater
// once the server answers, and the one check for newer files of a run.
class OnlineUpdate : public QObject {
    Q_OBJECT

public:
    OnlineUpdate(const HelpHost& host, UpdateNotice& notice, QObject* parent = nullptr);

    // Command 34118: "No update server is set." without a server in the
    // Update settings, "internet connect error." when the server's version
    // list cannot be opened; else withdraws the new-version reminder (bit 2)
    // and starts the updater without waiting for it, or says that it is not
    // installed.
    void OnUpdateOnline();
    // With Main key 38 "NewVersion" set: shows the notice page and reads the
    // server's version list; a newer file there shows "There is new version"
    // and sets reminder bit 2, a list that cannot be read sets bit 1, a list
    // that arrives short sets nothing.
    void CheckUpdateAtStart();

    static constexpr QStringView kVersionList = u"PUBLISHER.ZD.CAB";

signals:
    // The start-up check has ended, whatever it found.
    void checkEnded();

private:
    void startUpdater(bool serverAnswers);
    void compareList(platform::FetchStatus status);
    // Whether the server's list `bytes` offers newer files; throws
    // ArchiveError on a list that ends early.
    bool offersNewerFiles(const QByteArray& bytes) const;

    const HelpHost& m_host;
    UpdateNotice& m_notice;
    bool m_testing = false;
    platform::MemorySink m_list;
};

}  // namespace tarvex
