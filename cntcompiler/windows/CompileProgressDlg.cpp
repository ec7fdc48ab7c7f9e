#include "cntcompiler/windows/CompileProgressDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace pellok {

// Without a parent the window is a top-level one and takes the application
// icon, if the program has set one.
CCompileProgressDlg::CCompileProgressDlg(bool chinese, UpdatePacer::Clock clock)
    : m_chinese(chinese),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(QStringLiteral("0"), this)),
      m_heldBack(new QTimer(this)),
      m_pacer(UpdateInterval, std::move(clock)) {
    setWindowTitle(QCoreApplication::applicationName());
    setModal(false);

    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_text->setObjectName(QStringLiteral("progressText"));
    m_text->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(chinese ? u"进度"_qs : u"Progress"_qs, this));
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_bar->setMinimumWidth(330);

    m_heldBack->setSingleShot(true);
    m_heldBack->setInterval(0);
    connect(m_heldBack, &QTimer::timeout, this, &CCompileProgressDlg::ShowLatest);
}

void CCompileProgressDlg::Create() {
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The compile runs on the only thread: let the window repaint here, without
// taking user input in the middle of it.
void CCompileProgressDlg::SetProgress(int value, int percent, int checking) {
    m_latest = {value, percent, checking};
    if (percent < 100 && !m_pacer.Due()) {
        if (!m_holdingBack) {
            m_holdingBack = true;
            m_heldBack->start();
        }
        return;
    }
    ShowLatest();
    if (isVisible()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CCompileProgressDlg::ShowLatest() {
    m_heldBack->stop();
    m_holdingBack = false;
    m_pacer.Updated();
    m_bar->setValue(m_latest.percent);
    m_text->setText(ProgressText(m_latest.value, m_latest.percent, m_latest.checking, m_chinese));
}

}  // namespace pellok
