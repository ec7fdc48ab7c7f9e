#include "cntcompiler/routine/InputName.h"

#include <QDir>
#include <QFileInfo>

namespace pellok {

// Every kind of entry counts, so that a pipe or a folder in the name's place
// is refused by the reader instead of passed over.
InputName InputName::Find(const QString& wanted) {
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

}  // namespace pellok
