#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// What finishing the updater's list did.
struct PendingUpdateResult {
    bool listFound = false;
    bool damaged = false;  // the list could not be read; nothing was copied
    QStringList replaced;  // targets now holding their staged file
    QStringList refused;   // entries naming a file outside the allowed folders
    QStringList failed;    // targets whose copy failed; their staged files stay
};

// Finishes the updater's list "AUTOUPDATE.INFO" in `programFolder`: every
// file the updater staged but could not put in place while the editor ran is
// copied over its target, and the staged file (with its ".CAB" beside it) is
// deleted once its copy succeeded. Both paths of an entry must lie inside one
// of `allowedFolders` once ".." and links are resolved; any other entry is
// refused. Refused, failed and damaged entries are logged. The list is
// deleted in every case, so that no start repeats it.
PendingUpdateResult FinishPendingUpdate(const QString& programFolder,
                                        const QStringList& allowedFolders);

// Deletes the files (not folders) of `folder` whose names end in ".TMP", in
// any letter case; failures are ignored.
void DeleteTempFiles(const QString& folder);

}  // namespace tarvex
