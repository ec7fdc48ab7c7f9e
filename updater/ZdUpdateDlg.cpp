/*
 * Runs an online update as a sequence of steps behind one button: OnOkButton starts the work of
 * the current step, and the signals of DownloadKit end the fetching steps and move on. Each fetch
 * has a record in m_downloads, found again by its URL; the first record is the version list, those
 * after it are the cabinets. Failed fetches are restarted by one shared timer, later by the
 * button. Installed files are replaced only in DoUpdate, once the downloads are finished and
 * StageDownloads has accepted them. The server's list is saved as the local one at the very end.
 */
#include "updater/ZdUpdateDlg.h"

#include "language/LanguageHelper.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/folders/FolderRules.h"
#include "platform/process/SingleInstance.h"
#include "settings/boxes/Message.h"
#include "settings/groups/UpdateServer.h"
#include "updater/DownloadGridCtrl.h"
#include "updater/EditorClose.h"
#include "utility/updates/UpdateComparison.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace zdupdate {
namespace {

// The same bytes under two names: the server offers the list as kListFile, and it is kept in the
// stage folder as kLocalListFile.
const QString kListFile = QStringLiteral("PUBLISHER.ZD.CAB");
const QString kLocalListFile = QStringLiteral("DOWNLOAD.ZD.CAB");
// The largest cabinet taken: the suite's largest file with room to spare.
constexpr qint64 kMaxCabinetBytes = 512LL * 1024 * 1024;
// Long enough for the user to answer the editor's question to save.
constexpr int kEditorCloseWaitMs = 120000;

void say(const QString& text) {
    prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
}

// A list of the one format word this updater reads, whose every name is a
// plain file name; anything else is refused before it is saved or used.
bool checkList(const QByteArray& bytes, handykit::UpdateFileList& remote, QString& problem) {
    // The size is tested first because the format word is read from the first four bytes.
    if (bytes.size() < 4 ||
        qFromLittleEndian<std::uint32_t>(bytes.constData()) != handykit::kFileListVersion) {
        problem = QStringLiteral("unknown format");
        return false;
    }
    // A list that cannot be read ends as a text in `problem`; the exception must not leave a slot
    // called from Qt's event loop.
    try {
        handykit::ReadFileListFromBuffer(0, bytes, remote);
    } catch (const platform::ArchiveError& error) {
        problem = QString::fromUtf8(error.what());
        return false;
    }
    // Names are later joined to folder paths and to the server's URL, so one such as "../x.so"
    // would lead out of the folder. On false `remote` may already hold entries and must not be
    // used.
    for (const handykit::UpdateFileTag& entry : remote) {
        if (!IsPlainFileName(entry.name)) {
            problem = QStringLiteral("%1 is no plain file name").arg(entry.name);
            return false;
        }
    }
    return true;
}

}  // namespace

ZdUpdateDlg::ZdUpdateDlg(const UpdaterOptions& options, QString programFolder, QWidget* parent)
    : QDialog(parent),
      m_options(options),
      m_wndGrid(new DownloadGridCtrl(this)),
      m_pStepButton(new QPushButton(this)),
      m_updatePdf(new QCheckBox(Translated(u"Update PDF"), this)),
      m_initialize(new QCheckBox(Translated(u"Initialize"), this)),
      m_status(new QLabel(this)) {
    // Started before any download can be queued, as now() reads this clock for the records' ticks.
    m_clock.start();
    // Paths here are made by plain joining, so both folders must end in "/": "/opt/x" becomes
    // "/opt/x/", with the stage folder "/opt/x/DOWNLOAD_8/" inside it.
    if (!programFolder.endsWith(u'/')) {
        programFolder += u'/';
    }
    m_folders.program = programFolder;
    m_folders.stage = programFolder + QStringLiteral("DOWNLOAD_8/");
    setWindowTitle(Translated(u"ZdVEK update online"));
    setWindowIcon(QIcon(QStringLiteral(":/zdupdate/zdupdate.svg")));
    m_updatePdf->setChecked(options.updatePdf);
    m_pStepButton->setObjectName(QStringLiteral("step"));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto* options_row = new QHBoxLayout;
    options_row->addWidget(m_updatePdf);
    options_row->addWidget(m_initialize);
    options_row->addStretch();
    options_row->addWidget(m_pStepButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wndGrid, 1);
    layout->addWidget(m_status);
    layout->addLayout(options_row);
    resize(1000, 360);

    connect(m_pStepButton, &QPushButton::clicked, this, &ZdUpdateDlg::OnOkButton);
    connect(&m_kit, &DownloadKit::checkTime, this, &ZdUpdateDlg::onCheckTime);
    connect(&m_kit, &DownloadKit::progress, this, &ZdUpdateDlg::onProgress);
    connect(&m_kit, &DownloadKit::finished, this, &ZdUpdateDlg::onFinished);
    connect(&m_kit, &DownloadKit::failed, this, &ZdUpdateDlg::onFailed);
    // Single shot: each firing restarts what has failed by then, and onFailed starts the timer
    // again if a try fails once more.
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { RetryFailed(false); });
    SetStep(StepCheck);
}

