/*
 * Writes the files of one save as working copies and puts them in place together. Opening a set
 * takes the pattern's lock and repairs what was left behind before anything is written. A target
 * then has one member, whose state decides what the commit does: a written copy replaces the
 * earlier file, an unchanged one leaves it, and a member with neither has the earlier file
 * removed. commit() brings the copies to the disk first and then hands the list to
 * FileSetReplacement; a set destroyed without a successful commit removes its copies.
 */
#include "machinebase/files/PatternFileSet.h"

#include "language/LanguageHelper.h"
#include "machinebase/files/ChangedBytesSink.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/archive/SaveTemporaries.h"
#include "platform/support/Beside.h"
#include "platform/support/Writeback.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace stitchbed {
namespace {

using platform::PatternLock;

enum class Refusal { None, Compiling, Unrepairable };

// The pattern's lock as a writer or reader of its files takes it.
struct PatternAccess {
    std::unique_ptr<PatternLock> lock;
    Refusal refusal = Refusal::None;
};

// The lock of `bitmap`; none when there is no bitmap to lock, as no compile
// runs without one.
std::unique_ptr<PatternLock> lockOf(const QString& bitmap) {
    if (!QFileInfo(bitmap).exists()) {
        return nullptr;
    }
    auto lock = std::make_unique<PatternLock>(bitmap);
    // A lock held elsewhere is still returned, so that the caller can tell it from a bitmap that
    // cannot be locked.
    return lock->status() == PatternLock::State::Unavailable ? nullptr : std::move(lock);
}

bool heldElsewhere(const std::unique_ptr<PatternLock>& lock) {
    return lock && lock->status() == PatternLock::State::HeldElsewhere;
}

// Takes the lock of the pattern of `path` and, holding it, finishes or undoes
// what a save or compile that stopped half way left. A repair may put an
// earlier bitmap in place of the one locked, or back where there was none:
// the lock follows it.
PatternAccess accessPattern(const QString& path, platform::FileSteps& steps) {
    const QString bitmap = CompileBitmapPath(path);
    PatternAccess access{lockOf(bitmap)};
    // Checked before the repair, so that the files are not touched while another holder may be
    // working on them.
    if (heldElsewhere(access.lock)) {
        access.refusal = Refusal::Compiling;
        return access;
    }
    if (!platform::FileSetReplacement(path.chopped(3), steps).repair()) {
        access.refusal = Refusal::Unrepairable;
    }
    if (access.lock && access.lock->follow() == PatternLock::State::Unavailable) {
        access.lock.reset();
    }
    // There is no lock here when there was no bitmap at first or the lock could not follow. The
    // repair may have put a bitmap back, and another holder may have locked it since, so the state
    // is checked once more below.
    if (!access.lock) {
        access.lock = lockOf(bitmap);
    }
    if (heldElsewhere(access.lock)) {
        access.refusal = Refusal::Compiling;
    }
    return access;
}

}  // namespace

QString CompileBitmapPath(const QString& path) {
    // Files of one pattern give the same bitmap: "a/b.VEK" and "a/b.CNT" both become "a/b.BMP".
    // The last three characters are cut without a look, so the path must end in such an extension.
    return path.chopped(3) + u"BMP"_qs;
}

PatternFileSet::PatternFileSet(QString documentPath, platform::FileSteps& steps)
    : m_documentPath(std::move(documentPath)), m_steps(steps) {}

platform::FileSteps& PatternFileSet::diskSteps() {
    static platform::DiskSteps steps(platform::DiskSteps::Removals::Beside);
    return steps;
}

void PatternFileSet::settleRemovals() {
    platform::LaterRemovals::instance().settle();
}

