/*
 * Swaps a set of files by renames, with a marker file whose removal commits the change. Replace
 * checks the targets, records them through WriteMarker, moves the earlier files aside and the
 * written ones in; once the marker is written, a refused step up to its removal goes to RollBack.
 * Repair runs the same RollBack on the list that ReadMarker parses, then clears leftover hidden
 * files. It has to run before Replace, which does not look for a marker already standing, and
 * because RollBack takes any aside file as this replacement's own.
 */
#include "cntcompiler/routine/FileSetReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace pellok {
namespace {

// ReadMarker gives up on a marker larger than this, and Repair then answers false.
constexpr qint64 MaxMarkerBytes = 64 * 1024;

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Also a dangling symbolic link: it is moved aside like any file.
bool Exists(const QString& path) {
    struct stat status {};
    return ::lstat(NativePath(path).constData(), &status) == 0;
}

// Owns one descriptor and closes it at the end of the scope; copying is deleted so that no handle
// is closed twice. A negative handle from a failed open is allowed and skipped.
class Descriptor {
public:
    explicit Descriptor(int handle) : m_handle(handle) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_handle >= 0) {
            ::close(m_handle);
        }
    }

    int Handle() const { return m_handle; }

private:
    int m_handle;
};

}  // namespace

// An existing `to` is replaced in one step, which lets RollBack put an earlier file back over a
// new one already in place.
bool DiskSteps::Rename(const QString& from, const QString& to) {
    return ::rename(NativePath(from).constData(), NativePath(to).constData()) == 0;
}

// Answers false for a path that does not exist, so RollBack checks with Exists first.
bool DiskSteps::Remove(const QString& path) {
    return ::unlink(NativePath(path).constData()) == 0;
}

bool DiskSteps::Create(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // NewOnly refuses a path that already exists. The flush has to precede fsync, which reaches
    // only bytes already handed to the system.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
           file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
}

bool DiskSteps::SyncFolder(const QString& folder) {
    const Descriptor handle(
        ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return handle.Handle() >= 0 && ::fsync(handle.Handle()) == 0;
}

FileSetReplacement::FileSetReplacement(QString stem, FileSteps& steps)
    : m_stem(std::move(stem)), m_steps(steps) {}

// "/knits/sweater.CNT" with the tag "0123456789abcdef" gives
// "/knits/.sweater.CNT.0123456789abcdef.part". RemoveLeftovers recognises only tags of 16
// lowercase hex digits. Lying in the target's own folder, the copy can be renamed into place.
QString FileSetReplacement::WorkingCopyName(const QString& target, const QString& tag) {
    const QFileInfo info(target);
    return info.dir().filePath(u"."_qs + info.fileName() + u'.' + tag + u".part"_qs);
}

// The name depends on the target alone, so a later process finds the file again without its being
// recorded in the marker.
QString FileSetReplacement::AsideName(const QString& target) {
    const QFileInfo info(target);
    return info.dir().filePath(u"."_qs + info.fileName() + u".earlier"_qs);
}

// The stem brings its own dot: "/knits/sweater." gives "/knits/.sweater.replacing".
QString FileSetReplacement::Marker() const {
    return Folder() + u"/."_qs + QFileInfo(m_stem).fileName() + u"replacing"_qs;
}

QString FileSetReplacement::Folder() const {
    return QFileInfo(m_stem).path();
}

std::optional<QString> FileSetReplacement::Replace(const std::vector<Placement>& placements) {
    std::vector<Member> members;
    for (const Placement& placement : placements) {
        // Only a file gives way to a file: a folder of that name stays.
        if (QFileInfo(placement.target).isDir()) {
            return placement.target;
        }
        // Whether the target existed has to be noted before anything moves; RollBack chooses
        // between restoring and deleting by it.
        members.push_back({placement.target, Exists(placement.target)});
    }
    if (!WriteMarker(members)) {
        return Marker();
    }
    // RollBack's answer is not passed on: when a file cannot be put back, the marker stays and
    // Repair can try again.
    const auto undone = [this, &members](const QString& refused) {
        RollBack(members);
        return std::optional<QString>(refused);
    };
    for (const Member& member : members) {
        if (member.existed && !m_steps.Rename(member.target, AsideName(member.target))) {
            return undone(member.target);
        }
    }
    for (const Placement& placement : placements) {
        if (placement.written && !m_steps.Rename(*placement.written, placement.target)) {
            return undone(placement.target);
        }
    }
    // The renames must reach the disk before the marker goes; otherwise a power loss could keep
    // the removal and lose some of them.
    if (!m_steps.SyncFolder(Folder())) {
        return undone(Folder());
    }
    if (!m_steps.Remove(Marker())) {
        return undone(Marker());
    }
    // The new set is in place: what follows only tidies up, and a compile
    // that stops here leaves the earlier files to the next one's repair.
    m_steps.SyncFolder(Folder());
    for (const Member& member : members) {
        if (member.existed) {
            m_steps.Remove(AsideName(member.target));
        }
    }
    return std::nullopt;
}

// Writes one line a file, such as "sweater.CNT", a tab and "1" when it existed. The list is
// completed under a ".part" name and then renamed, so a marker under its real name is never half
// written.
bool FileSetReplacement::WriteMarker(const std::vector<Member>& members) {
    QByteArray lines;
    for (const Member& member : members) {
        lines +=
            QFileInfo(member.target).fileName().toUtf8() + (member.existed ? "\t1\n" : "\t0\n");
    }
    const QString written = Marker() + u".part"_qs;
    if (m_steps.Create(written, lines) && m_steps.Rename(written, Marker()) &&
        m_steps.SyncFolder(Folder())) {
        return true;
    }
    // Nothing of the set has moved yet, so both names can go; removing one that was never made
    // merely answers false.
    m_steps.Remove(written);
    m_steps.Remove(Marker());
    return false;
}

std::optional<std::vector<FileSetReplacement::Member>> FileSetReplacement::ReadMarker() const {
    QFile file(Marker());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMarkerBytes) {
        return std::nullopt;
    }
    std::vector<Member> members;
    const QDir folder(Folder());
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        const QString name = QString::fromUtf8(fields.front());
        // One malformed line rejects the whole list, so that no rollback runs on part of a set.
        // Names are joined to the set's folder, hence no slash.
        if (fields.size() != 2 || name.isEmpty() || name.contains(u'/') ||
            (fields.back() != "0" && fields.back() != "1")) {
            return std::nullopt;
        }
        members.push_back({folder.filePath(name), fields.back() == "1"});
    }
    return members;
}

