/*
 * Probes with access() whether the file and then its folder may be written, and returns the
 * system's message for the first that may not.
 */
#include "platform/archive/ReplaceablePlace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace platform {
namespace {

std::optional<QString> whyNotWritable(const QString& path) {
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0) {
        return std::nullopt;
    }
    return QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
}

}  // namespace

std::optional<QString> whyNotReplaceable(const QString& path) {
    const QFileInfo file(path);
    // A missing file is no obstacle: only its folder then counts.
    if (file.exists()) {
        if (std::optional<QString> reason = whyNotWritable(file.absoluteFilePath())) {
            return reason;
        }
    }
    return whyNotWritable(file.absolutePath());
}

}  // namespace platform
