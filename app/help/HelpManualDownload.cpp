/*
 * Ties one FileDownload to a progress window: OnUpdateHelpManual() creates the download, whose
 * signals lead to showProgress(), onProgress() and onFinished(). The window appears only with the
 * started signal, so a download that ends before it shows none. m_download doubles as the busy
 * mark, and onFinished() clears it before emitting downloadEnded, so a receiver may ask for the
 * next download at once.
 */
#include "app/help/HelpManualDownload.h"

#include "app/dialogs/ProgressDlg.h"
#include "settings/groups/UpdateServer.h"
#include "language/LanguageHelper.h"
#include "platform/folders/FolderRules.h"
#include "settings/boxes/Message.h"

#include <QDir>

namespace tarvex {

HelpManualDownload::HelpManualDownload(QWidget& window, QObject* parent)
    : QObject(parent), m_window(window) {}

HelpManualDownload::~HelpManualDownload() {
    // The QPointer is null if the parent window has already deleted the progress window, and
    // deleting null does nothing.
    delete m_progress;
}

void HelpManualDownload::OnUpdateHelpManual(const QString& name) {
    if (m_download || name.isEmpty()) {
        return;
    }
    const QString target = QDir(platform::userDataFolder()).filePath(name);
    m_download.reset(new FileDownload(prefsmith::UpdateFileUrl(name), target, kMaxManualBytes));
    connect(m_download.get(), &FileDownload::started, this, &HelpManualDownload::showProgress);
    connect(m_download.get(), &FileDownload::progress, this, &HelpManualDownload::onProgress);
    connect(m_download.get(), &FileDownload::finished, this,
            [this](bool complete, qint64) { onFinished(complete); });
    m_download->start();
}

void HelpManualDownload::showProgress() {
    m_progress = new CProgressDlg(&m_window);
    m_progress->SetRange(0, 100);
    connect(m_progress, &CProgressDlg::rejected, m_download.get(), &FileDownload::cancel);
    m_progress->show();
}

void HelpManualDownload::onProgress(qint64 received, qint64 total) {
    if (total <= 0 || m_progress == nullptr) {
        return;
    }
    // The cast cuts the fraction off: 299999 of 300000 bytes still gives 99, and 100 needs the
    // full total.
    const auto percent =
        static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0);
    m_progress->SetPos(percent);
    m_progress->SetText(CLanguageHelper::GetLangString(u"Updating..."_qs) +
                        QString::number(percent));
}

void HelpManualDownload::onFinished(bool complete) {
    m_download.reset();
    // Esc on the window may be what ended the download.
    if (m_progress != nullptr) {
        // deleteLater() waits for the event loop, so the window is hidden first to vanish at once.
        m_progress->hide();
        m_progress->deleteLater();
    }
    if (complete) {
        prefsmith::Message(u"success"_qs);
    }
    emit downloadEnded(complete);
}

}  // namespace tarvex
