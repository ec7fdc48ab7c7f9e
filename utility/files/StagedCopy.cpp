/*
 * Copies files in two steps: stage writes a source in full to a temporary file beside its target,
 * and commit renames the temporaries over their targets. m_staged holds the pairs in between, and
 * the destructor removes temporaries that were not committed.
 */
#include "utility/files/StagedCopy.h"

#include "platform/archive/SaveTemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace handykit {

namespace {

constexpr qint64 kChunkBytes = qint64{1} << 20;

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Writes the whole of `source` to `copy` and through to the disk.
bool copyWhole(QFile& source, QFile& copy) {
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunkBytes);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            return false;
        }
        if (copy.write(chunk) != chunk.size()) {
            return false;
        }
    }
    // The data must reach the disk before commit renames the file, or a crash could leave the
    // target's name on incomplete content.
    return copy.flush() && ::fsync(copy.handle()) == 0;
}

}  // namespace

StagedCopy::~StagedCopy() {
    for (const Staged& staged : m_staged) {
        QFile::remove(staged.temporary);
    }
}

bool StagedCopy::stage(const QString& source, const QString& target) {
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        return false;
    }
    platform::removeStaleSaveTemporaries(target);
    // Beside the target means on the same file system, where a rename needs no copying.
    QTemporaryFile copy(target + u".XXXXXX"_qs);
    if (!copy.open()) {
        return false;
    }
    platform::holdSaveTemporary(copy);
    if (!copyWhole(from, copy)) {
        return false;
    }
    copy.close();
    if (QFileInfo(copy.fileName()).size() != QFileInfo(source).size()) {
        return false;
    }
    // Until here an early return lets QTemporaryFile delete the copy; from now on m_staged is
    // responsible for it.
    copy.setAutoRemove(false);
    m_staged.push_back({copy.fileName(), target});
    return true;
}

QStringList StagedCopy::commit() {
    QStringList failed;
    for (const Staged& staged : m_staged) {
        std::error_code error;
        // Unlike QFile::rename, this replaces an existing target. A failure is recorded and the
        // remaining files are still renamed.
        std::filesystem::rename(nativePath(staged.temporary), nativePath(staged.target), error);
        if (error) {
            QFile::remove(staged.temporary);
            failed.append(staged.target);
        }
    }
    m_staged.clear();
    return failed;
}

}  // namespace handykit
