/*
 * Holds absolute paths in memory and mirrors them to the profile, which is read once at
 * construction and rewritten in full after a change.
 */
#include "app/document/RecentFileList.h"

#include "app/document/ApplicationProfile.h"

#include <QFileInfo>

namespace tarvex {
namespace {

const QString kRecentFileSection = QStringLiteral("Recent File List");

QString entryName(int index) {
    return u"File%1"_qs.arg(index + 1);
}

}  // namespace

RecentFileList::RecentFileList(ApplicationProfile& profile) : m_profile(profile) {
    for (int index = 0; index < kSize; ++index) {
        const QString path = m_profile.GetProfileString(kRecentFileSection, entryName(index), {});
        // Blank and repeated entries are skipped, so later files close the gap in memory while the
        // profile keeps it until the next write.
        if (!path.isEmpty() && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
}

void RecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    if (m_files.size() > kSize) {
        m_files.resize(kSize);
    }
    write();
}

void RecentFileList::Remove(const QString& path) {
    if (m_files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) {
        write();
    }
}

void RecentFileList::write() {
    for (int index = 0; index < kSize; ++index) {
        // value() gives an empty text past the end of the list, which clears entries left from a
        // longer one.
        m_profile.WriteProfileString(kRecentFileSection, entryName(index), m_files.value(index));
    }
}

}  // namespace tarvex
