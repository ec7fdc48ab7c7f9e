#include "cntcompiler/routine/OutputFiles.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace pellok {
namespace {

// Hidden beside the file it stands for, so that the rename stays within one
// file system and replaces the file in one step.
QString WorkingCopyOf(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(u"."_qs + info.fileName() + u".part"_qs);
}

bool Replace(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    return !error;
}

}  // namespace

OutputFiles::~OutputFiles() {
    Abandon();
}

OutputFiles::Output& OutputFiles::Slot(OutputFile which) {
    return m_outputs[static_cast<std::size_t>(which)];
}

bool OutputFiles::Create(OutputFile which, const QString& path) {
    Output& output = Slot(which);
    output.target = path;
    output.dropped = false;
    output.committed = false;
    output.file = std::make_unique<QFile>(WorkingCopyOf(path));
    return output.file->open(QIODevice::ReadWrite | QIODevice::Truncate);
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
    output.dropped = true;
}

std::optional<QString> OutputFiles::Commit() {
    for (const OutputFile which :
         {OutputFile::Pat, OutputFile::Set, OutputFile::Prm, OutputFile::Ytx, OutputFile::Cnt}) {
        Output& output = Slot(which);
        if (!output.file || output.committed) {
            continue;
        }
        output.file->close();
        const bool placed = output.dropped
                                ? !QFileInfo::exists(output.target) || QFile::remove(output.target)
                                : Replace(output.file->fileName(), output.target);
        if (!placed) {
            return output.target;
        }
        output.committed = true;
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
