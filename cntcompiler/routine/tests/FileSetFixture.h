#pragma once

#include "cntcompiler/routine/OutputFiles.h"
#include "platform/support/FileSetReplacement.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <csignal>

// An earlier file set of "s" in a folder, a new one to replace it, and file
// steps that fail or kill the process at any one step: shared by the tests
// and the child program they kill.
namespace pellok::test {

using FileContents = QMap<QString, QByteArray>;

// The earlier set has no SET and PRM files; the new one drops YTX.
inline const FileContents EarlierSet{
    {u"s.CNT"_qs, "earlier cnt"}, {u"s.PAT"_qs, "earlier pat"}, {u"s.YTX"_qs, "earlier ytx"}};
inline const FileContents NewSet{{u"s.CNT"_qs, "new cnt"},
                                 {u"s.PAT"_qs, "new pat"},
                                 {u"s.PRM"_qs, "new prm"},
                                 {u"s.SET"_qs, "new set"}};

inline void WriteSet(const QDir& folder, const FileContents& set) {
    for (auto file = set.begin(); file != set.end(); ++file) {
        QFile out(folder.filePath(file.key()));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.value()) < 0) {
            std::abort();
        }
    }
}

// Every file of the folder, hidden ones too, with its content.
inline FileContents FolderContents(const QDir& folder) {
    FileContents contents;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return contents;
}

// Writes the new set's working copies, YTX among them as a compile that
// finds no yarn records writes and then drops it.
inline bool WriteNewSet(OutputFiles& outputs, const QDir& folder) {
    const std::pair<OutputFile, const char*> files[] = {{OutputFile::Pat, "s.PAT"},
                                                        {OutputFile::Set, "s.SET"},
                                                        {OutputFile::Prm, "s.PRM"},
                                                        {OutputFile::Cnt, "s.CNT"},
                                                        {OutputFile::Ytx, "s.YTX"}};
    for (const auto& [which, name] : files) {
        const QString file = QString::fromLatin1(name);
        if (!outputs.Create(which, folder.filePath(file)) ||
            outputs.File(which).write(NewSet.value(file)) < 0) {
            return false;
        }
    }
    outputs.Drop(OutputFile::Ytx);
    return true;
}

// The disk's steps, except that the step numbered `faulty` (from 1) fails
// without being done, or kills the process before it is done.
class FaultySteps final : public platform::FileSteps {
public:
    enum class Fault { Fail, Kill };

    FaultySteps(int faulty, Fault fault) : m_faulty(faulty), m_fault(fault) {}

    bool rename(const QString& from, const QString& to) override {
        return Next() && m_disk.rename(from, to);
    }
    bool link(const QString& from, const QString& to) override {
        return Next() && m_disk.link(from, to);
    }
    bool remove(const QString& path) override { return Next() && m_disk.remove(path); }
    bool create(const QString& path, const QByteArray& bytes) override {
        return Next() && m_disk.create(path, bytes);
    }
    bool syncFolder(const QString& folder) override { return Next() && m_disk.syncFolder(folder); }

    int StepsTaken() const { return m_steps; }

private:
    bool Next() {
        if (++m_steps != m_faulty) {
            return true;
        }
        if (m_fault == Fault::Kill) {
            std::raise(SIGKILL);
        }
        return false;
    }

    platform::DiskSteps m_disk;
    int m_faulty;
    Fault m_fault;
    int m_steps = 0;
};

}  // namespace pellok::test