platform::StorageResult<std::unique_ptr<PatternFileSet>> PatternFileSet::open(
    const QString& documentPath, platform::FileSteps& steps) {
    PatternAccess access = accessPattern(documentPath, steps);
    switch (access.refusal) {
        case Refusal::None:
            break;
        case Refusal::Compiling:
            return platform::StorageFailure{CLanguageHelper::GetLangString(
                u"it is being compiled; save it again once the compile has ended"_qs)};
        case Refusal::Unrepairable:
            return platform::StorageFailure{CLanguageHelper::GetLangString(
                u"the files that an interrupted save or compile left beside it cannot be put back"_qs)};
    }
    // The constructor is private, so std::make_unique cannot call it. The lock may be null, as for
    // a pattern that has no bitmap yet.
    std::unique_ptr<PatternFileSet> files(new PatternFileSet(documentPath, steps));
    files->m_lock = std::move(access.lock);
    return files;
}

std::unique_ptr<PatternLock> PatternFileSet::holdForReading(const QString& path) {
    PatternAccess access = accessPattern(path, diskSteps());
    // A repair that failed does not turn a reader away. Null also stands for a pattern without a
    // bitmap, so it does not by itself mean that a compile is running.
    return access.refusal == Refusal::Compiling ? nullptr : std::move(access.lock);
}

PatternFileSet::~PatternFileSet() {
    // After a commit the copies have taken their targets' places and are not the set's to remove.
    // Otherwise they go while m_lock is still held, as the fields are destroyed after this body.
    if (m_committed) {
        return;
    }
    for (Member& member : m_members) {
        discard(member);
    }
}

PatternFileSet::Member& PatternFileSet::memberFor(const QString& target) {
    const auto found = std::find_if(m_members.begin(), m_members.end(),
                                    [&target](const Member& m) { return m.target == target; });
    if (found != m_members.end()) {
        return *found;
    }
    // Growing the vector may move the members, so a reference from an earlier call must not be
    // used after this one.
    return m_members.emplace_back(Member{target, std::nullopt, nullptr});
}

// Leaves the member as a dropped one, with no copy and not unchanged: if the set is committed like
// this, an earlier file at the target is removed. The copy is closed before its name goes.
void PatternFileSet::discard(Member& member) {
    member.unchanged = false;
    member.unsynced.reset();
    if (member.written) {
        m_steps.remove(*member.written);
        member.written.reset();
    }
}

bool PatternFileSet::write(const QString& target, const DeviceWriting& write, QString& problem) {
    const NewFile file{target, write};
    std::optional<QString> refused = this->write({&file, 1}).front();
    if (refused) {
        problem = std::move(*refused);
    }
    return !refused;
}

std::vector<std::optional<QString>> PatternFileSet::write(std::span<const NewFile> files) {
    std::vector<QFile*> started(files.size());
    std::vector<QString> startProblems(files.size());
    // Started one after another, since startFile() may add members; only the filling runs side by
    // side. The pointers stay good while the vector grows, as the QFile objects are on the heap.
    for (std::size_t i = 0; i < files.size(); ++i) {
        started[i] = startFile(files[i].target, startProblems[i]);
    }
    // The files fill side by side; one that was not started keeps its reason.
    const std::vector<Filling> fillings =
        platform::doSideBySide(files.size(), [&](std::size_t i) -> Filling {
            if (started[i] == nullptr) {
                return {startProblems[i]};
            }
            return fillChanged(*started[i], files[i].target, files[i].write);
        });
    std::vector<std::optional<QString>> refusals;
    for (std::size_t i = 0; i < files.size(); ++i) {
        refusals.push_back(fillings[i].problem);
        if (started[i] == nullptr) {
            continue;
        }
        if (fillings[i].unchanged) {
            keepEarlier(files[i].target);
        } else {
            finishFile(files[i].target, !fillings[i].problem);
        }
    }
    return refusals;
}

QFile* PatternFileSet::startFile(const QString& target, QString& problem) {
    discard(memberFor(target));
    // Only a file gives way to a file.
    if (QFileInfo(target).isDir()) {
        problem = CLanguageHelper::GetLangString(u"a folder of that name is in the way"_qs);
        return nullptr;
    }
    platform::removeStaleSaveTemporaries(target);
    auto file = std::make_unique<QFile>(platform::FileSetReplacement::newWorkingCopyName(target));
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        problem = file->errorString();
        return nullptr;
    }
    Member& member = memberFor(target);
    // Set only after the file was created, so that discard() removes no file that the set did not
    // make.
    member.written = file->fileName();
    member.unsynced = std::move(file);
    return member.unsynced.get();
}

