#pragma once

#include <QStringList>

namespace tarvex {

class ApplicationProfile;

// The editor's list of recently opened and saved patterns, newest first, kept
// in the profile section "Recent File List" as the values "File1" to "File12"
// (an unused entry holds an empty text).
class RecentFileList {
public:
    static constexpr int kSize = 12;

    explicit RecentFileList(ApplicationProfile& profile);

    // Puts `path` at the top; the oldest entry falls off a full list.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

private:
    void write();

    ApplicationProfile& m_profile;
    QStringList m_files;
};

}  // namespace tarvex
