#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QWidget;

namespace tarvex {

class CPicView;

// File > Print, Print Preview and Print Setup. A print is one page: the
// active pattern view's page canvas, on the printer and page that the last
// Print Setup chose. Which of them can be used, the File menu's states say.
class PrintCommands : public QObject {
    Q_OBJECT

public:
    struct Host {
        // The frame's action of `id`.
        std::function<QAction*(std::uint32_t id)> action;
        std::function<CPicView*()> activeView;
    };

    // The dialogs open over `window`, which owns the commands.
    PrintCommands(Host host, QWidget& window);
    ~PrintCommands() override;

    // The printer that every print and preview uses.
    QPrinter& printer() { return *m_printer; }

private:
    void print();
    void preview();
    void setUpPage();
    // Prints the active view onto `printer`; a printer that cannot start is
    // named in a box.
    void printActiveView(QPrinter& printer);

    Host m_host;
    QWidget& m_window;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tarvex
