/*
 * Shows each message in a modal box; exec() runs its own event loop, so Show returns only once the
 * box is closed.
 */
#include "cntcompiler/windows/MessageBoxSink.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace pellok {

void MessageBoxSink::Show(const QString& text, MessageKind kind) {
    const QMessageBox::Icon icon =
        kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace pellok
