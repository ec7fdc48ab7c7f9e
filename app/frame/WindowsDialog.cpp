/*
 * Shows the main window's pattern windows in a list and brings the selected one to the front or
 * closes it. Fill() rebuilds the rows when the dialog opens and again after a close, and stores
 * the window itself in its row. Chosen() turns the current row back into that window for the two
 * handlers, which do nothing when it gives null.
 */
#include "app/frame/WindowsDialog.h"

#include "app/dialogs/DialogButton.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarvex {

CWindowsDlg::CWindowsDlg(QMdiArea& windows, QWidget* parent)
    : TranslatedDialog(parent, Placement::AsItIs), m_windows(windows), m_list(new QListWidget) {
    setWindowTitle(u"Windows"_qs);
    setModal(true);
    m_list->setObjectName(u"windows"_qs);
    QPushButton* activate = NewDialogButton(u"&Activate"_qs, u"activate"_qs);
    QPushButton* close = NewDialogButton(u"&Close Window"_qs, u"closeWindow"_qs);
    QPushButton* ok = NewDialogButton(u"OK"_qs, u"ok"_qs);
    ok->setDefault(true);
    connect(activate, &QPushButton::clicked, this, &CWindowsDlg::OnActivate);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowsDlg::OnActivate);
    connect(close, &QPushButton::clicked, this, &CWindowsDlg::OnCloseWindow);
    connect(ok, &QPushButton::clicked, this, &CWindowsDlg::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 4, 1);
    layout->addWidget(activate, 0, 1);
    layout->addWidget(close, 1, 1);
    layout->addWidget(ok, 2, 1);
    layout->setRowStretch(3, 1);
    Fill();
}

void CWindowsDlg::Fill() {
    m_list->clear();
    for (QMdiSubWindow* window : m_windows.subWindowList()) {
        // A closed window waits here for its deletion.
        if (window->isHidden()) {
            continue;
        }
        auto* item = new QListWidgetItem(window->windowTitle(), m_list);
        // The row keeps the window as QObject*, the type that Chosen() reads back before its cast.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(window)));
        // Without an active window no row is made current here.
        if (window == m_windows.activeSubWindow()) {
            m_list->setCurrentItem(item);
        }
    }
}

QMdiSubWindow* CWindowsDlg::Chosen() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item == nullptr
               ? nullptr
               : qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>());
}

void CWindowsDlg::OnActivate() {
    if (QMdiSubWindow* window = Chosen()) {
        m_windows.setActiveSubWindow(window);
        accept();
    }
}

void CWindowsDlg::OnCloseWindow() {
    if (QMdiSubWindow* window = Chosen()) {
        // A window may refuse to close, for instance when its close event is ignored. Fill() then
        // finds it still visible and lists it again.
        window->close();
        Fill();
    }
}

}  // namespace tarvex
