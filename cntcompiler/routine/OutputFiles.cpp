/*
 * Carries up to five outputs from working copy to final name, one slot for each OutputFile value.
 * Create fills a slot, and File, Drop and a successful Commit need that slot filled first. Commit
 * forces the contents to the disk before it hands the whole set to FileSetReplacement, so no name
 * is switched to data that could still be lost. The destructor abandons whatever was not
 * committed, which covers early returns.
 */
#include "cntcompiler/routine/OutputFiles.h"

#include "cntcompiler/routine/WriteBehindFile.h"
#include "platform/support/Writeback.h"

#include <QFileInfo>

#include <unistd.h>

#include <vector>

namespace pellok {
namespace {

platform::DiskSteps& Disk() {
    // Built on first use and kept until the program ends, so it outlives the sets that refer to
    // it.
    static platform::DiskSteps steps;
    return steps;
}

}  // namespace

OutputFiles::OutputFiles() : OutputFiles(Disk()) {}

OutputFiles::OutputFiles(platform::FileSteps& steps) : m_steps(steps) {}

OutputFiles::~OutputFiles() {
    Abandon();
}

OutputFiles::Output& OutputFiles::Slot(OutputFile which) {
    return m_outputs[static_cast<std::size_t>(which)];
}

bool OutputFiles::Create(OutputFile which, const QString& path) {
    Output& output = Slot(which);
    output.target = path;
    // A slot may be filled again after a commit; a stale committed flag would make Abandon leave
    // the new copy behind.
    output.dropped = false;
    output.committed = false;
    output.file =
        std::make_unique<WriteBehindFile>(platform::FileSetReplacement::newWorkingCopyName(path));
    return output.file->open(QIODevice::ReadWrite | QIODevice::NewOnly);
}

QFile& OutputFiles::File(OutputFile which) {
    return *Slot(which).file;
}

QString OutputFiles::NameOf(const QFile& file) const {
    for (const Output& output : m_outputs) {
        if (output.file.get() == &file) {
            return output.target;
        }
    }
    return file.fileName();
}

void OutputFiles::Retarget(OutputFile which, const QString& path) {
    Slot(which).target = path;
}

void OutputFiles::Drop(OutputFile which) {
    Output& output = Slot(which);
    output.file->close();
    output.file->remove();
    // The file object stays in the slot, because Commit passes over slots without one and would
    // then leave the earlier file alone.
    output.dropped = true;
}

bool OutputFiles::Repair(const QString& stem) {
    return platform::FileSetReplacement(stem, m_steps).repair();
}

std::optional<QString> OutputFiles::WriteToDisk() {
    const auto kept = [](const Output& output) { return output.file && !output.dropped; };
    // Starting every writeback first lets the disk work on all copies while the second loop waits
    // for them one by one.
    for (Output& output : m_outputs) {
        if (kept(output) && output.file->flush()) {
            platform::startWriteback(output.file->handle());
        }
    }
    for (Output& output : m_outputs) {
        if (!kept(output)) {
            continue;
        }
        // flush only empties Qt's buffer into the system; fsync waits for the disk and needs the
        // handle before close.
        const bool written = output.file->flush() && ::fsync(output.file->handle()) == 0;
        output.file->close();
        if (!written) {
            return output.target;
        }
    }
    return std::nullopt;
}

std::optional<QString> OutputFiles::Commit() {
    if (const std::optional<QString> refused = WriteToDisk()) {
        return refused;
    }
    std::vector<platform::Placement> placements;
    for (const Output& output : m_outputs) {
        if (output.file) {
            placements.push_back({output.target, output.dropped
                                                     ? std::nullopt
                                                     : std::optional(output.file->fileName())});
        }
    }
    if (placements.empty()) {
        return std::nullopt;
    }
    // Every file of the set shares the stem of the first.
    const QString& member = placements.front().target;
    // Only the suffix goes and the dot stays: "a/b.pat" gives "a/b.".
    platform::FileSetReplacement replacement(member.chopped(QFileInfo(member).suffix().size()),
                                             m_steps);
    if (const std::optional<QString> refused = replacement.replace(placements)) {
        return refused;
    }
    for (Output& output : m_outputs) {
        output.committed = output.file != nullptr;
    }
    return std::nullopt;
}

void OutputFiles::Abandon() {
    for (Output& output : m_outputs) {
        if (output.file && !output.committed) {
            output.file->close();
            output.file->remove();
        }
    }
}

}  // namespace pellok
