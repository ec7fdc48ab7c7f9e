/*
 * Appends UTF-8 lines to the journal, opening the file anew for each call, so no handle or other
 * state lives on between calls.
 */
#include "platform/journal/Journal.h"

#include "platform/folders/Folders.h"

#include <QDateTime>
#include <QFile>

namespace platform {

QString journalFilePath() {
    return userStateFolder() + QStringLiteral("journal.log");
}

void String_Print(const QString& source, int line, std::uint32_t code, const QString& text) {
    QFile log(journalFilePath());
    if (!log.open(QIODevice::Append | QIODevice::Text)) {
        return;
    }
    // The text goes in last, so that a "%1" inside it is not replaced by a later arg().
    const QString entry = QStringLiteral("%1 %2(%3) %4: %5\n")
                              .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), source)
                              .arg(line)
                              .arg(code)
                              .arg(text);
    log.write(entry.toUtf8());
}

}  // namespace platform
