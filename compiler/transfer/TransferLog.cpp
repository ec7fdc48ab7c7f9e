/*
 * Adds time-stamped entries to a file that the constructor opens once and keeps open. Where no
 * file is open, WriteLog returns at once.
 */
#include "compiler/transfer/TransferLog.h"

#include <QDateTime>

namespace compile {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray TimeLine(const QDateTime& now) {
    const QDate date = now.date();
    const QTime time = now.time();
    return QStringLiteral("-----Time: %1:%2:%3.%4 %5/%6/%7 (D/M/Y)-----\r\n")
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'))
        .arg(time.msec(), 3, 10, QChar(u'0'))
        .arg(date.day())
        .arg(date.month())
        .arg(date.year())
        .toUtf8();
}

}  // namespace

TransferLog::TransferLog(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    m_file.setFileName(path);
    // Permissions passed to open apply to a file it creates, so an existing log has them set
    // again.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly)) {
        m_file.setPermissions(kOwnerOnly);
    }
}

void TransferLog::WriteLog(const QString& text) {
    if (!m_file.isOpen()) {
        return;
    }
    const QByteArray entry = TimeLine(QDateTime::currentDateTime()) + text.toUtf8();
    // The new entry counts too, so the file may reach exactly MaxBytes; in append mode the write
    // after the resize lands at offset 0.
    if (m_file.size() + entry.size() > MaxBytes) {
        m_file.resize(0);
    }
    m_file.write(entry);
    m_file.flush();
}

}  // namespace compile
