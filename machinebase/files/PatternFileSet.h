#pragma once

#include "platform/storage/StorageResult.h"
#include "platform/support/Export.h"
#include "platform/support/FileSetReplacement.h"
#include "platform/support/PatternLock.h"

#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The files of a pattern beside its document: the document, the compile
// inputs that every save writes and the machine files that a compile writes,
// all named after the document ("a/b.VEK", "a/b.BMP", "a/b.CNT").
namespace stitchbed {

// The pattern bitmap beside the document at `path` (its path with ".BMP" in
// place of its three-letter extension): the file a compile is started with,
// and whose lock keeps a pattern's writers and readers apart (PatternLock.h).
VEK_EXPORT QString CompileBitmapPath(const QString& path);

// The files one save puts beside a pattern: the document and the compile
// inputs, written as working copies and replaced as one set while the
// pattern's lock is held, so that a compile reads the inputs of one save, and
// a save that fails or is killed at any step leaves the document and its
// inputs of one save (the next writer or reader finishes or undoes it).
class VEK_EXPORT PatternFileSet {
public:
    // The set of the document at `documentPath`: takes the pattern's lock and
    // finishes or undoes what a save or compile that stopped half way left.
    // The failure says why: a compile holds the lock, or what was left
    // cannot be put right. `steps` outlives the set.
    static platform::StorageResult<std::unique_ptr<PatternFileSet>> open(
        const QString& documentPath, platform::FileSteps& steps = diskSteps());
    // Takes the pattern's lock for reading the files beside `path` (any file
    // of the pattern) and repairs them first. No lock while a compile holds
    // it: the reader then reads what is there.
    static std::unique_ptr<platform::PatternLock> holdForReading(const QString& path);

    PatternFileSet(const PatternFileSet&) = delete;
    PatternFileSet& operator=(const PatternFileSet&) = delete;
    // Removes the working copies of a set that was not committed.
    ~PatternFileSet();

    // The steps on the real file system. They remove the files a commit
    // replaced on a thread of their own.
    static platform::FileSteps& diskSteps();
    // Waits until the files that commits replaced are removed.
    static void settleRemovals();

    // Puts the bytes of a new file onto the device it is given, from its
    // start, in order or seeking; false with the reason in `problem` when it
    // could not.
    using DeviceWriting = std::function<bool(QIODevice& device, QString& problem)>;

    // Writes the new file for `target`, a file beside the document named
    // after it, through `write`; false with the reason in `problem`. A target
    // whose file holds the new bytes already stays as it is.
    bool write(const QString& target, const DeviceWriting& write, QString& problem);
    bool write(const QString& target, QByteArrayView bytes, QString& problem);

    // What writes `bytes`.
    static DeviceWriting writingOf(QByteArray bytes);

    // A new file of the set: its target and what writes it.
    struct NewFile {
        QString target;
        DeviceWriting write;
    };
    // Writes the new files of several targets side by side, each on a thread
    // of its own: the system takes the bytes of one while it takes those of
    // another, and a save's compile inputs are as large as its document. The
    // targets differ, and no `write` touches what another one does. A target
    // whose file holds the new bytes already stays as it is. The answer
    // holds, in the order given, why each file that was not written was not;
    // nothing for a file that was.
    std::vector<std::optional<QString>> write(std::span<const NewFile> files);
    // The new set holds no file `target`: an earlier one goes at the commit.
    void drop(const QString& target);
    // Every file but the document goes: its new copy is left out and an
    // earlier one removed at the commit, so that no compile takes inputs of
    // another save.
    void dropCompileFiles();

    // Puts the set in place of the earlier files once every new file is on
    // the disk. Nothing when it did; otherwise the earlier files are back (or
    // were never moved) and the answer names the file or folder that refused.
    std::optional<QString> commit();

private:
    struct Member {
        QString target;
        std::optional<QString> written;
        // The written file, open until the commit has it on the disk.
        std::unique_ptr<QFile> unsynced;
        // The earlier file holds the new bytes: the commit leaves it alone.
        bool unchanged = false;
    };

    // What filling a working copy came to.
    struct Filling {
        std::optional<QString> problem;
        bool unchanged = false;
    };

    PatternFileSet(QString documentPath, platform::FileSteps& steps);
    static QString stemOf(const QString& path);
    Member& memberFor(const QString& target);
    void discard(Member& member);
    // The working copy of `target`, open and held by its member; null with
    // the reason in `problem`.
    QFile* startFile(const QString& target, QString& problem);
    // Puts the bytes of `write` into a started working copy, which stays
    // empty when `target` holds those bytes already. Touches nothing of the
    // set, so that copies fill side by side.
    static Filling fillChanged(QFile& file, const QString& target, const DeviceWriting& write);
    // Has the disk take a filled copy; the reason when it could not be filled.
    static std::optional<QString> finishFilling(QFile& file, bool written, QString problem);
    // Keeps the filled copy of `target` for the commit, or discards it.
    void finishFile(const QString& target, bool filled);
    // The earlier `target` stays in place of the copy.
    void keepEarlier(const QString& target);

    QString m_documentPath;
    platform::FileSteps& m_steps;
    std::unique_ptr<platform::PatternLock> m_lock;
    // The new bitmap is locked before it takes the old one's place.
    std::unique_ptr<platform::PatternLock> m_newBitmapLock;
    std::vector<Member> m_members;
    bool m_committed = false;
};

}  // namespace stitchbed
