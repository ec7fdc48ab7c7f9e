#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Puts a compile's new files in place of the earlier ones so that, whatever
// fails and even when the process is killed between two steps, the folder
// ends up holding either the whole earlier file set or the whole new one.
//
// Before anything moves, a marker beside the files lists the set's files and
// which of them existed. The earlier files are then moved aside, the new ones
// renamed into place, and removing the marker decides the outcome: while the
// marker stands, the earlier set comes back; once it is gone, the new set
// stays and what was moved aside goes. A replacement that stopped half way
// is finished or undone by the next compile of the same files (Repair).
namespace pellok {

// The file-system steps of a replacement, one call a step. Every step is
// durable once it answers true.
class FileSteps {
public:
    virtual ~FileSteps() = default;

    virtual bool Rename(const QString& from, const QString& to) = 0;
    virtual bool Remove(const QString& path) = 0;
    // Writes a new file and its bytes to the disk.
    virtual bool Create(const QString& path, const QByteArray& bytes) = 0;
    // Makes the renames and removals within the folder durable.
    virtual bool SyncFolder(const QString& folder) = 0;
};

// The steps on the real file system.
class DiskSteps final : public FileSteps {
public:
    bool Rename(const QString& from, const QString& to) override;
    bool Remove(const QString& path) override;
    bool Create(const QString& path, const QByteArray& bytes) override;
    bool SyncFolder(const QString& folder) override;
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
    FileSetReplacement(QString stem, FileSteps& steps);

    // Each placement's target then holds its written file, or is gone.
    // Nothing when it does; otherwise the earlier set is back in place and
    // the answer names the file or folder that refused a step.
    std::optional<QString> Replace(const std::vector<Placement>& placements);

    // Finishes or undoes a replacement that stopped half way and removes
    // the working copies that a stopped compile left. False when the marker
    // of such a replacement stands and cannot be resolved: a new
    // replacement would then lose the earlier set.
    bool Repair();

    // The hidden working copy of `target` that `tag` tells apart from those
    // of other compiles.
    static QString WorkingCopyName(const QString& target, const QString& tag);

private:
    struct Member {
        QString target;
        bool existed = false;
    };

    QString Marker() const;
    QString Folder() const;
    static QString AsideName(const QString& target);
    bool WriteMarker(const std::vector<Member>& members);
    std::optional<std::vector<Member>> ReadMarker() const;
    // Puts every earlier file back; false when a step fails.
    bool RollBack(const std::vector<Member>& members);
    void RemoveLeftovers();

    QString m_stem;
    FileSteps& m_steps;
};

}  // namespace pellok