ZdUpdateDlg::~ZdUpdateDlg() = default;

QString ZdUpdateDlg::statusText() const {
    return m_status->text();
}

// Milliseconds since the constructor, cut to 32 bits; the count wraps after about 49.7 days.
std::uint32_t ZdUpdateDlg::now() const {
    return static_cast<std::uint32_t>(m_clock.elapsed());
}

// Makes `step` the current one and enables the button that OnOkButton disabled. The captions stand
// in the order of UpdateStep, so StepUpdate, 2, shows "Update"; the clamp keeps a number outside 0
// to 3 within the array.
void ZdUpdateDlg::SetStep(int step) {
    static const char16_t* const captions[] = {u"Check", u"Download", u"Update", u"Exit"};
    m_nStep = step;
    m_pStepButton->setText(Translated(captions[std::clamp(step, 0, 3)]));
    m_pStepButton->setEnabled(true);
}

void ZdUpdateDlg::showStatus(const QString& text) {
    m_status->setText(text);
}

// The message comes before SetStep, so the button stays disabled while it is shown. With StepExit,
// which the callers here pass, the next press closes the dialog.
void ZdUpdateDlg::stopWithMessage(const QString& text, int step) {
    showStatus(text);
    say(text);
    SetStep(step);
}

void ZdUpdateDlg::OnOkButton() {
    // Disabled at once so that a second press cannot start the same step twice; SetStep enables it
    // again, as does onFailed when a download has no tries left.
    m_pStepButton->setEnabled(false);
    switch (m_nStep) {
        case StepCheck: {
            // The choices are frozen from here on: AfterCheck and StartDownloads each work out the
            // wanted files from them and must agree.
            m_updatePdf->setEnabled(false);
            m_initialize->setEnabled(false);
            // A record at this step is the version list whose fetch failed earlier. It is
            // restarted rather than queued again, since AfterCheck goes on only with exactly one
            // record.
            if (!m_downloads.empty()) {
                RetryFailed(true);
                return;
            }
            // Tested before anything is fetched, because both the stage folder and the replaced
            // files lie in the program folder.
            if (!QFileInfo(m_folders.program).isWritable()) {
                stopWithMessage(Translated(u"This installation is updated by its package manager."),
                                StepExit);
                return;
            }
            const QUrl url = prefsmith::UpdateFileUrl(kListFile);
            if (!url.isValid()) {
                stopWithMessage(Translated(u"No update server is set."), StepExit);
                return;
            }
            QDir().mkpath(m_folders.stage);
            QueueDownload(url, std::make_unique<DownloadFileInfo>(), handykit::kMaxFileListBytes);
            break;
        }
        case StepDownload:
            // More than the list's own record means the cabinets are queued already, so the press
            // is for those that failed.
            if (m_downloads.size() > 1) {
                RetryFailed(true);
            } else {
                StartDownloads();
            }
            break;
        case StepUpdate:
            DoUpdate();
            break;
        default:
            reject();
            break;
    }
}

void ZdUpdateDlg::QueueDownload(const QUrl& url, std::unique_ptr<DownloadFileInfo> rec,
                                qint64 limit) {
    rec->strUrl = url.toString();
    rec->bQueued = true;
    rec->dwStartTick = rec->dwLastTick = now();
    rec->nTries = 1;
    // The record is stored before the fetch starts, so that a signal for this URL finds it. The
    // deque holds pointers, so later additions do not move a record.
    m_downloads.push_back(std::move(rec));
    m_kit.start(url, limit);
}

// Returns null for a URL without a record, which the slots take as a signal to pass over. The
// pointer stays owned by m_downloads.
DownloadFileInfo* ZdUpdateDlg::FindDownload(const QString& url) const {
    for (const auto& rec : m_downloads) {
        if (rec->strUrl.compare(url, Qt::CaseInsensitive) == 0) {
            return rec.get();
        }
    }
    return nullptr;
}

void ZdUpdateDlg::onCheckTime(const QString& url) {
    if (DownloadFileInfo* rec = FindDownload(url)) {
        // Both ticks restart here, so time spent before this signal does not count as used time.
        rec->dwStartTick = rec->dwLastTick = now();
        rec->strStatus = QString::fromUtf16(kStatusDownloading);
        m_wndGrid->CreateDownloadRow(*rec);
        m_wndGrid->UpdateDownloadRow(*rec);
    }
}

