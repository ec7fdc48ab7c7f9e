#pragma once

#include <QFile>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The files a compile writes beside the pattern. Each is written as a working
// copy in the same folder, and only Commit puts the copies in place of the
// files they stand for: a compile that fails, or stops half way, leaves the
// file set of an earlier compile as it was.
namespace pellok {

enum class OutputFile { Pat, Set, Prm, Cnt, Ytx };

class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Creates (or empties) the working copy of `path`, open for reading and
    // writing. False when it cannot be.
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

    // Closes the working copies and puts each in place of its file, the CNT
    // file last. Answers the name of a file that could not be replaced.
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

    std::array<Output, 5> m_outputs;
};

}  // namespace pellok
