#pragma once

#include "updater/DownloadFileInfo.h"
#include "updater/DownloadKit.h"
#include "updater/UpdateRun.h"
#include "updater/UpdaterCommandLine.h"
#include "utility/updates/UpdateComparison.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zdupdate {

class DownloadGridCtrl;

enum UpdateStep : int { StepCheck = 0, StepDownload = 1, StepUpdate = 2, StepExit = 3 };

// The update run, stepped through with one button: Check fetches the
// server's version list and compares it with the installed files, Download
// fetches a cabinet per changed file, Update checks and stages them and
// puts them in place, Exit closes.
class ZdUpdateDlg : public QDialog {
    Q_OBJECT

public:
    ZdUpdateDlg(const UpdaterOptions& options, QString programFolder, QWidget* parent = nullptr);
    ~ZdUpdateDlg() override;

    int step() const { return m_nStep; }
    QString statusText() const;

    // A failed download is tried again after 1, 2 and 4 s, then left to the
    // step button.
    static constexpr int kMaxTries = 4;

private:
    void OnOkButton();
    void SetStep(int step);
    void QueueDownload(const QUrl& url, std::unique_ptr<DownloadFileInfo> rec, qint64 limit);
    void OnDownloadDone();
    void AfterCheck();
    void AfterDownloads();
    void StartDownloads();
    // Restarts the failed downloads: by the timer those with tries left, by
    // the button every one, with new tries.
    void RetryFailed(bool manual);
    void DoUpdate();
    DownloadFileInfo* FindDownload(const QString& url) const;
    std::vector<const DownloadFileInfo*> fileDownloads() const;
    handykit::InstalledFiles installedFiles() const;
    void showStatus(const QString& text);
    // Shows `text` and leaves the button to try the step again.
    void stopWithMessage(const QString& text, int step);

    void onCheckTime(const QString& url);
    void onProgress(const QString& url, qint64 done, qint64 total);
    void onFinished(const QString& url, const QByteArray& bytes);
    void onFailed(const QString& url, platform::FetchStatus status);

    std::uint32_t now() const;

    UpdaterOptions m_options;
    UpdateFolders m_folders;
    DownloadGridCtrl* m_wndGrid;
    QPushButton* m_pStepButton;
    QCheckBox* m_updatePdf;
    QCheckBox* m_initialize;
    QLabel* m_status;
    DownloadKit m_kit;
    QTimer m_retryTimer;
    QElapsedTimer m_clock;
    int m_nStep = StepCheck;
    std::deque<std::unique_ptr<DownloadFileInfo>> m_downloads;
    handykit::UpdateFileList m_localFiles;
    handykit::UpdateFileList m_remoteFiles;
};

}  // namespace zdupdate