// Can be run again after an interruption: an existing member without an aside file was never moved
// or is already back, and is left alone.
bool FileSetReplacement::RollBack(const std::vector<Member>& members) {
    bool whole = true;
    for (const Member& member : members) {
        const QString aside = AsideName(member.target);
        if (member.existed && Exists(aside)) {
            // The step stands before `&& whole` so that it still runs after an earlier member has
            // failed.
            whole = m_steps.Rename(aside, member.target) && whole;
        } else if (!member.existed && Exists(member.target)) {
            whole = m_steps.Remove(member.target) && whole;
        }
    }
    // The marker stays until the earlier set is back for certain.
    return whole && m_steps.SyncFolder(Folder()) && m_steps.Remove(Marker()) &&
           m_steps.SyncFolder(Folder());
}

bool FileSetReplacement::Repair() {
    if (Exists(Marker())) {
        const std::optional<std::vector<Member>> members = ReadMarker();
        if (!members || !RollBack(*members)) {
            return false;
        }
    }
    // Reached only with the marker resolved: until then the ".earlier" files may be the only
    // copies of the earlier set.
    RemoveLeftovers();
    return true;
}

// Only this set's own hidden names: another pattern's stem that begins
// with this one ("sweater.x." beside "sweater.") never matches.
void FileSetReplacement::RemoveLeftovers() {
    // For the stem "sweater." this matches ".sweater.CNT.earlier" and ".sweater.replacing.part",
    // but not the marker ".sweater.replacing" itself.
    const QRegularExpression leftover(
        u"^\\."_qs + QRegularExpression::escape(QFileInfo(m_stem).fileName()) +
        u"(?:[^./]{3}\\.(?:earlier|(?:[0-9a-f]{16}\\.)?part)|replacing\\.part)$"_qs);
    const QDir folder(Folder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (leftover.match(name).hasMatch()) {
            m_steps.Remove(folder.filePath(name));
        }
    }
}

}  // namespace pellok