void ZdUpdateDlg::onProgress(const QString& url, qint64 done, qint64 total) {
    DownloadFileInfo* rec = FindDownload(url);
    if (rec == nullptr) {
        return;
    }
    const std::uint32_t tick = now();
    // Both differences need the values of the previous report, so they are taken before dwDone and
    // dwLastTick are overwritten. With 1000 bytes at tick 500 and 1700 at tick 1500, dwLastBytes
    // is 700 and dwLastSpan 1000.
    rec->dwLastBytes = static_cast<std::uint32_t>(done) - rec->dwDone;
    rec->dwLastSpan = tick - rec->dwLastTick;
    rec->dwDone = static_cast<std::uint32_t>(done);
    // A negative total means the size is not known and is stored as 0. Sizes fit in 32 bits, the
    // largest limit used here being 512 MiB.
    rec->dwTotal = total < 0 ? 0 : static_cast<std::uint32_t>(total);
    rec->dwLastTick = tick;
    m_wndGrid->UpdateDownloadRow(*rec);
}

void ZdUpdateDlg::onFinished(const QString& url, const QByteArray& bytes) {
    DownloadFileInfo* rec = FindDownload(url);
    if (rec == nullptr) {
        return;
    }
    rec->dwTotal = rec->dwDone = static_cast<std::uint32_t>(bytes.size());
    rec->strStatus = QString::fromUtf16(kStatusComplete);
    rec->dwLastTick = now();
    // Set together with pData before OnDownloadDone, whose followers test bFinished and then read
    // the bytes.
    rec->bFinished = true;
    rec->pData = bytes;
    m_wndGrid->UpdateDownloadRow(*rec);
    QApplication::alert(this);
    OnDownloadDone();
}

void ZdUpdateDlg::onFailed(const QString& url, platform::FetchStatus status) {
    DownloadFileInfo* rec = FindDownload(url);
    if (rec == nullptr) {
        return;
    }
    if (status == platform::FetchStatus::Insecure) {
        rec->nTries = kMaxTries;  // no try can succeed
    }
    rec->strStatus = QString::fromUtf16(kStatusFailure);
    m_wndGrid->UpdateDownloadRow(*rec);
    if (rec->nTries < kMaxTries) {
        // One timer serves all downloads: a failure while it runs waits for that firing, as
        // RetryFailed looks at every record. Otherwise the delay doubles with the tries: 1000 ms
        // after the first, 2000 after the second, 4000 after the third.
        if (!m_retryTimer.isActive()) {
            m_retryTimer.start(1000 << (rec->nTries - 1));
        }
        return;
    }
    // Left to the user: the button tries every failed download once more.
    showStatus(Translated(u"The download failed. Press the button to try again."));
    // The step is left as it is, so the next press reaches RetryFailed(true) through the Check or
    // Download case of OnOkButton.
    m_pStepButton->setEnabled(true);
}

void ZdUpdateDlg::RetryFailed(bool manual) {
    for (const auto& rec : m_downloads) {
        // The status text doubles as the mark of a failed try. Setting it to downloading below
        // keeps the record from being started again while that try runs.
        const bool failed =
            rec->strStatus.compare(QString::fromUtf16(kStatusFailure), Qt::CaseInsensitive) == 0;
        if (!rec->bQueued || rec->bFinished || !failed) {
            continue;
        }
        if (manual) {
            // Raised to 1 below, so a try by hand is followed by the timed ones again if it fails.
            rec->nTries = 0;
        } else if (rec->nTries >= kMaxTries) {
            continue;
        }
        ++rec->nTries;
        rec->strStatus = QString::fromUtf16(kStatusDownloading);
        // Only the version list's record has an empty name, which selects the smaller limit that
        // OnOkButton also gave it.
        m_kit.start(QUrl(rec->strUrl),
                    rec->name.isEmpty() ? handykit::kMaxFileListBytes : kMaxCabinetBytes);
    }
}

void ZdUpdateDlg::OnDownloadDone() {
    if (m_nStep == StepCheck) {
        AfterCheck();
    } else if (m_nStep == StepDownload) {
        AfterDownloads();
    }
}

handykit::InstalledFiles ZdUpdateDlg::installedFiles() const {
    // The manuals follow the check box, not m_options.updatePdf, which only set its first state.
    return handykit::InstalledFiles{.edition = 0,
                                    .chineseInterface = m_options.chinese,
                                    .updateManuals = m_updatePdf->isChecked() ? 1 : 0,
                                    .programFolder = m_folders.program,
                                    .downloadFolder = m_folders.stage};
}

