/*
 * Decides which files of the server's list the updater fetches, by setting each offered entry
 * against the local entries of the same name and edition. WantedEntries and IsUpdateAvailable both
 * walk the offered entries and ask IsWantedEntry, which applies the language filter first and then
 * needsDownload to the matching local entries. IsUpdateAvailable also loads both lists before it
 * compares, and stops at the first wanted entry.
 */
#include "utility/updates/UpdateComparison.h"

#include <QDir>
#include <QFileInfo>

namespace handykit {
namespace {

bool sameFile(const UpdateFileTag& remote, const UpdateFileTag& local) {
    return remote.size == local.size && remote.md5.compare(local.md5, Qt::CaseInsensitive) == 0 &&
           remote.version.compare(local.version, Qt::CaseInsensitive) == 0;
}

bool isManual(const QString& name) {
    // The length test keeps a file called just ".pdf" from counting as a manual.
    return name.size() > 4 && name.endsWith(u".PDF", Qt::CaseInsensitive);
}

bool isInstalled(const InstalledFiles& installed, const QString& name) {
    // Looks on the disk and not in the local list, which may come from a saved file.
    return QFileInfo::exists(QDir(installed.programFolder).filePath(name));
}

// Whether `remote` differs from `local` in a way that the updater acts on.
bool needsDownload(const InstalledFiles& installed, const UpdateFileTag& remote,
                   const UpdateFileTag& local) {
    if (sameFile(remote, local)) {
        return false;
    }
    if (remote.installOnly != 0 && !isInstalled(installed, remote.name)) {
        return false;
    }
    return installed.updateManuals != 0 || !isManual(remote.name);
}

}  // namespace

bool IsWantedForLanguage(bool chineseInterface, const QString& fileName) {
    return chineseInterface || !fileName.contains(u"ZdVEK_cn.pdf");
}

bool IsWantedEntry(const InstalledFiles& installed, const UpdateFileTag& offered,
                   const UpdateFileList& local) {
    if (!IsWantedForLanguage(installed.chineseInterface, offered.name)) {
        return false;
    }
    bool found = false;
    for (const UpdateFileTag& present : local) {
        if (present.name.compare(offered.name, Qt::CaseInsensitive) != 0 ||
            present.edition != offered.edition) {
            continue;
        }
        found = true;
        // Several local entries can match; one that calls for a download is enough, even when
        // another is identical.
        if (needsDownload(installed, offered, present)) {
            return true;
        }
    }
    return !found && (offered.installOnly == 0 || isInstalled(installed, offered.name));
}

UpdateFileList WantedEntries(const InstalledFiles& installed, const UpdateFileList& local,
                             const UpdateFileList& remote) {
    UpdateFileList wanted;
    for (const UpdateFileTag& offered : remote) {
        if (IsWantedEntry(installed, offered, local)) {
            wanted.push_back(offered);
        }
    }
    return wanted;
}

bool IsUpdateAvailable(const InstalledFiles& installed, QByteArrayView bytes, UpdateFileList& local,
                       UpdateFileList& remote) {
    // Both loaders append, so entries already in `local` or `remote` take part in the comparison.
    LoadLocalFileList(installed.edition, installed.programFolder, installed.downloadFolder, local);
    ReadFileListFromBuffer(installed.edition, bytes, remote);
    for (const UpdateFileTag& offered : remote) {
        if (IsWantedEntry(installed, offered, local)) {
            return true;
        }
    }
    return false;
}

}  // namespace handykit