PatternFileSet::Filling PatternFileSet::fillChanged(QFile& file, const QString& target,
                                                    const DeviceWriting& write) {
    ChangedBytesSink sink(target, file);
    QString problem;
    const bool written = write(sink, problem);
    if (written && !sink.finish()) {
        return {sink.errorString()};
    }
    if (written && sink.unchanged()) {
        // Returned before finishFilling(), as the copy is still empty; keepEarlier() removes it.
        return {std::nullopt, true};
    }
    return {finishFilling(file, written, std::move(problem))};
}

std::optional<QString> PatternFileSet::finishFilling(QFile& file, bool written, QString problem) {
    // flush() hands what QFile still buffers to the system; without it the writeback would miss
    // those bytes.
    if (written && file.flush()) {
        // The disk takes this file while the next one is written; the commit
        // waits until it has all of them.
        platform::startWriteback(file.handle());
        return std::nullopt;
    }
    if (problem.isEmpty()) {
        problem =
            file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
    }
    return problem;
}

void PatternFileSet::finishFile(const QString& target, bool filled) {
    Member& member = memberFor(target);
    if (!filled) {
        discard(member);
    } else if (target == CompileBitmapPath(m_documentPath)) {
        m_newBitmapLock = std::make_unique<PatternLock>(*member.written);
    }
}

void PatternFileSet::keepEarlier(const QString& target) {
    Member& member = memberFor(target);
    discard(member);
    member.unchanged = true;
}

bool PatternFileSet::write(const QString& target, QByteArrayView bytes, QString& problem) {
    // The array only points at the caller's bytes, which is enough here, as write() has used them
    // by the time it returns.
    return write(target, writingOf(QByteArray::fromRawData(bytes.data(), bytes.size())), problem);
}

PatternFileSet::DeviceWriting PatternFileSet::writingOf(QByteArray bytes) {
    return [bytes = std::move(bytes)](QIODevice& device, QString& reason) {
        if (!platform::writeWhole(device, bytes)) {
            reason = device.errorString();
            return false;
        }
        return true;
    };
}

void PatternFileSet::drop(const QString& target) {
    // Makes a member when there is none: the commit looks at members only and would otherwise
    // leave the earlier file.
    discard(memberFor(target));
}

void PatternFileSet::dropCompileFiles() {
    for (Member& member : m_members) {
        if (member.target != m_documentPath) {
            discard(member);
        }
    }
}

std::optional<QString> PatternFileSet::commit() {
    // No file takes an earlier one's place before every new one is on the
    // disk.
    for (Member& member : m_members) {
        if (member.unsynced) {
            if (::fsync(member.unsynced->handle()) != 0) {
                return member.target;
            }
            member.unsynced.reset();
        }
    }
    std::vector<platform::Placement> placements;
    for (const Member& member : m_members) {
        if (member.unchanged) {
            continue;
        }
        // A file the set drops that is not there, or is no file, stays as it is.
        const QFileInfo earlier(member.target);
        // isSymLink() is asked on its own because exists() follows a link and is false for one
        // that leads nowhere. With a changed document, an unchanged bitmap and a dropped "a/b.CNT"
        // on the disk, the list gets two entries: the document with its copy and the .CNT with
        // none.
        if (member.written || earlier.isSymLink() || (earlier.exists() && !earlier.isDir())) {
            placements.push_back({member.target, member.written});
        }
    }
    if (placements.empty()) {
        m_committed = true;
        return std::nullopt;
    }
    // The stem is cut as in accessPattern(), so that the next one to open the pattern looks for
    // leftovers under the same name.
    const std::optional<QString> refused =
        platform::FileSetReplacement(m_documentPath.chopped(3), m_steps).replace(placements);
    m_committed = !refused;
    return refused;
}

}  // namespace stitchbed
