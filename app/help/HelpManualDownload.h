#pragma once

#include "app/dialogs/ProgressDlg.h"
#include "app/updates/FileDownload.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tarvex {

// Command 34187 "Update Help Manual": the manual of the interface language
// and machine kind fetched afresh from the update server into the per-user
// data folder, where the help commands find it before the installed one.
class HelpManualDownload : public QObject {
    Q_OBJECT

public:
    // The progress window belongs to `window`.
    explicit HelpManualDownload(QWidget& window, QObject* parent = nullptr);
    ~HelpManualDownload() override;

    // Fetches the manual `name` under a progress window ("Updating..." and
    // the percentage; Esc cancels) and says "success" once it is in place.
    // Silent when the server does not answer or the download fails; nothing
    // while a download runs or without a name.
    void OnUpdateHelpManual(const QString& name);

    static constexpr qint64 kMaxManualBytes = 512LL * 1024 * 1024;

    CProgressDlg* progressWindow() const { return m_progress; }

signals:
    void downloadEnded(bool complete);

private:
    void showProgress();
    void onProgress(qint64 received, qint64 total);
    void onFinished(bool complete);

    QWidget& m_window;
    FileDownloadPtr m_download;
    QPointer<CProgressDlg> m_progress;
};

}  // namespace tarvex
