#pragma once

#include "platform/support/LaterRemovals.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Puts new files in place of earlier ones that belong together (the files a
// compile writes beside a pattern, or a saved pattern and the compile inputs
// beside it) so that, whatever fails and even when the process is killed
// between two steps, the folder ends up holding either the whole earlier set
// or the whole new one. Header only, so that the compile program uses it
// without linking a library of ours.
//
// Before anything moves, a marker beside the files lists the set's files and
// which of them existed. The earlier files are then kept aside, the new ones
// renamed into place, and removing the marker decides the outcome: while the
// marker stands, the earlier set comes back; once it is gone, the new set
// stays and what was kept aside goes. An earlier file that a new one
// replaces is kept aside under a second name where the file system has
// those, so that its name never goes missing for one who looks without the
// lock. A replacement that stopped half way is
// finished or undone by the next one that repairs the files of that stem
// (repair); every writer and reader of the set does so holding the pattern's
// lock (PatternLock.h), so that no replacement under way is touched.
namespace platform {

// The file-system steps of a replacement, one call a step. Every step is
// durable once it answers true.
class FileSteps {
public:
    virtual ~FileSteps() = default;

    virtual bool rename(const QString& from, const QString& to) = 0;
    // A second name `to` for the file `from`; false where the file system has
    // no such names.
    virtual bool link(const QString& from, const QString& to) = 0;
    virtual bool remove(const QString& path) = 0;
    // Removes `path`, a file nobody needs any more, now or a little later.
    // One that removes later first moves the file to `spare`, a free name of
    // the leftover kind that repair tidies, so that `path` is free at once.
    virtual void removeLater(const QString& path, const QString& /*spare*/) { remove(path); }
    // Writes a new file and its bytes to the disk.
    virtual bool create(const QString& path, const QByteArray& bytes) = 0;
    // Makes the renames and removals within the folder durable.
    virtual bool syncFolder(const QString& folder) = 0;
};

namespace detail {

inline QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Also a dangling symbolic link: it is moved aside like any file.
inline bool exists(const QString& path) {
    struct stat status {};
    return ::lstat(nativePath(path).constData(), &status) == 0;
}

// Two names of one file.
inline bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::lstat(nativePath(a).constData(), &first) == 0 &&
           ::lstat(nativePath(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether `name` is one of the hidden names that a replacement of the set
// whose stem's file name is `stem` leaves when it stops: "." + stem, then a
// three-character extension and ".earlier", ".part" or a 16-digit tag and
// ".part"; or "." + stem + "replacing.part". Another pattern's stem that
// begins with this one ("sweater.x." beside "sweater.") never matches.
inline bool isLeftoverName(QStringView name, QStringView stem) {
    if (!name.startsWith(u'.') || !name.sliced(1).startsWith(stem)) {
        return false;
    }
    const QStringView tail = name.sliced(1 + stem.size());
    if (tail == u"replacing.part") {
        return true;
    }
    constexpr qsizetype kExtension = 3;
    if (tail.size() <= kExtension || tail[kExtension] != u'.' ||
        tail.first(kExtension).contains(u'.') || tail.first(kExtension).contains(u'/')) {
        return false;
    }
    const QStringView kind = tail.sliced(kExtension + 1);
    if (kind == u"earlier" || kind == u"part") {
        return true;
    }
    constexpr qsizetype kTag = 16;
    constexpr QStringView kTaggedEnd = u".part";
    const auto lowerHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    };
    return kind.size() == kTag + kTaggedEnd.size() && kind.endsWith(kTaggedEnd) &&
           std::all_of(kind.begin(), kind.begin() + kTag, lowerHex);
}

}  // namespace detail

// The steps on the real file system.
class DiskSteps final : public FileSteps {
public:
    // When files nobody needs any more go: at once, or on a thread of their
    // own (LaterRemovals) for a writer that need not wait for them.
    enum class Removals { AtOnce, Beside };

    explicit DiskSteps(Removals removals = Removals::AtOnce) : m_removals(removals) {}

    bool rename(const QString& from, const QString& to) override {
        return ::rename(detail::nativePath(from).constData(), detail::nativePath(to).constData()) ==
               0;
    }

    bool link(const QString& from, const QString& to) override {
        return ::link(detail::nativePath(from).constData(), detail::nativePath(to).constData()) ==
               0;
    }

    bool remove(const QString& path) override {
        return ::unlink(detail::nativePath(path).constData()) == 0;
    }

    void removeLater(const QString& path, const QString& spare) override {
        if (m_removals == Removals::Beside && rename(path, spare)) {
            LaterRemovals::instance().add(detail::nativePath(spare));
        } else {
            remove(path);
        }
    }

    bool create(const QString& path, const QByteArray& bytes) override {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
               file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    }

    bool syncFolder(const QString& folder) override {
        const int handle =
            ::open(detail::nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) {
            return false;
        }
        const bool synced = ::fsync(handle) == 0;
        ::close(handle);
        return synced;
    }

private:
    Removals m_removals;
};

// One file of a set: the written file that takes the target's place, or
// none when the new set holds no such file (an earlier one then goes).
struct Placement {
    QString target;
    std::optional<QString> written;
};

class FileSetReplacement {
public:
    // The set's files share `stem`, their path without the extension
    // ("/knits/sweater." for "/knits/sweater.CNT"); its hidden names are
    // derived from it.
    FileSetReplacement(QString stem, FileSteps& steps) : m_stem(std::move(stem)), m_steps(steps) {}

