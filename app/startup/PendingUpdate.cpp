/*
 * Works through a list of staged and target paths left in the program folder and moves each
 * permitted staged file over its target. An entry passes through path resolution, the folder check
 * and a copy followed by a rename, and ends up in one of three result lists. Nothing is kept
 * between calls: the list on disk is the only input besides the arguments. A separate function
 * clears temporary files from one folder.
 */
#include "app/startup/PendingUpdate.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/journal/Journal.h"
#include "utility/updates/AutoUpdateInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <vector>

namespace tarvex {
namespace {

const QString kListName = QString::fromUtf16(handykit::kAutoUpdateInfoName);

void logLine(int line, const QString& text) {
    platform::String_Print(QStringLiteral("Tarvex"), line, platform::kJournalError, text);
}

// The path with its folder's links and ".." resolved; the last component may
// itself be a link, which is resolved too. Empty when the folder is missing
// or the path is not absolute.
QString resolved(const QString& path) {
    if (!QDir::isAbsolutePath(path)) {
        return {};
    }
    const QFileInfo info(QDir::cleanPath(path));
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    // canonicalFilePath() is empty for a file that doesn't exist, and a target may be new. So only
    // its folder is resolved and the name is put back: "/opt/app/new.db" keeps "new.db" behind the
    // real path of "/opt/app".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + u'/' + info.fileName();
}

bool insideAny(const QString& path, const QStringList& folders) {
    if (path.isEmpty()) {
        return false;
    }
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash stops a sibling with the same beginning from matching: "/opt/app2/x"
        // starts with "/opt/app" but not with "/opt/app/".
        if (!root.isEmpty() && path.startsWith(root + u'/')) {
            return true;
        }
    }
    return false;
}

// Copies beside the target and renames over it, so a failed copy leaves the
// old file whole; the staged file's permissions (an executable bit) go along.
bool replaceFile(const QString& staged, const QString& target) {
    const QString copy = target + QStringLiteral(".update");
    // QFile::copy() never overwrites, so a copy left by an interrupted run would make this one
    // fail.
    QFile::remove(copy);
    if (!QFile::copy(staged, copy)) {
        return false;
    }
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(copy);
        return false;
    }
    return true;
}

}  // namespace

PendingUpdateResult FinishPendingUpdate(const QString& programFolder,
                                        const QStringList& allowedFolders) {
    PendingUpdateResult result;
    const QString listPath = QDir(programFolder).filePath(kListName);
    if (!QFileInfo::exists(listPath)) {
        return result;
    }
    result.listFound = true;
    handykit::PendingReplacements entries;
    try {
        std::optional<platform::ArchiveReader> list =
            platform::readArchiveFile(listPath, handykit::kMaxAutoUpdateInfoBytes);
        if (!list) {
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat, "unreadable");
        }
        // Assigned only when the whole list has been read. An exception leaves `entries` empty, so
        // the loop below does nothing and control still reaches the removal of the list.
        entries = handykit::ReadAutoUpdateInfo(*list);
    } catch (const platform::ArchiveError& error) {
        result.damaged = true;
        logLine(__LINE__,
                QStringLiteral("%1 damaged: %2").arg(kListName, QString::fromUtf8(error.what())));
    }
    for (const handykit::PendingReplacement& entry : entries) {
        const QString staged = resolved(entry.staged);
        const QString target = resolved(entry.target);
        // A path that could not be resolved is empty, which insideAny() rejects, so relative paths
        // end here too.
        if (!insideAny(staged, allowedFolders) || !insideAny(target, allowedFolders) ||
            !QFileInfo(staged).isFile() || QFileInfo(target).isDir()) {
            // The result lists hold the path as the list spells it, not the resolved one.
            result.refused.append(entry.target);
            logLine(__LINE__,
                    QStringLiteral("update refused: %1 -> %2").arg(entry.staged, entry.target));
            continue;
        }
        if (!replaceFile(staged, target)) {
            result.failed.append(entry.target);
            logLine(__LINE__,
                    QStringLiteral("update copy failed: %1 -> %2").arg(entry.staged, entry.target));
            continue;
        }
        result.replaced.append(entry.target);
        QFile::remove(staged);
        QFile::remove(staged + QStringLiteral(".CAB"));
    }
    QFile::remove(listPath);
    return result;
}

void DeleteTempFiles(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.TMP")});
    // Hidden is needed for names such as ".x.TMP". Name filters ignore case unless
    // QDir::CaseSensitive is set.
    dir.setFilter(QDir::Files | QDir::Hidden);
    for (const QString& name : dir.entryList()) {
        dir.remove(name);
    }
}

}  // namespace tarvex
