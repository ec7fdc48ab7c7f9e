/*
 * Runs the print, preview and page setup dialogs from the frame's menu actions. The three dialogs
 * work on one shared printer object, so what is chosen in one carries over to the next. Printing
 * and previewing both end in printActiveView, and both return at once when there is no active
 * view; page setup needs none.
 */
#include "app/frame/PrintCommands.h"

#include "app/frame/Commands.h"
#include "app/views/PicView.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace tarvex {

// The host must return an action for each of the three ids, since they are connected and used
// without a check.
PrintCommands::PrintCommands(Host host, QWidget& window)
    : QObject(&window),
      m_host(std::move(host)),
      m_window(window),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    connect(m_host.action(command::Print), &QAction::triggered, this, &PrintCommands::print);
    connect(m_host.action(command::PrintPreview), &QAction::triggered, this,
            &PrintCommands::preview);
    connect(m_host.action(command::PrintSetup), &QAction::triggered, this,
            &PrintCommands::setUpPage);
    m_host.action(command::PrintSetup)->setEnabled(true);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
PrintCommands::~PrintCommands() = default;

void PrintCommands::print() {
    if (m_host.activeView() == nullptr) {
        return;
    }
    QPrintDialog dialog(m_printer.get(), &m_window);
    dialog.setWindowTitle(Translated(u"Print"));
    // A print is always the one page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() == QDialog::Accepted) {
        printActiveView(*m_printer);
    }
}

void PrintCommands::preview() {
    if (m_host.activeView() == nullptr) {
        return;
    }
    QPrintPreviewDialog dialog(m_printer.get(), &m_window);
    dialog.setWindowTitle(Translated(u"Print Preview"));
    // The preview asks for its page whenever it has to draw it anew, so this can run several times
    // while the dialog is open.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { printActiveView(*printer); });
    dialog.exec();
}

void PrintCommands::setUpPage() {
    QPageSetupDialog dialog(m_printer.get(), &m_window);
    dialog.setWindowTitle(Translated(u"Print Setup"));
    dialog.exec();
}

void PrintCommands::printActiveView(QPrinter& printer) {
    CPicView* view = m_host.activeView();
    if (view != nullptr && !view->Print(printer)) {
        // The box names the output file when printing goes to a file, otherwise the printer.
        prefsmith::Message(Translated(u"The printer %1 cannot start printing.")
                               .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                       : printer.outputFileName()),
                           {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
    }
}

}  // namespace tarvex
