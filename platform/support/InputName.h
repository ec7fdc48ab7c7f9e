#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Where a reader finds a file of a pattern's file set. Files copied from
// other systems often carry their names in another case than the pattern's
// ("swatch.opt" beside "SWATCH.BMP"), so a name that is not there exactly may
// be answered by one that differs from it only in case. Header only, so that
// the compile program uses it without linking a library of ours.
namespace platform {

struct InputName {
    // The file of `wanted`'s exact name when there is one, else every entry
    // of its folder whose name matches `wanted` without regard to case.
    // Every kind of entry counts, so that a pipe or a folder in the name's
    // place is refused by the reader instead of passed over.
    static InputName Find(const QString& wanted) {
        if (QFileInfo::exists(wanted)) {
            return {wanted, {wanted}};
        }
        const QFileInfo wantedFile(wanted);
        const QDir folder = wantedFile.dir();
        QStringList matches;
        const QStringList entries = folder.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
            if (entry.compare(wantedFile.fileName(), Qt::CaseInsensitive) == 0) {
                matches << folder.filePath(entry);
            }
        }
        return {wanted, matches};
    }

    // Some entry answers the name, or several do.
    bool Named() const { return !matches.isEmpty(); }
    bool Clashes() const { return matches.size() > 1; }

    // The file to read: the one match, else the name wanted (which then fails
    // to open as missing).
    const QString& Path() const { return matches.size() == 1 ? matches.front() : wanted; }

    QString wanted;
    QStringList matches;  // paths in the folder of `wanted`, in order of name
};

}  // namespace platform
