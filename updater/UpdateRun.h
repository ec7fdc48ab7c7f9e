#pragma once

#include "updater/DownloadFileInfo.h"
#include "utility/updates/AutoUpdateInfo.h"

#include <QString>

#include <vector>

namespace zdupdate {

// The folder of the installed files and the download folder "DOWNLOAD_8/"
// inside it, both with a trailing '/'.
struct UpdateFolders {
    QString program;
    QString stage;
};

// A name the server may give a file: no folder, no "..", not absolute.
bool IsPlainFileName(const QString& name);

// Saves each record's cabinet as stage + name + ".CAB" and takes its one
// member out as stage + name; each staged file must have the size and MD5
// digest of its list entry. Nothing installed is touched. False, with the
// reason in `problem`, at the first record that fails.
bool StageDownloads(const std::vector<const DownloadFileInfo*>& records,
                    const UpdateFolders& folders, QString& problem);

// Puts each staged file in place of program + name: the installed file is
// moved aside to name + ".TMP" (the editor deletes it at its next start) and
// the staged one copied over; a file that cannot be replaced keeps its old
// content and becomes a pending pair. A copied file's staged files are
// deleted.
handykit::PendingReplacements ReplaceInstalled(const std::vector<const DownloadFileInfo*>& records,
                                               const UpdateFolders& folders);

// Writes program + "AUTOUPDATE.INFO" (also for no pairs); false when it
// cannot be written.
bool SaveAutoUpdateInfo(const QString& programFolder, const handykit::PendingReplacements& pending);

}  // namespace zdupdate