void ZdUpdateDlg::AfterCheck() {
    if (m_downloads.size() != 1 || !m_downloads.front()->bFinished) {
        return;
    }
    const QString localList = m_folders.stage + kLocalListFile;
    if (m_initialize->isChecked()) {
        // Removed before LoadLocalFileList is given the stage folder, so that a list saved by an
        // earlier run is not there to be compared with.
        QFile::remove(localList);
    }
    const QByteArray& bytes = m_downloads.front()->pData;
    QString problem;
    m_localFiles.clear();
    m_remoteFiles.clear();
    if (!checkList(bytes, m_remoteFiles, problem)) {
        stopWithMessage(
            Translated(u"The version list is damaged:\n%s").replace(QStringLiteral("%s"), problem),
            StepExit);
        return;
    }
    handykit::LoadLocalFileList(0, m_folders.program, m_folders.stage, m_localFiles);
    if (handykit::WantedEntries(installedFiles(), m_localFiles, m_remoteFiles).empty()) {
        // Nothing is wanted, so the server's list is saved as describing what is installed.
        platform::writeFileAtomically(localList, bytes);
        SetStep(StepExit);
        showStatus(Translated(u"Now is the lastest version"));
        say(statusText());
        return;
    }
    SetStep(StepDownload);
    showStatus(Translated(u"Please export template and press [download] to download new version."));
    say(statusText());
}

void ZdUpdateDlg::StartDownloads() {
    for (const handykit::UpdateFileTag& entry :
         handykit::WantedEntries(installedFiles(), m_localFiles, m_remoteFiles)) {
        auto rec = std::make_unique<DownloadFileInfo>();
        // Copies the list entry into the record's base part alone; the progress fields keep their
        // initial values.
        static_cast<handykit::UpdateFileTag&>(*rec) = entry;
        QueueDownload(prefsmith::UpdateFileUrl(entry.name + QStringLiteral(".CAB")), std::move(rec),
                      kMaxCabinetBytes);
    }
}

std::vector<const DownloadFileInfo*> ZdUpdateDlg::fileDownloads() const {
    std::vector<const DownloadFileInfo*> records;
    // Starts at 1 because record 0 is the version list, which is not a file to install. The
    // pointers are valid as long as m_downloads keeps its records.
    for (std::size_t n = 1; n < m_downloads.size(); ++n) {
        if (m_downloads[n]->bQueued) {
            records.push_back(m_downloads[n].get());
        }
    }
    return records;
}

void ZdUpdateDlg::AfterDownloads() {
    // Called after each finished download; one that is running, waiting or failed holds the step
    // back until its own onFinished.
    for (const auto& rec : m_downloads) {
        if (rec->bQueued && !rec->bFinished) {
            return;
        }
    }
    SetStep(StepUpdate);
    showStatus(Translated(u"download completed, start to update..."));
}

void ZdUpdateDlg::DoUpdate() {
    const std::vector<const DownloadFileInfo*> records = fileDownloads();
    showStatus(Translated(u"Importing: %s").replace(QStringLiteral("%s"), m_folders.stage));
    QString problem;
    // Staging comes before the editor is asked to close and before any installed file changes, so
    // a refused cabinet leaves the installation as it was.
    if (!StageDownloads(records, m_folders, problem)) {
        showStatus(Translated(u"extrace failure, update failure"));
        say(statusText() + u'\n' + problem);
        return;
    }
    say(Translated(u"please exit ZdVEK."));
    // A file the running editor holds is replaced all the same: it keeps the
    // old file open until it ends.
    CloseRunningEditor(platform::SingleInstance::socketName(
                           platform::userConfigFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR")),
                       kEditorCloseWaitMs);
    showStatus(Translated(u"Copying: %s").replace(QStringLiteral("%s"), m_folders.program));
    // What could not be put in place comes back as pairs of staged file and target. They are saved
    // even when there are none, which writes a count of 0.
    const handykit::PendingReplacements pending = ReplaceInstalled(records, m_folders);
    if (!SaveAutoUpdateInfo(m_folders.program, pending)) {
        stopWithMessage(
            Translated(u"The update is incomplete: %s")
                .replace(QStringLiteral("%s"), QString::fromUtf16(handykit::kAutoUpdateInfoName)),
            StepExit);
        return;
    }
    // Written last: had the hand-over above failed, a saved list would claim versions that are not
    // installed. The front record still holds the bytes fetched by Check.
    platform::writeFileAtomically(m_folders.stage + kLocalListFile, m_downloads.front()->pData);
    SetStep(StepExit);
    showStatus(Translated(u"update success. please restar ZdVEK."));
    say(statusText());
}

}  // namespace zdupdate
