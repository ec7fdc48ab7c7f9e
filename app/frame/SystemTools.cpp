/*
 * Connects four tool bar actions to a window of the program and to outside programs. The
 * constructor enables each action and ties it to its method. The methods ask the host for what
 * they need when they run, so the folder and the page follow the machine active at that moment.
 * The host is kept by reference and must outlive this object.
 */
#include "app/frame/SystemTools.h"

#include "app/dialogs/CalculatorWnd.h"
#include "app/document/MachineKind.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/groups/UpdateServer.h"

#include <QAction>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvex {

SystemTools::SystemTools(const HelpHost& host, QObject* parent) : QObject(parent), m_host(host) {
    const std::pair<std::uint32_t, void (SystemTools::*)()> tools[] = {
        {kCalculator, &SystemTools::OnCalculator},
        {kPaint, &SystemTools::OnPaint},
        {kExplorer, &SystemTools::OnExplorer},
        {kBrowser, &SystemTools::OnBrowser},
    };
    for (const auto& [id, run] : tools) {
        QAction* tool = m_host.action(id);
        tool->setEnabled(true);
        connect(tool, &QAction::triggered, this, run);
    }
}

void SystemTools::OnCalculator() {
    // The window deletes itself on closing and the QPointer then turns null, so the next call
    // makes a new one; a plain pointer would dangle here.
    if (m_calculator == nullptr) {
        m_calculator = new CCalculatorWnd(&m_host.window);
        m_calculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calculator->show();
    m_calculator->raise();
    m_calculator->activateWindow();
}

void SystemTools::OnPaint() {
    QStringList names;
    // The order of kImageEditors is the order of preference. The names passed over are kept for
    // the message below.
    for (const QStringView editor : kImageEditors) {
        const QString program = QStandardPaths::findExecutable(editor.toString());
        if (!program.isEmpty()) {
            m_host.desktop.startDetached({program, {}});
            return;
        }
        names.append(editor.toString());
    }
    prefsmith::Message(
        CLanguageHelper::GetLangString(u"No image editor was found. Install one of: %s"_qs)
            .replace(u"%s"_qs, names.join(u", "_qs)));
}

void SystemTools::OnExplorer() {
    const ActiveMachine active = m_host.activeMachine();
    const bool ofPattern = active.machineType != 0 && !active.documentPath.isEmpty();
    const QString folder =
        ofPattern ? QFileInfo(active.documentPath).absolutePath() : m_host.programFolder;
    m_host.desktop.openUrl(QUrl::fromLocalFile(folder));
}

void SystemTools::OnBrowser() {
    const QString page = BrowserPageName(CurrentMachineKind(m_host));
    // An empty page name gives a default QUrl, which is not valid, so the one test below covers
    // this case too.
    const QUrl url = page.isEmpty() ? QUrl() : prefsmith::UpdateFileUrl(page);
    if (url.isValid()) {
        m_host.desktop.openUrl(url);
    }
}

}  // namespace tarvex
