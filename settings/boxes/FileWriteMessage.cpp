/*
 * Writes small files atomically and tells the user when that fails. Writes the user asked for
 * report each failure; unasked ones go through a process-wide set of paths, where a failure enters
 * its path and a success removes it, so a lasting fault is told once.
 */
#include "settings/boxes/FileWriteMessage.h"

#include "language/LanguageHelper.h"
#include "platform/archive/ArchiveFile.h"
#include "settings/boxes/Message.h"

#include <QDir>

#include <set>

namespace prefsmith {

namespace {

// The unasked writes whose failure was told; the user interface's thread
// alone writes them.
std::set<QString>& toldFailures() {
    static std::set<QString> told;
    return told;
}

}  // namespace

void MessageFileNotCreated(const QString& path, const QString& problem) {
    // The base text is translated by itself, since the path and the reason would keep it from
    // being found.
    Message(CLanguageHelper::GetLangString(u"can not create file"_qs) + u'\n' +
                QDir::toNativeSeparators(path) + u": "_qs + problem,
            {}, MB_OK | MB_ICONINFORMATION);
}

bool WriteFileOrTell(const QString& path, QByteArrayView bytes) {
    QString problem;
    if (platform::writeFileAtomically(path, bytes, &problem)) {
        return true;
    }
    MessageFileNotCreated(path, problem);
    return false;
}

bool WriteUnaskedFile(const QString& path, QByteArrayView bytes) {
    QString problem;
    if (platform::writeFileAtomically(path, bytes, &problem)) {
        ForgetUnaskedWriteFailure(path);
        return true;
    }
    if (IsNewUnaskedWriteFailure(path)) {
        MessageFileNotCreated(path, problem);
    }
    return false;
}

bool IsNewUnaskedWriteFailure(const QString& path) {
    // Asking also records the path, so a second call answers false. Cleaning makes "a//b" and
    // "a/b" one entry.
    return toldFailures().insert(QDir::cleanPath(path)).second;
}

void ForgetUnaskedWriteFailure(const QString& path) {
    toldFailures().erase(QDir::cleanPath(path));
}

}  // namespace prefsmith
