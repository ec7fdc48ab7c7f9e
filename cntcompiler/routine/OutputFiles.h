#pragma once

#include "platform/support/FileSetReplacement.h"

#include <QFile>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The files a compile writes beside the pattern. Each is written as a working
// copy of its own name in the same folder, and only Commit puts the copies in
// place of the files they stand for, as one set: a compile that fails, or
// stops half way, leaves the file set of an earlier compile as it was. The
// copies start on their way to the disk as they grow.
namespace pellok {

enum class OutputFile { Pat, Set, Prm, Cnt, Ytx };

class OutputFiles {
public:
    OutputFiles();
    // `steps` outlives the set.
    explicit OutputFiles(platform::FileSteps& steps);
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Finishes or undoes what a compile of the same files that stopped half
    // way left, before any working copy is created; `stem` is the path the
    // files share without their extension. False when it cannot: a commit
    // would then lose the earlier set.
    bool Repair(const QString& stem);

    // Creates a new working copy of `path`, open for reading and writing.
    // False when it cannot be; File() then tells the system's reason.
    bool Create(OutputFile which, const QString& path);

    // The working copy; the object lives as long as this set.
    QFile& File(OutputFile which);

    // The file a working copy stands for; any other file's own name.
    QString NameOf(const QFile& file) const;

    // From now on the working copy stands for `path`.
    void Retarget(OutputFile which, const QString& path);

    // This compile writes no such file: its working copy goes now, and an
    // earlier file of that name at the commit.
    void Drop(OutputFile which);

    // Writes the working copies to the disk, closes them and puts the whole
    // set in place of the earlier one. Answers the name of a file (or the
    // folder) that refused, with the earlier set left in place.
    std::optional<QString> Commit();

    // Closes and removes every working copy that was not committed.
    void Abandon();

private:
    struct Output {
        std::unique_ptr<QFile> file;
        QString target;
        bool dropped = false;
        bool committed = false;
    };

    Output& Slot(OutputFile which);
    std::optional<QString> WriteToDisk();

    platform::FileSteps& m_steps;
    std::array<Output, 5> m_outputs;
};

}  // namespace pellok
