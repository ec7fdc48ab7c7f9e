/*
 * Brings downloaded cabinets into the program folder. StageDownloads unpacks and checks the files
 * in the stage folder, ReplaceInstalled then moves them over the installed ones, and
 * SaveAutoUpdateInfo records the pairs that could not be replaced. The order matters: replacing
 * does no checks of its own and relies on the staged files being there. Staging stops at the first
 * bad record, whereas replacing goes on with the next file after a failure.
 */
#include "updater/UpdateRun.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/cabinet/CabinetExtract.h"
#include "utility/files/FileDigest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace zdupdate {
namespace {

// A short write counts as a failure, and the flush brings out errors, such as a full disk, that
// buffering would hide until the file closes.
bool saveBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool matchesEntry(const QString& path, const handykit::UpdateFileTag& entry, QString& problem) {
    std::uint32_t length = 0;
    QString digest;
    if (!handykit::GetMD5(path, length, digest)) {
        problem = QStringLiteral("%1 cannot be read").arg(path);
        return false;
    }
    // The digest is hex text, so its letters may be in either case.
    if (QFileInfo(path).size() != entry.size ||
        digest.compare(entry.md5, Qt::CaseInsensitive) != 0) {
        problem = QStringLiteral("%1 is not the file of the version list").arg(path);
        return false;
    }
    return true;
}

// On POSIX systems std::rename replaces an existing target in one step, which copyOver needs;
// QFile::rename refuses when the target exists.
bool renameFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies beside the target and renames over it, so a failed copy leaves no
// half file; the staged file's permissions (an executable bit) go along.
bool copyOver(const QString& staged, const QString& target) {
    const QString copy = target + QStringLiteral(".update");
    // QFile::copy does not overwrite, so a copy left by an interrupted run would block this one.
    QFile::remove(copy);
    if (!QFile::copy(staged, copy)) {
        return false;
    }
    if (!renameFile(copy, target)) {
        QFile::remove(copy);
        return false;
    }
    return true;
}

}  // namespace

// The name is appended to folder paths, so both kinds of slash are refused on every platform. A
// zero character would end the path early in C calls.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

bool StageDownloads(const std::vector<const DownloadFileInfo*>& records,
                    const UpdateFolders& folders, QString& problem) {
    for (const DownloadFileInfo* record : records) {
        // Comes before the name is used in any path.
        if (!IsPlainFileName(record->name)) {
            problem = QStringLiteral("%1 is no plain file name").arg(record->name);
            return false;
        }
        if (!record->bFinished) {
            problem = QStringLiteral("%1 has not been downloaded").arg(record->name);
            return false;
        }
        const QString staged = folders.stage + record->name;
        // Removes a leftover of an earlier run, so that it cannot be taken for the new file.
        QFile::remove(staged);
        if (!saveBytes(staged + QStringLiteral(".CAB"), record->pData)) {
            problem = QStringLiteral("%1.CAB cannot be written").arg(staged);
            return false;
        }
        // The check runs only once the extraction has succeeded. On failure the unpacked file
        // goes, but its cabinet and the files staged for earlier records stay.
        if (!platform::ExtractCabinetMember(staged + QStringLiteral(".CAB"), record->name,
                                            record->size, folders.stage, problem) ||
            !matchesEntry(staged, *record, problem)) {
            QFile::remove(staged);
            return false;
        }
    }
    return true;
}

handykit::PendingReplacements ReplaceInstalled(const std::vector<const DownloadFileInfo*>& records,
                                               const UpdateFolders& folders) {
    handykit::PendingReplacements pending;
    // Holds one pair per staged file: if the same name fails twice, the target is set again and no
    // second pair is added.
    const auto keep = [&pending](const QString& staged, const QString& target) {
        for (handykit::PendingReplacement& pair : pending) {
            if (pair.staged == staged) {
                pair.target = target;
                return;
            }
        }
        pending.push_back({staged, target});
    };
    for (const DownloadFileInfo* record : records) {
        const QString staged = folders.stage + record->name;
        const QString target = folders.program + record->name;
        const QString aside = target + QStringLiteral(".TMP");
        // A file new to this installation has nothing to move aside, and nothing to bring back if
        // the copy fails.
        const bool installed = QFileInfo::exists(target);
        if (installed) {
            QFile::remove(aside);
            // If the old file cannot be moved, it is still in place under its name; the pair is
            // noted and the loop goes on.
            if (!renameFile(target, aside)) {
                keep(staged, target);
                continue;
            }
        }
        if (!copyOver(staged, target)) {
            if (installed) {
                // Moves the old file back under its name, since the copy did not take its place.
                renameFile(aside, target);
            }
            keep(staged, target);
            continue;
        }
        // Reached only after a successful copy. A pending file skips this, because its pair still
        // names the staged file.
        QFile::remove(staged);
        QFile::remove(staged + QStringLiteral(".CAB"));
    }
    return pending;
}

bool SaveAutoUpdateInfo(const QString& programFolder,
                        const handykit::PendingReplacements& pending) {
    // The pairs are first gathered in the archive and then written in one call, whose result is
    // returned.
    platform::ArchiveWriter archive;
    handykit::WriteAutoUpdateInfo(archive, pending);
    return platform::writeArchiveFile(
        QDir(programFolder).filePath(QString::fromUtf16(handykit::kAutoUpdateInfoName)), archive);
}

}  // namespace zdupdate