    // Each placement's target then holds its written file, or is gone.
    // Nothing when it does; otherwise the earlier set is back in place and
    // the answer names the file or folder that refused a step.
    std::optional<QString> replace(const std::vector<Placement>& placements);

    // Finishes or undoes a replacement that stopped half way and removes
    // the working copies that a stopped writer left. False when the marker
    // of such a replacement stands and cannot be resolved: a new
    // replacement would then lose the earlier set.
    bool repair();

    // A hidden working copy of `target`, a name of its own that a random tag
    // tells apart from those of other writers.
    static QString newWorkingCopyName(const QString& target) {
        const QString tag =
            QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
        const QFileInfo info(target);
        return info.dir().filePath(u"."_qs + info.fileName() + u'.' + tag + u".part"_qs);
    }

private:
    struct Member {
        QString target;
        bool existed = false;
    };

    static constexpr qint64 kMaxMarkerBytes = 64 * 1024;

    QString marker() const {
        return folder() + u"/."_qs + QFileInfo(m_stem).fileName() + u"replacing"_qs;
    }
    QString folder() const { return QFileInfo(m_stem).path(); }
    static QString asideName(const QString& target) {
        const QFileInfo info(target);
        return info.dir().filePath(u"."_qs + info.fileName() + u".earlier"_qs);
    }
    bool writeMarker(const std::vector<Member>& members);
    std::optional<std::vector<Member>> readMarker() const;
    // Puts every earlier file back; false when a step fails.
    bool rollBack(const std::vector<Member>& members);
    void removeLeftovers();

    QString m_stem;
    FileSteps& m_steps;
};

inline std::optional<QString> FileSetReplacement::replace(
    const std::vector<Placement>& placements) {
    std::vector<Member> members;
    for (const Placement& placement : placements) {
        // Only a file gives way to a file: a folder of that name stays.
        if (QFileInfo(placement.target).isDir()) {
            return placement.target;
        }
        members.push_back({placement.target, detail::exists(placement.target)});
    }
    if (!writeMarker(members)) {
        return marker();
    }
    const auto undone = [this, &members](const QString& refused) {
        rollBack(members);
        return std::optional<QString>(refused);
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        const QString aside = asideName(member.target);
        const bool kept = !member.existed ||
                          (placements[i].written && m_steps.link(member.target, aside)) ||
                          m_steps.rename(member.target, aside);
        if (!kept) {
            return undone(member.target);
        }
    }
    for (const Placement& placement : placements) {
        if (placement.written && !m_steps.rename(*placement.written, placement.target)) {
            return undone(placement.target);
        }
    }
    if (!m_steps.syncFolder(folder())) {
        return undone(folder());
    }
    if (!m_steps.remove(marker())) {
        return undone(marker());
    }
    // The new set is in place: what follows only tidies up, and a writer
    // that stops here leaves the earlier files to the next one's repair.
    m_steps.syncFolder(folder());
    for (const Member& member : members) {
        if (member.existed) {
            m_steps.removeLater(asideName(member.target), newWorkingCopyName(member.target));
        }
    }
    return std::nullopt;
}

inline bool FileSetReplacement::writeMarker(const std::vector<Member>& members) {
    QByteArray lines;
    for (const Member& member : members) {
        lines +=
            QFileInfo(member.target).fileName().toUtf8() + (member.existed ? "\t1\n" : "\t0\n");
    }
    const QString written = marker() + u".part"_qs;
    if (m_steps.create(written, lines) && m_steps.rename(written, marker()) &&
        m_steps.syncFolder(folder())) {
        return true;
    }
    m_steps.remove(written);
    m_steps.remove(marker());
    return false;
}

inline std::optional<std::vector<FileSetReplacement::Member>> FileSetReplacement::readMarker()
    const {
    QFile file(marker());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMarkerBytes) {
        return std::nullopt;
    }
    std::vector<Member> members;
    const QDir files(folder());
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        const QString name = QString::fromUtf8(fields.front());
        if (fields.size() != 2 || name.isEmpty() || name.contains(u'/') ||
            (fields.back() != "0" && fields.back() != "1")) {
            return std::nullopt;
        }
        members.push_back({files.filePath(name), fields.back() == "1"});
    }
    return members;
}

inline bool FileSetReplacement::rollBack(const std::vector<Member>& members) {
    bool whole = true;
    for (const Member& member : members) {
        const QString aside = asideName(member.target);
        if (member.existed && detail::sameFile(aside, member.target)) {
            whole = m_steps.remove(aside) && whole;
        } else if (member.existed && detail::exists(aside)) {
            whole = m_steps.rename(aside, member.target) && whole;
        } else if (!member.existed && detail::exists(member.target)) {
            whole = m_steps.remove(member.target) && whole;
        }
    }
    // The marker stays until the earlier set is back for certain.
    return whole && m_steps.syncFolder(folder()) && m_steps.remove(marker()) &&
           m_steps.syncFolder(folder());
}

inline bool FileSetReplacement::repair() {
    if (detail::exists(marker())) {
        const std::optional<std::vector<Member>> members = readMarker();
        if (!members || !rollBack(*members)) {
            return false;
        }
    }
    removeLeftovers();
    return true;
}

inline void FileSetReplacement::removeLeftovers() {
    const QString stem = QFileInfo(m_stem).fileName();
    const QDir files(folder());
    QDirIterator names(files.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (names.hasNext()) {
        const QString name = names.nextFileInfo().fileName();
        if (detail::isLeftoverName(name, stem)) {
            m_steps.remove(files.filePath(name));
        }
    }
}

}  // namespace platform
